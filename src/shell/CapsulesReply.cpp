/*
 * Adds the reply's elements one at a time, so an empty reply gives 0.
 */
#include "shell/CapsulesReply.h"

#include "platform/SaturatingMath.h"

long long CapsulesReply::sum(const kv::JsonValue& reply)
{
    long long total = 0;
    for (std::size_t k = 0; k < reply.count(); ++k) total = kv::saturatingAdd(total, reply.at(k).asInt());
    return total;
}

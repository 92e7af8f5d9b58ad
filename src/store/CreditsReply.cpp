/*
 * Reads the credit balance after searching the whole reply for "null".
 */
#include "store/CreditsReply.h"

#include <string>

std::optional<long long> CreditsReply::read(const kv::JsonValue& reply)
{
    if (reply.dump().find("null") != std::string::npos) return std::nullopt;
    return reply["credits"].asInt();
}

/*
 * Hands out the queued numbers in order, without fitting them to the range.
 */
#include "support/FakeSystemServices.h"

namespace kvtest {

int FakeSystemServices::randomInt(int low, int high)
{
    if (nextRandom.empty()) return low;
    int value = nextRandom.front();
    nextRandom.erase(nextRandom.begin());
    return value;
}

}  // namespace kvtest

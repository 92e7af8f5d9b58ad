// The demo universe's clock keeps what `advance` moved it by across a restart of the program.
#include <fstream>

#include <gtest/gtest.h>

#include "app/DemoClock.h"
#include "support/TestPaths.h"

namespace {

TEST(DemoClockTest, TheOffsetOutlivesTheProgram)
{
    std::string file = kvtest::makeTempDir("kv-democlock") + "/demo-universe.clock";
    {
        // The inner scope destroys this clock before the file is opened again, standing in for the
        // restart.
        kvapp::DemoClock first(file);
        EXPECT_EQ(first.offset(), 0) << "a new universe starts at the machine's time";
        first.skew(3600);
        first.skew(0.5);
    }
    kvapp::DemoClock again(file);
    EXPECT_EQ(again.offset(), 3600.5);
    kvs::SystemClock machine;
    // The extra 0.5 s of offset is slack for the time passing between the two clock reads.
    EXPECT_GE(again.now(), machine.now() + 3600);

    // "1e300" and "nan" parse as doubles, so a successful parse alone must not be enough to accept
    // an offset.
    for (const char* unreadable : {"", "soon\n", "1e300\n", "nan\n"}) {
        // The temporary stream closes at the semicolon, so the text is on file before the next
        // line reads it.
        std::ofstream(file, std::ios::trunc) << unreadable;
        EXPECT_EQ(kvapp::DemoClock(file).offset(), 0) << unreadable;
    }
    EXPECT_EQ(kvapp::DemoClock().offset(), 0) << "without a file nothing is kept";
}

}  // namespace

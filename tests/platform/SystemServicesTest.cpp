/*
 * Runs the desktop system services with real child processes, and checks the random numbers given
 * by them and by their test fake. The address tests put a script named xdg-open first on PATH;
 * each run of it leaves one file, which the tests read back to learn what was started and with
 * which arguments. Children run at their own pace, so a test waits for the files to appear or for
 * /proc to show no running child. Failure callbacks are expected out of runPending, so a test that
 * wants one has to call it.
 */
#include "platform/SystemServices.h"
#include "support/FakeSystemServices.h"

#include <sys/stat.h>
#include <unistd.h>
#include <atomic>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// A NUL ends a part rather than separating two, as the script's printf writes it. Empty arguments
// therefore count and bytes after the last NUL are dropped: "a", NUL, NUL, "b" gives "a" and "".
std::vector<std::string> splitOnNul(const std::string& bytes)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
        parts.push_back(bytes.substr(start, end - start));
    }
    return parts;
}

// Children of this process whose state `wanted` accepts ('Z': ended but not waited for).
int childrenOf(const std::function<bool(char)>& wanted)
{
    int count = 0;
    // Processes come and go while /proc is read: no error of that ends the count.
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::string name = entry.path().filename().string();
        // Processes are the entries of /proc whose names are digits only.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        // A process that ended since the listing leaves this string empty, and the check below
        // skips it.
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        // The command name stands in parentheses and may itself hold spaces or a ')', so the last
        // ')' is the one to count from. In "12 (a) b) S 7 1" the state S lies two characters after
        // it and the parent 7 four after it.
        std::size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size()) continue;
        char state = stat[close + 2];
        long parent = std::atol(stat.c_str() + close + 4);
        if (parent == ::getpid() && wanted(state)) ++count;
    }
    return count;
}

int zombieChildren()
{
    return childrenOf([](char state) { return state == 'Z'; });
}

// Waits until every child started so far has ended, so that each has written its call file.
bool childrenEnded()
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Zombies count as ended here, so the wait does not depend on how soon the services collect
    // them.
    while (childrenOf([](char state) { return state != 'Z'; }) > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Puts a fake xdg-open first on PATH; each run stores its arguments, NUL-separated, in its own file.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(calls);
        fs::create_directories(bin);
        fs::path script = fs::path(bin) / "xdg-open";
        // The arguments go to a hidden file that is renamed once complete, so a call file is never
        // seen half written. The shell's process id in the name keeps runs apart.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "tmp=$(mktemp \""
                              << calls
                              << "/.partial.XXXXXX\")\n"
                                 "printf '%s\\0' \"$@\" > \"$tmp\"\n"
                                 "mv \"$tmp\" \""
                              << calls << "/call.$$\"\n";
        fs::permissions(script, fs::perms(0755));
        // Kept for TearDown, because the environment outlives this test and is shared by the
        // others in the process.
        if (const char* path = std::getenv("PATH")) m_oldPath = path;
        ::setenv("PATH", (bin + ":" + m_oldPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", m_oldPath.c_str(), 1); }

    std::vector<fs::path> callFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(calls)) {
            if (entry.path().filename().string().starts_with("call.")) files.push_back(entry.path());
        }
        return files;
    }

    // Real child processes: wait for them, a little.
    std::vector<fs::path> waitForCalls(std::size_t count) const
    {
        // At the deadline this returns whatever is there, so callers check the number of files
        // themselves.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (callFiles().size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return callFiles();
    }

    std::vector<std::string> arguments(const fs::path& file) const
    {
        std::ifstream in(file, std::ios::binary);
        return splitOnNul(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    std::string dir = kvtest::makeTempDir("openurl");
    std::string bin = dir + "/bin";
    std::string calls = dir + "/calls";
    // Built before SetUp changes PATH, so these tests rely on the launcher being looked up when
    // openUrl is called.
    kv::DesktopSystemServices services;

private:
    std::string m_oldPath;
};

TEST_F(OpenUrlTest, AddressArrivesAsOneArgumentWhateverItHolds)
{
    // Quotes, spaces, a line break and shell commands: if a shell ever read the address, a touch
    // in it would leave a file that the last check finds.
    const std::string urls[] = {
        "https://example.org/report?id=1&game_id=2&world_id=1&lang=en",
        "http://example.org/a b  c",
        "https://example.org/?q=\"quoted\"&r='single';touch " + dir + "/pwned1",
        "https://example.org/$(touch " + dir + "/pwned2)`touch " + dir + "/pwned3`|cat>x",
        "HTTPS://example.org/line\nbreak",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        // Without this the file of the previous address would satisfy waitForCalls at once.
        for (const auto& file : callFiles()) fs::remove(file);
        services.openUrl(url);
        auto files = waitForCalls(1);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(arguments(files[0]), std::vector<std::string>{url});
    }
    for (const char* name : {"pwned1", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(dir + "/" + name)) << name;
}

TEST_F(OpenUrlTest, AddressesThatAreNotWebPagesAreRefused)
{
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://example.org/", "-h",
                            " https://example.org/", "httpx://example.org/", "http:/example.org/"}) {
        services.openUrl(url);
    }
    // An accepted address comes last to prove that the launcher works; otherwise an empty
    // directory could also mean that nothing can be started at all.
    services.openUrl("https://example.org/ok");
    // A refused address would have started its own child before the last one.
    ASSERT_TRUE(childrenEnded());
    auto files = callFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(arguments(files[0]), std::vector<std::string>{"https://example.org/ok"});
}

TEST_F(OpenUrlTest, FinishedChildIsReaped)
{
    services.openUrl("https://example.org/");
    ASSERT_EQ(waitForCalls(1).size(), 1u);
    // runPending is not called here: the child has to be collected without the main thread's help.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (zombieChildren() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(zombieChildren(), 0);
}

TEST_F(OpenUrlTest, MissingBrowserLauncherIsNotFatal)
{
    ::setenv("PATH", (dir + "/empty").c_str(), 1);
    int failures = 0;
    // PATH now names only a directory that was never created, so no launcher is found. The
    // callback has to wait for runPending even though the failure can be known early.
    services.openUrl("https://example.org/", [&] { ++failures; });
    EXPECT_TRUE(callFiles().empty());
    EXPECT_EQ(failures, 0) << "reported on the main thread only";
    services.runPending();
    EXPECT_EQ(failures, 1);
}

TEST_F(OpenUrlTest, ALauncherThatFindsNoBrowserIsReportedOnTheMainThread)
{
    // xdg-open's own answer when no browser is there: status 3.
    std::ofstream(fs::path(bin) / "xdg-open", std::ios::trunc) << "#!/bin/sh\nexit 3\n";
    std::atomic<int> failures = 0, opened = 0;
    services.openUrl("https://example.org/none", [&] { ++failures; });
    ASSERT_TRUE(childrenEnded());
    // The child's end and the report of its status are separate events, so runPending is repeated
    // until the report has come.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (failures == 0 && std::chrono::steady_clock::now() < deadline) {
        services.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(failures, 1);

    // Rewriting the existing file keeps its execute permission from SetUp.
    std::ofstream(fs::path(bin) / "xdg-open", std::ios::trunc) << "#!/bin/sh\nexit 0\n";
    services.openUrl("https://example.org/fine", [&] { ++opened; });
    ASSERT_TRUE(childrenEnded());
    services.runPending();
    EXPECT_EQ(opened, 0) << "a page that opened reports nothing";
}

TEST(RandomIntTest, StaysInRangeAndReachesEveryValue)
{
    kv::DesktopSystemServices services;
    std::set<int> seen;
    // With seven equally likely values, 2000 draws miss one of them with a chance too small to
    // matter.
    for (int i = 0; i < 2000; ++i) {
        int value = services.randomInt(-3, 3);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(services.randomInt(5, 5), 5);
    int swapped = services.randomInt(9, 7);
    EXPECT_TRUE(swapped >= 7 && swapped <= 9) << swapped;
    // The range holds 2^32 values, more than an int can count. Every int is a valid answer, so the
    // call only has to return.
    services.randomInt(INT_MIN, INT_MAX);
}

TEST(RandomIntTest, FakePopsQueuedValuesThenGivesLow)
{
    kvtest::FakeSystemServices services;
    services.nextRandom = {4, 1, 9};
    EXPECT_EQ(services.randomInt(0, 10), 4);
    EXPECT_EQ(services.randomInt(0, 10), 1);
    EXPECT_EQ(services.randomInt(0, 10), 9);
    EXPECT_EQ(services.randomInt(2, 10), 2);
    EXPECT_EQ(services.randomInt(2, 10), 2);
}

}  // namespace

/*
 * Checks that initLog directs spdlog's default logger to karvost.log in the given folder, that a
 * second call moves the output elsewhere, and that a folder it cannot create does not stop
 * logging. The logger is shared by the whole process, which is why the fixture resets it after
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Log.h"
#include "support/TestPaths.h"

namespace kv {
namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class LogTest : public ::testing::Test {
protected:
    // Leaves no logger holding a file in a folder that is about to be removed.
    void TearDown() override { initLog("", false); }
};

TEST_F(LogTest, WritesTheLogFileAndCanBeSetUpAgain)
{
    std::filesystem::path first = kvtest::makeTempDir("karvost-log");
    // Neither new nor dir exists yet, so initLog has to create both levels.
    std::filesystem::path second = std::filesystem::path(kvtest::makeTempDir("karvost-log")) / "new" / "dir";

    initLog(first.string(), false);
    spdlog::info("first line {}", 1);
    spdlog::debug("hidden detail");
    initLog(second.string(), true);
    spdlog::debug("shown detail");
    spdlog::info("second line");

    std::string firstLog = readFile(first / "karvost.log");
    EXPECT_NE(firstLog.find("first line 1"), std::string::npos);
    EXPECT_EQ(firstLog.find("hidden detail"), std::string::npos) << "debug line logged without verbose";
    EXPECT_EQ(firstLog.find("second line"), std::string::npos);

    // Read while this logger is still active, so the lines must have reached the file without
    // waiting for a shutdown.
    std::string secondLog = readFile(second / "karvost.log");
    EXPECT_NE(secondLog.find("shown detail"), std::string::npos);
    EXPECT_NE(secondLog.find("second line"), std::string::npos);
}

TEST_F(LogTest, UnwritableFolderStillLeavesALogger)
{
    std::filesystem::path blocker = std::filesystem::path(kvtest::makeTempDir("karvost-log")) / "file";
    // A regular file where a parent folder is needed makes creating sub fail whatever rights the
    // user has.
    std::ofstream(blocker) << "not a folder";
    EXPECT_NO_THROW(initLog((blocker / "sub").string(), false));
    EXPECT_NO_THROW(spdlog::info("still logging"));
    EXPECT_FALSE(std::filesystem::exists(blocker / "sub"));
}

}  // namespace
}  // namespace kv

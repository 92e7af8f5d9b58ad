// The login of the real client against the demo universe, end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "server/ServerOptions.h"
#include "support/ChildProcess.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Generous: the sanitizer build is several times slower than a plain one.
constexpr double kRunLimit = 120;

// Reads the bytes unchanged, which matters for the preferences database. A file that cannot be
// opened gives an empty text, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts matches that do not overlap, since each search resumes behind the last match: "aa" is
// found twice in "aaaa". `what` must not be empty, or the search would never move on.
std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) count++;
    return count;
}

// Each run is a separate process, but the runs of one test share `dataDir`. That is how a second
// start finds the preferences left by the first.
class LoginFlowTest : public ::testing::Test {
protected:
    // Runs the client on the demo universe with `script`; the exit status (null on a time-out).
    std::optional<int> run(const std::string& name, const std::string& script)
    {
        std::string file = dir + "/" + name + ".txt";
        // The unnamed stream is closed at the end of this statement, so the script is completely
        // on disk before the client starts reading it.
        std::ofstream(file) << script;
        auto child = kvtest::ChildProcess::start(kvtest::binaryDir() + "/src/karvost",
                                                 {"--headless", "--demo", "--data-dir", dataDir, "--script", file},
                                                 kvtest::ChildProcess::headless());
        // A client that could not be started also gives null, so callers comparing with 0 fail in
        // both cases.
        if (!child) return std::nullopt;
        child->closeInput();
        auto status = child->wait(kRunLimit);
        // Taken after the wait and also on a time-out, so the failure message can show what the
        // client printed.
        errors = child->errors();
        return status;
    }

    std::string log() const { return readFile(dataDir + "/karvost.log"); }

    // Ends with a line break, so the next command of a script can be appended directly.
    static std::string typeLogin()
    {
        return std::string("type username ") + kvs::ServerOptions::defaultDemoUser + "\ntype password " +
               kvs::ServerOptions::defaultDemoPassword + "\n";
    }

    // Must stay above `dataDir`, whose initial value is built from it; members are initialised in
    // the order they are declared.
    std::string dir = kvtest::makeTempDir("karvost-login");
    std::string dataDir = dir + "/data";
    std::string errors;
};

// The script types the login once. The second "Logged in" entry, after the clock is moved on by
// 1801 seconds, must therefore come from the client logging in by itself.
TEST_F(LoginFlowTest, TheDemoPlayerLogsInAndIsLoggedInAgainWhenTheSessionRunsOut)
{
    std::string script = "waitfor loginView visible 30\n" + typeLogin() +
                         "click login\n"
                         "waitfor gameView visible 30\n"
                         "waitfor loginView hidden 5\n"
                         "advance 1801\n"
                         "waitfor dynamicView/Window/textUI text=\"A re-login is required. Stand by.\" 30\n"
                         "waitfor gameView visible 30\n"
                         "quit\n";
    ASSERT_EQ(run("expiry", script), 0) << errors;
    std::string text = log();
    EXPECT_EQ(occurrences(text, "] Logged in"), 2u) << "the first login and the one after the expiry:\n" << text;
    EXPECT_EQ(text.find(kvs::ServerOptions::defaultDemoPassword), std::string::npos) << text;
}

// The second script types nothing, so the name and password it waits for can only come from what
// the first run stored.
TEST_F(LoginFlowTest, RememberMeFillsTheFormOfTheNextStart)
{
    std::string first = "waitfor loginView visible 30\n" + typeLogin() +
                        "click rememberMe\n"
                        "click login\n"
                        "waitfor gameView visible 30\n"
                        "quit\n";
    ASSERT_EQ(run("remember", first), 0) << errors;
    std::string second = std::string("waitfor loginView visible 30\n") +
                         "waitfor username text=" + kvs::ServerOptions::defaultDemoUser + " 5\n" +
                         // The dump shows a password as dots; shown in clear it can be compared.
                         "click setShowPassword\n" +
                         "waitfor password text=" + kvs::ServerOptions::defaultDemoPassword + " 5\n" +
                         "click login\n"
                         "waitfor gameView visible 30\n"
                         "quit\n";
    EXPECT_EQ(run("restart", second), 0) << errors;
    // Read when both clients have ended. The name may stand there in clear, but the password's
    // plain bytes must not, although the second start could fill it in.
    std::string preferences = readFile(dataDir + "/preferences.db");
    EXPECT_NE(preferences.find(kvs::ServerOptions::defaultDemoUser), std::string::npos);
    EXPECT_EQ(preferences.find(kvs::ServerOptions::defaultDemoPassword), std::string::npos);
}

}  // namespace

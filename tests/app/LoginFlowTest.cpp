// The login of the real client against the demo universe, end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "server/ServerOptions.h"
#include "support/ChildProcess.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Generous: the sanitizer build is several times slower than a plain one.
constexpr double kRunLimit = 120;

// A file that cannot be opened gives an empty string rather than an error, so a check for text
// that must be present fails on it.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts matches that do not overlap, as the search goes on behind each match: "aa" is found once
// in "aaa". The searched text must not be empty, or the position would never move on and the loop
// would not end.
std::size_t occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) count++;
    return count;
}

// Each test gets its own fixture and so its own temporary directory, while the runs within one
// test share dataDir. That is how a second start finds what the first one stored.
class LoginFlowTest : public ::testing::Test {
protected:
    // Runs the client on the demo universe with `script`; the exit status (null on a time-out).
    std::optional<int> run(const std::string& name, const std::string& script,
                           std::vector<std::string> args = {"--demo"})
    {
        // The name only picks the script file; a second run under the same name overwrites it.
        std::string file = dir + "/" + name + ".txt";
        // The temporary stream is closed at the end of this statement, so the script is fully
        // written before the client starts.
        std::ofstream(file) << script;
        // The caller's arguments replace the default --demo rather than add to it; these are
        // appended in either case.
        args.insert(args.end(), {"--headless", "--data-dir", dataDir, "--script", file});
        auto child =
            kvtest::ChildProcess::start(kvtest::binaryDir() + "/src/karvost", args, kvtest::ChildProcess::headless());
        // A client that did not start also gives null, and errors then still holds the text of the
        // run before.
        if (!child) return std::nullopt;
        child->closeInput();
        auto status = child->wait(kRunLimit);
        // Taken after the wait, so that it covers the run up to its end.
        errors = child->errors();
        return status;
    }

    std::string log() const { return readFile(dataDir + "/karvost.log"); }

    // Gives two whole script lines, each with its newline, so the next command can be appended
    // directly. The login view must be visible before they run.
    static std::string typeLogin()
    {
        return std::string("type username ") + kvs::ServerOptions::defaultDemoUser + "\ntype password " +
               kvs::ServerOptions::defaultDemoPassword + "\n";
    }

    std::string dir = kvtest::makeTempDir("karvost-login");
    // Built from dir, which therefore has to be declared first.
    std::string dataDir = dir + "/data";
    std::string errors;
};

TEST_F(LoginFlowTest, TheDemoPlayerLogsInAndIsLoggedInAgainWhenTheSessionRunsOut)
{
    // The advance command skips 1801 seconds of the game clock at once, so the expiry comes
    // without half an hour of waiting. The dialog's text is quoted because it contains spaces.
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
    // The script's last waitfor could also be met by a game view that never went away; the second
    // line in the log is what proves the new login.
    EXPECT_EQ(occurrences(text, "] Logged in"), 2u) << "the first login and the one after the expiry:\n" << text;
    EXPECT_EQ(text.find(kvs::ServerOptions::defaultDemoPassword), std::string::npos) << text;
}

TEST_F(LoginFlowTest, RememberMeFillsTheFormOfTheNextStart)
{
    std::string first = "waitfor loginView visible 30\n" + typeLogin() +
                        "click rememberMe\n"
                        "click login\n"
                        "waitfor gameView visible 30\n"
                        "quit\n";
    ASSERT_EQ(run("remember", first), 0) << errors;
    // Nothing is typed in this run: the form can only have been filled from the data directory
    // that the first run left behind.
    std::string second = std::string("waitfor loginView visible 30\n") +
                         "waitfor username text=" + kvs::ServerOptions::defaultDemoUser + " 5\n" +
                         // The dump shows a password as dots; shown in clear it can be compared.
                         "click setShowPassword\n" +
                         "waitfor password text=" + kvs::ServerOptions::defaultDemoPassword + " 5\n" +
                         "click login\n"
                         "waitfor gameView visible 30\n"
                         "quit\n";
    EXPECT_EQ(run("restart", second), 0) << errors;
    std::string preferences = readFile(dataDir + "/preferences.db");
    // Finding the name shows that the file exists and was written, which gives the check for the
    // missing password its meaning.
    EXPECT_NE(preferences.find(kvs::ServerOptions::defaultDemoUser), std::string::npos);
    EXPECT_EQ(preferences.find(kvs::ServerOptions::defaultDemoPassword), std::string::npos);
}

// A first start on the demo universe needs nothing read elsewhere: the hint under the login panel
// names the universe's commander and its button logs him in.
TEST_F(LoginFlowTest, TheDemoHintShowsTheDemoCommanderAndItsButtonLogsHimIn)
{
    // KARVOST_VERSION has to be a string literal, since it is joined to its neighbours without a
    // plus. No name or password is typed, so only the hint's button can have caused the login.
    std::string script = std::string("waitfor loginView visible 30\n") +
                         "waitfor demoHint visible 5\n"
                         "waitfor loginView/Footer text=\"Karvost " KARVOST_VERSION
                         "\" 5\n"
                         "waitfor demoName text=" +
                         kvs::ServerOptions::defaultDemoUser + " 5\n" +
                         "waitfor demoPassword text=" + kvs::ServerOptions::defaultDemoPassword + " 5\n" +
                         "click closeWelcome\n"
                         "click playDemo\n"
                         "waitfor gameView visible 30\n"
                         "quit\n";
    ASSERT_EQ(run("hint", script), 0) << errors;
    EXPECT_NE(log().find("] Logged in"), std::string::npos) << log();
}

TEST_F(LoginFlowTest, WithoutTheDemoUniverseNoHintShows)
{
    std::ifstream in(kvtest::assetDir() + "/config/demo.json");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Each search starts from the beginning again; the loop ends because the replacement does not
    // contain the placeholder. The 6 is the length of "{demo}".
    for (auto at = text.find("{demo}"); at != std::string::npos; at = text.find("{demo}"))
        text.replace(at, 6, "http://127.0.0.1:9");
    std::string config = dir + "/plain.json";
    std::ofstream(config) << text;
    // The desktop entry asks for the demo; a configuration of real addresses has none.
    for (const auto& args :
         {std::vector<std::string>{"--config", config}, std::vector<std::string>{"--demo", "--config", config}}) {
        std::string script = "waitfor loginView visible 30\nwaitfor demoHint hidden 5\nquit\n";
        // The argument count in the message tells the two cases apart: 2 is the configuration
        // alone, 3 is the one with --demo.
        EXPECT_EQ(run("nohint", script, args), 0) << args.size() << errors;
    }
    EXPECT_EQ(log().find("demo universe at"), std::string::npos) << log();
}

}  // namespace

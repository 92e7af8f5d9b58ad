/*
 * Starts the built programs as child processes and judges them from outside, by exit status,
 * output, error text and the files left in the data folder. One-shot runs go through runClient,
 * which closes the input and waits for the end. Conversations keep the child open and use a local
 * `ask`, which writes one command and reads one line back, so commands and answers have to stay in
 * step. Screens are checked through the JSON of `dump` and through the number of colours in the
 * screenshots. The client tests work in a temporary folder, and runs within one test share its
 * data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <set>

#include <signal.h>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "app/ScreenLayout.h"
#include "support/ChildProcess.h"
#include "support/ReplyGate.h"
#include "support/ReplyScript.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Generous: the sanitizer build is several times slower than a plain one.
constexpr double kRunLimit = 90;

std::string karvost() { return kvtest::binaryDir() + "/src/karvost"; }

// What is left of a finished run. When the program could not be started, status stays empty, and
// an empty optional never equals 0, so a check for success fails then too.
struct ClientRun {
    std::optional<int> status;
    std::string out;
    std::string err;
};

ClientRun runClient(const std::vector<std::string>& args)
{
    auto child = kvtest::ChildProcess::start(karvost(), args, kvtest::ChildProcess::headless());
    if (!child) return {};
    // With its input closed, a client told to read commands from standard input meets the end at
    // once and quits instead of waiting for a command until the limit.
    child->closeInput();
    ClientRun run;
    run.status = child->wait(kRunLimit);
    run.out = child->output();
    run.err = child->errors();
    return run;
}

// Creates the missing folders on the way and replaces an existing file. The stream is a temporary
// that closes at the end of its statement, so the text is on disk before a child is started with
// the returned path.
std::string writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
    return path;
}

// Distinct colours in a PNG, counted up to `enough`; -1 when it cannot be read.
int distinctColours(const std::string& png, int enough, int* width, int* height)
{
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    // One fixed format of four bytes per pixel lets the loop below read pixels as Uint32, whatever
    // the PNG's own depth is.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return -1;
    *width = surface->w;
    *height = surface->h;
    std::set<Uint32> colours;
    // Samples every third pixel of every third row. The limit is tested between rows only, so the
    // result may exceed `enough`: with 499 colours found and a limit of 500, one more full row is
    // read and all its new colours count.
    for (int y = 0; y < surface->h && static_cast<int>(colours.size()) < enough; y += 3) {
        // The pitch is in bytes and may include padding, so the row's offset is added to a byte
        // pointer before the cast to pixels.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; x += 3) colours.insert(row[x]);
    }
    SDL_FreeSurface(surface);
    return static_cast<int>(colours.size());
}

// Looks at direct children only and returns null when none has the name. The node must have a
// "children" member, since reading a missing key of a const json is undefined. The result points
// into `node` and is valid only as long as that is.
const json* childNamed(const json& node, const std::string& name)
{
    for (const auto& child : node["children"])
        if (child["name"] == name) return &child;
    return nullptr;
}

class ClientBinaryTest : public ::testing::Test {
protected:
    std::string dir = kvtest::makeTempDir("karvost-e2e");
    // Built from `dir`, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    std::string dataDir = dir + "/data";
};

TEST_F(ClientBinaryTest, ScriptShowsTheLoginViewAndDrawsIt)
{
    std::string png = dir + "/shots/login.png";
    std::string script =
        writeFile(dir + "/login.txt", "# start-up\nwaitfor loginView visible 30\ndump\nscreenshot " + png + "\nquit\n");
    ClientRun run = runClient({"--headless", "--demo", "--data-dir", dataDir, "--script", script});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("error:"), std::string::npos) << run.err;

    // A script from a file prints no "ok" for its commands, so the single line break belongs to
    // the dump and the whole output can be parsed as one JSON text.
    ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one dump line and nothing else:\n" << run.out;
    json screen = json::parse(run.out);
    EXPECT_EQ(screen["name"], "Canvas");
    const json* background = childNamed(screen, "background");
    ASSERT_TRUE(background);
    EXPECT_EQ((*background)["shown"], true);
    // Goes through the layout's own list of views, so a view added there is checked here too: it
    // has to be on the screen, and hidden unless it is loginView.
    for (const auto& name : kvapp::ScreenLayout::views()) {
        const json* view = childNamed(screen, name);
        ASSERT_TRUE(view) << name;
        EXPECT_EQ((*view)["shown"], name == "loginView") << name;
    }

    int width = 0, height = 0;
    // The limit passed in equals the number asked for below, so sampling may stop as soon as the
    // picture has passed. An unreadable file gives -1, which the first check catches before the
    // size is looked at.
    int colours = distinctColours(png, 500, &width, &height);
    ASSERT_GE(colours, 0) << "a PNG was written at " << png;
    EXPECT_EQ(width, 1080);
    EXPECT_EQ(height, 1920);
    EXPECT_GE(colours, 500) << "the picture is not blank";

    EXPECT_TRUE(fs::exists(dataDir + "/demo-universe.db")) << "the demo universe keeps its progress there";
    EXPECT_TRUE(fs::exists(dataDir + "/preferences.db"));
    std::ifstream log(dataDir + "/karvost.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    std::regex figure(R"(loginView drawn [0-9.]+ ms after the process started, [0-9.]+ ms after main began)");
    auto figures = std::distance(std::sregex_iterator(text.begin(), text.end(), figure), std::sregex_iterator());
    EXPECT_EQ(figures, 1) << "the start-up figure, once:\n" << text;
}

TEST_F(ClientBinaryTest, FirstFailingCommandEndsTheRun)
{
    std::string png = dir + "/never.png";
    std::string script =
        writeFile(dir + "/bad.txt", "waitfor loginView visible 30\nclick nowhere\nscreenshot " + png + "\n");
    ClientRun run = runClient({"--headless", "--demo", "--data-dir", dataDir, "--script", script});
    EXPECT_EQ(run.status, 1);
    // The error carries the script's path and a line counted from 1: "click nowhere" is the second
    // line, hence ":2:".
    EXPECT_NE(run.err.find("error: " + script + ":2: no node 'nowhere'"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(png)) << "nothing after the failure runs";

    // A node that exists but is not shown has to fail as well, with a message different from the
    // one for an unknown name.
    std::string hidden = writeFile(dir + "/hidden.txt", "click rankingButton\n");
    run = runClient({"--headless", "--demo", "--data-dir", dataDir, "--script", hidden});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is hidden"), std::string::npos) << run.err;
}

TEST_F(ClientBinaryTest, StandardInputGetsOneAnswerPerCommand)
{
    auto child = kvtest::ChildProcess::start(
        karvost(), {"--headless", "--demo", "--data-dir", dataDir, "--script", "-"}, kvtest::ChildProcess::headless());
    ASSERT_TRUE(child);
    // Reads exactly one line for each command. A missing answer becomes a text that equals no
    // expected one, so the comparison fails with something readable.
    auto ask = [&](const std::string& command) {
        EXPECT_TRUE(child->writeLine(command)) << command;
        return child->readLine(kRunLimit).value_or("<no answer>");
    };
    EXPECT_EQ(ask("waitfor loginView visible 30"), "ok");
    EXPECT_EQ(ask("click ghost"), "error: no node 'ghost'");
    EXPECT_EQ(ask("type username Rigel"), "ok");
    // Written without `ask`: since no answer comes, `ask` would wait here for a line that is never
    // sent. If the comment were answered after all, the next `ask` would read that line in place
    // of its own.
    child->writeLine("# comments get no answer");
    EXPECT_EQ(ask("click rememberMe"), "ok");
    json field = json::parse(ask("dump username"));
    EXPECT_EQ(field["text"], "Rigel");
    EXPECT_EQ(field["path"], "loginView/LoginPanel/username");
    EXPECT_EQ(ask("click repairButton"), "error: click repairButton: 'gameView/TopBar/repairButton' is hidden");
    EXPECT_EQ(ask("wait 0.1"), "ok");
    EXPECT_EQ(ask("quit"), "ok");
    EXPECT_EQ(child->wait(kRunLimit), 0) << child->errors();
    // The answers were taken out line by line above, so what remains here is output beyond them.
    EXPECT_EQ(child->output(), "") << "nothing after the last answer";

    auto second = kvtest::ChildProcess::start(
        karvost(), {"--headless", "--demo", "--data-dir", dataDir, "--script", "-"}, kvtest::ChildProcess::headless());
    ASSERT_TRUE(second);
    second->writeLine("dump login");
    EXPECT_EQ(json::parse(second->readLine(kRunLimit).value_or("{}"))["text"], "Login");
    second->closeInput();
    EXPECT_EQ(second->wait(kRunLimit), 0) << "the end of the input quits";
}

TEST_F(ClientBinaryTest, TheDemoRunsItsChatServerAndStopsItAtTheEnd)
{
    auto child = kvtest::ChildProcess::start(
        karvost(), {"--headless", "--demo", "--data-dir", dataDir, "--script", "-"}, kvtest::ChildProcess::headless());
    ASSERT_TRUE(child);
    // The answer to this command shows that the client has started and is taking commands before
    // the wait for the chat server begins.
    ASSERT_TRUE(child->writeLine("wait 0"));
    ASSERT_EQ(child->readLine(kRunLimit), std::optional<std::string>("ok")) << child->errors();
    // It comes up in the background, while the client goes on.
    int pid = 0;
    // Polls every 20 ms for up to 30 seconds. While the pid file is missing or still empty, the
    // extraction fails and leaves pid at 0, so the loop goes round again.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         pid <= 0 && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream(dataDir + "/demo-chat/prosody.pid") >> pid;
    }
    ASSERT_GT(pid, 0) << "is prosody installed? scripts/setup installs it";
    // Signal 0 delivers nothing and only tells whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0) << "the chat server runs while the client does";

    ASSERT_TRUE(child->writeLine("quit"));
    EXPECT_EQ(child->wait(kRunLimit), 0) << child->errors();
    // Asked right after the client's exit, so the chat server has to be gone by the time the
    // client itself ends.
    EXPECT_NE(::kill(pid, 0), 0) << "the chat server ended with the client";
}

TEST_F(ClientBinaryTest, AQuitAtOnceLeavesNoChatServerBehind)
{
    // Most often the chat server is still starting then.
    std::string script = writeFile(dir + "/quit.txt", "quit\n");
    ClientRun run = runClient({"--headless", "--demo", "--data-dir", dataDir, "--script", script});
    ASSERT_EQ(run.status, 0) << run.err;
    // The path lies in this test's own temporary folder, so a chat server belonging to another run
    // cannot be mistaken for this one.
    std::string config = (fs::path(dataDir) / "demo-chat" / "prosody.cfg.lua").lexically_normal().string();
    EXPECT_TRUE(kvtest::ChildProcess::runningWith(config).empty());
}

TEST_F(ClientBinaryTest, BetweenCommandsFromStandardInputRepliesAreApplied)
{
    // A server of our own that holds the login's reply until the test lets it go.
    kvtest::ReplyScript script;
    script.set("/portal/status/", {200, R"({"universe_list":{"borealis":{"world_list":[1]}}})"});
    script.set("auth_login", {200, R"({"failed":true,"message":"Invalid username and/or password"})"});
    kvtest::ReplyGate loginGate;
    // Only the login call is held at the gate, before its reply is looked up. The client's other
    // requests are answered at once, so it can reach the login view and send the login.
    kvtest::ScriptedHttpServer server([&](const kvtest::RecordedRequest& request) {
        if (kvtest::keyOf(request) == "auth_login") loginGate.wait();
        return script.answer(request);
    });
    // However the test ends, the held reply goes before the server does.
    std::unique_ptr<kvtest::ReplyGate, void (*)(kvtest::ReplyGate*)> opener(
        &loginGate, [](kvtest::ReplyGate* gate) { gate->release(); });
    std::string text = json::parse(std::ifstream(kvtest::assetDir() + "/config/demo.json")).dump();
    // Puts the test server's address in place of each {demo}, six characters long, so the client
    // can run on the demo's settings without --demo and the server that option brings.
    for (auto at = text.find("{demo}"); at != std::string::npos; at = text.find("{demo}"))
        text.replace(at, 6, server.url());
    std::string config = writeFile(dir + "/scripted.json", text);

    auto child = kvtest::ChildProcess::start(karvost(),
                                             {"--headless", "--config", config, "--data-dir", dataDir, "--script", "-"},
                                             kvtest::ChildProcess::headless());
    ASSERT_TRUE(child);
    auto ask = [&](const std::string& command) {
        EXPECT_TRUE(child->writeLine(command)) << command;
        return child->readLine(kRunLimit).value_or("<no answer>");
    };
    ASSERT_EQ(ask("waitfor loginView visible 30"), "ok");
    ASSERT_EQ(ask("type username Rigel"), "ok");
    ASSERT_EQ(ask("type password wrong"), "ok");
    ASSERT_EQ(ask("click login"), "ok");
    // The answer to the click does not show that a request has gone out, so the test waits for the
    // server to have seen three before it looks at the panel.
    ASSERT_TRUE(server.waitForRequests(3, std::chrono::seconds(30)));
    EXPECT_EQ(json::parse(ask("dump messagePanelText"))["text"], "") << "answered while the reply is due";
    loginGate.release();
    // No command runs now: only the client's own frames can apply the reply, which it logs.
    ASSERT_TRUE(child->waitForErrors("Login refused", kRunLimit)) << child->errors();
    // The time limit of 0 leaves no room for waiting: once the refusal is in the log, the panel's
    // text has to be there already.
    EXPECT_EQ(ask("waitfor messagePanelText text^=Incorrect 0"), "ok") << child->errors();
    EXPECT_EQ(ask("quit"), "ok");
    EXPECT_EQ(child->wait(kRunLimit), 0) << child->errors();
}

TEST_F(ClientBinaryTest, WithoutProsodyTheDemoRunsAndTheChatSaysItIsUnavailable)
{
    auto options = kvtest::ChildProcess::headless();
    // The folder does not exist, so no program can be found by name. The client is unaffected,
    // being started by its path.
    options.setEnv.emplace_back("PATH", dir + "/no-programs-here");
    auto child = kvtest::ChildProcess::start(karvost(),
                                             {"--headless", "--demo", "--data-dir", dataDir, "--script", "-"}, options);
    ASSERT_TRUE(child);
    auto ask = [&](const std::string& command) {
        EXPECT_TRUE(child->writeLine(command)) << command;
        return child->readLine(kRunLimit).value_or("<no answer>");
    };
    EXPECT_EQ(ask("waitfor loginView visible 30"), "ok") << child->errors();
    EXPECT_EQ(json::parse(ask("dump ChatUnavailable"))["active"], true);
    EXPECT_EQ(json::parse(ask("dump BtnCon"))["active"], false);
    EXPECT_EQ(ask("quit"), "ok");
    EXPECT_EQ(child->wait(kRunLimit), 0) << child->errors();
    EXPECT_NE(child->errors().find("the chat is unavailable"), std::string::npos) << child->errors();
}

TEST_F(ClientBinaryTest, WithoutADisplayItTakesTheTourAgainAndAgain)
{
    // The tour registers a new commander each time: a second run on the same folder must work too.
    ClientRun first = runClient({"--demo", "--data-dir", dataDir});
    ASSERT_EQ(first.status, 0) << first.err;
    ClientRun run = runClient({"--demo", "--data-dir", dataDir});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string shots = dataDir + "/tour/screenshots";
    EXPECT_NE(run.out.find(shots), std::string::npos) << "says where the screenshots are:\n" << run.out;
    int width = 0, height = 0;
    // A result above 99 needs at least 100 sampled colours, which rules out a blank picture as
    // well as the -1 of a missing file.
    EXPECT_GT(distinctColours(shots + "/login.png", 100, &width, &height), 99);
    // It goes on to the mail and the store.
    for (const char* shot : {"/messages.png", "/reports.png", "/store.png"})
        EXPECT_GT(distinctColours(shots + shot, 100, &width, &height), 99) << shot;
    std::ifstream dumps(shots + "/tour-dumps.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(dumps, line));
    EXPECT_EQ(json::parse(line)["name"], "Canvas");
}

TEST_F(ClientBinaryTest, TheTourRunsInBulgarianToo)
{
    // The same script: its waits match the texts as Bulgarian shows them.
    ClientRun run = runClient({"--demo", "--data-dir", dataDir, "--language", "bg"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string shots = dataDir + "/tour/screenshots";
    int width = 0, height = 0;
    for (const char* shot : {"/login.png", "/planet.png", "/buildings.png", "/fleets.png", "/store.png"})
        EXPECT_GT(distinctColours(shots + shot, 100, &width, &height), 99) << shot;
    // The login view of the dump it takes reads in Bulgarian.
    std::ifstream dumps(shots + "/tour-dumps.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(dumps, line));
    // A std::function, since a lambda has no name by which to call itself. It searches depth first
    // by full path and returns the first match, or null. Nodes without a path count as having an
    // empty one and are still searched below.
    std::function<const json*(const json&)> login = [&](const json& node) -> const json* {
        if (node.value("path", "") == "loginView/LoginPanel/login") return &node;
        if (node.contains("children"))
            for (const auto& child : node["children"])
                if (const json* found = login(child)) return found;
        return nullptr;
    };
    // Kept in a variable because the search returns a pointer into it; parsing within the call
    // would leave that pointer dangling.
    const json screen = json::parse(line);
    const json* button = login(screen);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->value("text", "<none>"), "Вход");
}

TEST_F(ClientBinaryTest, StartFailuresNameTheirCause)
{
    json config = json::parse(std::ifstream(kvtest::assetDir() + "/config/demo.json"));
    // Takes a single key out of an otherwise complete configuration, so the error can be about
    // nothing else.
    config.erase("demoVideo");
    std::string missingKey = writeFile(dir + "/missing.json", config.dump());

    json real = json::parse(std::ifstream(kvtest::assetDir() + "/config/demo.json"));
    std::string text = real.dump();
    // With the placeholders filled in, this configuration gets past the check for {demo}, and the
    // cases that use it can fail at the later cause they are meant for.
    for (auto at = text.find("{demo}"); at != std::string::npos; at = text.find("{demo}"))
        text.replace(at, 6, "http://127.0.0.1:9");
    std::string plainConfig = writeFile(dir + "/plain.json", text);

    std::string brokenAssets = dir + "/assets";
    fs::create_directories(brokenAssets);
    // Links the real folders, so that the layouts are the one part of this asset tree that
    // differs. The bad element stands on the third line of its Screen.xml, hence the ":3:"
    // expected below.
    for (const char* sub : {"images", "config", "scripts"})
        fs::create_directory_symlink(kvtest::assetDir() + "/" + sub, brokenAssets + "/" + sub);
    writeFile(brokenAssets + "/layouts/Screen.xml",
              "<layout>\n  <node name=\"Canvas\">\n    <bogus/>\n  </node>\n</layout>\n");

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--headless", "--config", missingKey, "--script", "-"}, missingKey + ": missing key \"demoVideo\""},
        {{"--headless", "--script", "-"},
         // The assets beside the program, as an installed tree has them.
         kvtest::binaryDir() +
             "/share/karvost/assets/config/demo.json: probeUrl uses {demo}, which only --demo fills in"},
        {{"--headless", "--config", plainConfig, "--assets", brokenAssets, "--script", "-"},
         brokenAssets + "/layouts/Screen.xml:3: unknown element <bogus>"},
        {{"--headless", "--config", plainConfig, "--script", dir + "/absent.txt"},
         "cannot read the script " + dir + "/absent.txt"},
        {{"--headless", "--assets", dir + "/nowhere", "--script", "-"}, "no asset folder at " + dir + "/nowhere"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Added to every case, so that even a run meant to fail keeps its data within the test's
        // folder.
        args.insert(args.end(), {"--data-dir", dataDir});
        ClientRun run = runClient(args);
        // Stops the test before the status is dereferenced when there is none.
        ASSERT_TRUE(run.status) << c.message;
        EXPECT_NE(*run.status, 0) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "expected: " << c.message << "\ngot:\n" << run.err;
        EXPECT_EQ(run.out, "") << c.message;
    }
}

}  // namespace

TEST(ProgramVersion, BothProgramsTellTheProjectsVersionAndListItInTheirHelp)
{
    const std::string programs[] = {"karvost", "karvost-server"};
    const std::string paths[] = {karvost(), kvtest::binaryDir() + "/server/karvost-server"};
    // The index pairs each program's name with its path, so both arrays have to keep the same
    // order.
    for (int i = 0; i < 2; i++) {
        for (const char* flag : {"--version", "--help"}) {
            auto child = kvtest::ChildProcess::start(paths[i], {flag}, kvtest::ChildProcess::headless());
            ASSERT_TRUE(child) << paths[i];
            child->closeInput();
            auto status = child->wait(kRunLimit);
            ASSERT_EQ(status, 0) << paths[i] << " " << flag << "\n" << child->errors();
            // The version is compared as the whole output, name, space, version and line break, so
            // an extra line fails. The help only has to mention the flag, which leaves its wording
            // free to change.
            if (std::string(flag) == "--version")
                EXPECT_EQ(child->output(), programs[i] + " " + KARVOST_VERSION + "\n");
            else
                EXPECT_NE(child->output().find("--version"), std::string::npos) << child->output();
        }
    }
}

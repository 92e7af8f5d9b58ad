#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerOptions.h"
#include "support/ChildProcess.h"
#include "support/TestPaths.h"

namespace kvtest {

// The real client, headless on its in-process demo universe, driven from standard input by its
// automation script: one command, one answer line. The client quits when the test ends.
class DemoClientTest : public ::testing::Test {
protected:
    // Generous: the sanitizer build is several times slower than a plain one.
    static constexpr double kRunLimit = 120;

    // Starts the client on a data folder of its own (the same one each time: a second start is a
    // restart), with `more` on its command line; the test fails when it cannot start.
    void startClient(const ChildProcess::Options& options = ChildProcess::headless(),
                     const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args{"--headless", "--demo", "--data-dir", dir + "/data", "--script", "-"};
        args.insert(args.end(), more.begin(), more.end());
        client = ChildProcess::start(binaryDir() + "/src/karvost", args, options);
        ASSERT_TRUE(client);
    }
    void TearDown() override
    {
        if (!client) return;
        client->writeLine("quit");
        client->wait(kRunLimit);
    }

    // With a browser stand-in: an xdg-open on the client's PATH that writes down the address it is
    // given (openedAddress() reads it).
    void startClientWithBrowser()
    {
        std::filesystem::create_directories(dir + "/bin");
        std::ofstream(dir + "/bin/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << opened << "\"\n";
        std::filesystem::permissions(dir + "/bin/xdg-open", std::filesystem::perms::owner_all);
        auto options = ChildProcess::headless();
        const char* path = std::getenv("PATH");
        options.setEnv.emplace_back("PATH", dir + "/bin:" + (path ? path : "/usr/bin:/bin"));
        startClient(options);
    }
    // The first address the browser stand-in was given, once it has been (empty after 30 s).
    std::string openedAddress()
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(opened);
            std::string line;
            if (std::getline(in, line) && !line.empty()) return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }

    // The answer to one command: "ok", an error line or a dump.
    std::string ask(const std::string& command)
    {
        EXPECT_TRUE(client->writeLine(command)) << command;
        return client->readLine(kRunLimit).value_or("<no answer>");
    }
    // Logs in as the demo universe's seeded commander and waits for the game view.
    void logInAsTheDemoPlayer()
    {
        ASSERT_EQ(ask("waitfor loginView visible 30"), "ok");
        ASSERT_EQ(ask(std::string("type username ") + kvs::ServerOptions::defaultDemoUser), "ok");
        ASSERT_EQ(ask(std::string("type password ") + kvs::ServerOptions::defaultDemoPassword), "ok");
        ASSERT_EQ(ask("click login"), "ok");
        ASSERT_EQ(ask("waitfor gameView visible 30"), "ok") << client->errors();
    }
    // Waits for the message dialog to show and its text to meet `condition` (text="...",
    // text^="..."): hidden, the dialog keeps the last text it showed, so a text that comes twice in
    // a row would otherwise be found before its second dialog opened.
    std::string waitForDialog(const std::string& condition, int seconds = 30)
    {
        std::string shown = ask("waitfor dynamicView visible " + std::to_string(seconds));
        if (shown != "ok") return shown;
        return ask("waitfor dynamicView/Window/textUI " + condition + " " + std::to_string(seconds));
    }
    // Taps the dialog's left button (its OK or Yes).
    std::string answerDialog() { return ask("click dynamicView/Window/leftBtnUI"); }
    // Runs the commands in order; empty when each answered "ok", else the first that did not.
    std::string run(const std::vector<std::string>& commands)
    {
        for (const auto& command : commands) {
            std::string answer = ask(command);
            if (answer != "ok") return command + " -> " + answer + "\n" + client->errors();
        }
        return {};
    }
    // After the login: the homeworld's planet view, once its row has filled itself in.
    void openHomeworld()
    {
        ASSERT_EQ(run({"waitfor PlanetList/Content/Planet[1]/PlanetInfoHolder/PlanetInfo/NamePlate/PlanetName "
                       "text^=Homeworld 30",
                       "click PlanetList/Content/Planet[1]", "waitfor planetView visible 10"}),
                  "");
    }
    nlohmann::json dump(const std::string& path)
    {
        std::string line = ask("dump " + path);
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << line;
        return parsed;
    }

    // A node of a dump found by a slash path of child names below it; null when there is none.
    static const nlohmann::json* child(const nlohmann::json& node, const std::string& path)
    {
        const nlohmann::json* at = &node;
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const nlohmann::json* next = nullptr;
            if (at->contains("children"))
                for (const auto& c : (*at)["children"])
                    if (c["name"] == name) {
                        next = &c;
                        break;
                    }
            if (!next) return nullptr;
            at = next;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return at;
    }
    static bool shown(const nlohmann::json& node, const std::string& path)
    {
        const nlohmann::json* found = child(node, path);
        return found && (*found)["shown"] == true;
    }
    // Its text; "<none>" when there is no such node or it has no text.
    static std::string text(const nlohmann::json& node, const std::string& path)
    {
        const nlohmann::json* found = child(node, path);
        return found && found->contains("text") ? (*found)["text"].get<std::string>() : "<none>";
    }

    std::string dir = makeTempDir("karvost-demo");
    // The client's data folder; its demo universe's database is demo-universe.db in it.
    std::string dataDir() const { return dir + "/data"; }
    std::string opened = dir + "/opened.txt";
    std::unique_ptr<ChildProcess> client;
};

}  // namespace kvtest

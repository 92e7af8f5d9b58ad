// Two real clients, each pointed by its configuration file at the karvost-server and chat server
// that the CTest fixture "chat_server" started: both log in, open the chat, sign in, meet in a
// quick room and talk, all through the automation driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ChatServerConnection.h"
#include "support/ChildProcess.h"
#include "support/TestPaths.h"

namespace {

using kvtest::ChatServerConnection;
using nlohmann::json;

// Larger than the longest waitfor used below, 30, so a waitfor that gives up can still send its
// answer before readLine stops listening.
constexpr double kRunLimit = 90;

// The shipped configuration with every address on the fixture's server.
std::string writeConfig(const ChatServerConnection& server, const std::string& file)
{
    json config = json::parse(std::ifstream(kvtest::assetDir() + "/config/demo.json"));
    // Replaces the whole chat object, so nothing the shipped file holds under that key survives.
    // The host is the loopback address, while the domains are the names the fixture reports.
    config["chat"] = {{"host", "127.0.0.1"},
                      {"port", server.chatPort},
                      {"domain", server.domain},
                      {"roomsDomain", server.roomsDomain}};
    std::string text = config.dump();
    // Works on the serialized text, so the placeholder is found at any depth of the document. Each
    // search starts again from the beginning, which ends only because baseUrl does not itself
    // contain "{demo}"; it also lands inside JSON strings unescaped, so it must hold no quote or
    // backslash.
    for (auto at = text.find("{demo}"); at != std::string::npos; at = text.find("{demo}"))
        text.replace(at, 6, server.baseUrl);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a client is started on it.
    std::ofstream(file) << text;
    return file;
}

// Owns one client process and talks to it in lockstep. Two players may share a configuration file,
// but each is given its own data directory.
class Player {
public:
    Player(const std::string& config, const std::string& dataDir, std::string name)
        : name(std::move(name)),
          m_client(
              kvtest::ChildProcess::start(kvtest::binaryDir() + "/src/karvost",
                                          {"--headless", "--config", config, "--data-dir", dataDir, "--script", "-"},
                                          kvtest::ChildProcess::headless()))
    {
    }
    // Also runs when a failed ASSERT leaves the test early, so the client is still told to quit
    // and waited for. The exit status is not checked here.
    ~Player()
    {
        if (!m_client) return;
        m_client->writeLine("quit");
        m_client->wait(kRunLimit);
    }

    // Must be checked before any other call, since ask and errors use the process without a null
    // check.
    bool started() const { return m_client != nullptr; }
    // Reads one answer for each command; a skipped read would pair every later command with the
    // wrong answer. On a timeout the text returned differs from "ok", so the caller's comparison
    // fails.
    std::string ask(const std::string& command)
    {
        EXPECT_TRUE(m_client->writeLine(command)) << command;
        return m_client->readLine(kRunLimit).value_or("<no answer>");
    }
    std::string errors() const { return m_client->errors(); }

    // Logs in to the game, opens the chat window and signs in to the chat.
    void signIn(const std::string& password)
    {
        // A failed ASSERT in this method ends only signIn, not the test that called it.
        ASSERT_EQ(ask("waitfor loginView visible 30"), "ok");
        ASSERT_EQ(ask("type username " + name), "ok");
        ASSERT_EQ(ask("type password " + password), "ok");
        ASSERT_EQ(ask("click login"), "ok");
        ASSERT_EQ(ask("waitfor gameView visible 30"), "ok") << errors();
        ASSERT_EQ(ask("click chatIconButton"), "ok");
        ASSERT_EQ(ask("waitfor chatView visible 10"), "ok");
        ASSERT_EQ(ask("click BtnCon"), "ok");
        ASSERT_EQ(ask("waitfor JoinRoom visible 30"), "ok") << errors();
        EXPECT_EQ(ask("waitfor BtnCon hidden 1"), "ok");
    }
    static std::string entry(int number, const std::string& part)
    {
        return "chatView/Window/ChatScroll/Content/ChatEntry_" + std::to_string(number) + "/" + part;
    }
    // The long wait is spent on the text; once that is there the name belongs to the same entry,
    // so 1 is enough for it.
    void waitForEntry(int number, const std::string& who, const std::string& text)
    {
        EXPECT_EQ(ask("waitfor " + entry(number, "MsgText") + " text=\"" + text + "\" 30"), "ok") << errors();
        EXPECT_EQ(ask("waitfor " + entry(number, "UserNameText") + " text=\"" + who + "\" 1"), "ok");
    }

    std::string name;

private:
    std::unique_ptr<kvtest::ChildProcess> m_client;
};

TEST(ChatFlowTest, TwoClientsOnOneServerMeetInARoomAndTalk)
{
    std::string error;
    auto server = ChatServerConnection::fromFixture(&error);
    ASSERT_TRUE(server) << error;
    std::string dir = kvtest::makeTempDir("karvost-chat-flow");
    std::string config = writeConfig(*server, dir + "/chat.json");
    std::string password = "chat-test-pass";
    Player ana(config, dir + "/ana", ChatServerConnection::uniqueName("Ana"));
    Player bob(config, dir + "/bob", ChatServerConnection::uniqueName("Bob"));
    ASSERT_TRUE(ana.started() && bob.started());
    // The client plays the default universe of the choice, Borealis, world 1, until told otherwise.
    ASSERT_TRUE(server->login(ana.name, "borealis") && server->login(bob.name, "borealis"));

    ana.signIn(password);
    bob.signIn(password);
    ASSERT_EQ(ana.ask("click OnJOinRoomClick"), "ok");
    // Ana is seen waiting before Bob asks for a room, so the two requests arrive in a known order.
    ASSERT_EQ(ana.ask("waitfor WaitingRoom visible 30"), "ok") << ana.errors();
    ASSERT_EQ(bob.ask("click OnJOinRoomClick"), "ok");
    for (Player* player : {&ana, &bob}) {
        EXPECT_EQ(player->ask("waitfor dynamicView/Window/textUI text=\"Connected to room.\" 30"), "ok")
            << player->errors();
        EXPECT_EQ(player->ask("click dynamicView/Window/leftBtnUI"), "ok");
        EXPECT_EQ(player->ask("waitfor JoinRoom hidden 1"), "ok");
        EXPECT_EQ(player->ask("waitfor WaitingRoom hidden 1"), "ok");
        player->waitForEntry(1, player->name, "Join Chat");
    }
    // Each client lists its own join first and the other's second, so the talk starts at entry 3
    // on both sides.
    ana.waitForEntry(2, bob.name, "Join Chat");
    bob.waitForEntry(2, ana.name, "Join Chat");

    // Has spaces, a comma, a two-byte and a four-byte UTF-8 character, which must all come through
    // unchanged on both clients.
    ASSERT_EQ(ana.ask("type iField hello, Bob: ça va? 🚀"), "ok");
    ASSERT_EQ(ana.ask("click SendMsg"), "ok");
    ana.waitForEntry(3, ana.name, "hello, Bob: ça va? 🚀");
    // Bob answers only after this entry has reached him, which fixes his reply as entry 4.
    bob.waitForEntry(3, ana.name, "hello, Bob: ça va? 🚀");
    ASSERT_EQ(bob.ask("type iField fine, thanks"), "ok");
    ASSERT_EQ(bob.ask("click SendMsg"), "ok");
    ana.waitForEntry(4, bob.name, "fine, thanks");
    json content = json::parse(ana.ask("dump chatView/Window/ChatScroll/Content"), nullptr, false);
    ASSERT_TRUE(content.is_object());
    // Two joins and two messages make the four entries; a message shown both locally and as an
    // echo would raise the count to 6 or more.
    EXPECT_EQ(content["children"].size(), 5u) << "the hidden template and four entries, none twice";

    ASSERT_EQ(bob.ask("click Disconnect"), "ok");
    EXPECT_EQ(bob.ask("waitfor BtnCon visible 10"), "ok");
}

}  // namespace

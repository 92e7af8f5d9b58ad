// A new commander on the real client and the demo universe: registration, the race choice that
// logs in, a later login, the session expiry's new login, and the log-out that closes the client.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TestPaths.h"

namespace {

using nlohmann::json;

// Generous: the sanitizer build is several times slower than a plain one.
constexpr double kAnswerLimit = 90;

const std::string kRegistered = "Registration complete!";
const std::string kRaceSet = "Registration complete! Please log in and choose your race!";
const std::string kRelogin = "A re-login is required. Stand by.";
const std::string kDialogText = "dynamicView/Window/textUI";
const std::string kDialogOk = "dynamicView/Window/leftBtnUI";

// The client driven one command at a time through its standard input.
class Client {
public:
    explicit Client(const std::string& dataDir)
    {
        m_child = kvtest::ChildProcess::start(kvtest::binaryDir() + "/src/karvost",
                                              {"--headless", "--demo", "--data-dir", dataDir, "--script", "-"},
                                              kvtest::ChildProcess::headless());
    }

    bool started() const { return m_child != nullptr; }

    std::string ask(const std::string& command)
    {
        if (!m_child->writeLine(command)) return "<not sent>";
        return m_child->readLine(kAnswerLimit).value_or("<no answer>");
    }

    json dump(const std::string& path)
    {
        std::string line = ask("dump " + path);
        return json::parse(line, nullptr, false);
    }

    std::optional<int> wait() { return m_child->wait(kAnswerLimit); }
    std::string errors() const { return m_child->errors(); }

private:
    std::unique_ptr<kvtest::ChildProcess> m_child;
};

std::string waitForText(const std::string& text, int seconds = 30)
{
    return "waitfor " + kDialogText + " text=" + json(text).dump() + " " + std::to_string(seconds);
}

// The login view of a started client, its form filled in.
void fillLoginForm(Client& client, const std::string& who, const std::string& password)
{
    ASSERT_EQ(client.ask("waitfor loginView visible 60"), "ok") << client.errors();
    ASSERT_EQ(client.ask("type username " + who), "ok");
    ASSERT_EQ(client.ask("type password " + password), "ok");
}

void quit(Client& client)
{
    EXPECT_EQ(client.ask("quit"), "ok");
    EXPECT_EQ(client.wait(), 0) << client.errors();
}

class RegistrationFlowTest : public ::testing::Test {
protected:
    std::string dataDir = kvtest::makeTempDir("karvost-registration") + "/data";
    const std::string name = "Nova Prime";
    const std::string pass = "stardust-77";
};

TEST_F(RegistrationFlowTest, ANewCommanderRegistersChoosesARaceAndPlays)
{
    {
        Client client(dataDir);
        ASSERT_TRUE(client.started());
        fillLoginForm(client, name, pass);
        ASSERT_EQ(client.ask("click Register"), "ok");
        ASSERT_EQ(client.ask("waitfor registrationView visible 10"), "ok");
        EXPECT_EQ(client.dump("userText")["text"], name) << "the login form's name is taken over";
        ASSERT_EQ(client.ask("type email nova@example.org"), "ok");
        ASSERT_EQ(client.ask("click submitRegistration"), "ok");
        ASSERT_EQ(client.ask(waitForText(kRegistered)), "ok") << client.errors();
        EXPECT_EQ(client.dump("registrationView")["shown"], false);
        ASSERT_EQ(client.ask("click " + kDialogOk), "ok");

        ASSERT_EQ(client.ask("click Register"), "ok");
        ASSERT_EQ(client.ask("click registrationView/Window/RaceTab"), "ok");
        ASSERT_EQ(client.ask("click setRace2"), "ok");
        ASSERT_EQ(client.ask(waitForText(kRaceSet)), "ok") << client.errors();
        EXPECT_EQ(client.ask("waitfor registrationView hidden 10"), "ok");
        EXPECT_EQ(client.ask("waitfor gameView visible 10"), "ok") << "the race choice logged in";
        quit(client);
    }

    Client client(dataDir);
    ASSERT_TRUE(client.started());
    fillLoginForm(client, name, pass);
    ASSERT_EQ(client.ask("click login"), "ok");
    ASSERT_EQ(client.ask("waitfor gameView visible 30"), "ok") << client.errors();
    EXPECT_EQ(client.dump("dynamicView")["shown"], false) << "the race is set: the game view asks for none";

    ASSERT_EQ(client.ask("advance 1801"), "ok");
    ASSERT_EQ(client.ask(waitForText(kRelogin, 10)), "ok") << client.errors();
    EXPECT_EQ(client.ask("waitfor loginView hidden 30"), "ok") << "a new login took the client back in";
    EXPECT_EQ(client.ask("waitfor gameView visible 10"), "ok");
    ASSERT_EQ(client.ask("click " + kDialogOk), "ok");

    ASSERT_EQ(client.ask("click gameView/TopBar/EnableMenuView"), "ok");
    ASSERT_EQ(client.ask("waitfor menuView visible 10"), "ok");
    EXPECT_EQ(client.dump("menuView/Window/playerName")["text"], name);
    client.ask("click menuView/Window/LogOut");
    EXPECT_EQ(client.wait(), 0) << "the log-out closes the client\n" << client.errors();
}

// Fills in the registration view alone (the login form as it is) and sends it.
void registerCommander(Client& client, const std::string& who, const std::string& password)
{
    ASSERT_EQ(client.ask("click Register"), "ok");
    ASSERT_EQ(client.ask("waitfor registrationView visible 10"), "ok");
    ASSERT_EQ(client.ask("type userText " + who), "ok");
    ASSERT_EQ(client.ask("type passText " + password), "ok");
    ASSERT_EQ(client.ask("type email " + who.substr(0, 4) + "@example.org"), "ok");
    ASSERT_EQ(client.ask("click submitRegistration"), "ok");
}

// A new commander who fills in only the registration view, as most do: the login form takes the
// registered name and password, so the race choice logs in as him; a refused registration says
// why; a second race choice is refused without leaving the registration view beneath the game
// view; and a commander who logs in without a race chooses one in the race window.
TEST_F(RegistrationFlowTest, TheRegistrationViewAndTheRaceWindowLeadEveryNewCommanderIn)
{
    {
        Client client(dataDir);
        ASSERT_TRUE(client.started());
        ASSERT_EQ(client.ask("waitfor loginView visible 60"), "ok") << client.errors();
        registerCommander(client, name, pass);
        ASSERT_EQ(client.ask(waitForText(kRegistered)), "ok") << client.errors();
        ASSERT_EQ(client.ask("click " + kDialogOk), "ok");
        EXPECT_EQ(client.dump("username")["text"], name) << "the login form holds the registered commander";

        // The same name again: the server's reason follows the notice.
        registerCommander(client, name, pass);
        ASSERT_EQ(client.ask("waitfor " + kDialogText + " text^=\"Registration failed. \" 30"), "ok");
        EXPECT_NE(client.dump(kDialogText)["text"].get<std::string>().find("taken"), std::string::npos)
            << client.dump(kDialogText)["text"];
        ASSERT_EQ(client.ask("click " + kDialogOk), "ok");
        ASSERT_EQ(client.ask("click registrationView/Window/closeRegistration"), "ok");

        ASSERT_EQ(client.ask("click Register"), "ok");
        ASSERT_EQ(client.ask("click registrationView/Window/RaceTab"), "ok");
        ASSERT_EQ(client.ask("click setRace2"), "ok");
        ASSERT_EQ(client.ask(waitForText(kRaceSet)), "ok") << client.errors();
        EXPECT_EQ(client.ask("waitfor gameView visible 10"), "ok");
        EXPECT_EQ(client.dump("registrationView")["shown"], false);
        EXPECT_EQ(client.dump("chooseRaceWindow")["shown"], false) << "the race is set";
        quit(client);
    }
    {
        // The race tab once more, for a commander who has his race: refused, and the
        // registration view does not stay beneath the game view.
        Client client(dataDir);
        ASSERT_TRUE(client.started());
        fillLoginForm(client, name, pass);
        ASSERT_EQ(client.ask("click Register"), "ok");
        ASSERT_EQ(client.ask("click registrationView/Window/RaceTab"), "ok");
        ASSERT_EQ(client.ask("click setRace1"), "ok");
        ASSERT_EQ(client.ask("waitfor gameView visible 30"), "ok") << client.errors();
        EXPECT_EQ(client.ask("waitfor registrationView hidden 10"), "ok");
        EXPECT_EQ(client.dump("chooseRaceWindow")["shown"], false);
        quit(client);
    }
    // A second commander registers and logs in without choosing a race.
    Client client(dataDir);
    ASSERT_TRUE(client.started());
    ASSERT_EQ(client.ask("waitfor loginView visible 60"), "ok") << client.errors();
    registerCommander(client, "Vega Minor", "nebula-42");
    ASSERT_EQ(client.ask(waitForText(kRegistered)), "ok") << client.errors();
    ASSERT_EQ(client.ask("click " + kDialogOk), "ok");
    ASSERT_EQ(client.ask("click login"), "ok");
    ASSERT_EQ(client.ask("waitfor gameView visible 30"), "ok") << client.errors();
    ASSERT_EQ(client.ask("waitfor chooseRaceWindow visible 10"), "ok") << "no race yet";
    ASSERT_EQ(client.ask(waitForText("Please select your race.", 10)), "ok");
    ASSERT_EQ(client.ask("click " + kDialogOk), "ok");
    ASSERT_EQ(client.ask("click chooseRace3"), "ok");
    EXPECT_EQ(client.ask("waitfor chooseRaceWindow hidden 30"), "ok") << "the server took the race";
    quit(client);
}

}  // namespace

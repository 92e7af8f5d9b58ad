// The shell of the real client against the demo universe: the connectivity probe's dialog and the
// ranking panel, driven through the automation driver's standard-input mode.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "server/ServerOptions.h"
#include "support/ChildProcess.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestPaths.h"

namespace {

using nlohmann::json;

constexpr double kRunLimit = 120;

// A loopback port held bound but not listening: a connection to it is refused, and no server that
// another test starts meanwhile can take it, until it is let go.
class HeldPort {
public:
    HeldPort()
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~HeldPort() { release(); }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    int port() const { return m_port; }
    void release()
    {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

class ShellFlowTest : public ::testing::Test {
protected:
    // Starts the client on the demo universe in standard-input mode, with `config`.
    void start(const std::string& config)
    {
        std::vector<std::string> args{"--headless", "--demo", "--data-dir", dir + "/data", "--script", "-"};
        if (!config.empty()) args.insert(args.end(), {"--config", config});
        client =
            kvtest::ChildProcess::start(kvtest::binaryDir() + "/src/karvost", args, kvtest::ChildProcess::headless());
        ASSERT_TRUE(client);
    }
    // One command, one answer line.
    std::string ask(const std::string& command)
    {
        EXPECT_TRUE(client->writeLine(command));
        return client->readLine(kRunLimit).value_or("(no answer)");
    }
    json dump(const std::string& path)
    {
        std::string line = ask("dump " + path);
        auto parsed = json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << line;
        return parsed;
    }
    void TearDown() override
    {
        if (!client) return;
        client->closeInput();
        EXPECT_EQ(client->wait(kRunLimit), 0) << client->errors();
    }

    std::string dir = kvtest::makeTempDir("karvost-shell");
    std::unique_ptr<kvtest::ChildProcess> client;
};

TEST_F(ShellFlowTest, NoConnectionOffersRetryAndCloseAndRetryWorksOnceTheAddressAnswers)
{
    HeldPort held;
    ASSERT_GT(held.port(), 0);
    json config = json::parse(std::ifstream(kvtest::assetDir() + "/config/demo.json"));
    config["probeUrl"] = "http://127.0.0.1:" + std::to_string(held.port()) + "/probe";
    std::string file = dir + "/offline.json";
    std::ofstream(file) << config.dump();
    start(file);

    EXPECT_EQ(ask("waitfor dynamicView visible 30"), "ok");
    EXPECT_EQ(dump("dynamicView/Window/textUI")["text"], "No Internet Connection");
    EXPECT_EQ(dump("dynamicView/Window/leftBtnUI/leftBtnLabel")["text"], "Retry");
    EXPECT_EQ(dump("dynamicView/Window/rightBtnUI/rightBtnLabel")["text"], "Close");
    EXPECT_TRUE(dump("dynamicView/Window/rightBtnUI")["shown"]);

    // The address comes back.
    held.release();
    kvtest::ScriptedHttpServer probe({}, held.port());

    EXPECT_EQ(ask("click dynamicView/Window/leftBtnUI"), "ok");
    EXPECT_EQ(ask("waitfor dynamicView hidden 1"), "ok") << "Retry hides the dialog at once";
    EXPECT_TRUE(probe.waitForRequests(1, std::chrono::seconds(30)));
    // A failing probe would open the dialog again within moments; this one answered.
    EXPECT_EQ(ask("waitfor dynamicView visible 1").rfind("error: waitfor dynamicView visible: gave up", 0), 0u);
}

TEST_F(ShellFlowTest, TheRankingPanelFillsFromTheDemoUniverse)
{
    start("");
    EXPECT_EQ(ask("waitfor loginView visible 30"), "ok");
    EXPECT_EQ(ask(std::string("type username ") + kvs::ServerOptions::defaultDemoUser), "ok");
    EXPECT_EQ(ask(std::string("type password ") + kvs::ServerOptions::defaultDemoPassword), "ok");
    EXPECT_EQ(ask("click login"), "ok");
    EXPECT_EQ(ask("waitfor gameView visible 30"), "ok");
    EXPECT_EQ(ask("waitfor loadingSpinnyThing hidden 30"), "ok");
    EXPECT_EQ(ask("click rankingButton"), "ok");
    EXPECT_EQ(ask("waitfor rankingView visible 10"), "ok");
    EXPECT_EQ(ask("waitfor rankingText text~=\"RANK: 1\" 10"), "ok");
    std::string text = dump("rankingText")["text"];
    EXPECT_EQ(text.rfind("TOP COMMANDERS\n\nRANK: 1\nNAME: ", 0), 0u) << text;
    EXPECT_NE(text.find(std::string("NAME: ") + kvs::ServerOptions::defaultDemoUser + "\n"), std::string::npos) << text;
}

}  // namespace

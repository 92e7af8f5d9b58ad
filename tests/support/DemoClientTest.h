#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

    // Starts the client on a data folder of its own; the test fails when it cannot start.
    void startClient(const ChildProcess::Options& options = ChildProcess::headless())
    {
        client = ChildProcess::start(binaryDir() + "/src/karvost",
                                     {"--headless", "--demo", "--data-dir", dir + "/data", "--script", "-"}, options);
        ASSERT_TRUE(client);
    }
    void TearDown() override
    {
        if (!client) return;
        client->writeLine("quit");
        client->wait(kRunLimit);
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
    nlohmann::json dump(const std::string& path)
    {
        std::string line = ask("dump " + path);
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << line;
        return parsed;
    }

    std::string dir = makeTempDir("karvost-demo");
    std::unique_ptr<ChildProcess> client;
};

}  // namespace kvtest

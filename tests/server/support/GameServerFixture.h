#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "server/DemoServer.h"
#include "server/core/ManualClock.h"
#include "server/core/PasswordHash.h"
#include "server/db/Database.h"
#include "server/rules/PlanetFounding.h"
#include "server/stores/PlanetStore.h"
#include "support/TestPaths.h"

namespace kvstest {

using nlohmann::ordered_json;

// The members of a reply object in the order the server wrote them, as the client reads the login.
inline std::vector<ordered_json> byPosition(const ordered_json& reply)
{
    std::vector<ordered_json> values;
    for (const auto& [key, value] : reply.items()) values.push_back(value);
    return values;
}

inline std::vector<std::string> keysOf(const ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Seconds since 1970 of a "YYYY-MM-DD HH:MM:SS" UTC text; -1 when it does not read as one.
inline std::int64_t secondsOf(const std::string& text)
{
    std::tm parts{};
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec) != 6 ||
        text.size() != 19)
        return -1;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return timegm(&parts);
}

// A demo universe on a fresh database with a manual clock, and an HTTP client for it.
class GameServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        options_.dbPath = kvtest::makeTempDir("kvs-game") + "/demo.sqlite";
        options_.clock = clock_;
        prepareDatabase();
        server_ = std::make_unique<kvs::DemoServer>(options_);
        ASSERT_TRUE(server_->start());
        client_ = std::make_unique<httplib::Client>(server_->baseUrl());
    }
    // Before the server starts: a test that wants it on a database of its own writes it at
    // options_.dbPath here.
    virtual void prepareDatabase() {}

    struct Account {
        std::int64_t id = 0;
        std::int64_t planetId = 0;
    };

    // A player written straight into the database, with chosen resource points, race 2, 50 credits
    // and 3 stars, and a home planet unless `withPlanet` is false.
    Account createAccount(const std::string& universe, int world, const std::string& name, const std::string& password,
                          std::int64_t resourcePoints = 0, bool withPlanet = true)
    {
        auto db = kvs::Database::open(options_.dbPath);
        EXPECT_TRUE(db);
        if (!db) return {};
        auto insert = db->prepare(
            "INSERT INTO accounts (universe_key, world, name, password_hash, race, credits, stars, created, "
            "resource_points) VALUES (?, ?, ?, ?, 2, 50, 3, ?, ?)");
        insert->bind(1, universe).bind(2, world).bind(3, name).bind(4, kvs::PasswordHash::hash(password).value());
        insert->bind(5, clock_->now()).bind(6, resourcePoints);
        EXPECT_TRUE(insert->run());
        Account account;
        account.id = sqlite3_last_insert_rowid(db->handle());
        if (!withPlanet) return account;
        kvs::PlanetStore planets(*db);
        account.planetId =
            kvs::PlanetFounding(planets).createHome(account.id, universe, world, clock_->now()).value_or(0);
        EXPECT_NE(account.planetId, 0);
        return account;
    }

    // Runs one statement on a second connection to the server's database.
    void execute(const std::string& sql)
    {
        auto db = kvs::Database::open(options_.dbPath);
        ASSERT_TRUE(db);
        auto statement = db->prepare(sql);
        ASSERT_TRUE(statement) << sql;
        EXPECT_TRUE(statement->run()) << sql;
    }

    // The first column of the first row of a query on a second connection; -1 when there is none.
    std::int64_t queryInt(const std::string& sql)
    {
        auto db = kvs::Database::open(options_.dbPath);
        EXPECT_TRUE(db);
        if (!db) return -1;
        auto query = db->prepare(sql);
        EXPECT_TRUE(query) << sql;
        if (!query || query->step() != kvs::Statement::StepResult::Row) return -1;
        return query->columnInt(0);
    }

    // "Auth_Register" as the client sends it before any login: an empty token, "server" repeating
    // the universe, an empty promo.
    std::string registerText(const std::string& universe, int world, const std::string& user, const std::string& pass,
                             const std::string& email, const std::string& terms = "1")
    {
        httplib::Params params = {{"game_id", universe}, {"world_id", std::to_string(world)},
                                  {"server", universe},  {"user", user},
                                  {"pass", pass},        {"email", email},
                                  {"promo", ""},         {"terms", terms}};
        auto result =
            client_->Get("/api/" + universe + "/?method=Auth_Register", params, {{"Authorization", "Basic: "}});
        EXPECT_TRUE(result);
        if (!result) return {};
        EXPECT_EQ(result->status, 200) << result->body;
        return result->body;
    }

    ordered_json login(const std::string& universe, int world, const std::string& user, const std::string& pass)
    {
        httplib::Params params = {
            {"user", user}, {"pass", pass}, {"game_id", universe}, {"world_id", std::to_string(world)}};
        return get(universe, "auth_login", params, "", 200);
    }

    std::string token(const std::string& universe, int world, const std::string& user, const std::string& pass)
    {
        auto reply = login(universe, world, user, pass);
        EXPECT_EQ(reply.value("error", true), false) << reply.dump();
        return reply.value("token", "");
    }

    std::string demoToken() { return token("andromeda", 1, options_.demoUser, options_.demoPassword); }

    static httplib::Headers authorised(const std::string& token) { return {{"Authorization", "Basic: " + token}}; }

    // An authorised or plain URL call: GET with the parameters in the query; the reply's text.
    std::string getText(const std::string& universe, const std::string& method, const httplib::Params& params,
                        const std::string& sessionToken, int expectedStatus = 200)
    {
        httplib::Headers headers;
        if (!sessionToken.empty()) headers = authorised(sessionToken);
        auto result = client_->Get("/api/" + universe + "/?method=" + method, params, headers);
        EXPECT_TRUE(result) << method;
        if (!result) return {};
        EXPECT_EQ(result->status, expectedStatus) << method << " -> " << result->body;
        return result->body;
    }

    ordered_json get(const std::string& universe, const std::string& method, const httplib::Params& params,
                     const std::string& sessionToken, int expectedStatus)
    {
        return ordered_json::parse(getText(universe, method, params, sessionToken, expectedStatus));
    }

    // A URL call of the caller's world of Andromeda, as the client sends it.
    ordered_json andromeda(const std::string& method, const std::string& sessionToken, int world = 1)
    {
        return get("andromeda", method, {{"game_id", "andromeda"}, {"world_id", std::to_string(world)}}, sessionToken,
                   200);
    }

    // A form call: POST with the parameters in the body.
    std::string postText(const std::string& universe, const std::string& method, const httplib::Params& form,
                         const std::string& sessionToken, int expectedStatus)
    {
        httplib::Headers headers;
        if (!sessionToken.empty()) headers = authorised(sessionToken);
        auto result = client_->Post("/api/" + universe + "/?method=" + method, headers, form);
        EXPECT_TRUE(result) << method;
        if (!result) return {};
        EXPECT_EQ(result->status, expectedStatus) << method << " -> " << result->body;
        return result->body;
    }

    ordered_json post(const std::string& universe, const std::string& method, const httplib::Params& form,
                      const std::string& sessionToken, int expectedStatus = 200)
    {
        return ordered_json::parse(postText(universe, method, form, sessionToken, expectedStatus));
    }

    std::shared_ptr<kvs::ManualClock> clock_ = std::make_shared<kvs::ManualClock>();
    kvs::ServerOptions options_;
    std::unique_ptr<kvs::DemoServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace kvstest

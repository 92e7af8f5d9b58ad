#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server/support/GameServerFixture.h"

namespace kvstest {

// The demo universe with the seeded commander of Andromeda 1 logged in, for fleet orders from its
// homeworld (2 + 4 Cargo Ships, 4 + 8 Rogue Fighters, a Colony Ship, 3 Recyclers, 5 Spy Probes,
// 5 Ballistic Turrets) against its own planets, the rival commanders' and the galaxy's objects; the
// seed's mail, reports, repair batches and scrap cleared away.
class FleetFixture : public GameServerFixture {
protected:
    struct Position {
        int galaxy = 0, system = 0, position = 0;
        bool operator==(const Position&) const = default;
    };

    void SetUp() override
    {
        GameServerFixture::SetUp();
        if (HasFatalFailure()) return;
        token_ = demoToken();
        demo_ = queryInt("SELECT id FROM accounts WHERE universe_key = 'andromeda' AND world = 1 AND name = '" +
                         options_.demoUser + "'");
        home_ = planetNamed(demo_, "Homeworld");
        forge_ = planetNamed(demo_, "Forge Reach");
        rival_ =
            queryInt("SELECT id FROM accounts WHERE universe_key = 'andromeda' AND world = 1 AND name = 'Juno Hale'");
        rivalPlanet_ = queryInt("SELECT id FROM planets WHERE account_id = " + std::to_string(rival_));
        // The seed's mail, battle reports, repair batches and scrap go: what a test finds there is
        // what its fleets made.
        for (const char* table : {"messages", "battle_reports", "repair_batches"})
            execute(std::string("DELETE FROM ") + table);
        execute("UPDATE planets SET scrap = 0");
    }

    std::int64_t planetNamed(std::int64_t account, const std::string& name)
    {
        return queryInt("SELECT id FROM planets WHERE account_id = " + std::to_string(account) + " AND name = '" +
                        name + "'");
    }

    Position positionOf(std::int64_t planetId)
    {
        std::string where = " FROM planets WHERE id = " + std::to_string(planetId);
        return {static_cast<int>(queryInt("SELECT galaxy" + where)),
                static_cast<int>(queryInt("SELECT system" + where)),
                static_cast<int>(queryInt("SELECT position" + where))};
    }

    // The nth (from 0) position of the planet's system where nothing stands.
    Position emptyNear(std::int64_t planetId, int nth = 0)
    {
        Position at = positionOf(planetId);
        for (int p = 1; p <= 24; ++p) {
            std::string where =
                " WHERE universe_key = 'andromeda' AND world = 1 AND galaxy = " + std::to_string(at.galaxy) +
                " AND system = " + std::to_string(at.system) + " AND position = " + std::to_string(p);
            if (queryInt("SELECT COUNT(*) FROM planets" + where) == 0 &&
                queryInt("SELECT COUNT(*) FROM galaxy_objects" + where) == 0 && nth-- == 0)
                return {at.galaxy, at.system, p};
        }
        ADD_FAILURE() << "no empty position";
        return at;
    }

    // {"1": {"<id>":"<count>",...}}, the demo commander's race first, as the client writes it.
    static std::string shipsField(const std::vector<std::pair<int, long long>>& ships)
    {
        std::string field = "{\"1\": {";
        for (std::size_t k = 0; k < ships.size(); ++k)
            field += (k ? "," : "") +
                     ("\"" + std::to_string(ships[k].first) + "\":\"" + std::to_string(ships[k].second) + "\"");
        return field + "}}";
    }

    // A Fleets_Send form from the homeworld as the client sends it, the given fields over the plain ones.
    httplib::Params order(const std::string& mission, const std::string& ships, Position to,
                          const std::map<std::string, std::string>& over = {})
    {
        std::map<std::string, std::string> fields = {{"game_id", "andromeda"},
                                                     {"world_id", "1"},
                                                     {"planet_id", std::to_string(home_)},
                                                     {"ship", ships},
                                                     {"commanderShip", "{11:0}"},
                                                     {"type", mission},
                                                     {"c1", std::to_string(to.galaxy)},
                                                     {"c2", std::to_string(to.system)},
                                                     {"c3", std::to_string(to.position)},
                                                     {"speed", "10"},
                                                     {"speed_motivation", "0"},
                                                     {"metal", "0"},
                                                     {"crystal", "0"},
                                                     {"gas", "0"},
                                                     {"scrap", "0"},
                                                     {"battle_rounds", "12"},
                                                     {"scrap_motivation", "0"},
                                                     {"flight_hours", "0"},
                                                     {"flight_minutes", "0"}};
        for (const auto& [key, value] : over) fields[key] = value;
        return httplib::Params(fields.begin(), fields.end());
    }

    std::string sendText(const httplib::Params& form)
    {
        return postText("andromeda", "Fleets_Send", form, token_, 200);
    }

    // Sends the order and expects it accepted; the fleet's id.
    std::int64_t launch(const httplib::Params& form)
    {
        auto reply = ordered_json::parse(sendText(form));
        EXPECT_EQ(reply.value("success", false), true) << reply.dump();
        return reply.value("fleet_id", std::int64_t{0});
    }

    ordered_json devFleets(const std::string& action, std::int64_t fleetId = 0)
    {
        httplib::Params form = {{"game_id", "andromeda"}, {"world_id", "1"}, {"action", action}};
        if (fleetId) form.emplace("fleet_id", std::to_string(fleetId));
        return post("andromeda", "Dev_Fleets", form, token_);
    }

    // Moves the clock on and makes a request, which settles the world up to then.
    void settleAfter(std::int64_t seconds)
    {
        clock_->advance(seconds);
        devFleets("showFleets");
    }

    std::int64_t shipsAt(std::int64_t planetId, int shipId)
    {
        return std::max<std::int64_t>(
            0, queryInt("SELECT count FROM planet_ships WHERE planet_id = " + std::to_string(planetId) +
                        " AND ship_id = " + std::to_string(shipId)));
    }

    void setShips(std::int64_t planetId, int shipId, long long count)
    {
        execute("INSERT INTO planet_ships (planet_id, ship_id, count) VALUES (" + std::to_string(planetId) + ", " +
                std::to_string(shipId) + ", " + std::to_string(count) +
                ") ON CONFLICT (planet_id, ship_id) DO UPDATE SET count = excluded.count");
    }

    void setDefences(std::int64_t planetId, int defenceId, long long count)
    {
        execute("INSERT INTO planet_defences (planet_id, defence_id, count) VALUES (" + std::to_string(planetId) +
                ", " + std::to_string(defenceId) + ", " + std::to_string(count) +
                ") ON CONFLICT (planet_id, defence_id) DO UPDATE SET count = excluded.count, destroyed = 0");
    }

    // Stocks as of now, which production then grows.
    void setStock(std::int64_t planetId, double metal, double crystal, double gas)
    {
        execute("UPDATE planets SET metal = " + std::to_string(metal) + ", crystal = " + std::to_string(crystal) +
                ", gas = " + std::to_string(gas) + ", settled_at = " + std::to_string(clock_->now()) +
                " WHERE id = " + std::to_string(planetId));
    }

    // A planet without buildings: its gas stays as set, and only the base yield of 20 metal and 10
    // crystal an hour grows the rest.
    void stopProduction(std::int64_t planetId)
    {
        execute("DELETE FROM planet_buildings WHERE planet_id = " + std::to_string(planetId));
    }

    // One planet of the caller's Player_Planets_Fetch reply, as the client sees it now.
    ordered_json planetReply(std::int64_t planetId)
    {
        auto planets = andromeda("Player_Planets_Fetch", token_);
        return planets.value(std::to_string(planetId), ordered_json());
    }

    // The texts of a query's first column, row by row.
    std::vector<std::string> queryTexts(const std::string& sql)
    {
        auto db = kvs::Database::open(options_.dbPath);
        EXPECT_TRUE(db);
        std::vector<std::string> texts;
        if (!db) return texts;
        auto query = db->prepare(sql);
        EXPECT_TRUE(query) << sql;
        while (query && query->step() == kvs::Statement::StepResult::Row) texts.push_back(query->columnText(0));
        return texts;
    }

    std::vector<std::string> messages(std::int64_t account, int folder)
    {
        return queryTexts("SELECT full_text FROM messages WHERE account_id = " + std::to_string(account) +
                          " AND folder = " + std::to_string(folder) + " ORDER BY id");
    }

    std::string token_;
    std::int64_t demo_ = 0, home_ = 0, forge_ = 0, rival_ = 0, rivalPlanet_ = 0;
};

}  // namespace kvstest

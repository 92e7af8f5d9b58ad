#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace kvstest {

// The dump of a database an older server wrote (tests/server/db/schema-version-5.sql): one world
// after a few orders, at schema version 5, before ids were counted with AUTOINCREMENT.
inline std::string olderDatabaseDump()
{
    std::ifstream file(std::string(KARVOST_SOURCE_DIR) + "/tests/server/db/schema-version-5.sql");
    EXPECT_TRUE(file) << "the dump of an older database";
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A few seconds after the last order the dump holds: when a server started on it would come first.
constexpr std::int64_t olderDatabaseTime = 1798099330;

// Writes the older database into a new file at `path`, on a plain connection.
inline void writeOlderDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, olderDatabaseDump().c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

}  // namespace kvstest

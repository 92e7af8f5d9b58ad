#pragma once

#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace kv {

// Key-value preferences in an SQLite file; text and integer values; an absent key reads as "" or 0.
// Every write is its own transaction, so nothing is lost when the program is killed.
class PreferenceStore {
public:
    // Opens (or creates) the store at `path`. A file that is not a usable database is moved aside
    // as "<path>.broken-<YYYYmmdd-HHMMSS>" with a warning and a new one is created.
    static std::unique_ptr<PreferenceStore> open(const std::string& path);
    ~PreferenceStore();

    std::string getString(const std::string& key) const;
    long long getInt(const std::string& key) const;
    bool has(const std::string& key) const;
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, long long value);
    void remove(const std::string& key);

private:
    explicit PreferenceStore(sqlite3* db);
    sqlite3* m_db;
};

}  // namespace kv

#include "platform/PreferenceStore.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace kv {

namespace {

// One value column with SQLite's own typing: an integer stays an integer, a text stays a text,
// and each read converts from whatever was stored.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Owns one prepared statement for the length of a call.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_status = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_status == SQLITE_OK; }
    int status() const { return m_status; }
    sqlite3_stmt* get() const { return m_stmt; }

    void bindText(int index, const std::string& text)
    {
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bindInt(int index, long long value) { sqlite3_bind_int64(m_stmt, index, value); }
    int step() { return sqlite3_step(m_stmt); }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_status = SQLITE_ERROR;
};

bool isBrokenFileCode(int code)
{
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Creates the table and checks the file; the result code of the first failure, else SQLITE_OK.
int prepareSchema(sqlite3* db)
{
    Statement create(db, kCreateTable);
    if (!create.ok()) return create.status();
    int rc = create.step();
    if (rc != SQLITE_DONE) return rc;

    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return check.status();
    rc = check.step();
    if (rc != SQLITE_ROW) return rc;
    auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!result || std::string(result) != "ok") return SQLITE_CORRUPT;

    // A file left by something else may hold a table of this name with other columns.
    Statement probe(db, "SELECT key, value FROM preferences LIMIT 0");
    return probe.ok() ? SQLITE_OK : SQLITE_CORRUPT;
}

std::string timestampSuffix()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// "<path>.broken-<time>", with a counter when that name is already taken within the same second.
std::string brokenName(const std::string& path)
{
    std::string base = path + ".broken-" + timestampSuffix();
    std::string name = base;
    for (int n = 1; std::filesystem::exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

bool moveAside(const std::string& path)
{
    std::string target = brokenName(path);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        spdlog::error("preferences: cannot move the unusable file {} aside: {}", path, ec.message());
        return false;
    }
    // A journal left next to the broken file must not be rolled back into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (std::filesystem::exists(path + suffix, ec)) std::filesystem::rename(path + suffix, target + suffix, ec);
    }
    spdlog::warn("preferences: {} was not a usable database; moved it to {} and started a new one", path, target);
    return true;
}

sqlite3* openDatabase(const std::string& path, int& rc)
{
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        rc = prepareSchema(db);
    }
    // Values are written on the main thread, as the player goes: with a write-ahead log synced only
    // at checkpoints a write waits for no disk, and the file stays whole after a crash (its last
    // writes may be lost). Where the log cannot be had the default journal serves.
    if (rc == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Whole-number reading of a stored text: anything that is not exactly a number reads as 0.
long long parseWholeNumber(const char* text, int size)
{
    long long value = 0;
    auto [end, error] = std::from_chars(text, text + size, value);
    if (error != std::errc() || end != text + size) return 0;
    return value;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::string& path)
{
    int rc = SQLITE_OK;
    sqlite3* db = openDatabase(path, rc);
    if (!db && isBrokenFileCode(rc) && moveAside(path)) db = openDatabase(path, rc);
    if (!db) {
        spdlog::error("preferences: cannot open {}: {}", path, sqlite3_errstr(rc));
        return nullptr;
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(db));
}

PreferenceStore::PreferenceStore(sqlite3* db) : m_db(db) {}

PreferenceStore::~PreferenceStore() { sqlite3_close(m_db); }

std::string PreferenceStore::getString(const std::string& key) const
{
    Statement select(m_db, "SELECT value FROM preferences WHERE key = ?1");
    if (!select.ok()) return {};
    select.bindText(1, key);
    if (select.step() != SQLITE_ROW) return {};
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    int size = sqlite3_column_bytes(select.get(), 0);
    return text ? std::string(text, size) : std::string();
}

long long PreferenceStore::getInt(const std::string& key) const
{
    Statement select(m_db, "SELECT value FROM preferences WHERE key = ?1");
    if (!select.ok()) return 0;
    select.bindText(1, key);
    if (select.step() != SQLITE_ROW) return 0;
    switch (sqlite3_column_type(select.get(), 0)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_column_int64(select.get(), 0);
        case SQLITE_TEXT: {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
            return parseWholeNumber(text, sqlite3_column_bytes(select.get(), 0));
        }
        default:
            return 0;
    }
}

bool PreferenceStore::has(const std::string& key) const
{
    Statement select(m_db, "SELECT 1 FROM preferences WHERE key = ?1");
    if (!select.ok()) return false;
    select.bindText(1, key);
    return select.step() == SQLITE_ROW;
}

// Each statement runs in SQLite's autocommit mode: one write, one transaction.
void PreferenceStore::setString(const std::string& key, const std::string& value)
{
    Statement upsert(m_db, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
    if (upsert.ok()) {
        upsert.bindText(1, key);
        upsert.bindText(2, value);
        if (upsert.step() == SQLITE_DONE) return;
    }
    spdlog::error("preferences: cannot write \"{}\": {}", key, sqlite3_errmsg(m_db));
}

void PreferenceStore::setInt(const std::string& key, long long value)
{
    Statement upsert(m_db, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
    if (upsert.ok()) {
        upsert.bindText(1, key);
        upsert.bindInt(2, value);
        if (upsert.step() == SQLITE_DONE) return;
    }
    spdlog::error("preferences: cannot write \"{}\": {}", key, sqlite3_errmsg(m_db));
}

void PreferenceStore::remove(const std::string& key)
{
    Statement erase(m_db, "DELETE FROM preferences WHERE key = ?1");
    if (erase.ok()) {
        erase.bindText(1, key);
        if (erase.step() == SQLITE_DONE) return;
    }
    spdlog::error("preferences: cannot remove \"{}\": {}", key, sqlite3_errmsg(m_db));
}

}  // namespace kv

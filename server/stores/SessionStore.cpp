/*
 * Issues, resolves, refreshes and purges login sessions in the sessions table. The plain token
 * leaves create() once, as its return value; the other token methods take it from the caller and
 * hash it again, so equal hashes find the row. accountFor() only reads and hands back last_used,
 * so judging a session's age and calling touch() are left to the caller.
 */
#include "server/stores/SessionStore.h"

#include <algorithm>

#include <sodium.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "server/db/Database.h"

namespace kvs {

namespace {

// Two hex digits stand for one byte, so the 64 characters of a token come from 32 random bytes.
constexpr std::size_t tokenBytes = SessionStore::tokenLength / 2;

// sodium_bin2hex also writes a terminating NUL, so the buffer needs one character more than the
// digits: 32 bytes take 65, and pop_back() leaves 64.
std::string toHex(const unsigned char* bytes, std::size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// Accepts lower-case digits only, which is what sodium_bin2hex produces; an upper-case copy of a
// token is turned down before any query.
bool looksLikeToken(std::string_view token) {
    return token.size() == SessionStore::tokenLength && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

std::optional<std::string> SessionStore::create(std::int64_t accountId, std::int64_t now) {
    if (sodium_init() < 0) {
        spdlog::error("sessions: libsodium cannot start");
        return std::nullopt;
    }
    unsigned char bytes[tokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    std::string token = toHex(bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    // ?3 stands twice in the statement, so the single bind of `now` fills both created and
    // last_used.
    auto insert =
        db_.cached("INSERT INTO sessions (token_hash, account_id, created, last_used) VALUES (?, ?, ?3, ?3)");
    if (!insert || !insert->bind(1, tokenHash(token)).bind(2, accountId).bind(3, now).run()) {
        return std::nullopt;
    }
    return token;
}

std::optional<SessionStore::Account> SessionStore::accountFor(std::string_view token,
                                                              std::string_view universeKey, int world) {
    if (!looksLikeToken(token)) return std::nullopt;
    auto query = db_.cached(
        "SELECT a.id, a.world, s.last_used FROM sessions s JOIN accounts a ON a.id = s.account_id "
        "WHERE s.token_hash = ? AND a.universe_key = ? AND (? = 0 OR a.world = ?)");
    if (!query) return std::nullopt;
    // The world is bound twice: once for the test against 0, which lets any world pass, and once
    // for the comparison.
    query->bind(1, tokenHash(token)).bind(2, universeKey).bind(3, world).bind(4, world);
    // An unknown token, another universe or world and a failed step all end here with the same
    // nullopt.
    if (query->step() != Statement::StepResult::Row) return std::nullopt;
    return Account{query->columnInt(0), static_cast<int>(query->columnInt(1)), query->columnInt(2)};
}

bool SessionStore::touch(std::string_view token, std::int64_t now) {
    auto update = db_.cached("UPDATE sessions SET last_used = ? WHERE token_hash = ?");
    return update && update->bind(1, now).bind(2, tokenHash(token)).run();
}

std::optional<int> SessionStore::removeUnusedSince(std::int64_t cutoff, int limit) {
    // The inner SELECT carries the limit because SQLite takes LIMIT directly on DELETE only when
    // built with that option.
    auto remove = db_.cached(
        "DELETE FROM sessions WHERE rowid IN (SELECT rowid FROM sessions WHERE last_used <= ? LIMIT ?)");
    if (!remove || !remove->bind(1, cutoff).bind(2, limit).run()) return std::nullopt;
    // sqlite3_changes reports the latest finished write of the connection, so it has to be read
    // before another statement writes.
    return sqlite3_changes(db_.handle());
}

std::string SessionStore::tokenHash(std::string_view token) {
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return toHex(hash, sizeof hash);
}

}  // namespace kvs

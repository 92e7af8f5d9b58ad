#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kvs {

class Database;

// What an account holds of the premium game: its credits and stars, its premium time and its
// protection and vacation modes (columns of `accounts`), and the record of its store purchases
// (`purchases`). Times are seconds since 1970; a time in the past means the mode is off.
class PremiumStore {
  public:
    struct Account {
        std::string name;
        std::int64_t credits = 0;
        std::int64_t stars = 0;
        std::int64_t premiumUntil = 0;
        std::int64_t protectionUntil = 0;
        // Protections ever taken, and the month (year × 12 + month − 1) of the last one.
        std::int64_t protectionCount = 0;
        std::int64_t protectionMonth = 0;
        std::int64_t vacationUntil = 0;
    };
    struct Purchase {
        std::int64_t accountId = 0;
        const char* action = "";
        std::int64_t package = 0;
        std::int64_t credits = 0;
        // 0: none.
        std::int64_t planetId = 0;
    };

    explicit PremiumStore(Database& db) : db_(db) {}

    // The outer nullopt is a database failure, the inner one no such account.
    std::optional<std::optional<Account>> account(std::int64_t accountId);
    // Takes the credits and stars when the account has that many: false when it has not (the
    // account is left as it was), nullopt on a database failure.
    std::optional<bool> spend(std::int64_t accountId, std::int64_t credits, std::int64_t stars = 0);
    bool addCredits(std::int64_t accountId, std::int64_t credits);
    bool setPremiumUntil(std::int64_t accountId, std::int64_t until);
    bool setProtection(std::int64_t accountId, std::int64_t until, std::int64_t count, std::int64_t month);
    bool setVacationUntil(std::int64_t accountId, std::int64_t until);
    bool record(const Purchase& purchase, std::int64_t now);

  private:
    Database& db_;
};

}  // namespace kvs

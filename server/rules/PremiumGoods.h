#pragma once

#include <cstdint>
#include <optional>

namespace kvs {

// The goods of the store and their prices (rule book 8.1): plain tables and the protection's
// rules of price and timing. The store's methods decide with them; nothing here reads the database.
class PremiumGoods {
  public:
    struct PremiumPackage {
        int id;
        int days;
        std::int64_t credits;
    };
    struct OzonePackage {
        int id;
        int ozone;
        std::int64_t credits;
    };
    struct ResourcePackage {
        int id;
        std::int64_t credits;
        // The price when paid in stars instead (currencyType "stars").
        std::int64_t stars;
        std::int64_t metal, crystal, gas;
    };
    struct CreditProduct {
        int id;
        std::int64_t credits;
    };

    static const PremiumPackage* premium(std::int64_t id);
    static const OzonePackage* ozone(std::int64_t id);
    static const ResourcePackage* resources(std::int64_t id);
    static const CreditProduct* creditProduct(std::int64_t id);

    static constexpr std::int64_t day = 86400;
    static constexpr std::int64_t protectionSeconds = 72 * 3600;
    static constexpr std::int64_t protectionGapSeconds = 48 * 3600;
    static constexpr std::int64_t vacationSeconds = 7 * day;
    static constexpr double mostOzone = 100;

    // The price of a protection after `taken` earlier ones: free first, 50 credits more each time,
    // at most 300.
    static std::int64_t protectionPrice(std::int64_t taken);
    // The calendar month (UTC) of a time, as year × 12 + month − 1.
    static std::int64_t month(std::int64_t seconds);

    enum class ProtectionRefusal { none, inVacation, protectedNow, usedThisMonth, tooSoon };
    // Why a protection cannot be taken at `now`, in the rule book's order.
    static ProtectionRefusal protectionRefusal(std::int64_t now, std::int64_t vacationUntil,
                                               std::int64_t protectionUntil, std::int64_t protectionCount,
                                               std::int64_t protectionMonth);
};

}  // namespace kvs

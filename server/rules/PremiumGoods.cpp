/*
 * Holds the store's price tables and decides when an account may take a protection and what it
 * costs. The lookups return pointers into constant tables, so callers may keep them, and an
 * unknown id gives nullptr.
 */
#include "server/rules/PremiumGoods.h"

#include <algorithm>
#include <ctime>

namespace kvs {

namespace {

constexpr PremiumGoods::PremiumPackage premiumPackages[] = {{1, 10, 30}, {2, 30, 80}};
constexpr PremiumGoods::OzonePackage ozonePackages[] = {{1, 25, 10}, {2, 50, 18}, {3, 100, 30}};
constexpr PremiumGoods::ResourcePackage resourcePackages[] = {{1, 45, 8, 3347870, 2022570, 1347570}};
constexpr PremiumGoods::CreditProduct creditProducts[] = {{1, 100}, {2, 550}, {3, 1200}};

// The id stays 64 bits wide in the comparison, so a large id from a caller cannot be cut down to a
// valid one.
template <class Item, std::size_t N>
const Item* byId(const Item (&items)[N], std::int64_t id) {
    for (const Item& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

}  // namespace

const PremiumGoods::PremiumPackage* PremiumGoods::premium(std::int64_t id) {
    return byId(premiumPackages, id);
}
const PremiumGoods::OzonePackage* PremiumGoods::ozone(std::int64_t id) { return byId(ozonePackages, id); }
const PremiumGoods::ResourcePackage* PremiumGoods::resources(std::int64_t id) {
    return byId(resourcePackages, id);
}
const PremiumGoods::CreditProduct* PremiumGoods::creditProduct(std::int64_t id) {
    return byId(creditProducts, id);
}

std::int64_t PremiumGoods::protectionPrice(std::int64_t taken) {
    // 0 taken costs 0, 3 cost 150, and from 6 on the price stays at 300.
    return std::clamp<std::int64_t>(50 * taken, 0, 300);
}

std::int64_t PremiumGoods::month(std::int64_t seconds) {
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    // tm_mon counts from 0, so January 2024 is 2024 × 12 + 0 = 24288. The year is part of the
    // number, so the same month of another year differs.
    return (static_cast<std::int64_t>(parts.tm_year) + 1900) * 12 + parts.tm_mon;
}

PremiumGoods::ProtectionRefusal PremiumGoods::protectionRefusal(std::int64_t now, std::int64_t vacationUntil,
                                                                std::int64_t protectionUntil,
                                                                std::int64_t protectionCount,
                                                                std::int64_t protectionMonth) {
    if (vacationUntil > now) return ProtectionRefusal::inVacation;
    if (protectionUntil > now) return ProtectionRefusal::protectedNow;
    // The count guards the stored month and end time, which mean nothing before a first
    // protection.
    if (protectionCount > 0 && protectionMonth == month(now)) return ProtectionRefusal::usedThisMonth;
    // The gap runs from the end of the last protection, not its start: one that ended at 1,000,000
    // blocks the next until 1,172,800.
    if (protectionCount > 0 && now < protectionUntil + protectionGapSeconds)
        return ProtectionRefusal::tooSoon;
    return ProtectionRefusal::none;
}

}  // namespace kvs

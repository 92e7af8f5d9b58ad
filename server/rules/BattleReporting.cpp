/*
 * Stores a battle report first, because the link in the messages needs the id the store gives it,
 * then writes one message per recipient. file() opens no transaction of its own: when a message
 * fails, the rows before it are undone only if the caller's transaction does so.
 */
#include "server/rules/BattleReporting.h"

#include "server/stores/MessageStore.h"

namespace kvs {

std::string BattleReporting::plainSummary(std::string_view summary) {
    std::string plain(summary);
    // "battle of batteries" is matched at 0 and 10 and becomes "Battle of Batteries".
    for (auto at = plain.find("batt"); at != std::string::npos; at = plain.find("batt", at + 4))
        plain[at] = 'B';
    return plain;
}

std::string BattleReporting::fullText(std::string_view summary, std::string_view publicId) {
    return plainSummary(summary) + "<a href=\"/battleReport.php?id=" + std::string(publicId) +
           "\">Report</a>";
}

std::optional<std::string> BattleReporting::file(const BattleReportStore::Report& report,
                                                 std::string_view subject, std::string_view summary,
                                                 std::span<const std::int64_t> recipients, std::int64_t at) {
    auto publicId = BattleReportStore(db_).add(report, at);
    if (!publicId) return std::nullopt;
    std::string text = plainSummary(summary);
    std::string full = fullText(summary, *publicId);
    MessageStore messages(db_);
    for (std::int64_t accountId : recipients) {
        if (accountId == 0) continue;
        if (!messages.add(accountId, {reportFolder, subject, text, full}, at)) return std::nullopt;
    }
    return publicId;
}

}  // namespace kvs

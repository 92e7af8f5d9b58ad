#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "server/stores/BattleReportStore.h"

namespace kvs {

class Database;

// Files a battle: the report (BattleReportStore, with its id that cannot be guessed) and a battle
// report message (folder 3) to each account that took part, whose full text ends with the link the
// client takes the report id from. Any lower-case "batt" in the summary is capitalised, so that the
// link's is the first (rule book 7).
class BattleReporting {
  public:
    static constexpr int reportFolder = 3;

    explicit BattleReporting(Database& db) : db_(db) {}

    // The report's public id; nullopt (logged) on a database failure. Accounts 0 (renegades) get no
    // message.
    std::optional<std::string> file(const BattleReportStore::Report& report, std::string_view subject,
                                    std::string_view summary, std::span<const std::int64_t> recipients,
                                    std::int64_t at);

    // The message's full text: the summary, then the link.
    static std::string fullText(std::string_view summary, std::string_view publicId);
    // The summary as the message shows it, without a lower-case "batt".
    static std::string plainSummary(std::string_view summary);

  private:
    Database& db_;
};

}  // namespace kvs

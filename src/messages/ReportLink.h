#pragma once

#include <optional>
#include <string>

// The address of a battle report's page, taken from the JSON text of the report message's
// "full_message": the id starts 20 characters after the first "batt" (sought before the last ten
// characters, just past the report page's name and its "?id=") and runs up to the next backslash
// (the escaped closing quote of the link).
class ReportLink {
public:
    static constexpr const char* kNoLink = "NO LINK";

    // The id; none without "batt", empty when it never ends.
    static std::optional<std::string> idIn(const std::string& fullMsg);
    // `reportPage` (ending in "?id="), the id, the universe and the world: "NO LINK" without
    // "batt", empty when the id never ends. The id and the keys are percent-encoded, so a message
    // can neither add nor change the address's parameters.
    static std::string of(const std::string& fullMsg, const std::string& reportPage, const std::string& gameId,
                          const std::string& world);
};

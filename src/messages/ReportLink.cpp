/*
 * Cuts the report id out of the message text by position and builds the page address around it.
 */
#include "messages/ReportLink.h"

#include "platform/HttpClient.h"

std::optional<std::string> ReportLink::idIn(const std::string& fullMsg)
{
    constexpr std::size_t kTail = 10;
    constexpr std::size_t kIdOffset = 20;
    // This also keeps the unsigned `size() - kTail` below from wrapping round.
    if (fullMsg.size() <= kTail) return std::nullopt;
    std::size_t found = std::string::npos;
    for (std::size_t at = 0; at < fullMsg.size() - kTail; ++at)
        if (fullMsg.compare(at, 4, "batt") == 0) {
            found = at;
            break;
        }
    if (found == std::string::npos) return std::nullopt;
    std::size_t start = found + kIdOffset;
    // With "batt" at 5 the id starts at 25; a backslash at 31 gives six characters. A start beyond
    // the text counts as an id that never ends.
    std::size_t end = start < fullMsg.size() ? fullMsg.find('\\', start) : std::string::npos;
    if (end == std::string::npos) return std::string();
    return fullMsg.substr(start, end - start);
}

std::string ReportLink::of(const std::string& fullMsg, const std::string& reportPage, const std::string& gameId,
                           const std::string& world)
{
    auto id = idIn(fullMsg);
    if (!id) return kNoLink;
    if (id->empty()) return "";
    return reportPage + kv::urlEncode(*id) + "&game_id=" + kv::urlEncode(gameId) + "&world_id=" + kv::urlEncode(world) +
           "&lang=en";
}

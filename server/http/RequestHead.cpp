/*
 * Cuts a request's head out of the bytes received so far and decides from it how many body bytes
 * to wait for, or whether to refuse the request. Parsing fills a list of names and values in the
 * order sent, and framing reads that list through a lookup that ignores case. Nothing is merged on
 * the way, so repeated headers stay visible to the checks.
 */
#include "server/http/RequestHead.h"

#include <algorithm>
#include <cctype>

namespace kvs {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Eighteen digits at most, so std::stoull in framing cannot overflow; a sign, a space or an empty
// value fails too.
bool decimal(std::string_view text) {
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<RequestHead> RequestHead::parse(std::string_view bytes) {
    std::size_t end = bytes.find("\r\n\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    RequestHead head;
    head.size_ = end + 4;
    // Keeps the line break of the last header, so each search for a line's end in the loop
    // succeeds.
    std::string_view lines = bytes.substr(0, end + 2);
    std::size_t lineEnd = lines.find("\r\n");
    std::string_view requestLine = lines.substr(0, lineEnd);
    head.method_ = std::string(requestLine.substr(0, requestLine.find(' ')));
    for (std::size_t at = lineEnd + 2; at < lines.size(); at = lineEnd + 2) {
        lineEnd = lines.find("\r\n", at);
        std::string_view line = lines.substr(at, lineEnd - at);
        std::size_t colon = line.find(':');
        // A line without a colon is passed over, not refused.
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        head.headers_.emplace_back(line.substr(0, colon), value);
    }
    return head;
}

std::vector<std::string> RequestHead::values(std::string_view name) const {
    std::vector<std::string> found;
    for (const auto& [key, value] : headers_)
        if (sameName(key, name)) found.push_back(value);
    return found;
}

RequestHead::Framing RequestHead::framing(std::size_t mostBody) const {
    Framing framing;
    if (values("Authorization").size() > 1) {
        framing.refusal = 400;
        framing.message = kTwoAuthorizations;
        return framing;
    }
    std::vector<std::string> lengths = values("Content-Length");
    for (const std::string& length : lengths) {
        // Compared as text: "5" beside "05" is refused although the numbers agree.
        if (!decimal(length) || length != lengths.front()) {
            framing.refusal = 400;
            framing.message = kBadLength;
            return framing;
        }
    }
    std::size_t length = lengths.empty() ? 0 : std::stoull(lengths.front());
    framing.handOverNow =
        !values("Transfer-Encoding").empty() || !values("Expect").empty() || length > mostBody;
    // With mostBody 1000, a stated length of 2000 leaves bodyBytes 0 and is handed over at once.
    if (!framing.handOverNow) framing.bodyBytes = length;
    return framing;
}

}  // namespace kvs

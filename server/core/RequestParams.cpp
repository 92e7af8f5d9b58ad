/*
 * Looks up parameters and turns an absent or unreadable one into a Required that carries the
 * reason. requiredInt() goes through text() and then parseInt(), so a missing value and a
 * non-numeric one give different messages.
 */
#include "server/core/RequestParams.h"

#include <charconv>

namespace kvs {

std::optional<std::string> RequestParams::text(std::string_view key) const {
    auto found = pairs_.find(std::string(key));
    if (found == pairs_.end()) return std::nullopt;
    return found->second;
}

Required<std::string> RequestParams::requiredText(std::string_view key) const {
    auto value = text(key);
    if (!value) return Required<std::string>::missing("Missing parameter " + std::string(key));
    return Required<std::string>::found(std::move(*value));
}

Required<std::int64_t> RequestParams::requiredInt(std::string_view key) const {
    auto value = text(key);
    if (!value) return Required<std::int64_t>::missing("Missing parameter " + std::string(key));
    auto number = parseInt(*value);
    if (!number) return Required<std::int64_t>::missing("Parameter " + std::string(key) + " is not a number");
    return Required<std::int64_t>::found(*number);
}

std::optional<std::int64_t> RequestParams::parseInt(std::string_view text) {
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text must be used up, so "12a" fails, as do " 12", "+12" and a number beyond 64
    // bits; "-12" gives -12.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

}  // namespace kvs

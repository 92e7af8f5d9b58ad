#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/core/Required.h"

namespace kvs {

// The key/value parameters of one API request: its URL query and, for a POST, its URL-encoded form
// body. When a key appears more than once the first value counts (the query comes before the form).
class RequestParams {
  public:
    using Pairs = std::multimap<std::string, std::string>;

    RequestParams() = default;
    explicit RequestParams(Pairs pairs) : pairs_(std::move(pairs)) {}

    bool has(std::string_view key) const { return pairs_.find(std::string(key)) != pairs_.end(); }
    std::optional<std::string> text(std::string_view key) const;
    // Present, possibly empty.
    Required<std::string> requiredText(std::string_view key) const;
    // A decimal whole number, optionally negative, nothing else around it.
    Required<std::int64_t> requiredInt(std::string_view key) const;

    static std::optional<std::int64_t> parseInt(std::string_view text);

  private:
    Pairs pairs_;
};

}  // namespace kvs

#pragma once

#include <optional>
#include <string>
#include <utility>

#include "server/core/Reply.h"

namespace kvs {

// A request value a handler cannot do without: either the value or the reason it is missing.
//     auto planet = ctx.params.requiredInt("planet_id");
//     if (!planet) return planet.error();
//     use(*planet);
template <class T>
class Required {
  public:
    static Required found(T value) {
        Required required;
        required.value_ = std::move(value);
        return required;
    }
    static Required missing(std::string message) {
        Required required;
        required.message_ = std::move(message);
        return required;
    }

    explicit operator bool() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }

    // Why the value is missing, e.g. "Missing parameter planet_id".
    const std::string& message() const { return message_; }
    // The reason as {"success":false,"message":...}; form-call handlers use Reply::formError(message()).
    Reply error() const { return Reply::failure(message_); }

  private:
    Required() = default;

    std::optional<T> value_;
    std::string message_;
};

}  // namespace kvs

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvs {

// The head of one HTTP request as the client sent it, byte for byte: the request line and the
// header lines up to the blank line. The HTTP library decodes percent escapes in header values,
// trims them and keeps the first of two equal names, so what must be judged exactly (the session
// token, the body's length) is judged here.
class RequestHead {
  public:
    // The head at the start of `bytes`; none while its blank line has not arrived.
    static std::optional<RequestHead> parse(std::string_view bytes);

    // Bytes of the head, its blank line included.
    std::size_t size() const { return size_; }
    const std::string& method() const { return method_; }
    // Every value of the header `name` (any case), in order, as sent: after the colon and the spaces
    // or tabs that follow it, up to the line's end.
    std::vector<std::string> values(std::string_view name) const;

    // How the front takes the rest of the request.
    struct Framing {
        // A status to refuse the request with (its message below), or 0.
        int refusal = 0;
        std::string message;
        // Body bytes to wait for before the request is whole.
        std::size_t bodyBytes = 0;
        // The library takes the request at once and refuses it or reads what follows itself: a
        // chunked body, a body above `mostBody` (refused unread), an Expect: 100-continue.
        bool handOverNow = false;
    };
    // At most one Authorization header; Content-Length decimal digits, and the same in every copy.
    Framing framing(std::size_t mostBody) const;

    static constexpr const char* kTwoAuthorizations = "A request carries one Authorization header at most.";
    static constexpr const char* kBadLength = "Content-Length must be one decimal number.";

  private:
    std::size_t size_ = 0;
    std::string method_;
    std::vector<std::pair<std::string, std::string>> headers_;
};

}  // namespace kvs

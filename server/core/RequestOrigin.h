#pragma once

#include <string_view>

namespace kvs {

// What a request tells of its sender besides its parameters, for the few methods that need it.
struct RequestOrigin {
    // The peer's IP address.
    std::string_view address;
    // The header X-Karvost-Chat-Secret: how the chat server shows that it is the chat server.
    std::string_view chatSecret;
};

}  // namespace kvs

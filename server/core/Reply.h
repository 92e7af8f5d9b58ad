#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace httplib {
struct Response;
}

namespace kvs {

// How a method writes a refusal that the client must read: an order's {"success":false,...}, a form
// call's {"isSystemError":false,...}, the login reply's positional {"error":true,...}, or the
// registration's {"error":true,...,"result":false}.
enum class ErrorShape { Order, Form, Login, Register };

// What a route or a game method answers: an HTTP status and a JSON body. Bodies keep the order in
// which members were added, because the client reads some replies by position.
struct Reply {
    int status = 200;
    nlohmann::ordered_json body;
    // Sent as the Retry-After header when above 0.
    int retryAfterSeconds = 0;

    static Reply ok(nlohmann::ordered_json body) { return Reply{200, std::move(body), 0}; }
    // {"success":false,"message":...}: a refused order or a bad request of a URL call.
    static Reply failure(std::string_view message, int status = 200);
    // {"isSystemError":false,"message":...}: the error of a form call. isSystemError comes first, so
    // a comma follows it, which is what the client looks for. The message gets a closing full stop
    // when it has none, since the client drops its last character.
    static Reply formError(std::string_view message);
    // HTTP 500 {"isSystemError":true,"message":"Internal server error"}; the client logs in again.
    static Reply systemError();
    // HTTP 401 {"success":false,"message":"Not logged in"}.
    static Reply notLoggedIn();
    // {"message":...} without "success": an order refused by a game rule, whose reason the client shows.
    static Reply refused(std::string_view message);
    // {"error":true,"message":...}: a failed login, read by position (flag first, then the message).
    static Reply loginFailure(std::string_view message);
    // {"error":true,"message":...,"result":false}: a refused registration; the client shows the message
    // and then its own "Registration failed.".
    static Reply registerFailure(std::string_view message);
    // HTTP 503 in the method's shape with a Retry-After: the server cannot take the request now.
    static Reply busy(ErrorShape shape);
    // A malformed request (missing or non-numeric parameter, unknown or foreign id) in the method's shape.
    static Reply malformed(ErrorShape shape, std::string_view message);

    // Compact JSON; text that is not UTF-8 (echoed request values) is replaced, never thrown on.
    std::string text() const;
    void writeTo(httplib::Response& response) const;
};

}  // namespace kvs

/*
 * Builds the JSON replies in the shapes the client expects and writes them to the HTTP response.
 * The order of the assignments to a body is the order on the wire, so moving one changes what a
 * client reading by position finds. malformed() picks the shape for a method, and busy() builds on
 * it. writeTo() comes last and turns the finished reply into status, headers and text.
 */
#include "server/core/Reply.h"

#include <httplib.h>

namespace kvs {

Reply Reply::failure(std::string_view message, int status) {
    nlohmann::ordered_json body;
    body["success"] = false;
    body["message"] = message;
    return Reply{status, std::move(body), 0};
}

Reply Reply::formError(std::string_view message) {
    // The client drops the last character of this message: a full stop is what it may lose.
    std::string sentence(message);
    // An empty message becomes "."; testing for it first also keeps back() off an empty string.
    if (sentence.empty() || sentence.back() != '.') sentence += '.';
    nlohmann::ordered_json body;
    body["isSystemError"] = false;
    body["message"] = sentence;
    return Reply{200, std::move(body), 0};
}

Reply Reply::systemError() {
    nlohmann::ordered_json body;
    body["isSystemError"] = true;
    body["message"] = "Internal server error";
    return Reply{500, std::move(body), 0};
}

Reply Reply::notLoggedIn() { return failure("Not logged in", 401); }

Reply Reply::refused(std::string_view message) {
    nlohmann::ordered_json body;
    body["message"] = message;
    return Reply{200, std::move(body), 0};
}

Reply Reply::loginFailure(std::string_view message) {
    nlohmann::ordered_json body;
    body["error"] = true;
    body["message"] = message;
    return Reply{200, std::move(body), 0};
}

Reply Reply::registerFailure(std::string_view message) {
    nlohmann::ordered_json body;
    body["error"] = true;
    body["message"] = message;
    body["result"] = false;
    return Reply{200, std::move(body), 0};
}

Reply Reply::malformed(ErrorShape shape, std::string_view message) {
    switch (shape) {
        case ErrorShape::Form:
            return formError(message);
        case ErrorShape::Login:
            return loginFailure(message);
        case ErrorShape::Register:
            return registerFailure(message);
        case ErrorShape::Order:
            // Order takes the plain failure below the switch, which also gives the function a
            // result on every path.
            break;
    }
    return failure(message);
}

Reply Reply::busy(ErrorShape shape) {
    Reply reply = malformed(shape, "The server is busy. Try again in a few seconds.");
    // Each shape from malformed() carries status 200, so the status is replaced afterwards.
    reply.status = 503;
    reply.retryAfterSeconds = 2;
    return reply;
}

std::string Reply::text() const {
    // The -1 asks for no line breaks or indentation; the default error handler would throw on
    // invalid UTF-8.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Reply::writeTo(httplib::Response& response) const {
    response.status = status;
    if (retryAfterSeconds > 0) response.set_header("Retry-After", std::to_string(retryAfterSeconds));
    response.set_content(text(), "application/json");
}

}  // namespace kvs

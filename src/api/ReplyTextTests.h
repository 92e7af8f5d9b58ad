#pragma once

#include <optional>
#include <string>
#include <string_view>

// The known error texts that the request layer looks for in raw reply texts, as pure functions.
// All tests are case-sensitive substring tests; the first matching row wins.

// Rows of the authorised URL call, in their order. What each row does depends on the views that
// are shown, so NetworkManager acts on the row.
enum class AuthorisedReplyText { None, NoResults, ShipyardRequired, ErrorOccured };
AuthorisedReplyText matchAuthorisedReply(std::string_view reply);

// What a form call's reply raises: the message (dialog type "oneButtonError") and whether the
// error sound plays first.
struct FormReplyMessage {
    std::string text;
    bool errorSound = false;

    bool operator==(const FormReplyMessage&) const = default;
};

// The error marker of form-call error replies: a false isSystemError followed by more members.
inline constexpr std::string_view kSystemErrorMarker = "isSystemError\":false,";

// The form call's rows in order; the last one is the error marker, whose message is the text
// getErrorMessage extracts. None when no row matches.
std::optional<FormReplyMessage> matchFormReply(std::string_view reply);

// The server's text in an error reply, found by position: collecting starts ten characters after
// the first "mes" (past `message":"`) and ends two characters before the first '}' after it; a
// later "mes" inside the value skips nine characters again. Stops at the end of the text when no
// '}' comes; empty when the text holds no "mes".
std::string getErrorMessage(std::string_view m);

/*
 * Searches raw reply texts for known phrases and turns a hit into an enum value or a ready
 * message. Authorised replies and form replies have separate lists, each tried from the top until
 * one phrase is found. Form replies fall back to getErrorMessage, which cuts the server's own
 * words out by position instead of parsing JSON. No state is kept between calls.
 */
#include "api/ReplyTextTests.h"

#include <array>

#include "platform/TextId.h"

namespace {

struct FormRow {
    std::string_view contains;
    std::string_view message;
    bool errorSound;
};

// Row 11 ("success") matches any reply that mentions the word, so the rows before it must stay
// before it.
constexpr std::array<FormRow, 14> kFormRows{{
    {"Not valid galaxy", textId("Not a valid galaxy."), true},
    {"You are currently in vacation mode",
     textId("Already in vacation mode. Log into the browser client to leave vacation mode."), false},
    {"You cannot use this option. You have reached the limit of 1 protection modes of this",
     textId("Already in protection mode."), true},
    {"You do not have enough Credits in your account. You can purchase Credits", textId("Not enough credits."), true},
    {"You successfully activated Protection mode.", textId("Protection mode activated."), false},
    {"You are currently in protection mode", textId("You are currently in protection mode."), false},
    {"You cannot colonize a new planet now because you have reached the maximum of owned planets.",
     textId("Can't colonize anymore planets."), true},
    {"Not valid solar system", textId("Not a valid solar system."), true},
    {"Not valid planet", textId("Not a valid planet."), true},
    {"There is already a planet on this coordinates.", textId("Already a planet at these coordinates."), true},
    {"success", textId("Order successfully sent!"), false},
    {"The defender does not have enough free population.", textId("Not enough free population."), false},
    {"You dont have the selected ships", textId("You dont have the selected ships."), true},
    {"There is no planet on this coordinates", textId("There is no planet at these coordinates."), true},
}};

// An empty part is found in every text, so a row with an empty phrase would hide all rows after
// it.
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

AuthorisedReplyText matchAuthorisedReply(std::string_view reply)
{
    if (contains(reply, "There are no results within the given criteria.")) return AuthorisedReplyText::NoResults;
    if (contains(reply, "SHIPYARD_IS_REQUIRED")) return AuthorisedReplyText::ShipyardRequired;
    if (contains(reply, "An error occured")) return AuthorisedReplyText::ErrorOccured;
    return AuthorisedReplyText::None;
}

std::optional<FormReplyMessage> matchFormReply(std::string_view reply)
{
    // "You successfully activated Protection mode." also contains "success", but its own row comes
    // first, so the specific message is returned.
    for (const FormRow& row : kFormRows)
        if (contains(reply, row.contains)) return FormReplyMessage{std::string(row.message), row.errorSound};
    // Tried last, so a reply with both the marker and a known phrase gets the row's message.
    if (contains(reply, kSystemErrorMarker)) return FormReplyMessage{getErrorMessage(reply), false};
    return std::nullopt;
}

std::string getErrorMessage(std::string_view m)
{
    std::string result;
    bool collecting = false;
    // i + 2 < size keeps every read inside the text, also after a skip of nine.
    for (std::size_t i = 0; i + 2 < m.size() && m[i + 2] != '}'; ++i) {
        // Runs before the test below, so the 'm' of a later "mes" is kept while the nine
        // characters after it are dropped.
        if (collecting) result += m[i];
        if (m[i] == 'm' && m[i + 1] == 'e' && m[i + 2] == 's') {
            // In message":"No fuel."} these 9 and the loop's own ++i lead from the 'm' to the 'N'.
            // The loop ends at the '.', two before the '}', so the result is "No fuel".
            i += 9;
            collecting = true;
        }
    }
    return result;
}

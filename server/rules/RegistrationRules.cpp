#include "server/rules/RegistrationRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace kvs {

namespace {

bool nameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_';
}

// Control characters, spaces and anything outside ASCII make an address the mail system may not take.
bool addressCharacter(char c) { return c > ' ' && c < 0x7f; }

// The client's markers that fit in a name, in lower case. (A battle report's "batt" is kept out of
// its text by the report itself.)
constexpr std::array<std::string_view, 5> markers = {"success", "shipyard_is_required", "an error occured",
                                                     "not valid galaxy", "not valid planet"};

}  // namespace

bool RegistrationRules::reservedName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(markers.begin(), markers.end(),
                       [&](std::string_view marker) { return lower.find(marker) != std::string::npos; });
}

bool RegistrationRules::validName(std::string_view name) {
    if (name.size() < shortestName || name.size() > longestName) return false;
    // Leading or trailing spaces would make two names that look the same.
    if (name.front() == ' ' || name.back() == ' ') return false;
    return std::all_of(name.begin(), name.end(), nameCharacter);
}

bool RegistrationRules::validPassword(std::string_view password) {
    // Characters, not bytes: continuation bytes of UTF-8 do not start a character.
    auto characters = std::count_if(password.begin(), password.end(),
                                    [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return static_cast<std::size_t>(characters) >= shortestPassword;
}

bool RegistrationRules::validEmail(std::string_view email) {
    auto at = email.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == email.size()) return false;
    if (email.find('@', at + 1) != std::string_view::npos) return false;
    return std::all_of(email.begin(), email.end(), addressCharacter);
}

std::optional<std::string_view> RegistrationRules::refusal(const Form& form) {
    if (!validName(form.user)) return badName;
    if (reservedName(form.user)) return reserved;
    if (!validPassword(form.pass)) return shortPassword;
    if (!validEmail(form.email)) return badEmail;
    if (form.terms != "1") return noTerms;
    return std::nullopt;
}

}  // namespace kvs

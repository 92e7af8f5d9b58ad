#pragma once

#include <optional>
#include <string_view>

namespace kvs {

// What a registration form must satisfy before the database is asked anything (rule book 2,
// Auth_Register): the checks in the book's order, each with its refusal text. Pure.
class RegistrationRules {
  public:
    struct Form {
        std::string_view user;
        std::string_view pass;
        std::string_view email;
        std::string_view terms;
    };

    // The first refusal the form earns, or nullopt when it passes every check.
    static std::optional<std::string_view> refusal(const Form& form);

    static bool validName(std::string_view name);
    // Whether the name holds, without regard to case, a text the client looks for in the raw text of
    // replies ("success" raises "Order successfully sent!", "SHIPYARD_IS_REQUIRED" sends the mission
    // view back, ...): a reply naming such a player would read as that message.
    static bool reservedName(std::string_view name);
    static bool validPassword(std::string_view password);
    static bool validEmail(std::string_view email);

    static constexpr const char* badName = "Username must be 3 to 20 letters, digits, spaces, '-' or '_'.";
    static constexpr const char* reserved = "Username holds a word the game keeps for its own messages.";
    static constexpr const char* shortPassword = "Password must be at least 6 characters.";
    static constexpr const char* badEmail = "Email address is not valid.";
    static constexpr const char* noTerms = "You must accept the terms.";
    static constexpr const char* nameTaken = "Username is already taken.";

    static constexpr std::size_t shortestName = 3;
    static constexpr std::size_t longestName = 20;
    static constexpr std::size_t shortestPassword = 6;
};

}  // namespace kvs

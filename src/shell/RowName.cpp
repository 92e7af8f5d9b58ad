/*
 * Builds row names from a kind and a cleaned id: "Planet" with "a/b_7" gives "Planet_a-b-7".
 */
#include "shell/RowName.h"

std::string RowName::of(const std::string& kind, const std::string& id)
{
    if (id.empty()) return kind;
    std::string name = kind + "_";
    for (char c : id.substr(0, kMostIdCharacters)) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        name += plain ? c : '-';
    }
    return name;
}

/*
 * Offers the universe keys of GameManager as choices and writes the clicked one, in lower case, to
 * NetworkManager's gameId, which the login view reads when it next sends a login.
 */
#include "account/LanguagePopUp.h"

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

#include "api/NetworkManager.h"
#include "shell/GameManager.h"

LanguagePopUp::LanguagePopUp(kv::Scene& scene) : ChoicePopUp(scene, kElementsPerRow, kSizeOfScreenWidth, kLabelSize) {}

std::vector<std::string> LanguagePopUp::choices() const
{
    std::vector<std::string> keys;
    if (GameManager::instance)
        for (const auto& [key, worlds] : GameManager::instance->universes) keys.push_back(key);
    return keys;
}

void LanguagePopUp::selectLanguage(const std::string& lang)
{
    std::string key = lang;
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (NetworkManager::instance)
        NetworkManager::instance->gameId = key;
    else
        spdlog::error("No NetworkManager to take the universe '{}'", key);
    DestroyObject();
}

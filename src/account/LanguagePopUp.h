#pragma once

#include "account/ChoicePopUp.h"

// The universe list of the login view: one button per universe of GameManager's catalogue, four
// to a row. A choice changes only the universe key sent as "game_id"; the endpoint stays the one
// the universe selector set.
class LanguagePopUp : public ChoicePopUp {
public:
    static constexpr int kElementsPerRow = 4;
    static constexpr float kSizeOfScreenWidth = 0.2f;
    static constexpr int kLabelSize = 24;

    explicit LanguagePopUp(kv::Scene& scene);

    void selectLanguage(const std::string& lang);

protected:
    std::vector<std::string> choices() const override;
    void choose(const std::string& choice) override { selectLanguage(choice); }
};

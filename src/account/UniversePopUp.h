#pragma once

#include "account/ChoicePopUp.h"

// The world list of the login view: one button per world number of the current universe
// (NetworkManager::gameId) in GameManager's catalogue, six to a row; none when the universe is not
// in the catalogue. A choice sets the "world_id" of every later call.
class UniversePopUp : public ChoicePopUp {
public:
    static constexpr int kElementsPerRow = 6;
    static constexpr float kSizeOfScreenWidth = 0.1f;
    static constexpr int kLabelSize = 28;

    explicit UniversePopUp(kv::Scene& scene);

    void selectLanguage(const std::string& server);

protected:
    std::vector<std::string> choices() const override;
    void choose(const std::string& choice) override { selectLanguage(choice); }
};

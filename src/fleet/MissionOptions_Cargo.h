#pragma once

#include <string>

#include "api/FleetForm.h"
#include "platform/Behaviour.h"
#include "shell/LanguageManager.h"

namespace kv {
class InputField;
class Slider;
class Text;
}  // namespace kv

// The wizard's cargo screen: how much metal, gas and crystal the chosen ships carry, by sliders
// or typed exactly, within their capacity; the fill loads as much as fits.
class MissionOptions_Cargo : public kv::Behaviour {
public:
    static constexpr const char* kNoSpace = textId("Not enough space.");

    void onCreate() override;
    void onShow() override;
    void update(double dt) override;

    OrderedTextMap shipsToSend;
    // Capacity of the chosen ships; the fill lowers it. Whole numbers: the fill counts in them.
    long long maxCargo = 0;
    long long maxMetal = 0, maxGas = 0, maxCrystal = 0, maxScrap = 0;
    long long sendMetal = 0, sendGas = 0, sendCrystal = 0;
    kv::Slider* sliderMetal = nullptr;
    kv::Slider* sliderGas = nullptr;
    kv::Slider* sliderCrystal = nullptr;
    kv::Slider* sliderScrap = nullptr;
    kv::InputField* inputMetal = nullptr;
    kv::InputField* inputGas = nullptr;
    kv::InputField* inputCrystal = nullptr;
    kv::InputField* inputScrap = nullptr;
    kv::Text* cargoSpaceText = nullptr;
    kv::Text* metalLabel = nullptr;
    kv::Text* gasLabel = nullptr;
    kv::Text* crystaLabel = nullptr;
    kv::Text* scrapeLabel = nullptr;
    kv::Text* exactMetalText = nullptr;
    kv::Text* exactGasText = nullptr;
    kv::Text* exactCrystalText = nullptr;
    kv::Text* exactScrapText = nullptr;
    kv::Text* amtMetal = nullptr;
    kv::Text* amtGas = nullptr;
    kv::Text* amtCrystal = nullptr;
    kv::Node* sliderPanel = nullptr;
    kv::Node* exactPanel = nullptr;
    kv::Text* switchButtonText = nullptr;
    bool isExact = false;

    void updateSpace();
    void updateTypedCargo();
    void goToNext();
    void switchCargoMode();
    void openExact();
    // The planet's stocks on the labels of both modes, from the last planets reply.
    void showStocks();
    void openSlider();
    void loadMaxCargo();

    // "NO SPACE!" when `total` exceeds the capacity, else the space used.
    static std::string spaceText(long long total, long long capacity);
    // Whether a typed amount `v` may go with the two other accepted amounts: not negative and
    // within what is left of the capacity.
    static bool fits(long long v, long long others, long long capacity);

private:
    void setSent(long long metal, long long gas, long long crystal);
    long long sliderTotal() const;
    void showAmounts();
    long long m_shown[3] = {-1, -1, -1};
};

// Every text that follows the player's language fits its box in every language: the screen layout
// and every row template, measured with the font the client draws with.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "economy/ItemHelp.h"
#include "fleet/MissionModel.h"
#include "platform/InputField.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "shell/C_ActionType.h"
#include "shell/LanguageManager.h"
#include "shell/LocalizedText.h"
#include "support/HeadlessClient.h"
#include "support/NullHttpClient.h"
#include "support/TestPaths.h"

namespace {

void forEachBelow(kv::Node& node, const std::function<void(kv::Node&)>& fn)
{
    for (auto& child : node.children()) {
        fn(*child);
        forEachBelow(*child, fn);
    }
}

// Fonts by file, pixel size and weight, opened once.
class Fonts {
public:
    Fonts() : m_ready(TTF_Init() == 0) {}
    ~Fonts()
    {
        for (auto& [key, font] : m_fonts)
            if (font) TTF_CloseFont(font);
        if (m_ready) TTF_Quit();
    }
    TTF_Font* get(const std::string& file, int size, bool bold)
    {
        auto key = std::make_tuple(file, size, bold);
        if (auto found = m_fonts.find(key); found != m_fonts.end()) return found->second;
        TTF_Font* font = m_ready ? TTF_OpenFont(file.c_str(), size) : nullptr;
        if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        return m_fonts[key] = font;
    }

private:
    bool m_ready;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> m_fonts;
};

// How far a text runs past its box, in canvas units; nothing when it fits. A line that does not
// wrap must be no wider than the box; the lines of a text, wrapped or broken, no taller than the
// box with a quarter of a line to spare (the font's line gap lies above and below the glyphs).
std::optional<std::string> overflow(TTF_Font* font, const kv::Text& text, const kv::Rect& box)
{
    const std::string& shown = text.text();
    int lineSkip = TTF_FontLineSkip(font);
    int height = 0;
    if (text.wrap()) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                              static_cast<Uint32>(box.w));
        if (!surface) return "cannot be rendered";
        height = surface->h;
        SDL_FreeSurface(surface);
    } else {
        std::istringstream lines(shown);
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            ++count;
            int w = 0, h = 0;
            TTF_SizeUTF8(font, line.c_str(), &w, &h);
            if (w > box.w + 1)
                return "\"" + line + "\" is " + std::to_string(w) + " wide in " + std::to_string(int(box.w));
        }
        height = count * lineSkip;
    }
    if (height > box.h + lineSkip / 4 + 1)
        return "its lines are " + std::to_string(height) + " tall in " + std::to_string(int(box.h));
    return std::nullopt;
}

class TextFitTest : public ::testing::Test {
protected:
    kvtest::NullHttpClient http;
    kvtest::HeadlessClient client{http, "http://127.0.0.1:9"};
    Fonts fonts;
};

TEST_F(TextFitTest, EveryLocalizedTextFitsItsBoxInEveryLanguage)
{
    kv::Scene& scene = *client.scene;
    const kv::Resources& resources = client.test.resources;
    // Each template once, on a stage of the screen's size, at its full size (the welcome popup
    // grows open from nothing).
    kv::Node& stage = scene.root().createChild("stage");
    stage.stretchToParent();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kvtest::assetDir() + "/Prefabs", ec)) {
        if (entry.path().extension() != ".xml") continue;
        kv::Node* row = scene.instantiate("Prefabs/" + entry.path().stem().string(), stage);
        ASSERT_NE(row, nullptr) << entry.path();
    }
    scene.update(0);
    for (auto& row : stage.children()) row->setScale({1, 1, 1});

    LanguageManager& language = LanguageManager::Instance();
    language.useResources(&resources);
    std::size_t measured = 0;
    for (const char* code : {"en", "bg"}) {
        ASSERT_TRUE(language.LoadLanguage(code)) << code;
        forEachBelow(scene.root(), [&](kv::Node& node) {
            if (const kv::InputField* field = node.inputField(); field && node.behaviour<LocalizedText>()) {
                // A placeholder is one line of the field's own size.
                int w = 0, h = 0;
                TTF_SizeUTF8(fonts.get(resources.font(""), field->fontSize(), false), field->placeholder().c_str(), &w,
                             &h);
                ++measured;
                if (w > node.screenRect().w)
                    ADD_FAILURE() << code << ": " << node.path() << ": placeholder \"" << field->placeholder()
                                  << "\" is " << w << " wide";
                return;
            }
            const kv::Text* text = node.text();
            if (!text || text->text().empty() || !node.behaviour<LocalizedText>()) return;
            kv::Rect box = node.screenRect();
            int size = static_cast<int>(std::lround(text->fontSize() * node.screenScale().y));
            TTF_Font* font = fonts.get(resources.font(text->font()), size, text->bold());
            ASSERT_NE(font, nullptr) << text->font();
            ++measured;
            if (auto past = overflow(font, *text, box)) ADD_FAILURE() << code << ": " << node.path() << ": " << *past;
        });
    }
    EXPECT_GT(measured, 400u) << "the labels of both languages were measured";
}

// Captions the code puts on a label, each in the label it goes to.
TEST_F(TextFitTest, CaptionsTheCodeShowsFitTheirLabelsInEveryLanguage)
{
    struct Caption {
        std::string path;
        std::vector<std::string> ids;
        std::string after;  // what the code puts after the text
    };
    const Caption captions[] = {
        {"listTitle", {"BUILDINGS", "RESEARCH", "SHIP UPGRADES", "SHIPYARD", "DEFENCES"}, ""},
        {"chosenWorld", {"World "}, "7"},
        {"leftBtnLabel", {"OK", "Yes", "Retry"}, ""},
        {"rightBtnLabel", {"Close", "No"}, ""},
        {"switchCargoModeCaption", {"EXACT", "SLIDER"}, ""},
        {"searchView/searchViewWindow/infoWindow/firstMissionPanel/GalaxyMission_1/Label",
         {"Attack", "Astrop.", "Espion.", "Transp.", "Recycle"},
         ""},
    };
    LanguageManager& language = LanguageManager::Instance();
    for (const char* code : {"en", "bg"}) {
        ASSERT_TRUE(language.LoadLanguage(code)) << code;
        for (const auto& caption : captions) {
            kv::Node* node = client.find(caption.path);
            ASSERT_TRUE(node && node->text()) << caption.path;
            kv::Text& label = *node->text();
            TTF_Font* font = fonts.get(client.test.resources.font(label.font()), label.fontSize(), label.bold());
            ASSERT_NE(font, nullptr);
            for (const auto& id : caption.ids) {
                label.setText(tr(id) + caption.after);
                if (auto past = overflow(font, label, node->screenRect()))
                    ADD_FAILURE() << code << ": " << caption.path << ": " << *past;
            }
        }
    }
}

// Every help text, with the costs a row adds after it, fits the info box in every language.
TEST_F(TextFitTest, EveryHelpTextFitsTheInfoBoxInEveryLanguage)
{
    kv::Node* box = client.find("dynamicBoxBoxView/Window/textObject");
    ASSERT_TRUE(box && box->text());
    kv::Text& label = *box->text();
    TTF_Font* font = fonts.get(client.test.resources.font(label.font()), label.fontSize(), label.bold());
    ASSERT_NE(font, nullptr);
    const std::string costs =
        "\n\nMETAL: 1000000\nCRYSTAL: 1000000\nGAS: 1000000\nPOPULATION: 10000\n\nTime to build: 10:00:00";
    LanguageManager& language = LanguageManager::Instance();
    for (const char* code : {"en", "bg"}) {
        ASSERT_TRUE(language.LoadLanguage(code)) << code;
        std::vector<std::string> texts;
        for (int id = 1; id <= 23; ++id)
            for (auto text : {ItemHelp::building(id), ItemHelp::ship(id), ItemHelp::science(id), ItemHelp::defence(id),
                              ItemHelp::commanderShip(id)})
                if (text) texts.push_back(*text + costs);
        for (int i = 0; i < MissionModel::kMissionCount; ++i)
            if (auto text = MissionModel::helpText(i)) texts.push_back(*text);
        for (const char* list : {C_ActionType::BUILDINGS, C_ActionType::SCIENCES, C_ActionType::UPGRADES,
                                 C_ActionType::SHIPS, C_ActionType::DEFENCES})
            texts.push_back(ItemHelp::list(list));
        ASSERT_GT(texts.size(), 80u);
        for (const auto& text : texts) {
            label.setText(text);
            if (auto past = overflow(font, label, box->screenRect()))
                ADD_FAILURE() << code << ": " << text.substr(0, 60) << "...: " << *past;
        }
    }
}

}  // namespace

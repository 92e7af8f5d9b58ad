/*
 * Checks how text ids turn into shown texts. Without a loaded document an id comes back as it was
 * given; after loadDocument it is looked up in the XML by its id attribute. A parameter is filled
 * in only where the entry is marked special. The first test uses the shared instance, the others a
 * local object, so the French document cannot leak into the shared one.
 */
#include <string>

#include <gtest/gtest.h>

#include "shell/LanguageManager.h"

namespace {

// In this raw string \n is a backslash and an n, not a line break. Ids are matched in that form,
// while GetString turns the pair into a real line break in the text it returns.
constexpr const char* kDocument = R"(<language>
  <texts>
    <text id="Available: ">Disponible : </text>
    <group><text id="Build">Constr<b>uire</b></text></group>
    <text id="Level" special="true">Niveau {|p|} sur {|p|}</text>
    <text id="Plain {|p|}" special="false">Sans {|p|}</text>
    <text id="Two\nlines">Ligne un\nLigne deux</text>
    <text id="it's &quot;quoted&quot;">cité</text>
  </texts>
  <text id="Build">second</text>
</language>)";

TEST(LanguageManagerTest, WithoutALanguageEveryIdComesBackUnchanged)
{
    LanguageManager& languages = LanguageManager::Instance();
    languages.LoadLanguage("en");
    // Loading "en" sets no locale, so lookups keep returning the id and ignore the parameter.
    EXPECT_TRUE(languages.currentLocale.empty());
    EXPECT_EQ(languages.languages, (std::vector<std::string>{"en", "bg"}));
    EXPECT_EQ(languages.GetString("Level", "3"), "Level");
    EXPECT_EQ(languages.GetString("Two\\nlines"), "Two\\nlines");
    EXPECT_FALSE(languages.CheckIfSpecial("Level"));
}

TEST(LanguageManagerTest, ALoadedDocumentIsSearchedByIdAttribute)
{
    LanguageManager languages;
    ASSERT_TRUE(languages.loadDocument(kDocument, "fr"));
    EXPECT_EQ(languages.currentLocale, "fr");
    struct Case {
        std::string id, param, expected;
    };
    const Case cases[] = {
        {"Available: ", "", "Disponible : "},
        // The first element in document order, at any depth; its whole inner text.
        {"Build", "", "Construire"},
        {"Level", "3", "Niveau 3 sur 3"},
        {"Plain {|p|}", "3", "Sans {|p|}"},
        {"Two\\nlines", "", "Ligne un\nLigne deux"},
        {"it's \"quoted\"", "", "cité"},
        {"Unknown", "3", "Unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(languages.GetString(c.id, c.param), c.expected) << c.id;
    EXPECT_TRUE(languages.CheckIfSpecial("Level"));
    EXPECT_FALSE(languages.CheckIfSpecial("Plain {|p|}"));
    EXPECT_FALSE(languages.CheckIfSpecial("Unknown"));
}

TEST(LanguageManagerTest, ABrokenDocumentChangesNothing)
{
    LanguageManager languages;
    ASSERT_TRUE(languages.loadDocument(kDocument, "fr"));
    // The cut-off document is refused before it replaces anything: the locale stays "fr" and the
    // earlier texts still answer.
    EXPECT_FALSE(languages.loadDocument("<language><text id=", "bg"));
    EXPECT_EQ(languages.currentLocale, "fr");
    EXPECT_EQ(languages.GetString("Build"), "Construire");
}

}  // namespace

/*
 * Checks how LanguageManager loads translation documents and answers lookups from them. The first
 * tests hand it no language or an XML string, and later ones let it read files through a Resources
 * object, first from a temporary folder and then from the shipped assets. Each test builds its own
 * manager, so a locale or document never carries over from one test to the next. Lookups are
 * checked together with currentLocale and the change signal, because a failed load must leave all
 * three as they were.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "shell/LanguageManager.h"
#include "support/TestPaths.h"

namespace {

// In this raw string the \n in the "Two" entry stays a backslash and an n, both in the ID and in
// the translation, while &quot; is left for the XML parser to decode. "Build" occurs twice, once
// nested and split by a tag, so that the document can tell a search in document order from other
// ways of finding an element.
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

TEST(LanguageManagerTest, InTheBuiltInLanguageEveryIdComesBackUnchanged)
{
    LanguageManager languages;
    // No resources were given to this manager, so the built-in language has to load without
    // reading a document.
    EXPECT_TRUE(languages.LoadLanguage("en"));
    EXPECT_EQ(languages.currentLocale, "en");
    EXPECT_EQ(languages.languages, (std::vector<std::string>{"en", "bg"}));
    EXPECT_EQ(languages.GetString("Level", "3"), "Level");
    // The escaped pair comes back as two characters: without a document the ID is not unescaped
    // either.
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
    // "Level" is marked special, so both of its placeholders take the parameter: "Niveau {|p|} sur
    // {|p|}" with "3" gives "Niveau 3 sur 3". The entry marked special="false" keeps its
    // placeholder although a parameter is passed. An unknown ID falls back to itself.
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
    // The text breaks off inside an attribute. Neither the code "bg" nor an emptied document may
    // replace what was loaded before.
    EXPECT_FALSE(languages.loadDocument("<language><text id=", "bg"));
    EXPECT_EQ(languages.currentLocale, "fr");
    EXPECT_EQ(languages.GetString("Build"), "Construire");
}

// An asset folder with a "languages" folder holding the given documents.
class LanguageFolder {
    // Declared before `resources`, which is initialised from it.
    std::string m_dir = kvtest::makeTempDir("karvost-languages");

public:
    explicit LanguageFolder(std::initializer_list<std::pair<std::string, std::string>> documents)
    {
        std::filesystem::create_directories(m_dir + "/languages");
        // The temporary stream is closed at the end of each statement, so every document is
        // complete on disk before a test asks for it.
        for (const auto& [name, text] : documents) std::ofstream(m_dir + "/languages/" + name) << text;
    }
    kv::Resources resources{m_dir};
};

TEST(LanguageManagerTest, LoadLanguageReadsTheDocumentNamedAfterTheCode)
{
    LanguageFolder folder({{"fr.xml", kDocument},
                           {"xx.xml", "<language><text id=\"Build\">broken</language>"},
                           {"de.xml", "<language><text id=\"Build\">Bauen</text></language>"}});
    LanguageManager languages;
    int changes = 0;
    // The lambda counts by reference, so `changes` is declared before the connection and outlives
    // it.
    kv::Connection heard = languages.onLanguageChanged.add([&] { ++changes; });
    EXPECT_FALSE(languages.LoadLanguage("fr")) << "no resources, no document";
    languages.useResources(&folder.resources);

    struct Step {
        std::string code;
        bool loads;
        std::string current, build;
        int changes;
    };
    // The steps run on one manager, so each expectation depends on the steps before it and their
    // order matters. `changes` is a running total: it goes from 1 to 2 at "de" and to 3 at the
    // first "en", and stays put on failures and repeats. "../languages/de" is refused although
    // de.xml exists, which shows that the form of the code is checked.
    const Step steps[] = {
        {"fr", true, "fr", "Construire", 1},
        {"fr", true, "fr", "Construire", 1},  // already current: nothing to hear of
        // Missing, malformed or not a code: logged, and the language stays.
        {"it", false, "fr", "Construire", 1},
        {"xx", false, "fr", "Construire", 1},
        {"../languages/de", false, "fr", "Construire", 1},
        {"", false, "fr", "Construire", 1},
        {"de", true, "de", "Bauen", 2},
        {"en", true, "en", "Build", 3},
        {"en", true, "en", "Build", 3},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(languages.LoadLanguage(step.code), step.loads) << step.code;
        EXPECT_EQ(languages.currentLocale, step.current) << step.code;
        EXPECT_EQ(languages.GetString("Build"), step.build) << step.code;
        EXPECT_EQ(changes, step.changes) << step.code;
    }
    // "Level" was special while French was loaded, so this also shows that going back to English
    // drops the earlier document's marks.
    EXPECT_FALSE(languages.CheckIfSpecial("Level")) << "English has no special IDs";
}

TEST(LanguageManagerTest, TheShippedBulgarianFollowsTheLookupRules)
{
    // Declared before the manager that is given its address, so it is destroyed after it.
    kv::Resources shipped(kvtest::assetDir());
    LanguageManager languages;
    languages.useResources(&shipped);
    ASSERT_TRUE(languages.LoadLanguage("bg"));
    // Plain IDs (one with a space at its end), a text with line breaks, and an ID it lacks.
    EXPECT_EQ(languages.GetString("Level "), "Ниво ");
    EXPECT_EQ(languages.GetString("Login"), "Вход");
    EXPECT_EQ(languages.GetString("No spyship on planet."), "На планетата няма шпионски кораб.");
    // An ID with line breaks finds its element; the translation's backslash-n pairs are breaks.
    EXPECT_EQ(languages.GetString("TOP COMMANDERS\n\n"), "НАЙ-ДОБРИТЕ КОМАНДИРИ\n\n");
    EXPECT_EQ(languages.GetString("Not a text of the client"), "Not a text of the client");
}

}  // namespace

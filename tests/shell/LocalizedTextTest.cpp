/*
 * Checks that a LocalizedText shows the right string on its node for a single ID or a list of IDs,
 * and follows changes of language. The labels look their texts up in the one shared
 * LanguageManager, so the tests switch language there and read the result from the node's text.
 * Because that manager outlives each test, the fixture resets it at the end. Labels come from
 * label(), which also starts them; from then on a change of ID or language shows without another
 * scene update.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/LanguageManager.h"
#include "shell/LocalizedText.h"
#include "support/TestPlatform.h"

namespace {

constexpr const char* kFrench = R"(<language>
  <text id="Build">Construire</text>
  <text id="Level" special="true">Niveau {|p|}</text>
  <text id="Available: ">Disponible : </text>
</language>)";

// A text node with a LocalizedText on it, started like any behaviour of a layout.
class LocalizedTextTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the labels still exist when
    // this change of language reaches them. It also runs after a failed assertion, which keeps a
    // loaded French document out of the next test.
    ~LocalizedTextTest() override
    {
        // The shared manager goes back to the client's state: no language.
        LanguageManager::Instance().LoadLanguage(LanguageManager::kBuiltIn);
        // Loading the built-in language makes it the current one, so the locale has to be emptied
        // separately.
        LanguageManager::Instance().currentLocale.clear();
    }

    // Writes the text first and adds the behaviour after it, because a label without an "id"
    // parameter takes its ID from the text it finds when it starts.
    LocalizedText& label(const std::string& layoutText, std::map<std::string, std::string> params = {})
    {
        kv::Node& node = scene.root().createChild("Label");
        node.addText().setText(layoutText);
        auto behaviour = std::make_unique<LocalizedText>();
        behaviour->setParams(std::move(params));
        auto& added = static_cast<LocalizedText&>(node.addBehaviour(std::move(behaviour)));
        // A zero-length update starts the behaviour, so the caller gets a label that has already
        // done its first lookup.
        scene.update(0);
        return added;
    }

    static std::string shown(const LocalizedText& localized) { return localized.node().text()->text(); }

    // The scene is built on this platform, so the platform must come first and go last.
    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
};

TEST_F(LocalizedTextTest, WithoutALanguageIdsShowAsWritten)
{
    LocalizedText& fromLayout = label("Build");
    EXPECT_EQ(fromLayout.localizedID, "Build") << "the layout's text is the ID";
    EXPECT_EQ(shown(fromLayout), "Build");

    LocalizedText& given = label("placeholder", {{"id", "Level"}, {"param", "3"}});
    EXPECT_EQ(shown(given), "Level") << "no parameter without a loaded document";

    // No ID is special, so the entry after "Level" is shown as text too.
    given.LocalizedIDs({"Available: ", " 12", "Level", "4"});
    EXPECT_EQ(shown(given), "Available:  12Level4");
    EXPECT_TRUE(given.localizedID.empty());
}

TEST_F(LocalizedTextTest, WritingOneFormEmptiesTheOther)
{
    LocalizedText& localized = label("x");
    // The list is filled first so that the single ID has something to empty; the test before this
    // one covers the opposite direction.
    localized.LocalizedIDs({"Available: ", "5"});
    localized.LocalizedID("Build");
    EXPECT_TRUE(localized.localizedIDs.empty());
    EXPECT_EQ(shown(localized), "Build");
}

TEST_F(LocalizedTextTest, ALoadedDocumentTranslatesAndFillsSpecialIds)
{
    ASSERT_TRUE(LanguageManager::Instance().loadDocument(kFrench, "fr"));
    LocalizedText& single = label("Build");
    EXPECT_EQ(shown(single), "Construire");

    // Set before the ID, since LocalizedID writes the text at once and the check below runs no
    // update in between.
    single.specialString = "3";
    single.LocalizedID("Level");
    EXPECT_EQ(shown(single), "Niveau 3");

    // After a special ID the next entry is its parameter; unknown IDs show as written; a special
    // ID at the end gets an empty parameter.
    single.LocalizedIDs({"Available: ", "Level", "7", " left", "Level"});
    EXPECT_EQ(shown(single), "Disponible : Niveau 7 leftNiveau ");
}

TEST_F(LocalizedTextTest, AChangeOfLanguageRelooksUpEveryTextAtOnce)
{
    LocalizedText& shownLabel = label("Build");
    LocalizedText& hiddenLabel = label("Build");
    // Hidden only after label() has started it, so it already follows the manager when the
    // language changes.
    hiddenLabel.node().setActive(false);
    LocalizedText& list = label("x");
    list.LocalizedIDs({"Level", "2"});

    ASSERT_TRUE(LanguageManager::Instance().loadDocument(kFrench, "fr"));
    EXPECT_EQ(shown(shownLabel), "Construire");
    EXPECT_EQ(shown(hiddenLabel), "Construire") << "a hidden text is right when it shows";
    EXPECT_EQ(shown(list), "Niveau 2");

    ASSERT_TRUE(LanguageManager::Instance().LoadLanguage(LanguageManager::kBuiltIn));
    EXPECT_EQ(shown(shownLabel), "Build");
    // In the built-in language "Level" is not special, so "2" is no longer its parameter but an
    // entry of its own, and the two are joined as "Level2".
    EXPECT_EQ(shown(list), "Level2");

    // A destroyed text hears of no later change.
    scene.destroy(&shownLabel.node());
    // Lets the scene carry out the destruction before the next load sends its change signal.
    scene.update(0);
    EXPECT_TRUE(LanguageManager::Instance().loadDocument(kFrench, "fr"));
}

TEST_F(LocalizedTextTest, AShownViewRelocalizesOnlyItsShownTexts)
{
    LocalizedText& shownLabel = label("Build");
    LocalizedText& hiddenLabel = label("Build");
    hiddenLabel.node().setActive(false);
    ASSERT_TRUE(LanguageManager::Instance().loadDocument(kFrench, "fr"));
    // Both labels were translated by the load above. Overwriting them by hand shows which ones
    // localizeShown writes again.
    shownLabel.node().text()->setText("stale");
    hiddenLabel.node().text()->setText("stale");

    LocalizedText::localizeShown(scene);
    EXPECT_EQ(shown(shownLabel), "Construire");
    EXPECT_EQ(shown(hiddenLabel), "stale");
}

}  // namespace

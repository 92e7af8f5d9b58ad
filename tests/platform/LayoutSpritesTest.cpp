/*
 * Checks which sprite names a layout would show, by writing small XML files into a temporary asset
 * folder and asking kv::LayoutSprites::shown for the list. The fixture makes a kv::Resources from
 * that folder, write() fills it, and shown() starts from layouts/Screen.xml, so a test writes that
 * file first unless its absence is the point. Prefab names resolve against the same folder:
 * views/first means views/first.xml.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/LayoutSprites.h"
#include "platform/Resources.h"
#include "support/TestPaths.h"

namespace {

class LayoutSpritesTest : public ::testing::Test {
protected:
    LayoutSpritesTest() : assets(kvtest::makeTempDir("karvost-layout-sprites")), resources(assets) {}

    void write(const std::string& relative, const std::string& text)
    {
        // An output stream does not create folders, so without this step the write would fail
        // silently.
        std::filesystem::create_directories(std::filesystem::path(assets + "/" + relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // shown() reads it.
        std::ofstream(assets + "/" + relative) << text;
    }

    std::vector<std::string> shown(const std::map<std::string, bool>& forced)
    {
        return kv::LayoutSprites::shown(resources, assets + "/layouts/Screen.xml", forced);
    }

    // Must stay declared before resources, which is built from it: members are initialised in
    // declaration order.
    std::string assets;
    kv::Resources resources;
};

TEST_F(LayoutSpritesTest, TheImagesOfActiveNodesAndTheirTemplatesInOrderEachOnce)
{
    // In order: back gives its sprite, the first include gives panel and button, and Row's second
    // button is dropped as a repeat. The copy is switched off, and off hides below with it.
    write("layouts/Screen.xml", R"(<layout><node name="Canvas">
  <node name="back"><image sprite="images/back"/></node>
  <include prefab="views/first"/>
  <include prefab="views/first" name="copy" active="false"/>
  <include prefab="views/hidden" active="true"/>
  <node name="off" active="false"><image sprite="images/off"/><node name="below"><image sprite="images/below"/></node></node>
  <include prefab="views/../escape"/>
  <include prefab="views/missing"/>
  <node name="plain"><image color="#fff"/><text value="no sprite"/></node>
</node></layout>)");
    write("views/first.xml", R"(<layout><node name="first">
  <image sprite="images/panel" type="sliced"/>
  <node name="button"><image sprite="images/button"/></node>
  <include prefab="Prefabs/Row"/>
</node></layout>)");
    write("views/hidden.xml",
          R"(<layout><node name="hidden" active="false"><image sprite="images/hidden"/></node></layout>)");
    write("Prefabs/Row.xml", R"(<layout><node name="Row"><image sprite="images/button"/></node></layout>)");
    // The file exists, so views/../escape yields nothing because of its path and not because of a
    // missing file.
    write("escape.xml", R"(<layout><node name="escape"><image sprite="images/escaped"/></node></layout>)");

    EXPECT_EQ(shown({}), (std::vector<std::string>{"images/back", "images/panel", "images/button", "images/hidden"}))
        << "an include's active wins over its template's; an unsafe or missing template gives nothing";
}

TEST_F(LayoutSpritesTest, NamesShownOrHiddenByTheCallerWinOverTheirFiles)
{
    write("layouts/Screen.xml", R"(<layout><node name="Canvas">
  <include prefab="views/login"/>
  <include prefab="views/game" name="gameView"/>
  <node name="menu" active="false"><image sprite="images/menu"/></node>
</node></layout>)");
    write("views/login.xml",
          R"(<layout><node name="login" active="false"><image sprite="images/login"/></node></layout>)");
    write("views/game.xml", R"(<layout><node name="game"><image sprite="images/game"/></node></layout>)");

    EXPECT_EQ(shown({{"login", true}, {"gameView", false}, {"menu", true}}),
              (std::vector<std::string>{"images/login", "images/menu"}))
        << "an included node goes by the name its include gives it";
    // With nothing forced the files decide: login and menu are inactive there, which leaves game.
    EXPECT_EQ(shown({}), (std::vector<std::string>{"images/game"}));
}

TEST_F(LayoutSpritesTest, AnUnreadableOrMalformedFileGivesNothing)
{
    EXPECT_TRUE(shown({}).empty()) << "no file";
    // The image element is complete but node and layout are not closed, so even the part before
    // the break must give nothing.
    write("layouts/Screen.xml", "<layout><node name=\"Canvas\"><image sprite=\"images/x\"/>");
    EXPECT_TRUE(shown({}).empty());
}

TEST_F(LayoutSpritesTest, TemplatesThatIncludeThemselvesEnd)
{
    write("layouts/Screen.xml", R"(<layout><node name="Canvas"><include prefab="Prefabs/Loop"/></node></layout>)");
    write("Prefabs/Loop.xml",
          R"(<layout><node name="Loop"><image sprite="images/loop"/><include prefab="Prefabs/Loop"/></node></layout>)");
    EXPECT_EQ(shown({}), (std::vector<std::string>{"images/loop"}));
}

}  // namespace

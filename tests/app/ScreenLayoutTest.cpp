/*
 * Loads the real screen file and the row templates through the layout loader, with the game's
 * behaviours registered, then checks the resulting node tree. The fixture owns the registry,
 * loader and scene; a test calls loadScreen first, then inspects nodes by name, by walking the
 * tree with forEachBelow, or by drawing to an offscreen target. Tests that depend on what is
 * visible at start also call showFirstView, which leaves the login view as the one view shown.
 * Names missed by behaviours gather in one static list, which the fixture empties before each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "app/NodeDump.h"
#include "app/ScreenLayout.h"
#include "platform/Behaviour.h"
#include "platform/BehaviourRegistry.h"
#include "platform/Image.h"
#include "platform/LayoutLoader.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "support/TestPaths.h"
#include "support/TestPlatform.h"

namespace {

using kvapp::ScreenLayout;

// Walks depth first, parent before children, and leaves the starting node out. fn gets hidden
// nodes as well, so callers that care must test shown() themselves. It must not add or remove
// siblings of the node it gets, since the loop over children() is still running.
void forEachBelow(kv::Node& node, const std::function<void(kv::Node&)>& fn)
{
    for (auto& child : node.children()) {
        fn(*child);
        forEachBelow(*child, fn);
    }
}

// The real screen layout and templates, built with every registered game behaviour.
class ScreenLayoutTest : public ::testing::Test {
protected:
    ScreenLayoutTest()
    {
        std::string error;
        auto loaded = ClientConfig::load(kvtest::assetDir() + "/config/demo.json", &error);
        EXPECT_TRUE(loaded) << error;
        if (loaded) config = loaded->withDemo("http://127.0.0.1:9");
        registerGameBehaviours(registry, config);
        // scene.instantiate takes only a template path and a parent, so the scene must have its
        // loader before a test makes a row.
        scene.setLayoutLoader(&loader);
        // The list is static and outlives a fixture; without the clear, a name missed in one test
        // would fail the next one that expects an empty list.
        kv::Behaviour::missingNodes().clear();
    }

    // A failed ASSERT leaves this function alone: the calling test is marked as failed but goes
    // on.
    void loadScreen()
    {
        kv::LayoutError error;
        auto file = test.resources.file(ScreenLayout::kFile);
        ASSERT_TRUE(file);
        ASSERT_TRUE(loader.loadScreen(scene, *file, &error)) << error.describe();
    }

    // Declaration order matters: loader is built on test's resources and registry, and scene on
    // test's platform. Destruction runs the other way, so the scene and its nodes go before the
    // loader and the registry.
    kvtest::TestPlatform test;
    ClientConfig config;
    kv::BehaviourRegistry registry;
    kv::LayoutLoader loader{test.resources, registry};
    kv::Scene scene{test.platform};
};

TEST_F(ScreenLayoutTest, ScreenAndEveryTemplateBuildAndFindTheirNodes)
{
    loadScreen();
    std::size_t templates = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kvtest::assetDir() + "/Prefabs", ec)) {
        if (entry.path().extension() != ".xml") continue;
        std::string path = "Prefabs/" + entry.path().stem().string();
        kv::LayoutError error;
        EXPECT_TRUE(loader.build(entry.path().string(), &error)) << error.describe();
        EXPECT_TRUE(scene.instantiate(path, scene.root())) << path;
        templates++;
    }
    // A step of zero seconds lets the new behaviours run without moving time; the missing names
    // are read after it, so a name looked up in that first update is counted too.
    scene.update(0);
    EXPECT_EQ(kv::Behaviour::missingNodes(), std::vector<std::string>{})
        << "every node a controller asks for exists (" << templates << " templates)";
}

// A row is a copy of its template built once; it must be what building the file anew gives, down
// to the dump and the pixels, with its behaviours created on it.
TEST_F(ScreenLayoutTest, EveryTemplatesRowDumpsAndDrawsAsTheFileBuiltAnew)
{
    loadScreen();
    auto target = kv::SdlOffscreenTarget::create(test.resources);
    ASSERT_NE(target, nullptr);
    // The views are hidden before the stage is made, so the stage is the one active child of the
    // root and the pixels show nothing but the row on it.
    for (const auto& view : scene.root().children()) view->setActive(false);
    kv::Node& stage = scene.root().createChild("stage");
    stage.stretchToParent();
    struct Shot {
        nlohmann::ordered_json dump;
        std::vector<std::uint32_t> pixels;
    };
    // Takes the row's dump and picture, then destroys it, so the caller's reference is dead
    // afterwards and the next row finds an empty stage. Both copies of a template thus hang in the
    // same place under the same parent. flushDestroyed removes the row before the next shot
    // instead of leaving it pending.
    auto shoot = [&](kv::Node& row) {
        scene.update(0);
        target->invalidate();
        target->draw(scene);
        Shot shot{kvapp::NodeDump::toJson(row), {}};
        shot.pixels.reserve(static_cast<std::size_t>(target->width() * target->height()));
        for (int y = 0; y < target->height(); y++)
            for (int x = 0; x < target->width(); x++) shot.pixels.push_back(target->pixel(x, y));
        scene.destroy(&row);
        scene.flushDestroyed();
        return shot;
    };
    kv::Node& empty = stage.createChild("nothing");
    const std::vector<std::uint32_t> blank = shoot(empty).pixels;

    std::vector<std::string> drawnBlank;
    std::size_t templates = 0;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; the count checked after the loop catches that.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kvtest::assetDir() + "/Prefabs", ec)) {
        if (entry.path().extension() != ".xml") continue;
        std::string path = "Prefabs/" + entry.path().stem().string();
        templates++;
        kv::Node* cloned = scene.instantiate(path, stage);
        ASSERT_NE(cloned, nullptr) << path;
        Shot fromTemplate = shoot(*cloned);
        kv::LayoutError error;
        auto built = loader.build(entry.path().string(), &error);
        ASSERT_NE(built, nullptr) << error.describe();
        Shot fromFile = shoot(stage.addChild(std::move(built)));

        EXPECT_EQ(fromTemplate.dump, fromFile.dump) << path;
        if (fromFile.pixels == blank) drawnBlank.push_back(path);
        std::size_t differ = 0;
        // The shots come from the same target, so index i is the same pixel in both. Each mismatch
        // adds 1: two pictures that differ in three pixels give 3, and the message shows that
        // count.
        for (std::size_t i = 0; i < blank.size(); i++) differ += fromTemplate.pixels[i] != fromFile.pixels[i];
        EXPECT_EQ(differ, 0u) << path << ": pixels that differ";
    }
    EXPECT_GT(templates, 2u);
    // The pixels compared are real ones but for a planet row, which hides itself until it has its
    // planet, and the welcome popup, which starts squeezed to nothing.
    std::sort(drawnBlank.begin(), drawnBlank.end());
    EXPECT_EQ(drawnBlank, (std::vector<std::string>{"Prefabs/Planet", "Prefabs/StartingPopup"}));
    EXPECT_EQ(kv::Behaviour::missingNodes(), std::vector<std::string>{});
}

// scene.find gives a node for a bare name only if that name is unique, so comparing it with
// root.find also proves that no second node shares the view's name.
TEST_F(ScreenLayoutTest, EveryViewSitsAtTheTopAndOnlyLoginIsShown)
{
    loadScreen();
    kv::Node& root = scene.root();
    ASSERT_GT(root.childCount(), 0u);
    EXPECT_EQ(root.child(0)->name(), ScreenLayout::kBackground) << "drawn under everything";
    for (const auto& name : ScreenLayout::views()) {
        kv::Node* view = root.find(name);
        ASSERT_TRUE(view) << name;
        EXPECT_EQ(view->parent(), &root) << name;
        EXPECT_EQ(scene.find(name), view) << name << " is the only node of that name";
    }

    ScreenLayout::showFirstView(scene);
    for (const auto& name : ScreenLayout::views()) EXPECT_EQ(root.find(name)->shown(), name == "loginView") << name;
    EXPECT_TRUE(root.find(ScreenLayout::kBackground)->shown());
}

// The images decoded ahead at start are read from the files alone: they must be those the built
// screen shows at start, or the first frame decodes them itself (or decodes some for nothing).
TEST_F(ScreenLayoutTest, TheSpritesForeseenFromTheFilesAreThoseTheBuiltScreenShowsAtStart)
{
    loadScreen();
    ScreenLayout::showFirstView(scene);
    std::set<std::string> shown;
    forEachBelow(scene.root(), [&](kv::Node& node) {
        if (const kv::Image* image = node.image(); image && node.shown() && !image->sprite().empty())
            shown.insert(image->sprite());
    });
    auto foreseen = ScreenLayout::spritesAtStart(test.resources);
    EXPECT_EQ(std::set<std::string>(foreseen.begin(), foreseen.end()), shown);
    // The set comparison above would hide a repeat: a list of three names with one doubled makes a
    // set of two, and 2 against 3 fails here.
    EXPECT_EQ(std::set<std::string>(foreseen.begin(), foreseen.end()).size(), foreseen.size()) << "each once";
    EXPECT_TRUE(shown.count("images/Backgrounds/normal")) << "the background is among them";
}

TEST_F(ScreenLayoutTest, NamedPartsLiveInTheirViews)
{
    loadScreen();
    struct Case {
        const char* name;
        const char* view;
        bool button;
    };
    const Case cases[] = {
        {"rankingText", "rankingView", false},
        {"searchViewWindow", "searchView", false},
        {"rankingButton", "gameView", true},
        {"chatIconButton", "gameView", true},
        {"repairButton", "gameView", true},
        {"LogoPanel", "loginView", false},
        {"login", "loginView", true},
        {"Register", "loginView", true},
        {"OnLanguage", "loginView", true},
        {"OnUniverse", "loginView", true},
        {"openLink", "loginView", true},
        {"messagePanel", "loginView", false},
        {"messagePanelText", "loginView", false},
        {"messageIcon", "loginView", false},
        {"hyperlink", "loginView", false},
    };
    for (const auto& c : cases) {
        // A bare name is looked up in the whole scene, so the result is null both when the node is
        // gone and when two nodes share the name.
        kv::Node* node = scene.find(c.name);
        ASSERT_TRUE(node) << c.name << " is unique";
        EXPECT_TRUE(node->isDescendantOf(*scene.root().find(c.view))) << c.name;
        EXPECT_EQ(node->button() != nullptr, c.button) << c.name;
    }
    EXPECT_TRUE(scene.find("rankingText")->text());
    EXPECT_TRUE(scene.find("messagePanelText")->text());
    EXPECT_TRUE(scene.find("hyperlink")->text());
    ASSERT_TRUE(scene.find("loginView/LogoPanel/Logo"));
    EXPECT_TRUE(scene.find("loginView/LogoPanel/Logo")->button()) << "the logo takes clicks";
}

TEST_F(ScreenLayoutTest, LoginFormHasItsControls)
{
    loadScreen();
    kv::Node* username = scene.find("username");
    kv::Node* password = scene.find("password");
    ASSERT_TRUE(username && username->inputField());
    ASSERT_TRUE(password && password->inputField());
    EXPECT_FALSE(username->inputField()->password());
    EXPECT_TRUE(password->inputField()->password());
    for (const char* name : {"rememberMe", "setShowPassword"}) {
        kv::Node* toggle = scene.find(name);
        ASSERT_TRUE(toggle && toggle->toggle()) << name;
        EXPECT_FALSE(toggle->toggle()->isOn()) << name;
    }
    ASSERT_TRUE(scene.find("rememberMe")->find("Label"));
    EXPECT_EQ(scene.find("rememberMe")->find("Label")->text()->text(), "Remember me");
    EXPECT_EQ(scene.find("login")->text()->text(), "Login");
    EXPECT_EQ(scene.find("Register")->text()->text(), "Register");
    kv::Node* universes = scene.find("UniverseSelector");
    ASSERT_TRUE(universes && universes->dropdown());
    EXPECT_EQ(universes->dropdown()->options(),
              (std::vector<std::string>{"Andromeda", "Borealis", "Cygnus", "Draco", "Eridani", "Fornax", "Gemini"}));
    // The value is a zero-based index into the options, so 1 preselects Borealis.
    EXPECT_EQ(universes->dropdown()->value(), 1);
    EXPECT_FALSE(scene.find("messagePanel")->active());
}

TEST_F(ScreenLayoutTest, LoginViewIsMadeForThumbsAndEyes)
{
    loadScreen();
    ScreenLayout::showFirstView(scene);
    kv::Node& login = *scene.root().find("loginView");
    // The return for a hidden node ends only this call; the walk still goes on to its children.
    // Sizes are in canvas units. Empty texts are passed over, while an input field's font is
    // checked even when nothing is typed in it.
    forEachBelow(login, [](kv::Node& node) {
        if (!node.shown()) return;
        kv::Rect rect = node.screenRect();
        if (node.isControl()) {
            EXPECT_GE(rect.h, 110) << node.path() << " is a thumb-sized target";
            EXPECT_GE(rect.x, 0) << node.path();
            EXPECT_LE(rect.x + rect.w, kv::kCanvasWidth) << node.path();
        }
        if (node.text() && !node.text()->text().empty()) {
            EXPECT_GE(node.text()->fontSize(), 26) << node.path() << " is readable on a phone";
        }
        if (node.inputField()) {
            EXPECT_GE(node.inputField()->fontSize(), 36) << node.path();
        }
    });
    for (const char* name : {"LogoPanel", "UniversePanel", "LoginPanel"}) {
        kv::Rect rect = scene.find(name)->screenRect();
        EXPECT_FLOAT_EQ(rect.x + rect.w / 2, kv::kCanvasWidth / 2) << name << " is centred";
        EXPECT_GE(rect.y, 0) << name;
        EXPECT_LE(rect.y + rect.h, kv::kCanvasHeight) << name;
    }
}

}  // namespace

namespace {

// Every control of the screen has a name of its own, so that a script, a test or a player's bug
// report can point at it (rows of lists are named after their items when they are made).
TEST_F(ScreenLayoutTest, EveryControlOfTheScreenHasANameOfItsOwn)
{
    loadScreen();
    std::map<std::string, std::vector<std::string>> controls;
    forEachBelow(scene.root(), [&](kv::Node& node) {
        // A dropdown's open list is made in code, one "Item i" per option.
        if (node.isControl() && !(node.parent() && node.parent()->name() == "List"))
            controls[node.name()].push_back(node.path());
    });
    // Without a lower bound, a walk that found no controls would pass the loop below untested.
    ASSERT_GT(controls.size(), 40u);
    for (const auto& [name, paths] : controls) {
        EXPECT_FALSE(name.empty()) << paths.front();
        EXPECT_EQ(paths.size(), 1u) << name << " names " << paths.size() << " controls, first " << paths.front();
    }
}

}  // namespace

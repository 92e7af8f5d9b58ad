/*
 * Builds small node trees and compares the JSON that NodeDump makes of them with the expected keys
 * and values. Each test hangs its nodes under a shared "view" node, sets their components and then
 * dumps a node together with its children. Most checks use toJson(), whose result is a snapshot:
 * later changes to a node do not reach it. The last test uses toText() and parses the line again
 * to show that nothing but invalid bytes was changed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/NodeDump.h"
#include "platform/Scene.h"
#include "support/TestPlatform.h"

namespace {

using nlohmann::json;

// Takes ordered_json because that type keeps the order of insertion. The plain json type sorts its
// keys and would hide a change of order.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

class NodeDumpTest : public ::testing::Test {
protected:
    // The order of these three members matters: the scene is built on the platform, and `view`
    // refers to a node that the scene owns.
    kvtest::TestPlatform test;
    kv::Scene scene{test.platform};
    kv::Node& view = scene.root().createChild("view");
};

TEST_F(NodeDumpTest, ButtonWithImageAndTextHasEveryKeyInOrder)
{
    kv::Node& button = view.createChild("login");
    button.addImage().setSprite("images/ui/button_green");
    button.image()->setColor({1, 0.5f, 0.25f, 0.8f});
    button.addText().setText("LOGIN");
    button.text()->setColor({0, 0, 1, 1});
    button.addButton().setInteractable(false);
    button.setAnchoredPosition({12.5f, -30});
    button.setSizeDelta({840, 136});
    button.setScale({2, 1, 1});
    button.setTag("Primary");
    button.addGroup("b");
    button.addGroup("a");

    auto dump = kvapp::NodeDump::toJson(button);
    EXPECT_EQ(keysOf(dump), (std::vector<std::string>{"name", "path", "shown", "active", "tag", "groups", "pos", "size",
                                                      "scale", "text", "enabled", "color", "sprite", "children"}));
    EXPECT_EQ(dump["name"], "login");
    EXPECT_EQ(dump["path"], "view/login");
    EXPECT_EQ(dump["shown"], true);
    EXPECT_EQ(dump["active"], true);
    EXPECT_EQ(dump["tag"], "Primary");
    // The groups were added as b, then a, so this also requires the dump to sort them.
    EXPECT_EQ(dump["groups"], json({"a", "b"}));
    // Whole numbers and floating-point numbers compare by value in this JSON library, so -30
    // matches whether the dump writes it as -30 or -30.0.
    EXPECT_EQ(dump["pos"], json({12.5, -30}));
    EXPECT_EQ(dump["size"], json({840, 136}));
    EXPECT_EQ(dump["scale"], json({2, 1, 1}));
    EXPECT_EQ(dump["text"], "LOGIN");
    EXPECT_EQ(dump["enabled"], false);
    // The comparison is exact. The float 0.8f widened to a double is about 0.800000012 and would
    // not equal 0.8, so the dump has to write the short decimal value.
    EXPECT_EQ(dump["color"], json({1, 0.5, 0.25, 0.8})) << "the image's colour wins over the text's";
    EXPECT_EQ(dump["sprite"], "images/ui/button_green");
    EXPECT_EQ(dump["children"], json::array());
}

TEST_F(NodeDumpTest, OptionalKeysOnlyWhereTheyApply)
{
    view.createChild("empty");
    kv::Node& label = view.createChild("label");
    label.addText().setText("Remember me");
    label.text()->setColor({0.5f, 0.5f, 0.5f, 1});
    kv::Node& plain = view.createChild("plain");
    plain.addImage().setColor({0, 0, 0, 0.4f});
    kv::Node& toggle = view.createChild("toggle");
    toggle.addToggle();

    auto dump = kvapp::NodeDump::toJson(view);
    const auto& kids = dump["children"];
    ASSERT_EQ(kids.size(), 4u);
    // A node without components has none of the keys text, enabled, color and sprite, but still
    // has an empty list of children.
    EXPECT_EQ(keysOf(kids[0]), (std::vector<std::string>{"name", "path", "shown", "active", "tag", "groups", "pos",
                                                         "size", "scale", "children"}));
    EXPECT_EQ(kids[1]["color"], json({0.5, 0.5, 0.5, 1})) << "a text alone gives its colour";
    EXPECT_EQ(kids[1]["text"], "Remember me");
    EXPECT_FALSE(kids[1].contains("enabled")) << "a text is no control";
    EXPECT_FALSE(kids[2].contains("sprite")) << "a plain rectangle has no sprite";
    EXPECT_EQ(kids[2]["color"], json({0, 0, 0, 0.4}));
    // Nothing set this flag, so the check also covers a control's initial state.
    EXPECT_EQ(kids[3]["enabled"], true);
    EXPECT_FALSE(kids[3].contains("text"));
}

TEST_F(NodeDumpTest, PasswordShowsAsDotsAndHiddenParentsShow)
{
    kv::Node& field = view.createChild("password");
    field.addInputField().setPassword(true);
    field.inputField()->setText("hunter22");
    field.inputField()->setInteractable(false);
    view.setActive(false);

    auto dump = kvapp::NodeDump::toJson(scene.root());
    EXPECT_EQ(dump["path"], "");
    const auto& viewDump = dump["children"][0];
    EXPECT_EQ(viewDump["shown"], false);
    EXPECT_EQ(viewDump["active"], false);
    const auto& fieldDump = viewDump["children"][0];
    // One bullet for each of the eight characters of "hunter22".
    EXPECT_EQ(fieldDump["text"], "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022")
        << "the dump shows the dots the player sees, never the password";
    // Changes the field only after the first dump was taken; the checks below still read that
    // earlier dump through `fieldDump`.
    field.inputField()->setPassword(false);
    EXPECT_EQ(kvapp::NodeDump::toJson(field)["text"], "hunter22") << "a plain field shows its text";
    EXPECT_EQ(fieldDump["enabled"], false);
    EXPECT_EQ(fieldDump["shown"], false) << "hidden with its parent";
    EXPECT_EQ(fieldDump["active"], true);
    EXPECT_EQ(fieldDump["path"], "view/password");
}

TEST_F(NodeDumpTest, TextIsOneLineOfCompactJson)
{
    kv::Node& label = view.createChild("label");
    // The byte ff can never occur in UTF-8, and the dump turns it into U+FFFD, the three bytes ef
    // bf bd. The line break is written as an escape, so the output stays on one line and parsing
    // brings the break back.
    label.addText().setText("two\nlines \xff");
    std::string text = kvapp::NodeDump::toText(view);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Works as a test for compact output because none of the names and texts in this tree contains
    // a colon followed by a space.
    EXPECT_EQ(text.find(": "), std::string::npos);
    auto parsed = json::parse(text);
    EXPECT_EQ(parsed["children"][0]["text"], "two\nlines \xef\xbf\xbd") << "bad UTF-8 is replaced, not thrown";
}

}  // namespace

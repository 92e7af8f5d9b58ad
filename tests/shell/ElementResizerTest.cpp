/*
 * Checks how a background is fitted to its picture: the height is given and the width follows from
 * the proportions in the PNG header. The fixture writes three headers into a temporary directory,
 * and each test switches pictures through ChangeBg and compares the node's size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "shell/ElementResizer.h"
#include "support/TestPaths.h"
#include "support/TestPlatform.h"

namespace {

// Only the header: the resizer reads a picture's size, it never decodes it.
void writePng(const std::string& file, unsigned w, unsigned h)
{
    // PNG stores sizes with the highest byte first: 800 becomes 0, 0, 3, 32.
    auto be = [](unsigned v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // The 13 is the length of the IHDR data: two four-byte sizes and five more bytes, left zero
    // here.
    std::ofstream(file, std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n", 8) << be(13) << "IHDR" << be(w) << be(h) << std::string(5, '\0');
}

class ElementResizerTest : public ::testing::Test {
protected:
    ElementResizerTest()
    {
        writePng(assets + "/images/bg/wide.png", 800, 400);
        writePng(assets + "/images/bg/square.png", 400, 400);
        writePng(assets + "/images/bg/tall.png", 100, 200);
    }

    // The node owns the behaviour after the move, so the returned reference lives as long as the
    // node.
    ElementResizer& resizer(float height)
    {
        kv::Node& node = scene.root().createChild("bg");
        node.addImage();
        auto behaviour = std::make_unique<ElementResizer>();
        behaviour->setParams({{"sprite", "images/bg/tall"},
                              {"height", std::to_string(height)},
                              {"backgrounds", "images/bg/wide images/bg/square"}});
        return static_cast<ElementResizer&>(node.addBehaviour(std::move(behaviour)));
    }

    // Members are built in this order, and each needs the one before it. The constructor body then
    // writes the pictures, before any resizer exists.
    std::string assets = kvtest::makeTempDir("karvost-resizer");
    kvtest::TestPlatform test{nullptr, assets};
    kv::Scene scene{test.platform};
};

}  // namespace

TEST_F(ElementResizerTest, WidthFollowsThePictureAndAnUnchangedPictureKeepsItsSize)
{
    ElementResizer& bg = resizer(300);
    kv::Node& node = bg.node();
    EXPECT_EQ(bg.GetImage(), "images/bg/tall");
    // The picture is 100 by 200, so a height of 300 gives a width of 150.
    EXPECT_EQ(node.size(), (kv::Vec2{150, 300}));

    bg.ChangeBg(0);
    EXPECT_EQ(node.image()->sprite(), "images/bg/wide");
    EXPECT_EQ(node.size(), (kv::Vec2{600, 300}));

    // A new height takes effect only when the picture changes; otherwise the width would now be
    // 1000.
    bg.height = 500;
    bg.ChangeBg(0);
    EXPECT_EQ(node.size(), (kv::Vec2{600, 300}));

    bg.ChangeBg(1);
    EXPECT_EQ(node.image()->sprite(), "images/bg/square");
    EXPECT_EQ(node.size(), (kv::Vec2{500, 500}));

    // The indexes just outside the two backgrounds are ignored.
    for (int index : {-1, 2}) {
        bg.ChangeBg(index);
        EXPECT_EQ(node.image()->sprite(), "images/bg/square") << index;
        EXPECT_EQ(node.size(), (kv::Vec2{500, 500})) << index;
    }
}

TEST_F(ElementResizerTest, APictureOfUnknownSizeLeavesTheSize)
{
    ElementResizer& bg = resizer(300);
    // No such file was written. The sprite still changes, but without proportions the earlier size
    // is kept.
    bg.backgrounds = {"images/bg/missing"};
    bg.ChangeBg(0);
    EXPECT_EQ(bg.GetImage(), "images/bg/missing");
    EXPECT_FALSE(bg.GetAspectRatio());
    EXPECT_EQ(bg.node().size(), (kv::Vec2{150, 300}));
}

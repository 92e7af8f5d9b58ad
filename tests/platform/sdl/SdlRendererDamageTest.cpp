// The renderer draws again only what changed. Every test here holds a damage-tracked drawing
// against a drawing of everything, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "support/ChildAt.h"
#include "support/TestPlatform.h"

namespace {

// Adds the text to a node that exists already and returns it, so a caller can chain further
// settings such as setBold. The node keeps the text; the reference is only borrowed.
kv::Text& label(kv::Node& node, const std::string& text, int size, kv::TextAlign align, bool wrap)
{
    kv::Text& t = node.addText();
    t.setText(text);
    t.setFontSize(size);
    t.setAlign(align);
    t.setWrap(wrap);
    return t;
}

// Rows are 150 high and 160 apart, counted down from the top: row 0 starts at 1840 and ends at
// 1990, 10 below the top of the 2000 high content, and row 1 starts at 1680. The steps below also
// call this to add a row to a finished screen.
void addRow(kv::Node& content, int i)
{
    kv::Node& row =
        kvtest::childAt(content, "Row" + std::to_string(i), {0, 1840 - 160.0f * static_cast<float>(i), 1000, 150});
    row.addImage().setColor({0.05f, 0.08f + 0.01f * static_cast<float>(i), 0.15f, 1});
    kv::Node& picture = kvtest::childAt(row, "Picture", {10, 10, 130, 130});
    // Picture numbers run from 1 to 20 and then repeat: row 0 shows planet_1, row 11 shows
    // planet_12.
    picture.addImage().setSprite("images/Planets/planet_" + std::to_string(i % 20 + 1));
    picture.image()->setPreserveAspect(true);
    kv::Node& plate = kvtest::childAt(row, "Plate", {160, 25, 500, 100});
    plate.addImage().setSprite("images/ui/planet_row_bg");
    plate.image()->setType(kv::ImageType::Sliced);
    plate.image()->setBorder(24, 24, 24, 24);
    label(kvtest::childAt(plate, "Name", {20, 0, 460, 100}),
          "Colony " + std::to_string(i) + " [2:14:" + std::to_string(i) + "]", 34, kv::TextAlign::MiddleLeft, true);
    kv::Node& marker = kvtest::childAt(row, "Marker", {900, 45, 64, 64});
    marker.addImage().setSprite("images/ui/marker_attack");
    // Rows 0, 3, 6 and 9 start with a visible marker. Row 4 starts without one, which the step
    // that shows its marker relies on.
    marker.setActive(i % 3 == 0);
}

// The same screen in any scene: a full-screen picture, a sliced panel with texts, a scroll view
// of rows, a turning spinner, a scaled half-transparent badge, a bar, a text overflowing a point,
// a dropdown, a field and a backdrop that starts hidden.
void build(kv::Scene& scene)
{
    kv::Node& root = scene.root();
    kv::Node& background = root.createChild("background");
    background.stretchToParent();
    background.addImage().setSprite("images/Backgrounds/normal");

    kv::Node& panel = kvtest::childAt(root, "panel", {60, 1380, 960, 460});
    panel.addImage().setSprite("images/ui/panel");
    panel.image()->setType(kv::ImageType::Sliced);
    panel.image()->setBorder(32, 32, 32, 32);
    label(kvtest::childAt(panel, "title", {40, 340, 880, 90}), "PLANETS", 54, kv::TextAlign::MiddleCenter, false)
        .setBold(true);
    label(kvtest::childAt(panel, "detail", {40, 40, 880, 280}),
          "Every planet with its storage, markers for attacks and ozone, and the countdown to the closest raid.", 34,
          kv::TextAlign::UpperLeft, true);

    kv::Node& list = kvtest::childAt(root, "list", {40, 380, 1000, 960});
    list.addImage().setColor({0, 0, 0, 0});
    list.addScrollView();
    kv::Node& content = list.createChild("Content");
    // Pinned to the top edge of the list and stretched to its width, so the width delta is 0 and
    // the height is the full 2000. The list shows 960 of that, which leaves 1040 to scroll
    // through.
    content.setAnchors({0, 1}, {1, 1});
    content.setPivot({0.5f, 1});
    content.setSizeDelta({0, 2000});
    for (int i = 0; i < 12; ++i) addRow(content, i);

    kv::Node& spinner = root.createChild("spinner");
    spinner.setSizeDelta({220, 220});
    spinner.addImage().setSprite("images/ui/spinner");

    kv::Node& badge = kvtest::childAt(root, "badge", {700, 200, 96, 96});
    badge.addImage().setSprite("images/ui/icon_store");
    badge.image()->setColor({1, 0.8f, 0.6f, 0.7f});

    kv::Node& bar = kvtest::childAt(root, "bar", {60, 120, 600, 40});
    bar.addImage().setSprite("images/ui/progress_fill");
    // 0.4 of 600 is 240 units; the later step to 0.85 extends it to 510.
    bar.image()->setFillAmount(0.4f);

    // The rect has no size, yet the text spreads to both sides of it. Damage worked out from the
    // node's rect alone would miss the glyphs when this text changes.
    label(kvtest::childAt(root, "point", {540, 330, 0, 0}), "centred on a point", 30, kv::TextAlign::MiddleCenter,
          false);

    kv::Node& choice = kvtest::childAt(root, "choice", {100, 20, 500, 90});
    choice.addDropdown().setOptions({"Andromeda", "Orion", "Pegasus"});
    kv::Node& field = kvtest::childAt(root, "field", {620, 20, 400, 90});
    field.addInputField().setPlaceholder("name");

    kv::Node& backdrop = root.createChild("backdrop");
    backdrop.stretchToParent();
    backdrop.addImage().setColor({0, 0, 0.05f, 0.6f});
    // Hidden in the first frame, so that a later step can cover the full screen with a see-through
    // layer and another can take it away.
    backdrop.setActive(false);
    scene.layout();
}

// One change to the screen. `apply` runs once on each of the two scenes, so it must look its nodes
// up in the scene it is given and must do the same both times. `what` names the step in failure
// messages.
struct Step {
    const char* what;
    std::function<void(kv::Scene&)> apply;
};

// Throws when the path leads nowhere, so a mistyped or outdated path is reported by name instead
// of ending in a null dereference.
kv::Node& at(kv::Scene& scene, const std::string& path)
{
    kv::Node* node = scene.find(path);
    if (!node) throw std::runtime_error("no node " + path);
    return *node;
}

// The steps build on each other and their order matters: Row2 is hidden before it is shown again,
// Row5 is gone once destroyed, and the badge leaves the root when it moves into the panel, so a
// later step can no longer look for it as "badge". A new step has to fit the screen as the steps
// before it leave it.
const std::vector<Step>& steps()
{
    static const std::vector<Step> all = {
        {"a text", [](kv::Scene& s) { at(s, "panel/title").text()->setText("YOUR PLANETS (12)"); }},
        {"a wrapped text", [](kv::Scene& s) { at(s, "panel/detail").text()->setText("Short."); }},
        {"a sprite",
         [](kv::Scene& s) { at(s, "list/Content/Row3/Picture").image()->setSprite("images/Planets/debris"); }},
        {"a colour",
         [](kv::Scene& s) {
             at(s, "list/Content/Row1").image()->setColor({0.4f, 0.1f, 0.1f, 1});
         }},
        {"a tint",
         [](kv::Scene& s) {
             // With alpha below 1 the badge cannot just be painted over its old self: what lies
             // behind it has to be drawn again first, or the old tint would shine through.
             at(s, "badge").image()->setColor({0.3f, 1, 0.3f, 0.45f});
         }},
        {"a move by parts of a pixel",
         [](kv::Scene& s) {
             // The edges now fall inside pixels. Damage rounded inwards would leave a stale or
             // missing line along the badge's border.
             at(s, "badge").setAnchoredPosition({737.5f, 179.25f});
         }},
        {"a scale",
         [](kv::Scene& s) {
             // The badge grows from 96 to 129.6 units, so the area to draw again is larger than
             // the rect it had before.
             at(s, "badge").setScale({1.35f, 1.35f, 1});
         }},
        {"a sliced panel resized",
         [](kv::Scene& s) {
             // The panel shrinks from 960 x 460, so the strip it gives up must show the background
             // again.
             at(s, "panel").setSizeDelta({900, 430});
         }},
        {"a row hidden", [](kv::Scene& s) { at(s, "list/Content/Row2").setActive(false); }},
        {"a row shown and a marker",
         [](kv::Scene& s) {
             at(s, "list/Content/Row2").setActive(true);
             at(s, "list/Content/Row4/Marker").setActive(true);
         }},
        {"a row destroyed", [](kv::Scene& s) { s.destroy(&at(s, "list/Content/Row5")); }},
        {"a row made", [](kv::Scene& s) { addRow(at(s, "list/Content"), 12); }},
        {"scrolled",
         [](kv::Scene& s) {
             // A scroll shifts the whole content by half a unit beyond whole ones. Together with
             // the next step it comes to 503.5, within the 1040 there are to scroll.
             at(s, "list").scrollView()->scrollBy({0, 333.5f});
         }},
        {"scrolled further",
         [](kv::Scene& s) {
             at(s, "list").scrollView()->scrollBy({0, 170});
         }},
        {"turned",
         [](kv::Scene& s) {
             // The corners of a turned square reach outside its rect: 220 units at 33.3 degrees
             // span 220 * (0.836 + 0.549), about 305, so damage must follow the turned shape.
             at(s, "spinner").setRotation({0, 0, -33.3f});
         }},
        {"turned again",
         [](kv::Scene& s) {
             // Past a half turn, and the area of the previous angle has to be cleared as well.
             at(s, "spinner").setRotation({0, 0, -201});
         }},
        {"a bar filled", [](kv::Scene& s) { at(s, "bar").image()->setFillAmount(0.85f); }},
        {"the backdrop over it all", [](kv::Scene& s) { at(s, "backdrop").setActive(true); }},
        {"a text under the backdrop", [](kv::Scene& s) { at(s, "panel/title").text()->setText("RAID"); }},
        {"the backdrop gone", [](kv::Scene& s) { at(s, "backdrop").setActive(false); }},
        {"a badge put first", [](kv::Scene& s) { at(s, "badge").setSiblingIndex(1); }},
        {"a badge moved into the panel", [](kv::Scene& s) { at(s, "badge").setParent(at(s, "panel"), true); }},
        {"a text on a point",
         [](kv::Scene& s) { at(s, "point").text()->setText("a longer text centred on its point"); }},
        {"a dropdown opened", [](kv::Scene& s) { at(s, "choice").dropdown()->open(); }},
        {"a choice in the open list", [](kv::Scene& s) { at(s, "choice").dropdown()->setValue(2); }},
        {"the dropdown closed", [](kv::Scene& s) { at(s, "choice").dropdown()->close(); }},
        {"typing",
         [](kv::Scene& s) {
             // Focus and new text arrive in one frame, so the caret, the vanished placeholder and
             // the letters are all redrawn together.
             at(s, "field").inputField()->setFocused(true);
             at(s, "field").inputField()->insert("Vega");
         }},
        {"a subtree moved",
         [](kv::Scene& s) {
             // The panel takes its title, its detail text and by now the badge along. None of
             // these was changed itself, but their old and new places need drawing.
             at(s, "panel").setAnchoredPosition({80, 1300});
         }},
        {"the background changed",
         [](kv::Scene& s) { at(s, "background").image()->setSprite("images/Backgrounds/attacked"); }},
    };
    return all;
}

struct Output {
    int w;
    int h;
};

// Also used as the suffix of the test names, where GoogleTest accepts only letters, digits and
// underscores; "1080x1920" fits.
std::string describe(const Output& o) { return std::to_string(o.w) + "x" + std::to_string(o.h); }

// One scene drawn with damage tracking, a twin drawn whole every time, the same steps on both.
class SdlRendererDamageTest : public ::testing::TestWithParam<Output> {
protected:
    // The order of these members matters: the scenes are built from the platform and the targets
    // from the resources in `test`, and destruction runs in reverse, so `test` goes last.
    kvtest::TestPlatform test;
    kv::Scene tracked{test.platform};
    kv::Scene whole{test.platform};
    // create() can give null, so the tests assert on the targets before they use them.
    std::unique_ptr<kv::SdlOffscreenTarget> trackedTarget =
        kv::SdlOffscreenTarget::create(test.resources, GetParam().w, GetParam().h);
    std::unique_ptr<kv::SdlOffscreenTarget> wholeTarget =
        kv::SdlOffscreenTarget::create(test.resources, GetParam().w, GetParam().h);

    // Brings both scenes to the screen with the same calls in the same order, so that the way of
    // drawing is the one thing that can make the pictures differ.
    void drawBoth()
    {
        // Comes before the layout, so that a node destroyed by the last step takes no part in this
        // frame.
        tracked.flushDestroyed();
        whole.flushDestroyed();
        tracked.layout();
        whole.layout();
        trackedTarget->draw(tracked);
        // Forces the twin to draw everything. Without it both targets would go by damage and could
        // share the same mistake unnoticed.
        wholeTarget->invalidate();
        wholeTarget->draw(whole);
    }
    // Pixels that differ, and where the first one is.
    std::string differences() const
    {
        // Counts all differing pixels but describes just the first. A match gives an empty string,
        // so a test compares with "" and a failure prints the details by itself.
        long count = 0;
        std::ostringstream first;
        for (int y = 0; y < trackedTarget->height(); ++y)
            for (int x = 0; x < trackedTarget->width(); ++x) {
                std::uint32_t a = trackedTarget->pixel(x, y), b = wholeTarget->pixel(x, y);
                if (a == b) continue;
                // The coordinates go in before std::hex, which stays in force for the rest of the
                // stream; after it they would come out in hexadecimal.
                if (count++ == 0) first << " first at (" << x << ", " << y << "): " << std::hex << a << " not " << b;
            }
        return count == 0 ? "" : std::to_string(count) + " pixels differ," + first.str();
    }
    // Sums the rectangles of the last draw in output pixels. Rectangles that overlap would be
    // counted twice.
    long long damagedArea() const
    {
        long long area = 0;
        for (const auto& r : trackedTarget->renderer().lastDamage()) area += r.area();
        return area;
    }
};

TEST_P(SdlRendererDamageTest, EveryChangeDrawnAgainMatchesTheWholeFrameDrawnAnew)
{
    ASSERT_TRUE(trackedTarget && wholeTarget);
    build(tracked);
    build(whole);
    drawBoth();
    // Fatal, because a difference in the starting picture would show up again after the steps and
    // hide where it came from.
    ASSERT_EQ(differences(), "") << "the first frame";
    long long everything = static_cast<long long>(GetParam().w) * GetParam().h;

    for (const Step& step : steps()) {
        step.apply(tracked);
        step.apply(whole);
        drawBoth();
        // A full draw would match the twin trivially, so the step has to have gone through the
        // damage path.
        EXPECT_FALSE(trackedTarget->renderer().lastDrawWasFull()) << step.what;
        // Guards against a step that changes nothing on screen, for which equal pictures would
        // prove nothing.
        EXPECT_GT(damagedArea(), 0) << step.what;
        EXPECT_EQ(differences(), "") << "after " << step.what << " on " << describe(GetParam());
    }
    // A small change draws little: one text of the panel.
    tracked.find("panel/title")->text()->setText("P");
    whole.find("panel/title")->text()->setText("P");
    drawBoth();
    // At 1080 x 1920 the limit is 2073600 / 20 = 103680 pixels. Even the title's whole rect, 880 x
    // 90 = 79200, stays below it, while drawing the whole panel again would not.
    EXPECT_LT(damagedArea(), everything / 20);
    EXPECT_EQ(differences(), "");
}

TEST_P(SdlRendererDamageTest, AFrameWithNothingChangedDrawsNothing)
{
    ASSERT_TRUE(trackedTarget);
    build(tracked);
    tracked.layout();
    trackedTarget->draw(tracked);
    EXPECT_TRUE(trackedTarget->renderer().lastDrawWasFull());
    // Taken after the first frame, which had to render the texts; the second frame must not add to
    // it.
    auto texts = trackedTarget->renderer().textTexturesCreated();

    // Setters given the values the nodes have already change nothing.
    tracked.find("panel/title")->text()->setText("PLANETS");
    // These values repeat what build() sets and must be changed along with it, or the frame would
    // have something to draw.
    tracked.find("badge")->image()->setColor({1, 0.8f, 0.6f, 0.7f});
    tracked.find("list/Content/Row1")->setActive(true);
    tracked.layout();
    trackedTarget->draw(tracked);
    EXPECT_TRUE(trackedTarget->renderer().lastDamage().empty());
    EXPECT_EQ(trackedTarget->renderer().textTexturesCreated(), texts);
}

// One output pixel per canvas unit, half that scale, and a square where the canvas is scaled by
// 1080 / 1920 = 0.5625 and leaves bars at the sides. The smaller scales put edges of whole units
// inside pixels, where rounding mistakes in the damage show.
INSTANTIATE_TEST_SUITE_P(Outputs, SdlRendererDamageTest,
                         ::testing::Values(Output{1080, 1920}, Output{540, 960}, Output{1080, 1080}),
                         [](const auto& info) { return describe(info.param); });

}  // namespace

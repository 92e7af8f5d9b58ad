/*
 * Builds a popup as a small node tree under the canvas: one base node holding the backdrop button,
 * the background and the content container. Rows are stacked downwards by lineY, which each
 * finished row lowers by its measured height. The bounds in minX to maxY are shared scratch state:
 * GetBounds fills them, and both FinishRow and FinishDrawing take their sizes from them. Create
 * has to run first, since most later steps do nothing without its nodes.
 */
#include "ui/DynamicPopUp.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace {

constexpr kv::Vec2 kTopLeft{0, 1};
constexpr kv::Vec2 kTopCentre{0.5f, 1};
constexpr kv::Vec2 kCentre{0.5f, 0.5f};
// Nine-slice border of the popup's border picture, in its pixels.
constexpr float kBorderSlice = 32;

}  // namespace

void DynamicPopUp::Create()
{
    // Without a tagged canvas the popup is still built, directly under the scene's root.
    kv::Node* canvas = m_scene.findWithTag("Canvas");
    if (!canvas) {
        spdlog::error("No node tagged Canvas for a popup; it goes under the root");
        canvas = &m_scene.root();
    }
    kv::Vec2 screen = m_scene.screenSize();
    baseObject = CreatePanel(*canvas);
    baseObject->setSize(screen);
    baseObject->addImage().setColor({0, 0, 0, 0.5f});

    overlay = CreatePanel(*baseObject);
    overlay->addButton();
    overlay->addImage().setColor({0, 0, 0, 0});
    overlay->setSize(screen);
    // The popup's own nodes hold its listeners: they go with the popup's nodes.
    if (auto self = weak_from_this().lock()) {
        overlay->button()->onClick.add([self] { self->DestroyObject(); }).release();
    } else {
        spdlog::error("A popup not held by a shared_ptr: its backdrop closes it without it");
        // Captures the scene and the base node instead of this, because nothing ties the popup
        // object's lifetime to its nodes here.
        overlay->button()->onClick.add([scene = &m_scene, base = baseObject] { scene->destroy(base); }).release();
    }
    overlay->setName("overlay");

    background = CreatePanel(*baseObject);
    background->setName("background");
    mainContainer = CreatePanel(*baseObject);
    mainContainer->setName("MainContainer");
}

void DynamicPopUp::SetName(const std::string& name)
{
    if (baseObject) baseObject->setName(name);
}

kv::Node* DynamicPopUp::CreatePanel(kv::Node& parent)
{
    kv::Node& panel = parent.createChild();
    panel.setAnchoredPosition({0, 0});
    panel.setSizeDelta({0, 0});
    return &panel;
}

void DynamicPopUp::AddCaption(kv::Node& button, const std::string& label, float fontSize, kv::Color color)
{
    kv::Node* caption = CreatePanel(button);
    caption->stretchToParent();
    kv::Text& text = caption->addText();
    text.setText(label);
    text.setFont(kFont);
    text.setFontSize(fontSize);
    text.setColor(color);
    text.setAlign(kv::TextAlign::MiddleCenter);
}

void DynamicPopUp::moveInto(kv::Node& child, kv::Node& parent)
{
    // An element without a parent is refused and left as it was.
    if (!child.parent()) {
        spdlog::error("A popup element '{}' that is in no scene cannot be placed", child.name());
        return;
    }
    child.setParent(parent, true);
    child.setAnchors(kTopLeft, kTopLeft);
    child.setPivot(kTopLeft);
}

void DynamicPopUp::AddComponent(kv::Node& child)
{
    if (mainContainer) moveInto(child, *mainContainer);
}

void DynamicPopUp::AddRow()
{
    if (!mainContainer) return;
    currentRow++;
    currCont = CreatePanel(*mainContainer);
    currCont->setName("row " + std::to_string(currentRow));
    currCont->setAnchors(kTopCentre, kTopCentre);
    currCont->setPivot(kTopCentre);
    // The row hangs from the container's top centre at the current lineY: 0 for the first row
    // unless padding or setLineY moved it, and negative further down.
    currCont->setAnchoredPosition({0, lineY});
}

void DynamicPopUp::AddRowElement(kv::Node& go)
{
    if (!currCont) {
        spdlog::error("A popup row element '{}' added before any row", go.name());
        return;
    }
    moveInto(go, *currCont);
}

void DynamicPopUp::FinishRow()
{
    if (!currCont) return;
    // This overwrites the shared bounds with those of one row, so the whole container must be
    // measured again before FinishDrawing.
    GetBounds(*currCont);
    float height = std::fabs(maxY - minY);
    currCont->setSize({std::fabs(maxX - minX), height});
    lineX = 0;
    // Rows of height 120 and 80 take lineY from 0 to -120 and then to -200. The row stays current,
    // so finishing it twice would lower lineY twice.
    lineY -= height;
}

// The share is of the screen's height, not the popup's: 0.05 on a screen 1000 high leaves a gap of
// 50.
void DynamicPopUp::AddVerticalPadding(float percHeight) { lineY -= m_scene.screenSize().y * percHeight; }

// Each child's top-left corner and size on the screen (y up): the bounds run from the leftmost
// left edge to the rightmost right edge and from the lowest bottom to the highest top.
void DynamicPopUp::GetBounds(kv::Node& container)
{
    // A container with no remaining children keeps these zeros and so measures as empty.
    minX = maxX = minY = maxY = 0;
    bool first = true;
    for (const auto& child : container.children()) {
        if (child->destroyQueued()) continue;
        kv::Rect r = child->screenRect();
        float x = r.x, y = r.y + r.h;
        // The first child seeds the bounds; starting from the zeros would stretch them to the
        // screen's origin. A child with y 100 and height 40 gives a top of 140 and a bottom of
        // 100.
        if (first) {
            minX = x;
            maxX = x + r.w;
            maxY = y;
            minY = y - r.h;
            first = false;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + r.w);
        maxY = std::max(maxY, y);
        minY = std::min(minY, y - r.h);
    }
}

void DynamicPopUp::SetBackground()
{
    if (!background) return;
    kv::Image& tiles = background->addImage();
    tiles.setSprite(kBackgroundSprite);
    tiles.setType(kv::ImageType::Tiled);
    bgBorder = CreatePanel(*background);
    kv::Image& border = bgBorder->addImage();
    border.setSprite(kBorderSprite);
    border.setType(kv::ImageType::Sliced);
    border.setBorder(kBorderSlice, kBorderSlice, kBorderSlice, kBorderSlice);
}

void DynamicPopUp::FinishDrawing()
{
    if (!mainContainer || !background) return;
    // Uses the bounds of the latest GetBounds call. Content 400 by 300 with the default padding of
    // 40 gets a background of 440 by 340, 20 more on each side.
    float w = std::fabs(maxX - minX), h = std::fabs(maxY - minY);
    kv::Vec2 padded{w + bgPadding, h + bgPadding};
    mainContainer->setSize({w, h});
    background->setSize(padded);
    // The border exists only once SetBackground has run.
    if (bgBorder) bgBorder->setSize(padded);
    for (kv::Node* centred : {background, mainContainer}) {
        centred->setAnchors(kCentre, kCentre);
        centred->setPivot(kCentre);
    }
}

void DynamicPopUp::DestroyObject(const std::string&)
{
    if (!baseObject) return;
    m_scene.destroy(baseObject);
    // The other nodes go with the base node, so their pointers are cleared too, and a second call
    // returns early.
    baseObject = overlay = background = bgBorder = mainContainer = currCont = nullptr;
}

/*
 * Builds a grid of labelled buttons from the list a subclass supplies and passes a clicked label
 * back to that subclass. Sizes derive from the screen width in the constructor, for height as well
 * as width, which keeps the buttons square.
 */
#include "account/ChoicePopUp.h"

#include <memory>

#include "platform/Node.h"
#include "platform/Scene.h"

namespace {

constexpr float kPaddingOfScreenWidth = 0.01f;

}  // namespace

ChoicePopUp::ChoicePopUp(kv::Scene& scene, int elementsPerRow, float sizeOfScreenWidth, int labelSize)
    : DynamicPopUp(scene),
      elementsPerRow(elementsPerRow),
      elementSize{scene.screenSize().x * sizeOfScreenWidth, scene.screenSize().x * sizeOfScreenWidth},
      padding(scene.screenSize().x * kPaddingOfScreenWidth),
      labelSize(labelSize)
{
}

void ChoicePopUp::Create()
{
    DynamicPopUp::Create();
    SetName(kName);
    int index = 0;
    // The buttons go in before the bounds are taken, since the content's extent depends on them.
    for (const auto& choice : choices()) addButton(index++, choice);
    GetBounds(*mainContainer);
    SetBackground();
    FinishDrawing();
}

// With 4 per row, size 200 and padding 10, index 5 falls in column 1, row 1 and lands at (210,
// -210). The y is negative because rows go down.
kv::Vec2 ChoicePopUp::buttonPosition(int index) const
{
    int column = index % elementsPerRow;
    int row = index / elementsPerRow;
    return {(elementSize.x + padding) * static_cast<float>(column),
            -(elementSize.y + padding) * static_cast<float>(row)};
}

void ChoicePopUp::addButton(int index, const std::string& label)
{
    kv::Node* button = CreatePanel(*mainContainer);
    button->setName(label);
    button->addImage().setColor(kButtonColor);
    button->addButton();
    AddCaption(*button, label, labelSize, {0, 0, 0, 1});
    AddComponent(*button);
    button->setSize(elementSize);
    button->setAnchoredPosition(buttonPosition(index));
    // The popup outlives nothing it built: the backdrop holds it while the buttons exist.
    std::weak_ptr<DynamicPopUp> weak = weak_from_this();
    // The label is captured by value because the caller's string is gone once Create() returns.
    // lock() keeps the popup alive while choose() runs, even if that closes it; weak_from_this()
    // needs a popup owned by a shared_ptr.
    button->button()
        ->onClick
        .add([this, weak, label] {
            if (auto self = weak.lock()) choose(label);
        })
        .release();
}

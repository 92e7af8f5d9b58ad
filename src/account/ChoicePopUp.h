#pragma once

#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "ui/DynamicPopUp.h"

// A popup of equal square buttons laid out in rows, each labelled with the choice it makes: the
// universe and world lists of the login view. The geometry is fixed when the object is made, from
// the screen width; a click on a button hands its label to choose() and closes nothing by itself.
class ChoicePopUp : public DynamicPopUp {
public:
    static constexpr const char* kName = "Language Pop-Up";
    static constexpr kv::Color kButtonColor{175 / 255.0f, 175 / 255.0f, 175 / 255.0f, 1};

    ChoicePopUp(kv::Scene& scene, int elementsPerRow, float sizeOfScreenWidth, int labelSize);

    const int elementsPerRow;
    const kv::Vec2 elementSize;
    const float padding;
    const int labelSize;

    // The base popup, named kName, with one button per choice; measured, backed and centred.
    void Create() override;

    // Where button `index` sits inside the content: `elementsPerRow` to a row, rows going down.
    kv::Vec2 buttonPosition(int index) const;

protected:
    virtual std::vector<std::string> choices() const = 0;
    virtual void choose(const std::string& choice) = 0;

private:
    void addButton(int index, const std::string& label);
};

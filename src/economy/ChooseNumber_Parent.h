#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/NodeRef.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"

namespace kv {
class InputField;
class Text;
}  // namespace kv
class CreateActionElement;
class ActionRowList;

// The quantity chooser: a panel of the action view with a number field. A ship or defence row
// opens it; confirming sends the training order for the typed count, which must be a whole
// number of at least 1 (otherwise it stays open, says so and sends nothing). Open means moved to
// the centre of its view; closed means moved out of sight. It closes when its view hides; a row
// whose order it never sent stops waiting. It refers to the row weakly; when the list makes its
// rows anew while it is open, the order goes through the row that shows the item then.
class ChooseNumber_Parent : public kv::Behaviour, public kv::SingleInstance<ChooseNumber_Parent> {
public:
    enum type { building = 0, science = 1, defence = 2, ship = 3, upgrade = 4 };
    static constexpr float kClosedX = 9999;
    static constexpr const char* kBadCount = textId("Type a number of units, 1 or more.");

    void onCreate() override;
    void onHide() override;
    void onDestroy() override;

    kv::InputField* chosenAmount = nullptr;
    kv::Text* hint = nullptr;
    int buildType = building;
    // The row that opened the chooser; null once it is gone.
    kv::NodeRef itemRef;
    // Its list and name, to find the row showing the same item after the list made its rows anew.
    std::weak_ptr<ActionRowList> rowList;
    std::string rowName;

    void open(int kind, CreateActionElement& row);
    void selectAmount();
    void closeWindow();
    bool isOpen() const;

    // A typed count: a whole number of at least 1, nothing else.
    static std::optional<int> countOf(const std::string& typed);

private:
    CreateActionElement* row() const;
    // Closes; a row still waiting for this chooser's order stops waiting.
    void close(bool sent);
};

#pragma once

#include <functional>
#include <string>

namespace kv {
class Node;
}

// The one modal message dialog, as the shell opens it (EnableDynamicView and
// EnableDynamicViewForObject). The dialog's controller implements it; the shell finds it on the
// dialog view.
class MessageDialog {
public:
    virtual ~MessageDialog() = default;
    // A message type: its text, its buttons, and the action `e` where the type runs one.
    virtual void SetFunctionality(const std::string& txt, const std::string& type, std::function<void()> e = {}) = 0;
    // A confirmation type, acting on `g` where the type needs an object.
    virtual void SetFunctionalityGO(const std::string& txt, const std::string& type, kv::Node* g,
                                    std::function<void()> e = {}) = 0;
};

#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"

namespace kv {
class Button;
class Text;
}  // namespace kv

// One row of the recycling panel: a batch's remaining time, auto-drop time and contents, and its
// collect button, labelled GET once the batch is ready and WAIT before. The button asks the
// server to collect whatever it reads; the server decides.
class DataObject_RecycleItem : public kv::Behaviour {
public:
    void onCreate() override;

    std::string batchID;
    kv::Text* batchInfo = nullptr;
    kv::Button* getRecycleButton = nullptr;
    kv::Text* batchButtonText = nullptr;

    // Fills the row from one batch record of the table reply; a key missing or a number that is
    // no whole number throws kv::JsonReadError.
    void fill(const kv::JsonValue& record);
    void getRecycle();
};

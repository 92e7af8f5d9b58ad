#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/JsonValue.h"
#include "platform/TextId.h"

namespace kv {
class Text;
}

// The latest news item of the server, shown as plain text in the text element "NewsText" below
// this node. The button "getNews" below it asks for it. A reply without the item or its content
// leaves the text as it was.
class News : public kv::Behaviour {
public:
    static constexpr const char* kUniverse = "mobile";
    static constexpr const char* kLimit = "1";
    // What the news text says until the news is read, in the current language.
    static constexpr const char* kHint = textId("Tap Read the news for the latest word from the universe.");

    void onCreate() override;

    // The last news text shown.
    std::string parsedJSON;

    void getNews();
    void onNewsReceived(const kv::JsonValue& response);

private:
    void showHint();
    kv::Text* m_text = nullptr;
};

#pragma once

#include <memory>
#include <string>

#include "platform/Geometry.h"

namespace kv {
class Node;
class Scene;
}  // namespace kv

// The base of the popups built in code when they are needed (the language and universe choosers,
// the action popup): a full-screen half-transparent backdrop that closes the popup when tapped, a
// content container filled freely or in rows, and a tiled background with a border sized and
// centred around the content. A concrete popup overrides Create() (running the base first) and
// adds its elements; then GetBounds(mainContainer), SetBackground(), FinishDrawing().
//
// Popups are owned by std::shared_ptr: the backdrop's button keeps its popup alive for as long as
// the view objects exist, so handlers that capture the popup stay valid until it is closed. Each
// showing uses a new popup object.
class DynamicPopUp : public std::enable_shared_from_this<DynamicPopUp> {
public:
    explicit DynamicPopUp(kv::Scene& scene) : m_scene(scene) {}
    virtual ~DynamicPopUp() = default;
    DynamicPopUp(const DynamicPopUp&) = delete;
    DynamicPopUp& operator=(const DynamicPopUp&) = delete;

    kv::Node* baseObject = nullptr;
    kv::Node* overlay = nullptr;
    kv::Node* background = nullptr;
    kv::Node* bgBorder = nullptr;
    kv::Node* mainContainer = nullptr;
    kv::Node* currCont = nullptr;
    kv::Node* containerC = nullptr;  // not set by the builder
    int currentRow = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float bgPadding = 40;

    float LineX() const { return lineX; }
    void setLineX(float x) { lineX = x; }
    float LineY() const { return lineY; }
    void setLineY(float y) { lineY = y; }

    virtual void Create();
    void SetName(const std::string& name);
    kv::Node* CreatePanel(kv::Node& parent);
    // A child filling `button` with `label` centred on it in the popups' font.
    void AddCaption(kv::Node& button, const std::string& label, float fontSize, kv::Color color);
    void AddComponent(kv::Node& child);
    void AddRow();
    void AddRowElement(kv::Node& go);
    void FinishRow();
    void AddVerticalPadding(float percHeight);
    virtual void AddDescription() {}
    void GetBounds(kv::Node& container);
    void SetBackground();
    void FinishDrawing();
    // Closes the popup; `txt` is not used.
    void DestroyObject(const std::string& txt = "");

    kv::Scene& scene() const { return m_scene; }

    static constexpr const char* kBackgroundSprite = "images/ViewImages/Popup/popupBackground";
    static constexpr const char* kFont = "Fonts/PlayRegular";
    static constexpr const char* kBorderSprite = "images/ViewImages/Popup/popupBackgroundBorder";

protected:
    float lineX = 0;
    float lineY = 0;

private:
    void moveInto(kv::Node& child, kv::Node& parent);
    kv::Scene& m_scene;
};

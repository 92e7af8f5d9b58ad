#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Connection.h"
#include "platform/Node.h"
#include "platform/Scheduler.h"
#include "platform/Task.h"

namespace kv {

class Behaviour;
class Scene;
struct Platform;

// A behaviour class as a registry knows it: the name layouts give it and how to make one.
struct BehaviourClass {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
};

// A controller attached to a node. Lifecycle calls, each once per moment:
// - onCreate: the behaviour is in the scene and so is the whole layout file or template it came
//   with: every node named there can be found. Its layout parameters are set. Bind here.
// - onShow: its node became shown (also right after onCreate when the node is shown then).
// - onStart: before its first update, in the first frame in which it is shown.
// - update: every frame while shown, with the frame time in seconds.
// - onHide: its node stopped being shown. Its tasks have been stopped already; its invocations go
//   on unless it cancels them (most views do).
// - onDestroy: its node is being destroyed (at the end of a frame); its invocations, tasks and
//   connections are gone after this.
// An exception thrown from any of these (or from a click handler wired with `wire`) is caught by
// the scene, logged with the behaviour and its node, and the frame goes on.
class Behaviour {
public:
    Behaviour();
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void onCreate() {}
    virtual void onShow() {}
    virtual void onStart() {}
    virtual void update(double dt) {}
    virtual void onHide() {}
    virtual void onDestroy() {}

    Node& node() const { return *m_node; }
    Scene& scene() const;
    Platform& platform() const;
    // The name the layout gives the class ("LoginViewController"), or its C++ name.
    std::string typeName() const;
    void setTypeName(std::string name) { m_typeName = std::move(name); }
    // The registered class it was made as (the registry sets it); null for one made directly.
    const std::shared_ptr<const BehaviourClass>& behaviourClass() const { return m_class; }
    void setBehaviourClass(std::shared_ptr<const BehaviourClass> type) { m_class = std::move(type); }
    // A new behaviour of the same registered class with the same layout parameters, attached to
    // nothing and not created: what a layout says of this one, none of what it did since. Null
    // for a behaviour made without a registry. Node::clone copies behaviours this way.
    std::unique_ptr<Behaviour> freshCopy() const;

    // Parameters given in the layout (attributes of its <behaviour> element besides "type").
    const std::map<std::string, std::string>& params() const;
    std::string param(const std::string& key, const std::string& fallback = "") const;
    void setParams(std::map<std::string, std::string> params);

    // Binding, once, in onCreate. require<T>(name) finds the one node called `name` below this
    // behaviour's node and returns its T: kv::Node itself or one of its components (Text, Button,
    // Image, InputField, Toggle, Dropdown, Slider, ScrollView, OneColumnGrid). A name that is
    // missing, not unique or without a T is logged with the layout path and recorded in
    // missingNodes() (the layout test fails on it); the caller then gets a stand-in that belongs
    // to no scene, so the code after it needs no null checks.
    template <typename T = Node>
    T* require(std::string_view name)
    {
        return componentOf<T>(lookUp(name, false), name);
    }
    // The same, for a node elsewhere on the screen (another view), by its unique name in the scene.
    template <typename T = Node>
    T* requireInScene(std::string_view name)
    {
        return componentOf<T>(lookUp(name, true), name);
    }
    static std::vector<std::string>& missingNodes();

    // Binds a tap on the button `name` (found like require<Button>) to `fn` for this behaviour's
    // life. A throwing handler is logged with this behaviour and the button.
    void wire(std::string_view name, std::function<void()> fn);
    void wire(Button* button, std::function<void()> fn);
    // Keeps a connection until this behaviour goes (a toggle's or dropdown's change listener, an
    // event of the shell).
    void keep(Connection connection) { m_connections.push_back(std::move(connection)); }

    // `fn` wrapped so that it does nothing once this behaviour is gone or its node is queued for
    // destruction: the form for every reply callback, invocation and handler that refers to this
    // behaviour (`this` may be captured inside it).
    template <typename Fn>
    auto whileAlive(Fn fn) const
    {
        return [alive = lifeToken(), fn = std::move(fn)](auto&&... args) {
            if (isAlive(alive)) fn(std::forward<decltype(args)>(args)...);
        };
    }
    // Whether this behaviour still lives, as whileAlive sees it.
    bool alive() const { return isAlive(lifeToken()); }

    // Delayed and repeating invocations owned by this behaviour; they end with it.
    Scheduler::Id invoke(double delay, std::function<void()> fn);
    Scheduler::Id invokeRepeating(double delay, double period, std::function<void()> fn);
    void cancelInvoke();
    void cancelInvoke(Scheduler::Id id);
    bool isInvoking() const;

    // Tasks (HTTP transfers) this behaviour runs; stopped when it is hidden or destroyed.
    TaskRunner& tasks() { return m_tasks; }

    bool started() const { return m_started; }

private:
    friend class Scene;
    friend class Node;
    using LifeToken = std::shared_ptr<const Behaviour* const>;

    LifeToken lifeToken() const { return m_life; }
    static bool isAlive(const LifeToken& token);
    Node* lookUp(std::string_view name, bool inScene);
    void recordMissing(std::string_view name, const std::string& why);
    Node& standIn(std::string_view name);
    // Runs `fn`, logging an exception with this behaviour, its node and `what` it was doing.
    void guarded(const char* what, const std::function<void()>& fn);

    template <typename T>
    static const char* componentName();
    template <typename T>
    T* componentOf(Node* node, std::string_view name);

    Node* m_node = nullptr;
    bool m_created = false;
    bool m_started = false;
    std::string m_typeName;
    std::shared_ptr<const BehaviourClass> m_class;
    // Never changed in place, so that copies of a template's behaviour share one map.
    std::shared_ptr<const std::map<std::string, std::string>> m_params;
    TaskRunner m_tasks;
    std::vector<Connection> m_connections;
    std::vector<std::unique_ptr<Node>> m_standIns;
    std::shared_ptr<const Behaviour*> m_life;
};

template <typename T>
const char* Behaviour::componentName()
{
    if constexpr (std::is_same_v<T, Node>) return nullptr;
    if constexpr (std::is_same_v<T, Text>) return "text";
    if constexpr (std::is_same_v<T, Button>) return "button";
    if constexpr (std::is_same_v<T, Image>) return "image";
    if constexpr (std::is_same_v<T, InputField>) return "input field";
    if constexpr (std::is_same_v<T, Toggle>) return "toggle";
    if constexpr (std::is_same_v<T, Dropdown>) return "dropdown";
    if constexpr (std::is_same_v<T, Slider>) return "slider";
    if constexpr (std::is_same_v<T, ScrollView>) return "scroll view";
    if constexpr (std::is_same_v<T, OneColumnGrid>) return "grid";
}

template <typename T>
T* Behaviour::componentOf(Node* node, std::string_view name)
{
    if constexpr (std::is_same_v<T, Node>) {
        return node ? node : &standIn(name);
    } else {
        auto get = [](Node& n) -> T* {
            if constexpr (std::is_same_v<T, Text>) return n.text();
            if constexpr (std::is_same_v<T, Button>) return n.button();
            if constexpr (std::is_same_v<T, Image>) return n.image();
            if constexpr (std::is_same_v<T, InputField>) return n.inputField();
            if constexpr (std::is_same_v<T, Toggle>) return n.toggle();
            if constexpr (std::is_same_v<T, Dropdown>) return n.dropdown();
            if constexpr (std::is_same_v<T, Slider>) return n.slider();
            if constexpr (std::is_same_v<T, ScrollView>) return n.scrollView();
            if constexpr (std::is_same_v<T, OneColumnGrid>) return n.grid();
        };
        if (node) {
            if (T* component = get(*node)) return component;
            recordMissing(name, std::string("has no ") + componentName<T>());
        }
        Node& stand = standIn(name);
        if constexpr (std::is_same_v<T, Text>) return &stand.addText();
        if constexpr (std::is_same_v<T, Button>) return &stand.addButton();
        if constexpr (std::is_same_v<T, Image>) return &stand.addImage();
        if constexpr (std::is_same_v<T, InputField>) return &stand.addInputField();
        if constexpr (std::is_same_v<T, Toggle>) return &stand.addToggle();
        if constexpr (std::is_same_v<T, Dropdown>) return &stand.addDropdown();
        if constexpr (std::is_same_v<T, Slider>) return &stand.addSlider();
        if constexpr (std::is_same_v<T, ScrollView>) return &stand.addScrollView();
        if constexpr (std::is_same_v<T, OneColumnGrid>) return &stand.addGrid();
    }
}

}  // namespace kv

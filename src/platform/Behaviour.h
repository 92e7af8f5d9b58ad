#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "platform/Task.h"

namespace kv {

class Node;
class Scene;
struct Platform;

// A controller attached to a node. Lifecycle calls, each once per moment:
// - onCreate: the behaviour is in the scene and so is the whole layout file or template it came
//   with: every node named there can be found. Its layout parameters are set.
// - onShow: its node became shown (also right after onCreate when the node is shown then).
// - onStart: before its first update, in the first frame in which it is shown.
// - update: every frame while shown, with the frame time in seconds.
// - onHide: its node stopped being shown. Its tasks have been stopped already; its invocations go
//   on unless it cancels them (most views do).
// - onDestroy: its node is being destroyed (at the end of a frame); its invocations and tasks are
//   gone after this.
class Behaviour {
public:
    virtual ~Behaviour();

    virtual void onCreate() {}
    virtual void onShow() {}
    virtual void onStart() {}
    virtual void update(double dt) {}
    virtual void onHide() {}
    virtual void onDestroy() {}

    Node& node() const { return *m_node; }
    Scene& scene() const;
    Platform& platform() const;

    // Parameters given in the layout (attributes of its <behaviour> element besides "type").
    const std::map<std::string, std::string>& params() const { return m_params; }
    std::string param(const std::string& key, const std::string& fallback = "") const;
    void setParams(std::map<std::string, std::string> params) { m_params = std::move(params); }

    // A node this behaviour needs, by path from its own node ("Info/Name") or, with a leading "/",
    // from the scene root ("/loginView/username"). A missing one is logged with the layout path and
    // recorded in missingNodes(), so the layout test catches it; null then.
    Node* require(const std::string& path) const;
    static std::vector<std::string>& missingNodes();

    // Delayed and repeating invocations owned by this behaviour.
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
    Node* m_node = nullptr;
    bool m_created = false;
    bool m_started = false;
    std::map<std::string, std::string> m_params;
    TaskRunner m_tasks;
};

}  // namespace kv

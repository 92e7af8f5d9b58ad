#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CrossThreadQueue.h"

namespace kv {

// What the client asks of the device besides drawing: the browser, quitting, running in the
// background, chance.
class SystemServices {
public:
    virtual ~SystemServices() = default;
    // Opens `url` in the browser. `failed`, when given, runs on the main thread (from runPending)
    // if no browser took the address: none could be started, or it gave up.
    virtual void openUrl(const std::string& url, std::function<void()> failed = {}) = 0;
    // Runs what other threads handed back for the main thread; the frame loop calls it each frame.
    virtual void runPending() {}
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    virtual void setRunInBackground(bool run) = 0;
    virtual bool runInBackground() const = 0;
    // Uniform whole number in [low, high] (both included).
    virtual int randomInt(int low, int high) = 0;
};

// Real services for a desktop: xdg-open for addresses, a random device for chance.
class DesktopSystemServices : public SystemServices {
public:
    void openUrl(const std::string& url, std::function<void()> failed = {}) override;
    void runPending() override;
    void quit() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    void setRunInBackground(bool run) override { m_background = run; }
    bool runInBackground() const override { return m_background; }
    int randomInt(int low, int high) override;

private:
    using Pending = CrossThreadQueue<std::function<void()>>;
    // Shared with the threads that wait for xdg-open, which may outlive these services.
    std::shared_ptr<Pending> m_pending = std::make_shared<Pending>();
    bool m_quit = false;
    bool m_background = false;
};

}  // namespace kv

#pragma once

#include <string>
#include <vector>

namespace kv {

// What the client asks of the device besides drawing: the browser, quitting, running in the
// background, chance.
class SystemServices {
public:
    virtual ~SystemServices() = default;
    virtual void openUrl(const std::string& url) = 0;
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
    void openUrl(const std::string& url) override;
    void quit() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    void setRunInBackground(bool run) override { m_background = run; }
    bool runInBackground() const override { return m_background; }
    int randomInt(int low, int high) override;

private:
    bool m_quit = false;
    bool m_background = false;
};

}  // namespace kv

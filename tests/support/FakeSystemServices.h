#pragma once

#include <string>
#include <vector>

#include "platform/SystemServices.h"

namespace kvtest {

// Records what was asked and picks "random" numbers from a queue (then `low`); for tests.
class FakeSystemServices : public kv::SystemServices {
public:
    // With `noBrowser` an address is taken but nothing opens it.
    void openUrl(const std::string& url, std::function<void()> failed = {}) override
    {
        opened.push_back(url);
        if (noBrowser && failed) pending.push_back(std::move(failed));
    }
    void runPending() override
    {
        auto due = std::move(pending);
        pending.clear();
        for (auto& fn : due) fn();
    }
    void quit() override { quitCalls++; }
    bool quitRequested() const override { return quitCalls > 0; }
    void setRunInBackground(bool run) override { background = run; }
    bool runInBackground() const override { return background; }
    int randomInt(int low, int high) override;

    std::vector<std::string> opened;
    bool noBrowser = false;
    std::vector<std::function<void()>> pending;
    int quitCalls = 0;
    bool background = false;
    std::vector<int> nextRandom;
};

}  // namespace kvtest

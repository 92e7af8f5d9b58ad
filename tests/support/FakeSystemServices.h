#pragma once

#include <string>
#include <vector>

#include "platform/SystemServices.h"

namespace kvtest {

// Records what was asked and picks "random" numbers from a queue (then `low`); for tests.
class FakeSystemServices : public kv::SystemServices {
public:
    void openUrl(const std::string& url) override { opened.push_back(url); }
    void quit() override { quitCalls++; }
    bool quitRequested() const override { return quitCalls > 0; }
    void setRunInBackground(bool run) override { background = run; }
    bool runInBackground() const override { return background; }
    int randomInt(int low, int high) override;

    std::vector<std::string> opened;
    int quitCalls = 0;
    bool background = false;
    std::vector<int> nextRandom;
};

}  // namespace kvtest

#pragma once

#include <vector>

#include "platform/Notifier.h"

namespace kvtest {

// Records every notification; `click` plays the player's click on one. Given a real notifier with
// `forwardTo`, it passes each notification on as well and hands that notifier's clicks back.
class FakeNotifier : public kv::Notifier {
public:
    void notify(const kv::Notification& notification) override;
    void click(const std::string& target) { onActivated.fire(target); }
    void forwardTo(kv::Notifier* real);

    std::vector<kv::Notification> shown;

private:
    kv::Notifier* m_real = nullptr;
    kv::Connection m_realClicks;
};

}  // namespace kvtest

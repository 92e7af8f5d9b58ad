/*
 * Notifications are stored first and then forwarded, and a click on the real notifier comes back
 * as this object's own onActivated.
 */
#include "support/FakeNotifier.h"

namespace kvtest {

void FakeNotifier::notify(const kv::Notification& notification)
{
    shown.push_back(notification);
    if (m_real) m_real->notify(notification);
}

void FakeNotifier::forwardTo(kv::Notifier* real)
{
    m_real = real;
    m_realClicks =
        real ? real->onActivated.add([this](const std::string& target) { click(target); }) : kv::Connection();
}

}  // namespace kvtest

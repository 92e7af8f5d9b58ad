/*
 * Fills the demo hint from the configuration, or hides its node, and logs in through the login
 * view's own form.
 */
#include "account/DemoHint.h"

#include "account/LoginViewController.h"
#include "platform/Node.h"

void DemoHint::onCreate()
{
    m_name = require<kv::Text>("demoName");
    m_password = require<kv::Text>("demoPassword");
    wire("playDemo", [this] { playDemo(); });
    if (m_config.demoCommander)
        show(*m_config.demoCommander);
    else
        node().setActive(false);
}

// Needs onCreate() to have run, as the text pointers are null before. The copy kept here is what
// playDemo() submits.
void DemoHint::show(const ClientConfig::DemoCommander& commander)
{
    m_commander = commander;
    m_name->setText(commander.name);
    m_password->setText(commander.password);
    node().setActive(true);
}

void DemoHint::playDemo()
{
    LoginViewController* login = LoginViewController::instance;
    if (!login) return;
    login->username->setText(m_commander.name);
    login->password->setText(m_commander.password);
    login->login();
}

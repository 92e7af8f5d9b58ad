/*
 * Routes each key to one of two stores: password keys to the credential store, other text keys and
 * the integers to the preferences. An in-memory map of this run lies over both for text reads. The
 * object must have claimed the single instance in onCreate to stay in the scene.
 */
#include "shell/LocalDataManager.h"

#include <spdlog/spdlog.h>

#include "platform/CredentialStore.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

LocalDataManager::LocalDataManager() = default;

void LocalDataManager::onCreate()
{
    if (!claimFirstInstance(this)) {
        spdlog::warn("A second LocalDataManager on '{}' removes itself", node().path());
        scene().destroy(&node());
    }
}

void LocalDataManager::onDestroy() { releaseInstance(); }

bool LocalDataManager::isProtectedKey(const std::string& key) { return key == "pAs" || key == "userPass"; }

void LocalDataManager::SaveData(const std::string& key, const std::string& value)
{
    if (isProtectedKey(key))
        platform().credentials.set(key, value);
    else
        platform().preferences.setString(key, value);
}

void LocalDataManager::KeepForSession(const std::string& key, const std::string& value)
{
    if (!isProtectedKey(key)) spdlog::warn("'{}' kept for this run only, like a password", key);
    // Held in memory only; neither store is touched.
    m_session[key] = value;
}

std::string LocalDataManager::LoadData(const std::string& key) const
{
    // The kept value wins over both stores. After KeepForSession("userPass", "a"), a later
    // SaveData of that key reaches the credential store, yet LoadData still returns "a" during
    // this run.
    if (auto kept = m_session.find(key); kept != m_session.end()) return kept->second;
    if (isProtectedKey(key)) return platform().credentials.get(key);
    return platform().preferences.getString(key);
}

// Looks at the stores only, so a value held by KeepForSession does not count.
bool LocalDataManager::HasKey(const std::string& key) const
{
    // The credential store cannot tell an empty password from none.
    if (isProtectedKey(key)) return !platform().credentials.get(key).empty();
    return platform().preferences.has(key);
}

void LocalDataManager::SaveInt(const std::string& key, long long value) { platform().preferences.setInt(key, value); }

long long LocalDataManager::LoadInt(const std::string& key) const { return platform().preferences.getInt(key); }

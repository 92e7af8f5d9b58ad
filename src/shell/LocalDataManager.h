#pragma once

#include <map>
#include <string>

#include "platform/Behaviour.h"
#include "platform/SingleInstance.h"

// The client's values kept on the device. Text keys live in the preference store, except the two
// passwords ("pAs", "userPass"), which go to the protected credential store and nowhere else.
// Absent keys read as "" or 0; writes are visible at once and kept across runs. A password may
// instead be kept for this run only (KeepForSession), in memory: it is read before the stored one
// and never written anywhere.
class LocalDataManager : public kv::Behaviour, public kv::SingleInstance<LocalDataManager> {
public:
    LocalDataManager();
    // The first one becomes `instance`; a later one destroys its node.
    void onCreate() override;
    void onDestroy() override;

    void SaveData(const std::string& key, const std::string& value);
    std::string LoadData(const std::string& key) const;
    // For a password key: whether a non-empty password is stored.
    bool HasKey(const std::string& key) const;
    // A password for this run only: LoadData returns it until the client stops; the stores keep
    // what they had.
    void KeepForSession(const std::string& key, const std::string& value);
    void SaveInt(const std::string& key, long long value);
    long long LoadInt(const std::string& key) const;

    static bool isProtectedKey(const std::string& key);

private:
    std::map<std::string, std::string> m_session;
};

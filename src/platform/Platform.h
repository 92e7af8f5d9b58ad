#pragma once

namespace kv {

class Clock;
class CredentialStore;
class GamesService;
class HttpClient;
class InputState;
class Notifier;
class PreferenceStore;
class Resources;
class Scheduler;
class SoundPlayer;
class SystemServices;
class TextMeasure;
class WindowState;

// The services the platform gives the client's classes. Owned by whoever builds the program (the
// app, or a test's fixture); the scene and every behaviour reach them through here.
struct Platform {
    Clock& clock;
    Scheduler& scheduler;
    HttpClient& http;
    PreferenceStore& preferences;
    CredentialStore& credentials;
    SoundPlayer& sound;
    SystemServices& system;
    Resources& resources;
    InputState& input;
    GamesService& games;
    TextMeasure& textMeasure;
    WindowState& window;
    Notifier& notifier;
};

}  // namespace kv

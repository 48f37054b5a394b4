#pragma once
#include <map>
#include <string>

#include "engine/core/Registry.h"
#include "engine/platform/HostBridge.h"

namespace engine {
class Runtime;
}

namespace game {

// The host on a desktop: logs every call and plays a simulated rewarded video for the video calls,
// after which it sends the reward callback. It answers the notice items' registrations at once with
// the configured value, and shows its own page (title and text) for the notice buttons' clicks, until
// the game closes it. Every other call goes unanswered.
class DesktopHost : public engine::HostBridge {
  public:
    // Who is told when a video ends.
    struct Answer {
        std::string object;
        std::string method;
    };
    // A page the host shows itself.
    struct Page {
        std::string title;
        std::string text;
    };
    struct Settings {
        float videoSeconds = 3;
        std::map<std::string, Answer> videos;       // host method -> callback
        std::map<std::string, std::string> notices; // registering method -> value sent back
        std::map<std::string, Page> pages;          // click method -> page
    };

    explicit DesktopHost(Settings settings) : settings_(std::move(settings)) {}
    // Settings from content/host.json; errors name the file and the entry.
    static Settings loadSettings(const std::string& path);
    static Settings parseSettings(const engine::Json& json, const std::string& file);
    // A host from the settings file; an unreadable or malformed file is logged in one line and leaves
    // a host that answers nothing.
    static std::unique_ptr<DesktopHost> fromFile(const std::string& path);
    static std::unique_ptr<DesktopHost> fromContent(const engine::Runtime& runtime);

    void update(float realDeltaTime) override;

    // The video on show, for the overlay: empty when none plays.
    const std::string& videoPlaying() const { return playing_; }
    // Whole seconds left, as the overlay counts down (3, 2, 1).
    int videoSecondsLeft() const;
    // The page on show, for the overlay: null when none.
    const Page* pageShowing() const { return page_.empty() ? nullptr : &settings_.pages.at(page_); }
    // The name of the page on show ("MoreGame", "Policy"); empty when none is.
    const std::string& pageName() const { return page_; }
    void closePage();

  protected:
    void onCall(const std::string& method, const std::vector<std::string>& args) override;

  private:
    Settings settings_;
    std::string playing_;
    float left_ = 0;
    int shownSecond_ = 0;
    std::string page_;
};

} // namespace game

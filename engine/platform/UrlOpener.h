#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"

namespace engine {

struct OpenFailure {
    std::string url;
    std::string reason;
};

// Opens an address with whatever the platform uses for that (browser, store). Failures are logged
// and queued for the game to show; the opener never throws.
class UrlOpener : public Service {
  public:
    // True when the address was handed on. A false return has already queued its failure.
    bool open(const std::string& url);
    // Failures since the last call, oldest first; some arrive frames after `open` (a child that exits
    // with an error).
    std::vector<OpenFailure> takeFailures();
    void frame() override { poll(); }

    // Something an opener can pass on as one argument without it reading as an option or a path:
    // a scheme ("name:"), then no spaces or control characters.
    static bool looksLikeAddress(const std::string& url);

  protected:
    // Hands the address on; returns an empty string or why it failed.
    virtual std::string launch(const std::string& url) = 0;
    virtual void poll() {}
    void fail(const std::string& url, const std::string& reason);

  private:
    std::vector<OpenFailure> failures_;
};

// The desktop's opener: runs `xdg-open URL` (argument vector, no shell) and reaps it without
// blocking; a non-zero exit counts as a failure.
class SystemUrlOpener : public UrlOpener {
  public:
    explicit SystemUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemUrlOpener() override;

  protected:
    std::string launch(const std::string& url) override;
    void poll() override;

  private:
    struct Child {
        int pid;
        std::string url;
    };
    std::string program_;
    std::vector<Child> children_;
};

// Headless runs: opens nothing, says what it would have opened.
class LoggingUrlOpener : public UrlOpener {
  protected:
    std::string launch(const std::string& url) override;
};

// Tests: records each address; `failWith` non-empty makes every open fail with that reason.
class RecordingUrlOpener : public UrlOpener {
  public:
    std::vector<std::string> opened;
    std::string failWith;

  protected:
    std::string launch(const std::string& url) override;
};

// The runtime's opener, made on first use: the logging one headless, the system one in a window.
UrlOpener& urlOpener(Runtime& runtime);

} // namespace engine

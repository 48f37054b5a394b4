/*
 * Couples coroutines to the scene's loop through data left in the promise. An awaiter stores there
 * the kind of wait and its limit, then suspends; the scene later compares the promise with its own
 * time and resumes the handle. WaitSeconds and NextFrame dereference RoutineClock::current()
 * without a test, so a clock must be set before a routine body runs. Until reads no clock: its
 * predicate moves into the promise and is polled from there.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

// A timed behaviour written as a coroutine and owned by a component (Component::startRoutine).
// It stops, without being resumed again, when its owner is destroyed or its object made inactive.
class Routine {
  public:
    struct promise_type {
        enum class Wait { None, GameTime, RealTime, Frame, Until };
        Wait wait = Wait::None;
        double until = 0;
        uint64_t frame = 0;
        std::function<bool()> predicate;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so done() can be asked and the
        // holder of the handle must destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    // The caller takes over the duty to destroy the frame; the emptied Routine's destructor then
    // does nothing.
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    Handle h_;
};

// The clock the awaiters read; set by the scene while it runs routines.
struct RoutineClock {
    double gameTime = 0;
    double realTime = 0;
    uint64_t frame = 0;
    static RoutineClock*& current();
};

struct WaitSeconds {
    float seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& p = h.promise();
        RoutineClock* clock = RoutineClock::current();
        p.wait = realtime ? Routine::promise_type::Wait::RealTime : Routine::promise_type::Wait::GameTime;
        // A wait of 0.5 begun at clock time 10 ends at 10.5.
        p.until = (realtime ? clock->realTime : clock->gameTime) + seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = Routine::promise_type::Wait::Frame;
        h.promise().frame = RoutineClock::current()->frame;
    }
    void await_resume() const noexcept {}
};

struct Until {
    std::function<bool()> predicate;
    // A condition that already holds lets the routine run on without suspending.
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::promise_type::Wait::Until;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Game-time wait: stretched by slow motion, endless at time scale 0.
inline WaitSeconds wait(float seconds) { return {seconds, false}; }
inline WaitSeconds waitRealtime(float seconds) { return {seconds, true}; }
inline NextFrame nextFrame() { return {}; }
inline Until until(std::function<bool()> predicate) { return {std::move(predicate)}; }

} // namespace engine

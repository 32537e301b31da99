#pragma once
// Step sequences as C++20 coroutines. A sequence reads top to bottom and pauses only at its
// explicit waits:
//
//   pw::Task compress::W8() {
//     co_await pw::Wait(0.4f);
//     kit::Play("stamp_s");
//   }
//
// The world owns every running sequence: it starts it (running it at once up to its first wait),
// resumes it in the first frame at or after the end of its wait, and ends it with its component,
// its object's removal or deactivation, or the scene's unload.
//
// A sequence may await another as one of its steps (`co_await Cycle(2);`): the inner one runs at
// once, inside the same run, and the outer one goes on when it has finished. Its waits are the
// run's waits, a step it cannot take stops the whole run, and it ends with the run.

#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "platform/coroutine.h"
#include "platform/frame_pool.h"

namespace pw {

class Component;

// The world's book-keeping of one running sequence. It lives in the coroutine's own frame, so
// resuming a sequence touches one block of memory.
struct SequenceRun {
  // What every frame's pass over the runs and every wait reads come first, together in the
  // frame's first cache line; the rest is read only when a run starts, stops or is called.
  double resume_at = 0;
  // A run is never resumed by its wait in the frame that started it, nor in the frame a handler
  // call woke it in (it has run its step in that frame already).
  int64_t started_frame = 0;
  const double* clock = nullptr;  // the game time of the world that runs it
  // The innermost sequence of the run, where it paused: what the next resume continues (the
  // sequence itself until it first pauses).
  coro::coroutine_handle<> paused;
  bool dead = false;
  bool executing = false;
  // Set when a step hands over to another sequence of the run (an awaited one starts, or one
  // ends and its awaiter goes on): the world resumes `paused` again at once, in the same frame.
  // A hand-over is a loop in the world, not a tail call, so it needs no tail calls of the
  // machine (WebAssembly lacks them in many browsers) and never deepens the stack. It is false
  // again whenever a resume has returned.
  bool hop = false;
  // The handlers of the owner the run waits to be called (see HandlerWait); empty when it waits
  // for time. `called` is the position of the one that came.
  uint32_t awaited_count = 0;
  uint32_t called = 0;
  const std::string_view* awaited = nullptr;
  // The event the run waits to be raised (see EventWait); 0 when it waits for none.
  uint64_t awaited_event = 0;
  Component* owner = nullptr;
  std::string name;  // empty when started directly (then it cannot be stopped by name)
};

class Task {
 public:
  struct promise_type {
    // Frames come from the pool of frames: a sequence that restarts itself allocates nothing.
    static void* operator new(std::size_t bytes) { return detail::AllocateFrame(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { detail::FreeFrame(frame, bytes); }

    // The record of the run this sequence belongs to: its own, or that of the sequence awaiting it.
    // First, beside the run's own hot fields: every wait reads it.
    SequenceRun* root = &run;
    SequenceRun run;
    // The sequence awaiting this one; it goes on once this one has finished.
    coro::coroutine_handle<promise_type> outer;
    std::exception_ptr error;
    Task get_return_object() {
      const auto self = coro::coroutine_handle<promise_type>::from_promise(*this);
      run.paused = self;  // until it first pauses, a run continues at its own start
      return Task(self);
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // At its end an awaited sequence hands over to the one awaiting it, in the same resume.
    struct FinalStep {
      bool await_ready() const noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) const noexcept {
        promise_type& p = h.promise();
        if (!p.outer) return;
        p.root->paused = p.outer;
        p.root->hop = true;
      }
      void await_resume() const noexcept {}
    };
    FinalStep final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
      error = std::current_exception();
      failed = true;
    }
    bool failed = false;  // checked on every resume; cheaper than testing the exception pointer
  };
  using Handle = coro::coroutine_handle<promise_type>;

  // Awaiting a sequence runs it as a step of the awaiting one; a step it could not take stops
  // the awaiting one too.
  struct Step {
    Handle inner;
    bool await_ready() const noexcept { return !inner; }
    void await_suspend(Handle outer) noexcept {
      promise_type& p = inner.promise();
      p.root = outer.promise().root;
      p.outer = outer;
      p.root->paused = inner;
      p.root->hop = true;
    }
    void await_resume() const {
      if (inner && inner.promise().error) std::rethrow_exception(inner.promise().error);
    }
  };
  // The task keeps its frame while it is awaited: a run that ends mid-step destroys both.
  Step operator co_await() && noexcept { return Step{handle_}; }

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Pauses the sequence; it continues in the first frame in which at least `seconds` of game time
// have passed. A wait of 0 continues in the next frame.
struct Wait {
  // Spelled out (not left to C++20's aggregate parentheses) for the WebAssembly toolchain's clang.
  explicit Wait(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept {
    Task::promise_type& p = h.promise();
    // Most runs are their own root: then the clock is read from the frame itself, not behind the
    // root pointer (one load fewer on the way to the time, every wait of every frame).
    if (p.root == &p.run) [[likely]]
      Pause(p.run, h);
    else
      Pause(*p.root, h);
  }
  // The run's `paused` is this sequence already: a run's innermost sequence is the one running.
  void Pause(SequenceRun& run, Task::Handle) const noexcept { run.resume_at = *run.clock + seconds; }
  void await_resume() const noexcept {}
};

// Pauses the sequence until one of the named handlers of the run's owner is called (a tap button,
// a hold control or a drag calls it by name); the handler must be bound with
// ClassBuilder::Awaited. The wait continues inside that call, at once, and gives the position
// of the handler that came. A call while no sequence waits for it does nothing, and the wait
// ends with the run, as every wait does. `names` must outlive the wait.
struct HandlerWait {
  explicit HandlerWait(std::string_view handler) : one(handler) {}
  HandlerWait(const std::string_view* handlers, size_t handler_count) : names(handlers), count(handler_count) {}
  std::string_view one;  // a single handler, kept in the awaiter (which stays put while it waits)
  const std::string_view* names = nullptr;
  size_t count = 1;
  SequenceRun* run = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept {
    run = h.promise().root;
    run->paused = h;
    run->awaited = names ? names : &one;
    run->awaited_count = static_cast<uint32_t>(count);
    run->resume_at = std::numeric_limits<double>::infinity();
  }
  size_t await_resume() const noexcept { return run->called; }
};

// Pauses the sequence until the event of that identity is raised (platform/event.h): the wait
// continues inside the raise, at once, as a HandlerWait continues inside its handler's call.
struct EventWait {
  explicit EventWait(uint64_t event_id) : event(event_id) {}
  uint64_t event;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept {
    SequenceRun& run = *h.promise().root;
    run.paused = h;
    run.awaited_event = event;
    run.resume_at = std::numeric_limits<double>::infinity();
  }
  void await_resume() const noexcept {}
};

}  // namespace pw

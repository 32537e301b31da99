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

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "platform/coroutine.h"
#include "platform/frame_pool.h"

namespace pw {

class Component;

// The world's book-keeping of one running sequence. It lives in the coroutine's own frame, so
// resuming a sequence touches one block of memory.
struct SequenceRun {
  Component* owner = nullptr;
  const double* clock = nullptr;  // the game time of the world that runs it
  std::string name;  // empty when started directly (then it cannot be stopped by name)
  double resume_at = 0;
  int64_t started_frame = 0;  // a run is never resumed in the frame that started it
  bool dead = false;
  bool executing = false;
};

class Task {
 public:
  struct promise_type {
    // Frames come from the pool of frames: a sequence that restarts itself allocates nothing.
    static void* operator new(std::size_t bytes) { return detail::AllocateFrame(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { detail::FreeFrame(frame, bytes); }

    SequenceRun run;
    std::exception_ptr error;
    Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
      error = std::current_exception();
      failed = true;
    }
    bool failed = false;  // checked on every resume; cheaper than testing the exception pointer
  };
  using Handle = coro::coroutine_handle<promise_type>;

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
    SequenceRun& run = h.promise().run;
    run.resume_at = *run.clock + seconds;
  }
  void await_resume() const noexcept {}
};

}  // namespace pw

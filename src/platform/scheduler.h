#pragma once
// The scheduler: a world's step sequences, delayed handler calls and the waits for a handler.
//
// Each frame the world asks it to continue the sequences whose waits have expired (in start
// order), then to make the delayed calls that are due. A wait continues in the first frame at or
// after its end, never in the frame that started or woke the run. A run belongs to its component:
// switching the object off or removing it ends the run at its current wait.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/task.h"

namespace pw {

class Component;
class World;

class Scheduler {
 public:
  // `clock` is the world's game time: the sequences' waits and the delayed calls count in it.
  Scheduler(World& world, const double& clock);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The scheduler of the world the component is in.
  static Scheduler& Of(const Component& owner);

  // Starts a run of the component's sequence `name` (from its class table); false if it has none.
  bool StartSequence(Component& owner, std::string_view name);
  // Starts a sequence made directly; it cannot be stopped by name. The sequence runs at once up
  // to its first wait; the caller goes on after that.
  void StartSequence(Component& owner, Task task, std::string name = {});
  // Ends every run of `name` of that component at its current wait.
  void StopSequence(Component& owner, std::string_view name);
  void StopAllSequences(const Component& owner);
  bool IsSequenceRunning(const Component& owner, std::string_view name) const;
  // A handler bound with ClassBuilder::Awaited was called: every run of the owner waiting for it
  // (HandlerWait) continues at once, and goes to the back of the runs, as a run started now
  // would. Returns whether any did.
  bool ContinueWaiting(Component& owner, std::string_view handler);
  // An event was raised (platform/event.h): every run waiting for it continues in the same way.
  bool ContinueWaiting(uint64_t event);
  // Calls the owner's handler `name` after `delay` seconds of game time.
  void Invoke(Component& owner, std::string name, float delay);

  // Queries (tests, tools): runs not yet ended, delayed calls not yet made.
  size_t SequenceCount() const;
  size_t DelayedCallCount() const { return delayed_.size(); }
  SequenceRun* CurrentRun() const { return current_run_; }

  // --- the world's frame -----------------------------------------------------------------
  // Continues the runs whose waits have expired, then frees the ended ones.
  void RunSequences();
  // Makes the delayed calls that are due.
  void RunDelayedCalls();
  // Ends the runs and drops the delayed calls of the components in the removal being made now.
  void PurgeDying();
  // Frees the frames of ended runs that are no longer on the stack: before their components go.
  void ReapRuns();
  // Frees every run at once (the world going).
  void DestroyAll();

 private:
  struct DelayedCall {
    Component* owner;
    std::string handler;
    double at;
    int64_t made_frame;
    bool dead = false;
  };

  // Continues at once the runs for which `takes(run)` is true (it clears what the run waited for).
  template <class Takes>
  bool Continue(Takes takes);
  void Resume(Task::Handle h);
  [[gnu::noinline]] void Stopped(Task::promise_type& promise);
  void Kill(SequenceRun& run);
  void MoveRunToBack(Task::Handle h);

  World& world_;
  const double& clock_;
  std::vector<Task::Handle> runs_;  // in start order; each run's record is in its frame
  SequenceRun* current_run_ = nullptr;
  bool running_sequences_ = false;  // RunSequences walks runs_ by position
  std::vector<Task::Handle> woken_in_pass_;  // moved to the back once that walk is over
  bool any_dead_ = false;  // some run has ended and waits to be reaped
  std::vector<DelayedCall> delayed_;
};

}  // namespace pw

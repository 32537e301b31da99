#include "platform/scheduler.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw {

namespace {
// A wait continues in the first frame at or after its end; this absorbs the rounding of summed
// 1/60 s steps, far below a frame.
constexpr double kWaitSlack = 1e-5;
}  // namespace

Scheduler::Scheduler(World& world, const double& clock) : world_(world), clock_(clock) {}

Scheduler::~Scheduler() { DestroyAll(); }

Scheduler& Scheduler::Of(const Component& owner) { return owner.world().scheduler(); }

void Scheduler::DestroyAll() {
  for (Task::Handle h : runs_)
    if (h) h.destroy();
  runs_.clear();
}

void Scheduler::Resume(Task::Handle h) {
  auto& promise = h.promise();
  SequenceRun& run = promise.run;
  SequenceRun* outer = std::exchange(current_run_, &run);
  run.executing = true;
  // An awaited sequence inside the run may be where it paused; each hand-over between the
  // run's sequences continues the next one here (`hop` is false whenever no resume runs).
  run.paused.resume();
  while (run.hop) [[unlikely]] {
    run.hop = false;
    run.paused.resume();
  }
  run.executing = false;
  current_run_ = outer;
  if (promise.failed) [[unlikely]]
    Stopped(promise);
  if (h.done()) Kill(run);
}

// A step that could not go on: the line for the log, and the run ends.
void Scheduler::Stopped(Task::promise_type& promise) {
  SequenceRun& run = promise.run;
  promise.failed = false;
  std::exception_ptr e = std::exchange(promise.error, nullptr);
  std::string where = std::string(run.owner->Class().name) + "." + (run.name.empty() ? "sequence" : run.name);
  try {
    std::rethrow_exception(e);
  } catch (const ScriptStop& s) {
    world_.Warn(where + ": " + s.what() + "; the sequence stops at this step");
  } catch (const std::exception& s) {
    world_.Warn(where + ": " + s.what());
  }
  Kill(run);
}

void Scheduler::RunSequences() {
  const size_t n = runs_.size();
  const int64_t frame = world_.Frame();
  // Game time stands still while the sequences of a frame run.
  const double due = clock_ + kWaitSlack;
  running_sequences_ = true;
  for (size_t k = 0; k < n; ++k) {
    Task::Handle h = runs_[k];
    const SequenceRun& run = h.promise().run;
    if (run.dead || run.started_frame == frame) continue;
    if (due < run.resume_at) continue;
    Resume(h);
  }
  running_sequences_ = false;
  for (Task::Handle h : woken_in_pass_) MoveRunToBack(h);
  woken_in_pass_.clear();
  ReapRuns();
}

void Scheduler::MoveRunToBack(Task::Handle h) {
  auto it = std::find(runs_.begin(), runs_.end(), h);
  if (it != runs_.end()) std::rotate(it, it + 1, runs_.end());
}

template <class Takes>
bool Scheduler::Continue(Takes takes) {
  // Found first, then continued: a continued run may wait for the same again at once.
  std::vector<Task::Handle> woken;
  for (Task::Handle h : runs_)
    if (SequenceRun& run = h.promise().run; !run.dead && takes(run)) woken.push_back(h);
  World::Scope scope(world_);
  for (Task::Handle h : woken) {
    SequenceRun& run = h.promise().run;
    if (run.dead) continue;  // ended by one continued before it
    run.started_frame = world_.Frame();
    if (running_sequences_)
      woken_in_pass_.push_back(h);
    else
      MoveRunToBack(h);
    Resume(h);
  }
  return !woken.empty();
}

bool Scheduler::ContinueWaiting(Component& owner, std::string_view handler) {
  return Continue([&](SequenceRun& run) {
    if (run.owner != &owner || !run.awaited) return false;
    for (size_t k = 0; k < run.awaited_count; ++k)
      if (run.awaited[k] == handler) {
        run.awaited = nullptr;
        run.awaited_count = 0;
        run.called = static_cast<uint32_t>(k);
        return true;
      }
    return false;
  });
}

bool Scheduler::ContinueWaiting(uint64_t event) {
  return Continue([&](SequenceRun& run) {
    if (run.awaited_event != event) return false;
    run.awaited_event = 0;
    return true;
  });
}

bool ContinueWaiting(Component& owner, std::string_view handler) {
  return Scheduler::Of(owner).ContinueWaiting(owner, handler);
}

void Scheduler::Kill(SequenceRun& run) {
  run.dead = true;
  any_dead_ = true;
}

void Scheduler::ReapRuns() {
  // Most frames end no sequence: then there is nothing to walk.
  if (!any_dead_) return;
  any_dead_ = false;
  for (Task::Handle& h : runs_) {
    const SequenceRun& run = h.promise().run;
    if (!run.dead) continue;
    if (run.executing) {
      any_dead_ = true;  // still on the stack: reaped once it has returned
      continue;
    }
    h.destroy();
    h = {};
  }
  std::erase_if(runs_, [](Task::Handle h) { return !h; });
}

void Scheduler::RunDelayedCalls() {
  const size_t n = delayed_.size();
  const int64_t frame = world_.Frame();
  for (size_t k = 0; k < n; ++k) {
    if (delayed_[k].dead || delayed_[k].made_frame == frame || clock_ + kWaitSlack < delayed_[k].at) continue;
    delayed_[k].dead = true;
    Component* owner = delayed_[k].owner;
    std::string handler = delayed_[k].handler;  // the call may add delayed calls
    if (!owner->removed_) owner->CallHandler(handler);
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.dead; });
}

void Scheduler::PurgeDying() {
  for (Task::Handle h : runs_)
    if (h.promise().run.owner->dying_) Kill(h.promise().run);
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.owner->dying_; });
}

bool Scheduler::StartSequence(Component& owner, std::string_view name) {
  const HandlerInfo* h = owner.Class().FindHandler(name);
  if (!h || !h->sequence) return false;
  StartSequence(owner, h->sequence(owner), std::string(name));
  return true;
}

void Scheduler::StartSequence(Component& owner, Task task, std::string name) {
  Task::Handle handle = task.Release();
  if (!handle) return;
  if (owner.removed_ || owner.dying_ || !owner.object_->ActiveInHierarchy()) {
    world_.Warn(std::string(owner.Class().name) + "." + (name.empty() ? "sequence" : name) +
                ": cannot start on an inactive or removed object");
    handle.destroy();
    return;
  }
  SequenceRun& run = handle.promise().run;
  run.owner = &owner;
  run.clock = &clock_;
  run.name = std::move(name);
  run.started_frame = world_.Frame();
  run.resume_at = clock_;
  runs_.push_back(handle);
  // The sequence runs at once up to its first wait; the caller goes on after that.
  World::Scope scope(world_);
  Resume(handle);
}

void Scheduler::StopSequence(Component& owner, std::string_view name) {
  for (Task::Handle h : runs_) {
    SequenceRun& run = h.promise().run;
    if (run.owner == &owner && !run.name.empty() && run.name == name) Kill(run);
  }
}

void Scheduler::StopAllSequences(const Component& owner) {
  for (Task::Handle h : runs_)
    if (h.promise().run.owner == &owner) Kill(h.promise().run);
}

bool Scheduler::IsSequenceRunning(const Component& owner, std::string_view name) const {
  return std::any_of(runs_.begin(), runs_.end(), [&](Task::Handle h) {
    const SequenceRun& r = h.promise().run;
    return r.owner == &owner && !r.dead && r.name == name;
  });
}

size_t Scheduler::SequenceCount() const {
  return static_cast<size_t>(
      std::count_if(runs_.begin(), runs_.end(), [](Task::Handle h) { return !h.promise().run.dead; }));
}

void Scheduler::Invoke(Component& owner, std::string name, float delay) {
  if (owner.dying_) return;  // its object is going this moment
  if (!owner.Class().FindHandler(name)) {
    world_.Warn(std::string(owner.Class().name) + ": a delayed call of '" + name + "', which is not one of its handlers; nothing is called");
    return;
  }
  delayed_.push_back({&owner, std::move(name), clock_ + delay, world_.Frame()});
}

}  // namespace pw

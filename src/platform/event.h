#pragma once
// An event of a part of a stage: the part raises it when it has something to tell (the crane's
// grabber has dropped a sheet, a tool has arrived on the work area, the painter has completed a
// colour), and the stage's script waits for it:
//
//   co_await kit::On(grabber.dropped);
//
// A raise continues every run waiting for the event at once, inside the raise, in the order the
// runs started; a raise with no run waiting does nothing. So the part needs to know nothing of
// who listens, and no stage is looked up by name. A wait ends with its run, as every wait does;
// an event that goes with its part leaves a wait for it unanswered.
//
// Each event has an identity of its own, never reused in the process: a wait can outlive its
// event without ever being taken for another's. Events are not copied.

#include <cstdint>

#include "platform/task.h"

namespace pw {

class Component;

class Event {
 public:
  // `owner` is the part that raises it: its world's scheduler continues the waits.
  explicit Event(Component& owner);
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Continues the runs waiting for the event; returns whether there were any.
  bool Raise();
  // What a script awaits (kit::On).
  EventWait Wait() const { return EventWait(id_); }

 private:
  Component& owner_;
  uint64_t id_;
};

}  // namespace pw

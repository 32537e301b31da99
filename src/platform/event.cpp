#include "platform/event.h"

#include <atomic>

#include "platform/scheduler.h"

namespace pw {

namespace {
// Identities count up from 1 (0 is a run waiting for no event), across worlds and threads.
std::atomic<uint64_t> last_event_id{0};
}  // namespace

Event::Event(Component& owner) : owner_(owner), id_(++last_event_id) {}

bool Event::Raise() { return Scheduler::Of(owner_).ContinueWaiting(id_); }

}  // namespace pw

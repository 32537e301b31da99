#pragma once
// A notification without arguments that other code may listen to: Add returns a ticket, Remove
// takes it back, Raise calls every listener in the order they were added. A listener added or
// removed while the notification is being raised takes effect from the next raise on; a removed
// listener is never called again, not even later in the raise that removed it.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace pw {

class Notification {
 public:
  using Ticket = uint64_t;

  Ticket Add(std::function<void()> listener) {
    listeners_.push_back({++last_, std::move(listener)});
    return last_;
  }
  // Forgets the listener of that ticket; an unknown or spent ticket does nothing.
  void Remove(Ticket ticket) {
    for (Entry& e : listeners_)
      if (e.ticket == ticket) e.ticket = 0;
    if (raising_ == 0) std::erase_if(listeners_, [](const Entry& e) { return e.ticket == 0; });
  }
  bool HasListeners() const {
    for (const Entry& e : listeners_)
      if (e.ticket != 0) return true;
    return false;
  }
  void Raise() {
    // Counts nested raises, also when a listener's step stops and unwinds through here.
    struct Raising {
      Notification& n;
      explicit Raising(Notification& n) : n(n) { ++n.raising_; }
      ~Raising() {
        if (--n.raising_ == 0) std::erase_if(n.listeners_, [](const Entry& e) { return e.ticket == 0; });
      }
    } raising(*this);
    // Only the listeners there when the raise began; the list may grow meanwhile.
    const size_t n = listeners_.size();
    for (size_t k = 0; k < n; ++k) {
      if (listeners_[k].ticket == 0) continue;
      auto call = listeners_[k].call;  // a copy: the listener may remove itself
      call();
    }
  }

 private:
  struct Entry {
    Ticket ticket;
    std::function<void()> call;
  };
  std::vector<Entry> listeners_;
  Ticket last_ = 0;
  int raising_ = 0;
};

}  // namespace pw

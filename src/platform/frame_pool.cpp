#include "platform/frame_pool.h"

#include <new>
#include <utility>

namespace pw::detail {

namespace {

// Sizes rounded up to 64 bytes, up to 4 KiB: the game's sequences have frames of a few hundred.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  FreeBlock* heads[kClasses] = {};
  uint64_t fresh = 0;
  ~Pool();
};

// Trivial, so it can still be read while the thread's other objects are being destroyed: a
// frame given back after the pool is gone goes straight to the system.
thread_local bool t_pool_gone = false;
thread_local Pool t_pool;

Pool::~Pool() {
  t_pool_gone = true;
  for (FreeBlock*& head : heads)
    while (head) ::operator delete(std::exchange(head, head->next));
}

constexpr std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

}  // namespace

void* AllocateFrame(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  if (c >= kClasses || t_pool_gone) return ::operator new(bytes);
  if (FreeBlock* b = t_pool.heads[c]) {
    t_pool.heads[c] = b->next;
    return b;
  }
  ++t_pool.fresh;
  return ::operator new(c * kGrain);
}

void FreeFrame(void* frame, std::size_t bytes) noexcept {
  const std::size_t c = ClassOf(bytes);
  if (c >= kClasses || t_pool_gone) return ::operator delete(frame);
  auto* b = static_cast<FreeBlock*>(frame);
  b->next = t_pool.heads[c];
  t_pool.heads[c] = b;
}

uint64_t FramesMadeFresh() { return t_pool.fresh; }

}  // namespace pw::detail

#pragma once
// Where the frames of step sequences live. A sequence that restarts itself by name (the machine
// loop every 0.2 s, a blink) makes a new coroutine frame each time; a frame given back is kept,
// by size, and handed to the next sequence that needs one of that size, so such a scene allocates
// nothing from the system once every size it uses has been made once.
//
// One pool per thread (the game runs on one). Frames above the largest size class come from the
// system every time.

#include <cstddef>
#include <cstdint>

namespace pw::detail {

void* AllocateFrame(std::size_t bytes);
void FreeFrame(void* frame, std::size_t bytes) noexcept;
// Blocks this thread's pool has taken from the system so far (a warm scene keeps it still).
uint64_t FramesMadeFresh();

}  // namespace pw::detail

#pragma once
// Handles to scene objects: an index into the world's object table plus the generation of the
// slot. A handle to a removed object goes stale and resolves to nothing instead of aliasing the
// object that later reuses the slot.

#include <cstdint>

namespace pw {

struct ObjectId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  constexpr bool Empty() const { return index == UINT32_MAX; }
  friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

}  // namespace pw

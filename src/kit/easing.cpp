/*
 * Translates curves to names by table index, so the value must be a declared curve, and names to
 * curves by a linear search.
 */
#include "kit/easing.h"

namespace pw::kit {

std::string_view EaseName(Ease e) { return kEaseTable[static_cast<size_t>(e)].name; }

std::optional<Ease> EaseByName(std::string_view name) {
  for (const EaseEntry& row : kEaseTable)
    if (row.name == name) return row.ease;
  return std::nullopt;
}

}  // namespace pw::kit

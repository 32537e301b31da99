#pragma once
// The event trace as a person reviews it: the stored form of the golden runs' traces, and the
// differences between two traces event by event.
//
// The stored form is the trace with each snapshot spread over lines: the snapshot's head up to
// `"objects":[` on a line of its own, then one object a line (each after one space), then `]}`.
// A change to a few objects then shows as a few lines. Every other line stands as the game wrote
// it, and folding the stored form gives the trace back byte for byte.

#include <string>
#include <string_view>

namespace pw::app {

std::string SpreadSnapshots(std::string_view trace);
// The trace as the game writes it, from either form.
std::string FoldSnapshots(std::string_view text);

struct TraceDifferences {
  int count = 0;       // differences found; 0: the traces are the same
  std::string report;  // one line a difference, grouped by scene; "same\n" when there are none
};

// What changed from `before` to `after` (traces in either form). The traces are cut at their
// `scene` events, the scenes of the two matched in order by index and name, and within a matched
// scene the events of each kind matched in order by their fields. The report names each event
// only one side has, each matched event whose time from its scene's start moved, each scene whose
// length changed, and within each pair of snapshots each object gone, come or changed, field by
// field. Times are from the start of the scene.
TraceDifferences DiffTraces(std::string_view before, std::string_view after);

}  // namespace pw::app

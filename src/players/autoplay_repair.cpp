// The player in repairing: it picks up the tool the game lists as a drag where it is, and draws it
// over to the middle of the goal the drag shows (the work area `rct2`), the finger
// moving like a child's, until the tool is taken over. Once a run, on one tool picked with the
// world's seeded random numbers, it first drags it down beside the area instead, lets go there
// (short of the area: the tool jumps back) and then tries again.

#include <algorithm>
#include <cmath>

#include "players/autoplay.h"
#include "platform/world.h"

namespace pw::app {

namespace {

constexpr int kDragFrames = 45;      // the finger takes 0.75 s over to the work area
constexpr int kExtraFrames = 30;     // and holds on a little longer if the tool is not there yet
constexpr int kLookAfterDropFrames = 30;      // a pause after letting go, to see the tool jump back
constexpr float kShortDrop = 1.2f;   // the short drag only goes this far down, beside the area
constexpr int kTools = 3;

float Ease(float t) { return t * t * (3 - 2 * t); }  // starts and ends gently

class ToolDragMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    SceneObject* area = world.objects().Find("rct2");
    if (!area && !finger.Holding()) return false;  // not in repairing: nothing to look for
    const TouchTarget* tool = nullptr;
    for (const TouchTarget& t : finger.Sees())
      if (t.kind == TouchKind::kDrag && t.goal) tool = &t;
    if (area && area->Id() != scene_) {  // a new visit of the stage
      scene_ = area->Id();
      short_tool_ = world.random().Range(0, kTools);
      tools_seen_ = 0;
      last_tool_ = {};
      dropped_short_ = false;
    }
    if (finger.Holding()) return Drag(finger, tool);
    if (!area || !tool) return false;
    if (look_ > 0) {
      --look_;
      return true;
    }
    Vec3 grip = tool->middle;
    if (tool->object->Id() != last_tool_) {
      last_tool_ = tool->object->Id();
      ++tools_seen_;
    }
    // Where the finger must go so that the tool itself lands in the middle of the goal.
    from_ = grip;
    to_ = tool->goal->Middle() + (grip - tool->object->Position());
    short_ = !dropped_short_ && tools_seen_ - 1 == short_tool_;
    if (short_) to_ = grip - Vec3{0, kShortDrop, 0};
    frame_ = 0;
    finger.Hold(grip);
    return true;
  }

 private:
  bool Drag(Finger& finger, const TouchTarget* tool) {
    if (!tool) {  // taken over by the stage: the finger comes off
      finger.Lift();
      return false;
    }
    ++frame_;
    float t = std::min(1.0f, static_cast<float>(frame_) / kDragFrames);
    finger.DragTo(from_ + (to_ - from_) * Ease(t));
    if (short_ && t >= 1) {
      finger.Lift();
      dropped_short_ = true;
      look_ = kLookAfterDropFrames;
      return false;
    }
    if (frame_ > kDragFrames + kExtraFrames) {  // never got there: let go and start again
      finger.Lift();
      look_ = kLookAfterDropFrames;
      return false;
    }
    return true;
  }

  ObjectId scene_, last_tool_;
  int short_tool_ = 0, tools_seen_ = 0;
  bool dropped_short_ = false, short_ = false;
  Vec3 from_, to_;
  int frame_ = 0, look_ = 0;
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeToolDragMove() { return std::make_unique<ToolDragMove>(); }

}  // namespace pw::app

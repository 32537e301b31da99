#pragma once
// What a finger can do now: the one answer every player, test and page asks.
//
// A component that makes a target (a tap button, a hold control, a drag, the ad's close, the
// gate's keys, the way home) says so itself, beside its own code, in Component::OfferTouch: what
// a finger does on its object (tap, hold, drag), whether that answers now, the handler a press
// calls, and for a drag the goal the child can see. The handler's marks in the class tables say
// whether the target leaves the game or asks the grown-ups' gate, is the way forward, or leads off
// the round to a scene aside. A hint (an arrow, a hand, a pulse) says where it points the same
// way, in Component::OfferHint (or beside its own target, in OfferTouch). TouchTargets gathers
// the offers of a frame:
//   - a target is listed when its component says it answers now, its object is active and seen
//     (LooksShown), its box is enabled and not a trigger, nothing lies in front of the box's
//     middle, and the box lies at least partly in the camera's view (`seen` is the part in view);
//     the box is the object's first, as drawn: its reach (box_shape.h) takes touches just beside
//     the picture and is not listed;
//   - one target per object, in the order the objects were made: a drag over a hold over a tap
//     (the paint gun is held to spray and dragged at once);
//   - a hint on an object marks that object's target; a hint at a place marks the nearest listed
//     target within kHintReach of it. An asker that never reads the hints asks without them, and
//     one that wants one object's target asks for that alone: both find what the whole list
//     would say of it, for less.
// The same offers say how a target looks (TargetLook): one that answers looks live, one that
// waits for its turn is drawn dimmed, so no button shines that does nothing.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace pw {

class BoxShape2D;
class Component;
class SceneObject;
class World;
struct Camera;

enum class TouchKind { kTap, kHold, kDrag };

// An axis-aligned rectangle in scene units.
struct Area {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Vec3 Middle() const { return {(x0 + x1) / 2, (y0 + y1) / 2, 0}; }
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  Area Clip(const Area& to) const;
  bool Contains(const Area& inner) const {
    return inner.x0 >= x0 && inner.x1 <= x1 && inner.y0 >= y0 && inner.y1 <= y1;
  }
};
// The rectangle a box covers in the world, and the part of the world a camera shows.
Area AreaOf(const BoxShape2D& box);
Area ViewOf(const Camera& camera);

// How a component's target stands this frame.
enum class Readiness {
  kLive,     // a press starts what it offers
  kBusy,     // it is answering the last press (a button's short wait): it looks live, takes none
  kWaiting,  // not its turn: a press does nothing, and it looks dimmed
};

// What OfferTouch is handed: a component tells it what it makes of its own object, and a hint
// where it points.
class TouchOffers {
 public:
  struct Offer {
    const Component* from = nullptr;
    TouchKind kind = TouchKind::kTap;
    Readiness readiness = Readiness::kLive;
    bool leaves = false;          // leaves the game, or asks the grown-ups' gate first
    std::optional<Area> goal;     // a drag: where it goes, as the child sees it
    // The handler a press calls and the object it is called on (a tap button's), whose marks
    // are read for a listed target alone.
    const SceneObject* calls = nullptr;
    std::string_view handler;
  };
  void Target(const Component& from, TouchKind kind, Readiness readiness, bool leaves = false,
              std::optional<Area> goal = {}) {
    offers_.push_back({&from, kind, readiness, leaves, goal, nullptr, {}});
  }
  // The target offered last calls `handler` on `on` when pressed.
  void Calls(const SceneObject* on, std::string_view handler) {
    offers_.back().calls = on;
    offers_.back().handler = handler;
  }
  // A hint on an object (its own pulse, a hand over it), or at a place (an arrow beside it).
  void HintOn(const SceneObject& object) { hinted_objects_.push_back(&object); }
  void HintAt(Vec3 place) { hinted_places_.push_back(place); }

  const std::vector<Offer>& Offers() const { return offers_; }
  const std::vector<const SceneObject*>& HintedObjects() const { return hinted_objects_; }
  const std::vector<Vec3>& HintedPlaces() const { return hinted_places_; }
  void Clear() {
    offers_.clear();
    hinted_objects_.clear();
    hinted_places_.clear();
  }

 private:
  std::vector<Offer> offers_;
  std::vector<const SceneObject*> hinted_objects_;
  std::vector<Vec3> hinted_places_;
};

// One thing a finger can act on now.
struct TouchTarget {
  SceneObject* object = nullptr;
  TouchKind kind = TouchKind::kTap;
  Area box;     // the object's box in the world, whole
  Area seen;    // the part of it in view
  Vec3 middle;  // the box's middle, where nothing lies in front
  bool hinted = false;
  bool leaves = false;   // leaves the game, or asks the grown-ups' gate first
  bool forward = false;  // the way forward (HandlerInfo::forward)
  bool aside = false;    // leads off the round, to a scene aside (HandlerInfo::aside)
  std::optional<Area> goal;
  bool Whole() const { return seen.x0 == box.x0 && seen.x1 == box.x1 && seen.y0 == box.y0 && seen.y1 == box.y1; }
};

// Scene units: an arrow this near a target's middle points at it (an arrow stands over its target).
inline constexpr float kHintReach = 1.5f;

// Whether the list marks the hinted targets: their walk costs, and a player that never weighs
// them asks without.
enum class Hints { kMarked, kLeftOut };
// Every target a finger can act on now, as the camera shows the world.
std::vector<TouchTarget> TouchTargets(World& world, const Camera& camera, Hints hints = Hints::kMarked);
// The object's target as TouchTargets lists it (its hint left out), or nullopt where it lists none.
std::optional<TouchTarget> TouchTargetOf(World& world, const Camera& camera, SceneObject& object);
// The targets of the list (its hints left out) whose objects `which` takes, asked only of those.
std::vector<TouchTarget> TouchTargetsOf(World& world, const Camera& camera,
                                        const std::function<bool(const SceneObject&)>& which);
// The first target of the list whose object `which` takes, asked only of the objects it takes.
std::optional<TouchTarget> FirstTouchTarget(World& world, const Camera& camera,
                                            const std::function<bool(const SceneObject&)>& which);
// The listed target of the object, or nullptr.
const TouchTarget* TargetOf(const std::vector<TouchTarget>& targets, const SceneObject* object);

// How the object's own offers stand, whatever the view and whatever lies in front: nullopt when
// no component of it makes a target.
std::optional<Readiness> TargetReadiness(const SceneObject& object);
// A press on the object now starts a tap, a hold or a drag; and one that starts a drag.
bool AnswersPress(const SceneObject& object);
bool OffersDrag(const SceneObject& object);

}  // namespace pw

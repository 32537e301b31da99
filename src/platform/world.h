#pragma once
// The world: the front that ties a game's parts together. It owns the object store (objects()),
// the scheduler of step sequences and delayed calls (scheduler()) and the scene loading
// (scenes()), and keeps what runs across them: the order of a frame, when components wake, start,
// update and go, the cover of a full-screen ad, and the services the game reaches through it
// (log and listeners, systems, random numbers, settings, link opener, quit). Code that needs one
// part only includes that part's header.
//
// One frame, on the one main thread:
//   1. input of the frame is delivered (systems' Input: pointers, tap buttons, holds, triggers);
//   2. start hooks of components added since the last frame, then per-frame hooks, then the
//      systems' LateUpdate (the tweens advance);
//   3. step sequences whose waits have expired continue, then due delayed calls run;
//   4. removals requested this frame take effect; a requested scene load happens.
// Game time is the sum of the frame times handed to Step; nothing in here reads a clock.
//
// While a full-screen ad covers the screen (CoverScene), the game under it stands still: its frames
// still come and count, input is delivered (the cover takes every press) and the cover's own
// objects start and update, but game time stays where it was, and no other start, per-frame hook,
// tween, trigger, step sequence, delayed call or scene load runs until the cover goes. The
// networks answer by RunTime, which goes on under the cover.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/name_hash.h"
#include "platform/object_store.h"
#include "platform/random.h"
#include "platform/scene_entry.h"
#include "platform/scene_loading.h"
#include "platform/scene_object.h"
#include "platform/scheduler.h"
#include "platform/system.h"
#include "platform/task.h"
#include "platform/world_listener.h"

namespace pw {

class ComponentRegistry;
class Settings;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the kit verbs reach: the one running game code on this thread (a frame, a scene
  // load, a sequence started from outside, or a Scope). With none running, calling a verb is a
  // mistake of the caller: it throws std::logic_error saying so.
  static World& Active();

  // Enters the world for game code run from outside its frames (tests and tools that call kit
  // verbs or read the game state between frames); frames, loads and sequences started from
  // outside enter it by themselves. Scopes nest: the world entered before comes back at the end.
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* outer_;
  };
  // Runs f inside a Scope of this world and returns what it returns.
  template <class F>
  decltype(auto) Run(F&& f) {
    Scope scope(*this);
    return f();
  }

  // --- frame -----------------------------------------------------------------------------
  void Step(float dt);
  double Time() const { return time_; }  // game time: stands still under a cover
  float DeltaTime() const { return dt_; }  // 0 in a covered frame
  int64_t Frame() const { return frame_; }
  // Seconds of every frame, covered ones included: the clock of the ad networks and their panel.
  double RunTime() const { return run_time_; }

  // The tree under `cover` (a full-screen ad's panel) covers the game until UncoverScene; a
  // second cover replaces the first. Both tell the listeners when the state changes.
  void CoverScene(ObjectId cover);
  void UncoverScene();
  bool SceneCovered() const { return covered_; }
  // This frame began covered: the game under the cover does not run in it.
  bool FrameFrozen() const { return frozen_; }

  // --- objects: the world's object store ------------------------------------------------
  const ObjectStore& objects() const { return store_; }
  // Every component whose class makes a target (OfferTouch), removed ones until the end of the
  // frame, in the order of a walk over the objects and their components: what a finger can do is
  // asked of these alone.
  const std::vector<Component*>& TouchOfferers() const { return touch_offerers_; }
  // In the same way, every component whose class points a hint (OfferHint), and every hit shape
  // (BoxShape2D): a hit test weighs these alone.
  const std::vector<Component*>& HintGivers() const { return hint_givers_; }
  const std::vector<Component*>& HitShapes() const { return hit_shapes_; }
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Removes the object and everything under it at the end of this frame.
  void Destroy(SceneObject& object);

  // --- step sequences and delayed calls: the world's scheduler -----------------------------
  Scheduler& scheduler() { return scheduler_; }
  const Scheduler& scheduler() const { return scheduler_; }
  // Components of the class (by its table's name) in the world, removed ones until the end of the
  // frame: lets a tool skip a walk over every object for a class the scene does not have.
  size_t ComponentCount(std::string_view class_name) const {
    auto it = class_counts_.find(class_name);
    return it == class_counts_.end() ? 0 : it->second;
  }

  // Calls a handler (from the class table) on the component, catching a stopped script step.
  void CallHandler(Component& c, const HandlerInfo& h);
  // Runs game code for `who` inside this world, writing a stopped step to the log instead of
  // letting it escape.
  void Guard(const Component& who, std::string_view what, const std::function<void()>& fn);

  // --- scenes: the world's scene loading ----------------------------------------------------
  SceneLoading& scenes() { return scenes_; }
  const SceneLoading& scenes() const { return scenes_; }

  // --- services --------------------------------------------------------------------------
  void Log(LogLevel level, const std::string& text);
  void Info(const std::string& text) { Log(LogLevel::Info, text); }
  void Warn(const std::string& text) { Log(LogLevel::Warning, text); }
  void Debug(const std::string& text) { Log(LogLevel::Debug, text); }
  bool echo_log = true;     // also write log lines to standard error
  bool echo_debug = false;  // and the debug lines among them
  Random& random() { return random_; }
  // The settings store kept across launches; the app gives the world its file. Without one the
  // world keeps a store in memory only.
  void SetSettings(Settings* settings) { settings_ = settings; }
  Settings& settings();
  void Quit(int exit_code = 0);
  // The front end puts the game away, or the run ends: every system's OnPause (the quit calls it too).
  void Pause();
  bool QuitRequested() const { return quit_; }
  int ExitCode() const { return exit_code_; }

  // Keys held down this frame, by name ("escape" is the back key).
  void SetKeyDown(const std::string& key, bool down);
  bool KeyDown(std::string_view key) const;

  // --- listeners and systems -------------------------------------------------------------
  void AddListener(WorldListener* l) { listeners_.push_back(l); }
  void RemoveListener(WorldListener* l);
  template <class F>
  void Emit(F&& f) {
    for (auto* l : listeners_) f(*l);
  }
  // The system of type T, made on first use.
  template <class T>
  T& GetSystem() {
    // Asked for many times a frame: first by the address of the type's record, a compare of
    // pointers; then by the type itself (a part loaded apart, the SDL module, has records of
    // its own for the same types).
    const std::type_info* type = &typeid(T);
    for (const auto& [seen, system] : systems_seen_)
      if (seen == type) return static_cast<T&>(*system);
    System* system;
    if (auto it = system_index_.find(std::type_index(*type)); it != system_index_.end()) {
      system = systems_[it->second].get();
    } else {
      systems_.push_back(std::make_unique<T>(*this));
      system_index_[std::type_index(*type)] = systems_.size() - 1;
      system = systems_.back().get();
    }
    systems_seen_.emplace_back(type, system);
    return static_cast<T&>(*system);
  }

  // The system of type T if one has been made, else nullptr (nothing is made).
  template <class T>
  T* FindSystem() {
    auto it = system_index_.find(std::type_index(typeid(T)));
    return it == system_index_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
  }

  // The world's own record of type T (the game state, the ad manager's registration), made with
  // T's starting values on first use and kept until the world goes: no scene load resets it, and
  // another world has a record of its own. T is default-constructible by the world.
  template <class T>
  T& State() {
    // Found as a system is (see GetSystem): by the type's record first, then by the type.
    const std::type_info* type = &typeid(T);
    for (const auto& [seen, state] : states_seen_)
      if (seen == type) return *static_cast<T*>(state);
    void* state;
    if (auto it = states_.find(std::type_index(*type)); it != states_.end()) {
      state = it->second.get();
    } else {
      StatePtr made(new T(), [](void* p) { delete static_cast<T*>(p); });
      state = made.get();
      states_.emplace(std::type_index(*type), std::move(made));
    }
    states_seen_.emplace_back(type, state);
    return *static_cast<T*>(state);
  }

  // What opens a link out of the game for this world (the headless runner's stand-in, a web
  // page's own); empty: OpenLink's own way. The address is checked before it is called.
  std::function<bool(const std::string&)> link_opener;

  // --- engine internals used by scene objects --------------------------------------------
  void OnComponentAdded(Component& c);
  uint64_t NextComponentSerial() { return ++component_serial_; }
  void CountComponent(const ClassInfo& info) { ++class_counts_[info.name]; }
  void OnActivated(SceneObject& o);
  void OnDeactivated(SceneObject& o);
  void OnRenamed(SceneObject& o, const std::string& old_name);
  void RequestComponentRemoval(Component& c);

 private:
  friend class SceneLoading;  // removes the scene it replaces
  using StatePtr = std::unique_ptr<void, void (*)(void*)>;

  static bool Leaving(const SceneObject& o);  // it or a parent is removed at the end of the frame
  void RunStarts();
  void RunUpdates();
  void FlushRemovals();
  void RemoveNow(SceneObject& o);
  // Removes the objects, each with everything under it, and the components: one pass over each of
  // the world's lists however many go, so a scene of any size unloads in time linear in its size.
  void RemoveObjects(const std::vector<SceneObject*>& objects);
  void RemoveComponents(const std::vector<Component*>& components);
  void CollectForRemoval(SceneObject& o);
  // Drops every run, delayed call, pending start and per-frame entry of the dying components.
  void PurgeDying();
  // Puts c into a list kept by object creation, then by the order the components were added.
  static void AddInWalkOrder(std::vector<Component*>& list, Component& c);
  void Uncount(const Component& c);
  void ReportStop(const Component& who, std::string_view what, const std::exception& e, bool script_stop);

  // The records of State<T>. Declared before the objects: they outlive them, so a component that
  // goes with the world can still clear its entry in a record.
  std::unordered_map<std::type_index, StatePtr> states_;
  std::vector<std::pair<const std::type_info*, void*>> states_seen_;
  double time_ = 0;
  Scheduler scheduler_{*this, time_};
  ObjectStore store_{*this};
  // Started components whose class has a per-frame hook, in the order the hooks run: by object
  // creation, then by the order the components were added.
  std::vector<Component*> updaters_;
  std::vector<Component*> touch_offerers_;
  std::vector<Component*> hint_givers_;
  std::vector<Component*> hit_shapes_;
  std::unordered_map<std::string_view, size_t, NameHash, std::equal_to<>> class_counts_;  // keys: the class tables' names
  bool updaters_changed_ = false;  // a removal took some out while the hooks ran
  uint64_t component_serial_ = 0;
  std::vector<SceneObject*> doomed_;  // the removal being made now, children before parents
  std::vector<SceneObject*> swept_parents_;
  std::vector<Component*> pending_start_;
  std::vector<Component*> start_batch_;  // the starts being run now
  std::vector<ObjectId> pending_object_removal_;
  std::vector<Component*> pending_component_removal_;
  std::vector<std::string> keys_down_;
  std::vector<WorldListener*> listeners_;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, size_t> system_index_;
  std::vector<std::pair<const std::type_info*, System*>> systems_seen_;
  Random random_;
  double run_time_ = 0;
  float dt_ = 0;
  bool covered_ = false;
  bool frozen_ = false;  // this frame began covered: only the cover runs
  ObjectId cover_;
  bool UnderCover(const SceneObject& o) const;  // o is the cover or inside it
  int64_t frame_ = 0;
  bool quit_ = false;
  int exit_code_ = 0;
  SceneLoading scenes_{*this};
  Settings* settings_ = nullptr;
  std::unique_ptr<Settings> memory_settings_;
};

}  // namespace pw

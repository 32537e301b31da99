#include "platform/world.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/box_shape.h"
#include "platform/settings.h"

namespace pw {

namespace {
// The world running game code on this thread right now, if any: the only one a kit verb reaches.
thread_local World* t_stepping = nullptr;

}  // namespace


World::World() = default;

World::~World() {
  // The components go inside the world: what they do on their way out reaches this one.
  Scope scope(*this);
  scheduler_.DestroyAll();
  store_.Clear();
}

World& World::Active() {
  if (!t_stepping)
    throw std::logic_error(
        "a game script verb was called while no world runs game code on this thread; "
        "enter the world first (World::Scope scope(world);)");
  return *t_stepping;
}

// While a world runs game code (a frame, a load, a sequence started from outside) it is the one
// the scripts reach: two worlds stepped in turn each see their own.
World::Scope::Scope(World& world) : outer_(std::exchange(t_stepping, &world)) {}
World::Scope::~Scope() { t_stepping = outer_; }

// --- frame -------------------------------------------------------------------------------

void World::Step(float dt) {
  Scope scope(*this);
  ++frame_;
  run_time_ += dt;
  // A frame is covered or not as a whole, by how it begins: the frame in which an ad opens runs to
  // its end, the frame in which it closes stands still too. So the game sees the same frames, at
  // the same game times, as if the ad had never been up. Under a cover the game's clock stands: a
  // wait, a delayed call or a tween goes on afterwards from where it stopped.
  frozen_ = covered_;
  dt_ = frozen_ ? 0 : dt;
  time_ += dt_;
  for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->Input();
  RunStarts();
  RunUpdates();
  if (!frozen_) {
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->LateUpdate();
    scheduler_.RunSequences();
    scheduler_.RunDelayedCalls();
  }
  FlushRemovals();
  if (!quit_ && !frozen_) scenes_.RunRequestedLoad();
}

void World::CoverScene(ObjectId cover) {
  cover_ = cover;
  if (covered_) return;
  covered_ = true;
  Emit([](WorldListener& l) { l.OnCover(true); });
}

void World::UncoverScene() {
  cover_ = {};
  if (!covered_) return;
  covered_ = false;
  Emit([](WorldListener& l) { l.OnCover(false); });
}

bool World::UnderCover(const SceneObject& o) const {
  const SceneObject* root = &o;
  while (root->parent_) root = root->parent_;
  return root->id_ == cover_;
}

bool World::Leaving(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent_)
    if (p->pending_removal_) return true;
  return false;
}

void World::RunStarts() {
  // Starts may add components; those start in this same phase, before their first update.
  for (int round = 0; round < 16 && !pending_start_.empty(); ++round) {
    start_batch_.clear();
    start_batch_.swap(pending_start_);  // both keep their buffers: no allocation per frame
    for (Component* c : start_batch_) {
      // A component whose object is on its way out never starts (a second music object that
      // removed itself when it woke does not get to play its song).
      if (c->removed_ || c->started_ || Leaving(*c->object_)) continue;
      if (!c->object_->ActiveInHierarchy() || (frozen_ && !UnderCover(*c->object_))) {
        pending_start_.push_back(c);  // starts when its object is active
        continue;
      }
      c->started_ = true;
      if (c->Class().has_update) AddInWalkOrder(updaters_, *c);
      Guard(*c, "Start", [c] { c->Start(); });
    }
    bool progress = std::any_of(pending_start_.begin(), pending_start_.end(),
                                [this](Component* c) {
                                  return c->object_->ActiveInHierarchy() && !c->started_ &&
                                         !(frozen_ && !UnderCover(*c->object_));
                                });
    if (!progress) break;
  }
}

void World::RunUpdates() {
  // Components join the list only as they start (RunStarts), and a removal leaves it at the end
  // of the frame: it holds still while the hooks run. One try for the whole walk: a stopped hook
  // is written to the log and the walk goes on with the next component. Under a full-screen ad
  // only the cover's own components run.
  const size_t n = updaters_.size();
  updaters_changed_ = false;
  size_t k = 0;
  while (k < n) {
    try {
      for (; k < n; ++k) {
        Component* c = updaters_[k];
        const SceneObject* o = c->object_;
        if (c->removed_ || !o->active_in_hierarchy_ || o->pending_removal_) continue;
        if (frozen_ && !UnderCover(*o)) [[unlikely]]
          continue;
        c->Update();
        if (updaters_changed_) [[unlikely]] return;  // a scene was loaded from inside a hook
      }
    } catch (const ScriptStop& e) {
      ReportStop(*updaters_[k], "Update", e, true);
      ++k;
    } catch (const std::exception& e) {
      ReportStop(*updaters_[k], "Update", e, false);
      ++k;
    }
    if (updaters_changed_) return;
  }
}

void World::AddInWalkOrder(std::vector<Component*>& list, Component& c) {
  // By object creation, then by the order the components were added: the order of a walk over
  // the objects and their components.
  auto later = [](const Component* a, const Component* b) {
    const uint64_t oa = a->object_->serial_, ob = b->object_->serial_;
    return oa != ob ? oa < ob : a->serial_ < b->serial_;
  };
  if (list.empty() || later(list.back(), &c)) {
    list.push_back(&c);
    return;
  }
  list.insert(std::upper_bound(list.begin(), list.end(), &c, later), &c);
}

// --- objects -----------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  SceneObject& o = store_.Create(std::move(name));
  if (scenes_.Staging()) scenes_.Stage(o);
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.active_in_hierarchy_ = parent->active_in_hierarchy_;
  }
  return o;
}

void World::Destroy(SceneObject& object) {
  if (object.pending_removal_) return;
  object.pending_removal_ = true;
  pending_object_removal_.push_back(object.id_);
}

void World::OnRenamed(SceneObject& o, const std::string& old_name) { store_.Renamed(o, old_name); }

void World::OnComponentAdded(Component& c) {
  // A staged scene's targets count as its objects do: by whether they are active.
  if (c.Info().offers_touch) AddInWalkOrder(touch_offerers_, c);
  if (c.Info().offers_hint) AddInWalkOrder(hint_givers_, c);
  if (As<BoxShape2D>(&c)) AddInWalkOrder(hit_shapes_, c);
  if (scenes_.Staging()) return;  // woken by CommitStaging
  pending_start_.push_back(&c);
  if (c.object_->ActiveInHierarchy()) {
    c.awake_ = true;
    Guard(c, "Awake", [&c] { c.Awake(); });
    if (!c.removed_) Guard(c, "OnEnable", [&c] { c.OnEnable(); });
  }
}

void World::OnActivated(SceneObject& o) {
  if (scenes_.Staging() && o.staged_) return;
  for (size_t k = 0; k < o.components_.size(); ++k) {
    Component& c = *o.components_[k];
    if (c.removed_) continue;
    if (!c.awake_) {
      c.awake_ = true;
      Guard(c, "Awake", [&c] { c.Awake(); });
    }
    Guard(c, "OnEnable", [&c] { c.OnEnable(); });
  }
}

void World::OnDeactivated(SceneObject& o) {
  for (auto& c : o.components_) scheduler_.StopAllSequences(*c);
}

void World::RequestComponentRemoval(Component& c) {
  if (c.removed_) return;
  c.removed_ = true;
  pending_component_removal_.push_back(&c);
}

void World::FlushRemovals() {
  // Removals requested by the removal hooks themselves are taken in the same flush.
  while (!pending_component_removal_.empty() || !pending_object_removal_.empty()) {
    std::vector<Component*> comps;
    comps.swap(pending_component_removal_);
    RemoveComponents(comps);
    std::vector<ObjectId> objs;
    objs.swap(pending_object_removal_);
    // A parent removed earlier in this batch may already have taken one with it.
    std::vector<SceneObject*> objects;
    objects.reserve(objs.size());
    for (ObjectId id : objs)
      if (SceneObject* o = store_.Get(id)) objects.push_back(o);
    RemoveObjects(objects);
  }
  scheduler_.ReapRuns();
}

void World::RemoveComponents(const std::vector<Component*>& comps) {
  if (comps.empty()) return;
  for (Component* c : comps)
    for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnComponentRemoved(*c);
  for (Component* c : comps) c->dying_ = true;
  PurgeDying();
  // Reaped before the components go: a sequence's frame may still refer to its component.
  scheduler_.ReapRuns();
  for (Component* c : comps) {
    if (!c->dying_) continue;  // listed twice
    c->dying_ = false;
    Uncount(*c);
    std::erase_if(c->object_->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
}

void World::RemoveNow(SceneObject& o) { RemoveObjects({&o}); }

void World::Uncount(const Component& c) {
  auto it = class_counts_.find(c.Info().name);
  if (it != class_counts_.end() && --it->second == 0) class_counts_.erase(it);
}

// Children before their parent, each object once.
void World::CollectForRemoval(SceneObject& o) {
  if (o.removing_) return;
  o.removing_ = true;
  for (size_t k = 0; k < o.children_.size(); ++k) CollectForRemoval(*o.children_[k]);
  doomed_.push_back(&o);
}

void World::PurgeDying() {
  const auto dying = [](const Component* c) { return c->dying_; };
  scheduler_.PurgeDying();
  std::erase_if(pending_start_, dying);
  std::erase_if(pending_component_removal_, dying);
  if (std::erase_if(updaters_, dying) > 0) updaters_changed_ = true;
  std::erase_if(touch_offerers_, dying);
  std::erase_if(hint_givers_, dying);
  std::erase_if(hit_shapes_, dying);
}

void World::RemoveObjects(const std::vector<SceneObject*>& objects) {
  std::vector<SceneObject*> doomed;
  doomed.swap(doomed_);  // a removal hook may remove more: that one gets a list of its own
  doomed.clear();
  for (SceneObject* o : objects) {
    doomed_.swap(doomed);
    CollectForRemoval(*o);
    doomed_.swap(doomed);
  }
  if (doomed.empty()) return;

  // The systems hear of each object, then of each of its components, children first.
  for (SceneObject* o : doomed) {
    for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnObjectRemoved(*o);
    for (size_t k = 0; k < o->components_.size(); ++k)
      for (size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnComponentRemoved(*o->components_[k]);
  }
  for (SceneObject* o : doomed)
    for (auto& c : o->components_) c->dying_ = true;
  PurgeDying();

  // Each name bucket and each surviving parent's child list is swept once, whatever number of
  // its entries go.
  store_.Unlist(doomed);
  for (SceneObject* o : doomed) {
    SceneObject* parent = o->parent_;
    if (parent && !parent->removing_ && !parent->sweep_children_) {
      parent->sweep_children_ = true;
      swept_parents_.push_back(parent);
    }
    o->parent_ = nullptr;
  }
  for (SceneObject* p : swept_parents_) {
    std::erase_if(p->children_, [](SceneObject* c) { return c->removing_; });
    p->sweep_children_ = false;
  }
  swept_parents_.clear();

  // Dead runs of these components may still hold the frame of a sequence; reap them before the
  // components go.
  scheduler_.ReapRuns();
  for (SceneObject* o : doomed) {
    for (auto& c : o->components_) Uncount(*c);
    store_.Release(*o);
  }
  doomed.clear();
  if (doomed_.empty()) doomed_.swap(doomed);  // keeps the buffer for the next removal
}

void World::CallHandler(Component& c, const HandlerInfo& h) {
  if (h.call)
    Guard(c, h.name, [&] { h.call(c); });
  else
    scheduler_.StartSequence(c, h.sequence(c), std::string(h.name));
}

void World::Guard(const Component& who, std::string_view what, const std::function<void()>& fn) {
  // A hook or handler run from outside a frame (a component added, an object switched on, a
  // handler called by a tool) is game code of this world all the same.
  Scope scope(*this);
  try {
    fn();
  } catch (const ScriptStop& e) {
    ReportStop(who, what, e, true);
  } catch (const std::exception& e) {
    ReportStop(who, what, e, false);
  }
}

void World::ReportStop(const Component& who, std::string_view what, const std::exception& e, bool script_stop) {
  std::string line = std::string(who.Class().name) + "." + std::string(what) + ": " + e.what();
  if (script_stop) line += "; the handler stops at this step";
  Warn(line);
}

// --- services ----------------------------------------------------------------------------

void World::Log(LogLevel level, const std::string& text) {
  if (echo_log && (level != LogLevel::Debug || echo_debug)) std::fprintf(stderr, "%s\n", TerminalLine(level, text).c_str());
  Emit([&](WorldListener& l) { l.OnLog(level, text); });
}

Settings& World::settings() {
  if (settings_) return *settings_;
  if (!memory_settings_) memory_settings_ = std::make_unique<Settings>("", [this](const std::string& l) { Warn(l); });
  return *memory_settings_;
}

void World::Quit(int exit_code) {
  if (quit_) return;
  quit_ = true;
  exit_code_ = exit_code;
  Pause();
  Emit([](WorldListener& l) { l.OnQuit(); });
}

void World::Pause() {
  for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->OnPause();
}

void World::SetKeyDown(const std::string& key, bool down) {
  auto it = std::find(keys_down_.begin(), keys_down_.end(), key);
  if (down && it == keys_down_.end()) keys_down_.push_back(key);
  if (!down && it != keys_down_.end()) keys_down_.erase(it);
}

bool World::KeyDown(std::string_view key) const {
  return std::find(keys_down_.begin(), keys_down_.end(), key) != keys_down_.end();
}

void World::RemoveListener(WorldListener* l) { std::erase(listeners_, l); }

}  // namespace pw

#pragma once
// The stage-scripting vocabulary. Every screen and stage is written in these verbs; wherever a verb
// names an object, it is looked up by name at the moment of the step, never cached. A lookup that
// finds nothing throws pw::ScriptStop: the handler or sequence that made it stops at that step, the
// world writes the line to the log, and everything else goes on.
//
// The verbs act on the world running game code on this thread (World::Active): the one whose
// frame, load or handler called them. A tool or test that calls a verb between frames enters the
// world first (World::Scope); with no world entered a verb throws std::logic_error.

#include <span>
#include <string>
#include <string_view>

#include "kit/celebrate.h"
#include "platform/event.h"
#include "platform/scene_object.h"
#include "platform/task.h"
#include "platform/world.h"

namespace pw::kit {

using pw::Event;
using pw::EventWait;
using pw::HandlerWait;
using pw::Task;
using pw::Wait;

// The active object named exactly `name`, in every loaded scene and among the survivors.
SceneObject& Find(std::string_view name);

// The component C of the named object; stops the step if the object or the component is missing.
template <class C>
C& Get(std::string_view name) {
  SceneObject& o = Find(name);
  if (C* c = o.Get<C>()) return *c;
  throw ScriptStop("object '" + std::string(name) + "' has no " + std::string(C::kClassName));
}

// Properties, set at once (a running tween of the same property overwrites them in its next update).
void SetLocalScale(std::string_view name, Vec3 s);
void SetLocalPosition(std::string_view name, Vec3 p);
void SetPosition(std::string_view name, Vec3 p);
void SetLocalRotation(std::string_view name, Vec3 degrees);
void SetRotation(std::string_view name, Vec3 degrees);
void SetActive(std::string_view name, bool active);  // finds only active objects: use it to deactivate
void ShowRenderer(std::string_view name, bool shown);
void SetColor(std::string_view name, Color c);
void SetSortingOrder(std::string_view name, int order);
void Reparent(std::string_view name, std::string_view parent);

// Hint indicators (names beginning with "ind"): shown with scale (1, 1, 0), hidden with (0, 0, 0).
void ShowHint(std::string_view name);
void HideHint(std::string_view name);

// Sound objects ("_s"): play from the beginning (restarting) / stop. Particle objects: play / stop
// emitting (live particles finish).
void Play(std::string_view sound);
void Stop(std::string_view sound);
void PlayParticles(std::string_view particles);
void StopParticles(std::string_view particles);

// Sprite animation: the named clip, or the current one when the name is empty; stop and reset.
void PlayClip(std::string_view name, std::string_view clip = {});
void StopClip(std::string_view name);

// Tap buttons.
void EnableButton(std::string_view name, bool enabled);

// Components added and removed by scripts; removal takes effect at the end of the frame.
template <class C>
C& AddComponent(std::string_view name) {
  return Find(name).Add<C>();
}
template <class C>
void RemoveComponent(std::string_view name) {
  SceneObject& o = Find(name);
  if (C* c = o.Get<C>()) o.RemoveComponent(*c);
}

// The button of a stage that runs one cycle per tap (compress's press, melting's push, shaping's
// wheel): while its cycle runs it is out of play (disabled, its hint hidden, and its effect
// standing still when `pause_effect`); the cycle gives it back at its end.
struct CycleButton {
  std::string_view button, hint;
  bool pause_effect;
};
void TakeOutOfPlay(const CycleButton& b);
void BackInPlay(const CycleButton& b);

// What a stage's script waits for, in one shape: a handler of the script's own component that a
// scene file binds to a button (a tap button, a hold control's press), bound with
// ClassBuilder::Awaited so the load-time handler check knows it; the first of several such
// handlers (the wait gives its position); or an event of one of the stage's parts
// (platform/event.h). The wait continues at once inside the call or the raise, and ends with its
// run.
//
//   co_await kit::On("push");
//   size_t which = co_await kit::On(kStyleButtons);
//   co_await kit::On(kit::Get<collision_script>("grabber").dropped);
inline HandlerWait On(std::string_view handler) { return HandlerWait(handler); }
inline HandlerWait On(std::span<const std::string_view> handlers) {
  return HandlerWait(handlers.data(), handlers.size());
}
inline EventWait On(const Event& event) { return event.Wait(); }

// Starts the component's script (or any sequence made directly) now, up to its first wait; the
// name is what the log and StopSequence know it by.
void Run(Component& self, Task task, std::string name);

// Step sequences and delayed calls of the component that runs the script.
void Start(Component& self, std::string_view sequence);
void StopSequence(Component& self, std::string_view sequence);
void Invoke(Component& self, std::string handler, float delay);

void LoadScene(std::string_view name);
// Loads by the factory's order (kit/factory_flow.h): the scene after the running one (a scene
// with nothing after it stops the step), the main menu, and the first scene of a new round.
void LoadNext();
void LoadHome();
void LoadRoundStart();
void Log(const std::string& text);
// A line for the developer only: in the trace, on the terminal only with --log debug.
void Debug(const std::string& text);


// The taps of a stage that runs one cycle per tap: for cycle k = 0 .. cycles - 1 it waits for the
// tap on the button (whose handler has the button's name), counts it in `taps`, takes the button
// out of play, runs `cycle(k)` as its step, and gives the button back after every cycle but the
// last.
template <class MakeCycle>
Task CyclePerTap(CycleButton b, int cycles, int& taps, MakeCycle cycle) {
  for (int k = 0; k < cycles; ++k) {
    co_await On(b.button);
    ++taps;
    TakeOutOfPlay(b);
    co_await cycle(k);
    if (k + 1 < cycles) BackInPlay(b);
  }
}

}  // namespace pw::kit

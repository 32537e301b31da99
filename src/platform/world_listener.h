#pragma once

#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/math.h"

namespace pw {

class SceneObject;
class World;

// Everything the world reports to the outside: the trace and the front ends listen here.
class WorldListener {
 public:
  virtual ~WorldListener() = default;
  virtual void OnScene(int /*index*/, const std::string& /*name*/) {}
  // A scene file is about to be read for a load (a load that is then refused included).
  virtual void OnSceneFileRead(const std::string& /*path*/) {}
  virtual void OnTap(const SceneObject&, std::string_view /*handler*/, int /*i*/) {}
  virtual void OnHold(const SceneObject&, bool /*down*/) {}
  virtual void OnDrag(const SceneObject&, std::string_view /*state: down, up, arrive*/) {}
  // A press that started no tap, hold or drag (it hit nothing that answers now), where it went down.
  virtual void OnMiss(Vec3 /*world*/) {}
  virtual void OnSound(const SceneObject&, bool /*play*/) {}
  virtual void OnParticles(const SceneObject&, bool /*play*/) {}
  virtual void OnLog(LogLevel, const std::string&) {}
  virtual void OnAd(std::string_view /*network*/, std::string_view /*what*/) {}
  virtual void OnQuit() {}
  // A full-screen ad covered the game (true) or went (false): the front end pauses its sound.
  virtual void OnCover(bool /*covered*/) {}
  // Just before a scene is unloaded, and at exit.
  virtual void OnSnapshot(const World&) {}
};

}  // namespace pw

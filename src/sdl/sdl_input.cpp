#include "sdl/sdl_input.h"

#include <climits>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/world.h"

namespace pw::app {

namespace {

Vec3 ToWorld(float px, float py, int window_w, int window_h) {
  Camera camera;
  camera.screen_w = window_w;
  camera.screen_h = window_h;
  return camera.ScreenToWorld(px, py);
}

bool IsBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }

}  // namespace

SdlInput::SdlInput(World& world) : world_(world) {}

bool SdlInput::Handle(const SDL_Event& e, int window_w, int window_h) {
  PointerInput& input = world_.GetSystem<PointerInput>();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      Vec3 p = ToWorld(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window_w, window_h);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        input.Press(0, p);
      else
        input.Release(0, p);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return false;
      input.Move(0, ToWorld(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), window_w, window_h));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      // Finger places come as fractions of the window.
      Vec3 p = ToWorld(e.tfinger.x * static_cast<float>(window_w), e.tfinger.y * static_cast<float>(window_h),
                       window_w, window_h);
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it == fingers_.end()) {
          it = fingers_.emplace(e.tfinger.fingerId, next_finger_).first;
          next_finger_ = next_finger_ == INT_MAX ? 1 : next_finger_ + 1;  // never 0: that is the mouse
        }
        input.Press(it->second, p);
      } else if (it != fingers_.end()) {
        if (e.type == SDL_FINGERMOTION) {
          input.Move(it->second, p);
        } else {
          input.Release(it->second, p);
          fingers_.erase(it);
        }
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!IsBackKey(e.key.keysym.sym)) return false;
      world_.SetKeyDown("escape", e.type == SDL_KEYDOWN);
      return true;
    default:
      return false;
  }
}

}  // namespace pw::app

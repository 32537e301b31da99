// The desktop window: SDL2 with the accelerated renderer (batching on, vsync), sound through
// SDL2_mixer, mouse and touch input. The game advances in fixed steps by the `step` callback;
// the window only decides how many per displayed frame and presents the world's state.
//
// Where the only GL is a software one (a machine without a GPU, a virtual display), GL costs most
// of a core at 60 frames a second; there the window draws with SDL's software renderer straight
// into its own surface instead, the same drawing as the screenshots, and redraws and shows only
// the rectangles that changed since the last frame. A frame the same as the one on screen is not
// drawn again on either renderer.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <SDL.h>

#include "app/front_end.h"
#include "app/scene_watch.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_render.h"
#include "app/frame_clock.h"
#include "platform/draw_list.h"
#include "platform/world.h"

namespace pw::app {

namespace {

constexpr int kDesignWidth = 1280, kDesignHeight = 720;

void SayNoDisplay() {
  std::fprintf(stderr, "pedalworks: no display found; run headless with: pedalworks --headless ...\n");
}

// On a Linux desktop a window needs an X11 or Wayland server; without either, say so before SDL
// tries them (and its Wayland client prints complaints of its own). A video driver named in
// SDL_VIDEODRIVER is always tried.
bool MayHaveDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

// SDL falls back to its offscreen driver when no screen answers, and the dummy driver has none
// at all: nobody would see the game. Only a run that asked for offscreen by name (tests) gets it.
bool OnAScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  if (std::strcmp(driver, "dummy") == 0) return false;
  if (std::strcmp(driver, "offscreen") == 0) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && SDL_strcasecmp(asked, "offscreen") == 0;
  }
  return true;
}

// Mesa's GL drivers that draw on the CPU name themselves in GL_RENDERER ("llvmpipe (LLVM 15.0.6,
// 256 bits)", "softpipe", "Software Rasterizer"). Asked of the GL context the renderer has just
// made current; a renderer that is not GL, or a GL that does not answer, counts as hardware.
bool DrawsWithSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  if (!SDL_GL_GetCurrentContext()) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  const char* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
  return name && IsSoftwareGlRenderer(name);
}

// The renderer for the window: the accelerated one, unless it is GL drawn on the CPU (then SDL's
// software renderer into the window's surface costs a fraction of it, and keeps each frame so
// only changes need drawing) or there is none. A render driver named in SDL_RENDER_DRIVER is
// left as asked. `on_surface` says the software renderer draws into the window's own surface.
SDL_Renderer* MakeRenderer(SDL_Window* window, World& world, bool& on_surface) {
  on_surface = false;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (renderer && !(asked && *asked) && DrawsWithSoftwareGl(renderer)) {
    world.Info("the GL driver draws on the CPU: drawing with the software renderer, changes only");
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  } else if (!renderer) {
    world.Info(std::string("no accelerated renderer (") + SDL_GetError() + "): drawing with the software renderer");
  }
  if (!renderer) {
    // Straight into the window's pixels: otherwise SDL shows the window's surface through a GL
    // texture of its own, and the GL cost is back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    on_surface = renderer != nullptr;
  }
  return renderer;
}

}  // namespace

bool IsSoftwareGlRenderer(std::string_view gl_renderer) {
  for (std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (gl_renderer.find(cpu) != std::string_view::npos) return true;
  return false;
}

WindowSize StartSize(int screen_w, int screen_h) {
  if (screen_w <= 0 || screen_h <= 0 || (screen_w >= kDesignWidth && screen_h >= kDesignHeight))
    return {kDesignWidth, kDesignHeight};
  int w = std::min(screen_w, screen_h * 16 / 9);
  return {w, w * 9 / 16};
}

namespace {
// How the window's frames reached the screen, said in the log when it closes.
struct FramesShown {
  long whole = 0, changes = 0, same = 0;
};
}  // namespace

int RunWindow(World& world, const Options& /*options*/, const std::function<bool()>& step) {
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come once, as finger events
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (!MayHaveDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SayNoDisplay();
    return 1;
  }
  if (!OnAScreen()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SayNoDisplay();
    return 1;
  }

  SDL_Rect usable{0, 0, 0, 0};
  SDL_GetDisplayUsableBounds(0, &usable);
  WindowSize size = StartSize(usable.w, usable.h);
  SDL_Window* window = SDL_CreateWindow("Pedalworks", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SayNoDisplay();
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 320, 180);

  bool on_surface = false;
  SDL_Renderer* renderer = MakeRenderer(window, world, on_surface);
  if (!renderer) {
    std::fprintf(stderr, "pedalworks: cannot draw into the window: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 1;
  }
  // The loop is paced to the display's refresh rate whether or not the renderer says it waits
  // for vsync: some say so and return at once (a virtual display, a software driver), and the
  // loop would then draw as fast as it can on a full core.
  SDL_DisplayMode mode{};
  const int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;

  int exit_code = 0;
  {
    SdlDrawer drawer(renderer, world);
    SdlInput input(world);
    SdlAudio audio(world);
    SceneWatch scenes(world);
    DrawList list;
    FrameClock clock;
    const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 frame_ticks = SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 next_frame = last;
    bool running = true, minimised = false;
    FramesShown shown;

    while (running) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
          running = false;
        } else if (e.type == SDL_WINDOWEVENT) {
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
            if (!minimised) world.Pause();
            minimised = true;
          } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                     e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
            minimised = false;
            clock.Reset();
            last = SDL_GetPerformanceCounter();
            drawer.Forget();
          } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            drawer.Forget();  // the screen lost the frame, or the window has a new surface: draw it all
          }
        } else {
          int ww = 0, wh = 0;
          SDL_GetWindowSize(window, &ww, &wh);
          input.Handle(e, ww, wh);
        }
      }
      if (!running) break;
      if (minimised) {
        // Nobody sees the game: it waits, and comes back without a catch-up.
        SDL_WaitEventTimeout(nullptr, 100);
        last = SDL_GetPerformanceCounter();
        continue;
      }

      Uint64 now = SDL_GetPerformanceCounter();
      int steps = clock.Advance(static_cast<double>(now - last) / ticks_per_second);
      last = now;
      for (int k = 0; k < steps && running; ++k)
        if (!step()) {
          running = false;
          exit_code = world.ExitCode();
        }
      audio.Sync();

      int out_w = 0, out_h = 0, ww = 0, wh = 0;
      SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
      SDL_GetWindowSize(window, &ww, &wh);
      drawer.SetDense(out_w > ww);  // a high-DPI drawable: the @2x art
      if (scenes.art_stale) {
        drawer.LoadSceneArt(world);
        scenes.art_stale = false;
        last = SDL_GetPerformanceCounter();  // loading is not play: the game does not make up for it
      }
      if (out_w > 0 && out_h > 0) {
        list.Build(world);
        Camera camera;
        camera.screen_w = out_w;
        camera.screen_h = out_h;
        const SdlDrawer::Changes& changes = drawer.Take(list, camera);
        if (changes.all) {
          drawer.DrawAll();
          SDL_RenderPresent(renderer);
          ++shown.whole;
        } else if (!changes.rects.empty() && on_surface) {
          // The surface still holds the last frame: draw the changes over it, show only them.
          drawer.DrawChanges();
          SDL_RenderFlush(renderer);
          SDL_UpdateWindowSurfaceRects(window, changes.rects.data(), static_cast<int>(changes.rects.size()));
          ++shown.changes;
        } else if (!changes.rects.empty()) {
          drawer.DrawAll();  // a GL back buffer holds no frame of ours to draw over
          SDL_RenderPresent(renderer);
          ++shown.whole;
        } else {
          ++shown.same;  // the frame on screen is this one
        }
      }
      // Sleep to the next frame time. With a working vsync the present has already waited and
      // there is nothing left to sleep; a late frame starts the count again from now.
      next_frame += frame_ticks;
      const Uint64 after = SDL_GetPerformanceCounter();
      if (after < next_frame) {
        const double ms = static_cast<double>(next_frame - after) * 1000.0 / ticks_per_second;
        SDL_Delay(static_cast<Uint32>(std::ceil(ms)));
      } else {
        next_frame = after;
      }
    }
    world.Info("window: " + std::to_string(shown.whole + shown.changes + shown.same) + " frames, " +
               std::to_string(shown.whole) + " drawn whole, " + std::to_string(shown.changes) + " changes only, " +
               std::to_string(shown.same) + " the same as on screen");
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return exit_code;
}

const SdlFrontEnd& LinkedSdlFrontEnd() {
  static const SdlFrontEnd table{&RunWindow, &MakeShotWriter};
  return table;
}

}  // namespace pw::app

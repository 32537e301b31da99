// The desktop window's parts that run without a screen: the frame clock, the first size, what
// happens with no display, the input mapping, the sound sync (on SDL's dummy audio driver), and
// the drawing of only what changed since the last frame (into surfaces of the tests' own).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <dlfcn.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "adnet/ad_options.h"
#include "players/autoplay.h"
#include "app/components.h"
#include "app/front_end.h"
#include "app/game.h"
#include "app/scene_watch.h"
#include "app/asset_files.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_render.h"
#include "app/frame_clock.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "shell/scene_table.h"

namespace pw::app {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// SDL loads the software GL driver for the window and unloads it at SDL_Quit; the driver keeps a
// few small allocations to the end, which the leak check reports only after the driver is gone,
// from frames it can no longer name. Pinned here (loaded once more, never unloaded), its frames
// keep their library names, and scripts/sanitizer/lsan-gl-driver.supp suppresses them by name.
[[maybe_unused]] const bool kDriverPinned = [] {
  for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "swrast_dri.so",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
  return true;
}();
#endif

constexpr double kFrameSeconds = 1.0 / 60.0;

// Sets an environment variable for the scope of a test, and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Window, TheClockRunsTheSameGameTimeOnAnyDisplay) {
  struct Case {
    const char* what;
    std::vector<double> frames;  // real seconds between displayed frames
    std::vector<int> steps;      // steps run in each, or empty to check only the total
    int total;
  };
  std::vector<double> hz60(60, kFrameSeconds), hz144(144, 1.0 / 144), hz30(30, 2 * kFrameSeconds);
  std::vector<double> jitter;
  for (int k = 0; k < 60; ++k) jitter.push_back(kFrameSeconds + (k % 2 ? 0.0002 : -0.0002));
  const Case cases[] = {
      {"60 Hz: one step a frame", hz60, std::vector<int>(60, 1), 60},
      {"60 Hz with vsync jitter: still one a frame", jitter, std::vector<int>(60, 1), 60},
      {"144 Hz: a second of frames is a second of game", hz144, {}, 60},
      {"a display a hair faster than 60 Hz, for a minute: game time keeps to real time",
       std::vector<double>(3606, 60.0 / 3606), {}, 3600},
      {"30 Hz: two a frame", hz30, std::vector<int>(30, 2), 60},
      {"a 3 s stall runs at most 5 and forgets the rest", {3.0, kFrameSeconds, kFrameSeconds}, {5, 1, 1}, 7},
      {"a clock that goes back or is not a number runs nothing",
       {-1.0, std::numeric_limits<double>::quiet_NaN(), 0.0}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    FrameClock clock;
    int total = 0;
    for (size_t k = 0; k < c.frames.size(); ++k) {
      int n = clock.Advance(c.frames[k]);
      ASSERT_GE(n, 0);
      ASSERT_LE(n, FrameClock::kMaxSteps) << c.what;
      if (!c.steps.empty()) {
        EXPECT_EQ(n, c.steps[k]) << c.what << ", frame " << k;
      }
      total += n;
    }
    EXPECT_NEAR(total, c.total, 1) << c.what;
  }
  FrameClock clock;
  clock.Advance(kFrameSeconds * 0.7);
  clock.Reset();
  EXPECT_EQ(clock.Advance(kFrameSeconds * 0.7), 0) << "after a minimised window nothing is owed";
}

TEST(Window, StartsAt1280x720OrTheLargest16To9ThatFits) {
  struct Case {
    int screen_w, screen_h, w, h;
  };
  const Case cases[] = {
      {1920, 1080, 1280, 720}, {1280, 720, 1280, 720}, {1024, 768, 1024, 576},
      {800, 1280, 800, 450},   {1366, 700, 1244, 699}, {0, 0, 1280, 720},  // screen size unknown
  };
  for (const Case& c : cases) {
    WindowSize s = StartSize(c.screen_w, c.screen_h);
    EXPECT_EQ(s.w, c.w) << c.screen_w << "x" << c.screen_h;
    EXPECT_EQ(s.h, c.h) << c.screen_w << "x" << c.screen_h;
    EXPECT_LE(s.w, c.screen_w > 0 ? c.screen_w : s.w);
    EXPECT_LE(s.h, c.screen_h > 0 ? c.screen_h : s.h);
  }
}

TEST(Window, WithoutADisplayItSaysHowToRunHeadlessAndFails) {
  struct Case {
    const char* what;
    const char* driver;
  };
  const Case cases[] = {
      {"no X11 or Wayland server", nullptr},
      {"X11 asked for, no server", "x11"},
      {"SDL's dummy driver, no screen at all", "dummy"},
  };
  for (const Case& c : cases) {
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    World world;
    Options options;
    int steps = 0;
    ::testing::internal::CaptureStderr();
    int code = RunWindow(world, options, [&] { return ++steps < 3; });
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(code, 0) << c.what;
    EXPECT_EQ(steps, 0) << c.what;
    EXPECT_EQ(said, "pedalworks: no display found; run headless with: pedalworks --headless ...\n") << c.what;
  }
}

TEST(Window, TheLoopStepsUntilTheGameQuitsAndReturnsItsExitCode) {
  // SDL's offscreen video driver: a real window loop with nothing on a screen.
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  World world;
  world.echo_log = false;
  Options options;
  int steps = 0;
  int code = RunWindow(world, options, [&] {
    world.Step(1.0f / 60);
    if (++steps == 3) world.Quit(7);
    return !world.QuitRequested();
  });
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(code, 7);
}

// Key and pointer events of SDL, delivered to the world in its next frame.
class WindowInput : public ::testing::Test {
 protected:
  void Send(SDL_Event e) { input.Handle(e, 1280, 720); }
  SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.which = which;
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
  }
  PointerInput& pointer() { return world.GetSystem<PointerInput>(); }

  World world;
  SdlInput input{world};
};

TEST_F(WindowInput, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Send(Key(SDL_KEYDOWN, key));
    EXPECT_TRUE(world.KeyDown("escape")) << SDL_GetKeyName(key);
    Send(Key(SDL_KEYUP, key));
    EXPECT_FALSE(world.KeyDown("escape")) << SDL_GetKeyName(key);
  }
  Send(Key(SDL_KEYDOWN, SDLK_SPACE));
  EXPECT_FALSE(world.KeyDown("escape"));
}

TEST_F(WindowInput, TheMouseMapsThroughTheCameraAndOnlyItsLeftButtonPresses) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 640 + 240, 360 - 120, 0, SDL_BUTTON_RIGHT));
  world.Step(1.0f / 60);
  EXPECT_FALSE(pointer().PointerDown()) << "the right button";
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 640 + 240, 360 - 120, SDL_TOUCH_MOUSEID));
  world.Step(1.0f / 60);
  EXPECT_FALSE(pointer().PointerDown()) << "a touch that SDL also reports as the mouse counts once, as the finger";
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 640 + 240, 360 - 120));  // 120 pixels a unit at 720 high
  world.Step(1.0f / 60);
  ASSERT_TRUE(pointer().PointerDown());
  EXPECT_NEAR(pointer().PointerWorld().x, 2, 1e-4);
  EXPECT_NEAR(pointer().PointerWorld().y, 1, 1e-4);
  Send(Mouse(SDL_MOUSEMOTION, 640 - 600, 360 + 360));
  Send(Mouse(SDL_MOUSEBUTTONUP, 640 - 600, 360 + 360));
  world.Step(1.0f / 60);
  EXPECT_FALSE(pointer().PointerDown());
  EXPECT_NEAR(pointer().PointerWorld().x, -5, 1e-4);
  EXPECT_NEAR(pointer().PointerWorld().y, -3, 1e-4);
}

TEST_F(WindowInput, TheFirstFingerDownIsThePrimaryPointer) {
  Send(Finger(SDL_FINGERDOWN, 1001, 0.75f, 0.25f));
  Send(Finger(SDL_FINGERDOWN, 1002, 0.25f, 0.75f));
  world.Step(1.0f / 60);
  ASSERT_TRUE(pointer().PointerDown());
  EXPECT_NEAR(pointer().PointerWorld().x, 0.25f * 1280 / 120, 1e-3) << "finger places are window fractions";
  EXPECT_NEAR(pointer().PointerWorld().y, 1.5f, 1e-3);
  Send(Finger(SDL_FINGERMOTION, 1002, 0.5f, 0.5f));
  Send(Finger(SDL_FINGERUP, 1002, 0.5f, 0.5f));
  world.Step(1.0f / 60);
  EXPECT_TRUE(pointer().PointerDown()) << "lifting the second finger does not end the first one's press";
  EXPECT_NEAR(pointer().PointerWorld().x, 0.25f * 1280 / 120, 1e-3) << "nor does it move it";
  Send(Finger(SDL_FINGERUP, 1001, 0.5f, 0.5f));
  world.Step(1.0f / 60);
  EXPECT_FALSE(pointer().PointerDown());
  // A new touch with an id SDL used before is a new finger, and primary again.
  Send(Finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f));
  world.Step(1.0f / 60);
  EXPECT_TRUE(pointer().PointerDown());
}

// Sound sync on SDL's dummy audio driver: real mixer channels, no speaker.
class WindowSound : public ::testing::Test {
 protected:
  WindowSound() : driver_("SDL_AUDIODRIVER", "dummy") { world.echo_log = false; }
  SoundSource& Source(const std::string& name, const std::string& clip, bool loop = false, bool music = false) {
    auto& s = world.CreateObject(name).Add<SoundSource>();
    s.clip = clip;
    s.loop = loop;
    s.music = music;
    return s;
  }
  ScopedEnv driver_;
  World world;
};

TEST_F(WindowSound, EachPlayStartsFromTheBeginningAndStopSilences) {
  SdlAudio audio(world);
  ASSERT_TRUE(audio.Open());
  SoundSource& hum = Source("machine_s", "machine", true);
  SoundSource& stamp = Source("stamp_s", "stamp");
  world.Step(1.0f / 60);
  hum.Play();
  audio.Sync();
  EXPECT_TRUE(audio.Sounding(hum));
  EXPECT_EQ(audio.Starts(), 1u);
  audio.Sync();
  EXPECT_EQ(audio.Starts(), 1u) << "a sound that goes on is not started again";
  hum.Play();  // a restart while playing, as the machine loop does every 0.2 s
  stamp.Play();
  audio.Sync();
  EXPECT_EQ(audio.Starts(), 3u);
  EXPECT_TRUE(audio.Sounding(hum));
  EXPECT_TRUE(audio.Sounding(stamp));
  hum.Stop();
  audio.Sync();
  EXPECT_FALSE(audio.Sounding(hum));
  EXPECT_TRUE(audio.Sounding(stamp)) << "stopping one leaves the others";
  stamp.Play();
  stamp.Stop();
  audio.Sync();
  EXPECT_EQ(audio.Starts(), 3u) << "played and stopped between two syncs: nothing to hear";
}

TEST_F(WindowSound, SoundAndMusicPauseUnderAFullScreenAdAndGoOnAfterIt) {
  SdlAudio audio(world);
  ASSERT_TRUE(audio.Open());
  SoundSource& music = Source("music", "music", true, true);
  SoundSource& hum = Source("machine_s", "machine", true);
  world.Step(1.0f / 60);
  music.Play();
  hum.Play();
  audio.Sync();
  SceneObject& ad = world.CreateObject("ad_panel");
  world.CoverScene(ad.Id());
  audio.Sync();
  EXPECT_TRUE(audio.Paused());
  EXPECT_TRUE(Mix_PausedMusic());
  world.UncoverScene();
  audio.Sync();
  EXPECT_FALSE(audio.Paused());
  EXPECT_FALSE(Mix_PausedMusic());
  EXPECT_TRUE(audio.Sounding(music));
  EXPECT_TRUE(audio.Sounding(hum));
  EXPECT_EQ(audio.Starts(), 2u) << "they go on; nothing starts again";
}

TEST_F(WindowSound, SoundsEndWithTheirObjectsAndMusicHasItsOwnChannel) {
  SdlAudio audio(world);
  ASSERT_TRUE(audio.Open());
  SoundSource& music = Source("music", "music", true, true);
  SoundSource& truck = Source("truck_s", "truck", true);
  world.Step(1.0f / 60);
  music.Play();
  truck.Play();
  audio.Sync();
  EXPECT_TRUE(audio.Sounding(music));
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_TRUE(audio.Sounding(truck));
  truck.object().SetActive(false);
  audio.Sync();
  EXPECT_FALSE(audio.Sounding(truck)) << "an inactive object is silent";
  world.Destroy(music.object());
  world.Step(1.0f / 60);
  audio.Sync();
  EXPECT_FALSE(Mix_PlayingMusic()) << "the music object left the world";
}

TEST_F(WindowSound, WithoutAnAudioDeviceTheGameIsSilentAndSaysSoOnce) {
  ScopedEnv nowhere("SDL_AUDIODRIVER", "no_such_device");
  struct Lines : WorldListener {
    std::vector<std::string> lines;
    void OnLog(LogLevel, const std::string& text) override { lines.push_back(text); }
  } log;
  world.AddListener(&log);
  {
    SdlAudio audio(world);
    EXPECT_FALSE(audio.Open());
    SoundSource& s = Source("task_s", "task");
    world.Step(1.0f / 60);
    s.Play();
    audio.Sync();
    audio.Sync();
    EXPECT_FALSE(audio.Sounding(s));
  }
  world.RemoveListener(&log);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no audio device"), std::string::npos) << log.lines[0];
}

TEST(Window, KnowsMesasGlDriversThatDrawOnTheCpu) {
  struct Case {
    const char* gl_renderer;
    bool on_the_cpu;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Intel(R) UHD Graphics 620)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareGlRenderer(c.gl_renderer), c.on_the_cpu) << c.gl_renderer;
}

// The software renderer into a surface, as in the window where GL draws on the CPU: the surface
// keeps each frame, and the drawer draws only what changed over it.
struct Screen {
  Screen(World& world, int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer) drawer = std::make_unique<SdlDrawer>(renderer, world);
  }
  ~Screen() {
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // The window takes a new size: its camera sees the new one (the surface stays as large).
  void Resize(int w, int h) {
    camera_w = w;
    camera_h = h;
  }
  Camera View() const {
    Camera camera;
    camera.screen_w = camera_w ? camera_w : surface->w;
    camera.screen_h = camera_h ? camera_h : surface->h;
    return camera;
  }
  // Draws what changed, as the window does; returns what the drawer said changed.
  SdlDrawer::Changes DrawChanges(const DrawList& list) {
    SdlDrawer::Changes changes = drawer->Take(list, View());
    drawer->DrawChanges();
    SDL_RenderFlush(renderer);
    return changes;
  }
  void DrawWhole(const DrawList& list) {
    drawer->Draw(list, View());
    SDL_RenderFlush(renderer);
  }
  // The first row and column where two screens' pixels differ, or empty when none does.
  std::string FirstDifference(const Screen& other) const {
    for (int y = 0; y < surface->h; ++y) {
      const auto* a = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
      const auto* b = static_cast<const uint8_t*>(other.surface->pixels) + static_cast<size_t>(y) * other.surface->pitch;
      if (std::memcmp(a, b, static_cast<size_t>(surface->w) * 4) == 0) continue;
      int x = 0;
      while (std::memcmp(a + x * 4, b + x * 4, 4) == 0) ++x;
      return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    return "";
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlDrawer> drawer;
  int camera_w = 0, camera_h = 0;  // 0: the surface's size
};

// Every frame of the game drawn twice, once changes only over the last frame and once whole: the
// two pictures are the same to the last pixel. The menu breathes its play button, the crane and
// truck move, the furnace throws particles, and the built-in player plays.
TEST(WindowChanges, DrawingOnlyWhatChangedGivesTheWholeDrawingPixelForPixel) {
  struct Case {
    const char* scene;
    int w, h;
    double seconds;
  };
  const Case cases[] = {
      {"1", 1280, 720, 3},   // the main menu, 16:9
      {"3", 960, 720, 6},    // the crane and the truck, 4:3 (letterboxed)
      {"5", 1280, 720, 6},   // melting: the furnace's particles
      {"8", 1680, 720, 4},   // assembly at 21:9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("scene ") + c.scene + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
    ComponentRegistry registry;
    RegisterComponents(registry);
    World world;
    world.echo_log = false;
    world.scenes().SetRegistry(&registry);
    world.scenes().SetSceneTable(GameSceneTable(ScenesDir()));
    world.scenes().check_scene = CheckSceneImages;
    AdNetworkOptions no_ads;
    no_ads.fill = 0;
    ConfigureAdNetworks(world, no_ads);
    ASSERT_EQ(world.scenes().LoadSceneNow(c.scene), "");
    Camera player_view;
    Autoplay player(world, player_view, 1);
    SceneWatch scenes(world);
    Screen changes_only(world, c.w, c.h), whole(world, c.w, c.h);
    ASSERT_TRUE(changes_only.drawer && whole.drawer) << SDL_GetError();
    DrawList list;
    int changed_in_part = 0, same = 0;
    const int frames = static_cast<int>(c.seconds * 60);
    for (int frame = 0; frame < frames && !world.QuitRequested(); ++frame) {
      player.BeforeStep();
      world.Step(kFixedStep);
      if (scenes.art_stale) {
        changes_only.drawer->LoadSceneArt(world);
        whole.drawer->LoadSceneArt(world);
        scenes.art_stale = false;
      }
      list.Build(world);
      SdlDrawer::Changes changes = changes_only.DrawChanges(list);
      whole.DrawWhole(list);
      if (!changes.all) (changes.rects.empty() ? same : changed_in_part) += 1;
      std::string differs = changes_only.FirstDifference(whole);
      ASSERT_EQ(differs, "") << "frame " << frame << ": drawn " << (changes.all ? "whole" : "in part");
    }
    EXPECT_GT(changed_in_part + same, frames / 2) << "most frames change only a part of the picture, or none";
  }
}

// A few sprites of the tests' own art (16 px images, so every sprite is scaled), a frame drawn,
// one change made, and the next frame drawn changes only: where the drawer says it changed, and
// that the picture is the whole drawing's.
class WindowChangesOf : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("pw_changes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "sprites");
    for (const char* name : {"white", "stripes"}) {
      std::vector<uint8_t> rgba;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          uint8_t v = std::strcmp(name, "white") == 0 || (x / 2 + y) % 2 ? 255 : 60;
          rgba.insert(rgba.end(), {v, v, uint8_t(255 - v / 2), uint8_t(y < 2 ? 128 : 255)});
        }
      for (const char* suffix : {".png", "@2x.png"})
        ASSERT_TRUE(stbi_write_png((dir_ / "sprites" / (std::string(name) + suffix)).c_str(), 16, 16, 4, rgba.data(), 64));
    }
    ::setenv("PEDALWORKS_ASSETS", dir_.c_str(), 1);
    world.echo_log = false;
  }
  void TearDown() override {
    ::unsetenv("PEDALWORKS_ASSETS");
    std::filesystem::remove_all(dir_);
  }
  SpriteRenderer& Sprite(const std::string& name, const std::string& image, Vec3 at, Vec3 size, int order) {
    SceneObject& o = world.CreateObject(name);
    o.SetLocalPosition(at);
    return AddSprite(o, image, {}, size, order);
  }
  World world;
  std::filesystem::path dir_;
};

TEST_F(WindowChangesOf, ASpriteAColourOrASizeDrawOnlyWhereTheyChange) {
  enum class Want { kNothing, kPart, kAll };
  struct Case {
    const char* what;
    std::function<void(World&, Screen&)> change;
    Want want;
    Vec3 inside;  // a scene point the changed rectangles hold (when kPart)
    bool backdrop = true;
  };
  auto sprite = [](World& w, const char* name) -> SpriteRenderer& {
    return *w.objects().Find(name)->Get<SpriteRenderer>();
  };
  const Case cases[] = {
      {"nothing changes: the frame on screen is this one", [](World&, Screen&) {}, Want::kNothing, {}},
      {"the button moves", [&](World& w, Screen&) { w.objects().Find("button")->SetLocalPosition({1.3f, -0.5f, 0}); },
       Want::kPart, {1.3f, -0.5f, 0}},
      {"the button breathes a little bigger",
       [&](World& w, Screen&) { w.objects().Find("button")->SetLocalScale({1.06f, 1.06f, 1}); }, Want::kPart, {1, -0.5f, 0}},
      {"the turned plate turns on", [&](World& w, Screen&) { w.objects().Find("plate")->SetLocalEuler({0, 0, 40}); },
       Want::kPart, {-2, 1, 0}},
      {"the plate goes red", [&](World& w, Screen&) { sprite(w, "plate").color = {1, 0, 0, 1}; }, Want::kPart,
       {-2, 1, 0}},
      {"the button is hidden", [&](World& w, Screen&) { sprite(w, "button").shown = false; }, Want::kPart,
       {1, -0.5f, 0}},
      {"a sprite comes on under the others",
       [&](World& w, Screen&) {
         SceneObject& o = w.CreateObject("spark");
         o.SetLocalPosition({3, 2, 0});
         auto& s = o.Add<SpriteRenderer>();
         s.image = "white";
         s.size = {0.3f, 0.3f, 0};
         s.sorting_order = 1;
       },
       Want::kPart, {3, 2, 0}},
      {"a sprite flies off the screen", [&](World& w, Screen&) { w.objects().Find("button")->SetLocalPosition({40, 0, 0}); },
       Want::kPart, {1, -0.5f, 0}},
      {"a sprite is not a number", [&](World& w, Screen&) { w.objects().Find("button")->SetLocalPosition({NAN, 0, 0}); },
       Want::kPart, {1, -0.5f, 0}},
      {"the backdrop changes colour: everything", [&](World& w, Screen&) { sprite(w, "backdrop").color = {0.5f, 0.5f, 0.5f, 1}; },
       Want::kAll, {}},
      {"the window has a new size", [](World&, Screen& screen) { screen.Resize(960, 720); }, Want::kAll, {}},
      {"the window grows wider, with no backdrop over the letterbox",
       [](World&, Screen& screen) { screen.Resize(1680, 720); }, Want::kAll, {}, false},
      {"the scene's art is loaded again", [](World& w, Screen& screen) { screen.drawer->LoadSceneArt(w); },
       Want::kAll, {}},
      {"the window lost its picture", [](World&, Screen& screen) { screen.drawer->Forget(); }, Want::kAll, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World& w = world;
    for (SceneObject* o : w.objects().AllObjects()) w.Destroy(*o);
    w.Step(kFixedStep);
    if (c.backdrop) Sprite("backdrop", "stripes", {0, 0, 0}, {12, 8, 0}, -10);
    Sprite("plate", "stripes", {-2, 1, 0}, {2.5f, 1.5f, 0}, 0).object().SetLocalEuler({0, 0, 20});
    Sprite("button", "white", {1, -0.5f, 0}, {2.2f, 2.2f, 0}, 4).color = {0.2f, 0.6f, 1, 0.8f};
    Sprite("logo", "stripes", {1, 1.4f, 0}, {2.8f, 2, 0}, 2);
    w.Step(kFixedStep);
    Screen changes_only(w, 1280, 720), whole(w, 1280, 720);
    ASSERT_TRUE(changes_only.drawer && whole.drawer) << SDL_GetError();
    DrawList list;
    list.Build(w);
    ASSERT_TRUE(changes_only.DrawChanges(list).all) << "the first frame is drawn whole";

    c.change(w, changes_only);
    w.Step(kFixedStep);
    list.Build(w);
    whole.Resize(changes_only.camera_w, changes_only.camera_h);
    SdlDrawer::Changes changes = changes_only.DrawChanges(list);
    whole.DrawWhole(list);
    EXPECT_EQ(changes.all, c.want == Want::kAll);
    EXPECT_EQ(changes.rects.empty(), c.want != Want::kPart);
    if (c.want == Want::kPart) {
      float px, py;
      changes_only.View().WorldToScreen(c.inside, px, py);
      SDL_Point p{static_cast<int>(px), static_cast<int>(py)};
      bool held = false;
      for (const SDL_Rect& r : changes.rects) {
        held = held || SDL_PointInRect(&p, &r);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 1280 && r.y + r.h <= 720) << "inside the view";
      }
      EXPECT_TRUE(held) << "the change at (" << p.x << ", " << p.y << ") is redrawn";
      int area = 0;
      for (const SDL_Rect& r : changes.rects) area += r.w * r.h;
      EXPECT_LT(area, 1280 * 720 / 2) << "only a part is drawn";
    }
    EXPECT_EQ(changes_only.FirstDifference(whole), "") << "the picture is the whole drawing's";
  }
}

// The window's own loop on SDL's offscreen driver: it says in its log how its frames were shown.
TEST_F(WindowChangesOf, TheWindowShowsAStillFrameOnceAndAMovingOneEveryFrame) {
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  struct Case {
    const char* what;
    bool moving;
    const char* render_driver;  // nullptr: the window's own choice
  };
  const Case cases[] = {
      {"still", false, nullptr},
      {"a sprite moving every step", true, nullptr},
      {"still, on GL as asked", false, "opengles2"},
      {"a sprite moving every step, on GL as asked", true, "opengles2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv render_driver("SDL_RENDER_DRIVER", c.render_driver);
    World w;
    w.echo_log = false;
    struct Lines : WorldListener {
      std::string shown;
      bool on_gl = true;  // until the window says it draws with the software renderer
      void OnLog(LogLevel, const std::string& text) override {
        if (text.rfind("window: ", 0) == 0) shown = text;
        if (text.find("drawing with the software renderer") != std::string::npos) on_gl = false;
      }
    } log;
    w.AddListener(&log);
    SceneObject& o = w.CreateObject("button");
    auto& s = o.Add<SpriteRenderer>();
    s.image = "white";
    s.size = {2, 2, 0};
    int steps = 0;
    Options options;
    EXPECT_EQ(RunWindow(w, options,
                        [&] {
                          if (c.moving) o.SetLocalPosition({steps * 0.05f, 0, 0});
                          w.Step(kFixedStep);
                          return ++steps < 40;
                        }),
              0);
    w.RemoveListener(&log);
    long frames = -1, whole = -1, changes = -1, same = -1;
    ASSERT_EQ(std::sscanf(log.shown.c_str(), "window: %ld frames, %ld drawn whole, %ld changes only, %ld the same", &frames,
                          &whole, &changes, &same),
              4)
        << log.shown;
    EXPECT_EQ(frames, whole + changes + same);
    EXPECT_GE(whole, 1) << "the first frame is drawn";
    // A frame that ran no step (it came early) shows what is already there, moving or not; the
    // window itself may be shown or exposed once or twice as it opens.
    if (c.moving) {
      EXPECT_GE(whole + changes, 3) << log.shown;
      EXPECT_LT(same, frames / 2) << log.shown;
    } else {
      EXPECT_LE(whole + changes, 3) << log.shown;
      EXPECT_GE(same, frames - 3) << log.shown;
    }
    // GL's back buffer holds no earlier frame to draw changes over; where GL is its own choice
    // here (offscreen, Mesa's llvmpipe, or no GL at all), the window draws with the software
    // renderer and changes only.
    if (log.on_gl) {
      EXPECT_EQ(changes, 0) << log.shown;
    } else if (c.moving) {
      EXPECT_GE(changes, 2) << log.shown;
    }
    if (!c.render_driver) {
      EXPECT_FALSE(log.on_gl) << "offscreen, GL draws on the CPU or is not there";
    }
  }
}

}  // namespace
}  // namespace pw::app

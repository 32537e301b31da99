// The browser front end: the game in a page's canvas. The page's script (web/pedalworks-page.js)
// turns the address's query into the command line (?autoplay=1 is --autoplay, &trace=console
// writes the event trace to the console, one JSON line per message), mounts the browser's storage
// for the settings store, and unlocks sound at the first touch. This side runs the fixed 1/60 s
// steps paced by the display's frames, draws with WebGL (only frames that differ from the one
// shown) and takes touch, mouse and the Escape key. A quit shows the page's "see you" picture, from
// which a touch starts a new game; a lost WebGL context is rebuilt with every texture when the
// browser gives it back; the stage being played is kept in the settings for a reload.

#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/front_end.h"
#include "app/scene_watch.h"
#include "app/game.h"
#include "shell/play_clock.h"
#include "app/options.h"
#include "app/frame_clock.h"
#include "kit/factory_flow.h"
#include "shell/game_manager.h"
#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"
#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/opener.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "web/gl_drawer.h"
#include "web/web_audio.h"

// clang-format off
EM_JS(void, pw_page_open_link, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});
EM_JS(void, pw_page_save_settings, (), {
  if (Module.pwSaveSettings) Module.pwSaveSettings();
});
EM_JS(void, pw_page_first_frame, (), {
  if (Module.pwFirstFrame) Module.pwFirstFrame();
});
EM_JS(void, pw_page_game_over, (int code), {
  if (Module.pwGameOver) Module.pwGameOver(code);
});
EM_JS(void, pw_page_see_you, (int shown), {
  if (Module.pwSeeYou) Module.pwSeeYou(!!shown);
});
EM_JS(void, pw_page_no_webgl, (), {
  if (Module.pwNoWebGL) Module.pwNoWebGL();
});
EM_JS(int, pw_page_turned, (), {
  return Module.pwTurned ? 1 : 0;
});
EM_JS(double, pw_page_pixel_ratio, (), {
  return window.devicePixelRatio || 1;
});
// clang-format on

namespace pw::app {

// The page has no SDL front end: no window of its own, and no folder to write PNGs into (the
// browser test takes its screenshots itself).
const SdlFrontEnd* FindSdlFrontEnd(std::string& error) {
  error = "not written by the web page";
  return nullptr;
}

}  // namespace pw::app

namespace pw::web {

using app::SceneWatch;

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kSettingsFile = "/prefs/settings.json";
// A screen denser than this draws at this density: art drawn at twice its size is as sharp as it gets, and a
// 3x phone's canvas would cost fill rate for nothing.
constexpr double kMaxPixelRatio = 2.0;
// The art's own size is for this many pixels to a scene unit (a view 720 pixels high).
constexpr float kArtPixelsPerUnit = 120;

struct Page {
  app::Options options;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<GlDrawer> drawer;
  std::unique_ptr<WebAudio> audio;
  std::unique_ptr<SceneWatch> scenes;
  DrawList list;
  app::FrameClock clock;
  double last_ms = 0;
  int speed = 1;        // fixed steps per step that real time asks for (a test's fast-forward)
  // The browser test's screenshots: with --hold-scenes the game holds still one second into
  // each scene (as --shots takes them) until the test has released that scene
  // (pw_web_release_scene).
  bool hold_scenes = false;
  double hold_at = -1;  // game time of the next hold; -1: none due
  int scenes_shown = 0, scenes_released = 0;
  int css_w = 0, css_h = 0;  // the canvas's size on the page, in CSS pixels
  int pixel_w = 0, pixel_h = 0;
  bool drew = false, over = false;
  bool context_lost = false;
  // The back key: a press and release between two frames still reaches the game for one step.
  bool escape_down = false, escape_stepped = false;
  // Time spent in our own frame code (steps, sound, building and sending the draw calls).
  double busy_ms = 0;
  int64_t frames = 0;
  // Touch ids the browser gives, each mapped to a finger id of ours from 1 up (0 is the mouse).
  std::unordered_map<long, int> fingers;
  int next_finger = 1;
  bool mouse_down = false;
  // The settings file as last saved to the browser's storage.
  ino_t settings_ino = 0;
  time_t settings_mtime = 0;
  off_t settings_size = -1;
};

Page* page = nullptr;

Vec3 ToWorld(double x, double y) {
  Camera camera;
  camera.screen_w = page->css_w > 0 ? page->css_w : 1;
  camera.screen_h = page->css_h > 0 ? page->css_h : 1;
  return camera.ScreenToWorld(static_cast<float>(x), static_cast<float>(y));
}

PointerInput& Pointers() { return page->game->world().GetSystem<PointerInput>(); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  if (!page || page->over) return EM_TRUE;
  for (int k = 0; k < e->numTouches; ++k) {
    const EmscriptenTouchPoint& t = e->touches[k];
    if (!t.isChanged) continue;
    Vec3 p = ToWorld(t.targetX, t.targetY);
    auto it = page->fingers.find(t.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (it == page->fingers.end()) {
        it = page->fingers.emplace(t.identifier, page->next_finger).first;
        page->next_finger = page->next_finger == INT_MAX ? 1 : page->next_finger + 1;
      }
      Pointers().Press(it->second, p);
    } else if (it != page->fingers.end()) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        Pointers().Move(it->second, p);
      } else {
        Pointers().Release(it->second, p);  // a cancelled touch ends where it was last seen
        page->fingers.erase(it);
      }
    }
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (!page || page->over) return EM_FALSE;
  Vec3 p = ToWorld(e->targetX, e->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button != 0) return EM_FALSE;
      page->mouse_down = true;
      Pointers().Press(0, p);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e->button != 0 || !page->mouse_down) return EM_FALSE;
      page->mouse_down = false;
      Pointers().Release(0, p);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (!page->mouse_down) return EM_FALSE;
      Pointers().Move(0, p);
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

// Escape is the game's back key. The browser's own back (its button, Alt+Left, a tablet's back
// gesture) is left to the browser: the page never holds the child in.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  if (!page || std::string(e->key) != "Escape") return EM_FALSE;
  if (page->over) return EM_TRUE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    if (!page->escape_down) page->escape_stepped = false;
    page->escape_down = true;
    page->game->world().SetKeyDown("escape", true);
  } else {
    page->escape_down = false;
    if (page->escape_stepped) page->game->world().SetKeyDown("escape", false);  // else after the next step
  }
  return EM_TRUE;
}

// The canvas follows the page's size and the screen's density; the camera letterboxes inside it.
void FitCanvas() {
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
  double ratio = std::min(std::max(pw_page_pixel_ratio(), 1.0), kMaxPixelRatio);
  page->css_w = static_cast<int>(std::lround(css_w));
  page->css_h = static_cast<int>(std::lround(css_h));
  int w = static_cast<int>(std::lround(css_w * ratio)), h = static_cast<int>(std::lround(css_h * ratio));
  if (w != page->pixel_w || h != page->pixel_h) {
    page->pixel_w = w;
    page->pixel_h = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
  }
}

// The settings store writes its file atomically (a new file renamed over the old); a file that
// changed is copied into the browser's storage, so the consent holds on the next visit.
void SaveSettingsIfChanged() {
  struct stat st {};
  if (stat(kSettingsFile, &st) != 0) return;
  if (st.st_ino == page->settings_ino && st.st_mtime == page->settings_mtime && st.st_size == page->settings_size)
    return;
  page->settings_ino = st.st_ino;
  page->settings_mtime = st.st_mtime;
  page->settings_size = st.st_size;
  pw_page_save_settings();
}

// The stage being played is kept in the settings (by its scene file's index), so a reload or a
// tab the browser discarded starts that stage again, not the menu: the stages and the end screen
// of the factory's order are kept; the menu, the splash and the loading scene clear it.
// A trip home that is not over yet (the child left a stage by the home button and has not played
// on) is kept too, by the stage's index, so that after a reload on the menu play still leads back
// to that stage, as it does without the reload.
constexpr const char* kStageKey = "web_stage";
constexpr const char* kHomeFromKey = "web_home_from";

bool KeptScene(World& world, std::string_view name) {
  const kit::FactoryFlow& flow = kit::FactoryFlow::Of(world);
  return flow.IsStage(name) || flow.EndsRound(name);
}

// Whether the index kept names a scene of the table that is kept.
bool KeptStage(World& world, int index) {
  for (const SceneEntry& e : world.scenes().SceneTable())
    if (e.index == index) return KeptScene(world, e.name);
  return false;
}

class StageKeeper : public WorldListener {
 public:
  explicit StageKeeper(World& world) : world_(world) { world_.AddListener(this); }
  ~StageKeeper() override { world_.RemoveListener(this); }
  void OnScene(int index, const std::string& name) override {
    // The rest scene of a used-up day ends the stage: tomorrow starts from the menu.
    if (name == kClosedScene) world_.settings().SetInt(kStageKey, 0);
    // A scene off the order (the workshop, the parents' corner, the rest scene) belongs to the
    // stage it came from.
    if (!kit::FactoryFlow::Of(world_).InOrder(name)) return;
    world_.settings().SetInt(kStageKey, KeptScene(world_, name) ? index : 0);
    int home_from = 0;
    for (const SceneEntry& e : world_.scenes().SceneTable())
      if (e.name == GameManager::Instance(world_).home_from) home_from = e.index;
    world_.settings().SetInt(kHomeFromKey, home_from);
  }

 private:
  World& world_;
};

std::unique_ptr<StageKeeper> stage_keeper;

// Links go out through the page (a new tab), never through a program.
bool OpenLink(const std::string& url) {
  pw_page_open_link(url.c_str());
  return true;
}

// A new game in the page (at the start, and again after a quit): the game, then what draws and
// sounds it. Returns false when not even the first scene loads.
bool StartGame(app::Options options) {
  page->scenes.reset();
  stage_keeper.reset();
  page->audio.reset();
  page->drawer.reset();
  page->game.reset();
  page->over = false;
  page->hold_at = -1;
  page->game = std::make_unique<app::Game>(options);
  if (options.scene.empty() && options.autoplay == 0 && options.monkey == 0) {
    const int kept = page->game->world().settings().GetInt(kStageKey);
    if (KeptStage(page->game->world(), kept)) {
      options.scene = std::to_string(kept);
      page->game = std::make_unique<app::Game>(options);
    }
  }
  page->game->world().link_opener = OpenLink;
  if (options.scene.empty()) {
    World& w = page->game->world();
    const int from = w.settings().GetInt(kHomeFromKey);
    for (const SceneEntry& e : w.scenes().SceneTable())
      if (from > 0 && e.index == from && kit::FactoryFlow::Of(w).IsStage(e.name)) GameManager::Instance(w).home_from = e.name;
  }
  if (std::string error = page->game->Start(); !error.empty()) {
    std::fprintf(stderr, "%s\n", app::RefusalText(error).c_str());
    if (options.scene.empty()) return false;
    options.scene.clear();  // a scene named in the address, or kept, that does not load: play from the start
    page->game = std::make_unique<app::Game>(options);
    page->game->world().link_opener = OpenLink;
    if (error = page->game->Start(); !error.empty()) return false;
  }
  World& world = page->game->world();
  page->drawer = std::make_unique<GlDrawer>(world);
  page->audio = std::make_unique<WebAudio>(world);
  page->scenes = std::make_unique<SceneWatch>(world);
  stage_keeper = std::make_unique<StageKeeper>(world);
  stage_keeper->OnScene(world.scenes().SceneIndex(), world.scenes().SceneName());
  page->fingers.clear();
  page->mouse_down = false;
  page->escape_down = false;
  page->last_ms = emscripten_get_now();
  page->clock.Reset();
  return true;
}

// The game has quit (the back key on the menu, the parents' Quit): the page cannot close, so it
// shows a calm "see you" picture with the sound off, and a touch there starts a new game.
void SeeYou() {
  page->over = true;
  page->audio.reset();  // every voice stops
  SaveSettingsIfChanged();
  pw_page_see_you(1);
}

EM_BOOL OnContextLost(int, const void*, void*) {
  page->context_lost = true;
  if (page->drawer) page->drawer->ContextLost();
  return EM_TRUE;  // the browser may give the context back
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  page->context_lost = false;
  if (page->game) {
    page->drawer = std::make_unique<GlDrawer>(page->game->world());
    page->scenes->art_stale = true;  // every texture of the scene again
  }
  return EM_TRUE;
}

void Frame() {
  double now = emscripten_get_now();
  int steps = page->clock.Advance((now - page->last_ms) / 1000.0) * page->speed;
  page->last_ms = now;
  if (page->over || page->context_lost) return;  // the see-you picture, or no canvas to draw on
  // While the page is still drawing a new scene's art into its textures the game waits, and the
  // canvas keeps what it showed: a scene starts whole.
  // Under the page's picture that asks for the screen to be turned, the game holds still too.
  const bool art_pending = page->drawer->ArtPending();
  if (art_pending || pw_page_turned() || (page->hold_scenes && page->scenes_shown > page->scenes_released)) {
    steps = 0;
    page->clock.Reset();
  }
  // A new scene is drawn before it plays on: the steps owed stop at a scene load, so even a
  // fast-forward shows every scene's first frame.
  World& world = page->game->world();
  for (int k = 0; k < steps && !page->over && !page->scenes->art_stale; ++k) {
    if (page->hold_at >= 0 && world.Time() >= page->hold_at - 1e-6) break;
    const bool more = page->game->Step();
    if (page->escape_down || !page->escape_stepped) {
      page->escape_stepped = true;
      if (!page->escape_down) world.SetKeyDown("escape", false);
    }
    if (!more) {
      world.settings().SetInt(kStageKey, 0);  // a new game after a quit starts from the menu
      world.settings().SetInt(kHomeFromKey, 0);
      int code = page->game->Finish();
      pw_page_game_over(code);
      SeeYou();
      return;
    }
  }
  SaveSettingsIfChanged();
  page->audio->Sync();

  FitCanvas();
  {
    Camera camera;
    camera.screen_w = page->pixel_w > 0 ? page->pixel_w : 1;
    camera.screen_h = page->pixel_h > 0 ? page->pixel_h : 1;
    page->drawer->SetArtScale(camera.PixelsPerUnit() / kArtPixelsPerUnit);
  }
  if (page->scenes->art_stale) {
    page->drawer->LoadSceneArt(page->game->world());
    page->scenes->art_stale = false;
    page->last_ms = emscripten_get_now();  // loading is not play: the game does not make up for it
    if (page->hold_scenes) {
      if (page->hold_at >= 0) ++page->scenes_shown;  // the last scene went before its second
      page->hold_at = world.Time() + 1.0;
    }
  }
  if (page->pixel_w > 0 && page->pixel_h > 0 && !art_pending && !page->drawer->ArtPending()) {
    page->list.Build(page->game->world());
    Camera camera;
    camera.screen_w = page->pixel_w;
    camera.screen_h = page->pixel_h;
    const bool drawn = page->drawer->Draw(page->list, camera);
    if (drawn && !page->drew) {
      page->drew = true;
      pw_page_first_frame();
    }
    if (page->hold_at >= 0 && world.Time() >= page->hold_at - 1e-6) {
      ++page->scenes_shown;
      page->hold_at = -1;
    }
  }
  page->busy_ms += emscripten_get_now() - now;
  ++page->frames;
}

// The page's own options after the command line's: --speed N (fast-forward for tests) and
// --hold-scenes (hold still one second into each scene until it is released).
std::vector<std::string> TakePageOptions(std::vector<std::string> args) {
  std::vector<std::string> rest;
  for (size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--speed" && k + 1 < args.size()) {
      int speed = std::atoi(args[++k].c_str());
      page->speed = speed >= 1 && speed <= 64 ? speed : 1;
    } else if (args[k] == "--hold-scenes") {
      page->hold_scenes = true;
    } else {
      rest.push_back(args[k]);
    }
  }
  return rest;
}

}  // namespace

}  // namespace pw::web

using namespace pw;
using namespace pw::web;

extern "C" {

// For the browser test: where the objects are on the page, and what a finger can do now (the
// game's own answer, touch_target.h: each target's kind, its box as the page shows it, whether a
// hint points at it, whether it leaves the game or asks the gate, a drag's goal), in CSS pixels,
// so it can put a finger on a control. The returned text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* pw_web_query() {
  static std::string text;
  nlohmann::json out = nlohmann::json::object();
  if (!page || !page->game) return "{}";
  World& world = page->game->world();
  Camera camera;
  camera.screen_w = page->css_w;
  camera.screen_h = page->css_h;
  out["scene"] = world.scenes().SceneName();
  out["index"] = world.scenes().SceneIndex();
  out["over"] = page->over;
  out["ppu"] = camera.PixelsPerUnit();
  out["frames"] = page->frames;
  out["busy_ms"] = page->busy_ms;
  nlohmann::json objects = nlohmann::json::array();
  for (SceneObject* o : world.objects().AllObjects()) {
    if (!o->ActiveInHierarchy()) continue;
    nlohmann::json j;
    j["name"] = o->Name();
    j["parent"] = o->Parent() ? o->Parent()->Name() : "";
    float x, y;
    camera.WorldToScreen(o->Position(), x, y);
    j["x"] = x;
    j["y"] = y;
    if (auto* sprite = o->Get<SpriteRenderer>()) j["image"] = sprite->image;  // what a grown-up reads on it
    objects.push_back(std::move(j));
  }
  out["objects"] = std::move(objects);
  // A box on the page: its middle and its sides, in CSS pixels (a finger needs room).
  auto page_box = [&](const Area& a) {
    float x0, y0, x1, y1;
    camera.WorldToScreen({a.x0, a.y1, 0}, x0, y0);
    camera.WorldToScreen({a.x1, a.y0, 0}, x1, y1);
    return nlohmann::json{{"x", (x0 + x1) / 2}, {"y", (y0 + y1) / 2}, {"w", x1 - x0}, {"h", y1 - y0}};
  };
  nlohmann::json targets = nlohmann::json::array();
  for (const TouchTarget& t : TouchTargets(world, camera)) {
    nlohmann::json j = page_box(t.seen);
    j["name"] = t.object->Name();
    j["kind"] = t.kind == TouchKind::kTap ? "tap" : t.kind == TouchKind::kHold ? "hold" : "drag";
    j["hinted"] = t.hinted;
    j["leaves"] = t.leaves;
    j["whole"] = t.Whole();
    if (t.goal) j["goal"] = page_box(*t.goal);
    targets.push_back(std::move(j));
  }
  out["targets"] = std::move(targets);
  text = out.dump();
  return text.c_str();
}

// For the browser test: holds the game still (non-zero) or lets it go on (0). Drawing goes on.
// Scenes shown so far (each counted when it has been drawn one second in), and the test's word
// that the first `count` of them may play on.
// The page's "see you" picture was touched: a new game, from the menu.
EMSCRIPTEN_KEEPALIVE void pw_web_play_again() {
  if (!page || !page->over) return;
  pw_page_see_you(0);
  if (!StartGame(page->options)) std::fprintf(stderr, "pedalworks: the game does not start again\n");
}

// The page was put away (another tab, the phone's home screen): the day's play is kept now, as
// the browser may end the page without another word.
EMSCRIPTEN_KEEPALIVE void pw_web_pause() {
  if (!page || !page->game || page->over) return;
  page->game->world().Pause();
  SaveSettingsIfChanged();
}

EMSCRIPTEN_KEEPALIVE int pw_web_scenes_shown() { return page ? page->scenes_shown : 0; }
// For the browser test: the game's own time in seconds (it stands still while the game holds).
EMSCRIPTEN_KEEPALIVE double pw_web_game_time() { return page && page->game ? page->game->world().Time() : 0; }
EMSCRIPTEN_KEEPALIVE void pw_web_release_scene(int count) {
  if (page && count > page->scenes_released) page->scenes_released = count;
}

}  // extern "C"

int main(int argc, char** argv) {
  // The browser's language is the page's LANG: the game takes the parent's language from it as
  // the desktop takes it from the system's, English for a language it does not speak.
  if (const char* lang = emscripten_run_script_string("navigator.language || ''"); lang && *lang)
    setenv("LANG", lang, 1);
  page = new Page;  // lives as long as the page
  std::vector<std::string> args = TakePageOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (auto error = app::ParseOptions(args, page->options)) {
    // A bad address is the grown-up's business: it goes to the console, the child sees the game.
    std::fprintf(stderr, "%s\n", app::RefusalText(*error + "; playing without the page's options").c_str());
    page->options = app::Options{};
  }
  page->options.headless = false;
  page->options.settings = std::string(kSettingsFile);
  page->options.shots.clear();

  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;  // sprites bring their own soft edges; multisampling would only cost fill rate
  attrs.majorVersion = 1;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context <= 0) {
    // The page looked for WebGL before it fetched the game; the canvas's own context can still be
    // refused (too many pages open, a blocked driver). The parent reads why, the child sees no error.
    std::printf("pedalworks: this browser gives no WebGL\n");
    pw_page_no_webgl();
    return 1;
  }
  emscripten_webgl_make_context_current(context);
  if (!StartGame(page->options)) return 1;
  SaveSettingsIfChanged();  // what the storage gave back is what is saved

  emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, OnContextRestored);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);

  page->last_ms = emscripten_get_now();
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}

// The front screens as the child meets them: the real scene files loaded through the app's
// registry and scene table, driven by finger presses on the buttons, checked on the timeline.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "adnet/ad_options.h"
#include "adnet/ad_panel.h"
#include "adnet/video_ads.h"
#include "app/components.h"
#include "effects/play_button_tween.h"
#include "platform/box_shape.h"
#include "platform/touch_target.h"
#include "kit/idle_rest.h"
#include "platform/particles.h"
#include "platform/scene_object.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "screens/splash.h"
#include "shell/game_manager.h"
#include "shell/scene_table.h"
#include "support/game_scenes.h"
#include "support/gate.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;
using testing::kStep;

// A wait or a tween made by a step sequence ends in the first frame at or after its time, and the
// screens start their sequences in the scene's first frame: so what is due T seconds after the
// scene starts happens within two frames after T.
constexpr double kLate = 2 * kStep + 1e-6;

constexpr const char* kPrivacyLink = "https://pedalworks.example/privacy";
constexpr const char* kStoreLink = "https://store.pedalworks.example/app";

// What happened, with the game time of each: scene starts, sounds started, completed taps, ad
// network lines, links opened and load requests.
class Timeline : public WorldListener {
 public:
  explicit Timeline(World& world) : world_(world) {}
  struct Entry {
    double t;
    std::string what;
  };

  void OnScene(int index, const std::string& name) override { Add("scene " + std::to_string(index) + " " + name); }
  void OnSound(const SceneObject& o, bool play) override {
    if (play) Add("sound " + o.Name());
  }
  void OnTap(const SceneObject& o, std::string_view, int) override { Add("tap " + o.Name()); }
  void OnAd(std::string_view network, std::string_view what) override {
    Add("ad " + std::string(network) + " " + std::string(what));
  }
  void OnQuit() override { Add("quit"); }
  void Add(std::string what) { entries.push_back({world_.Time(), std::move(what)}); }

  // The times of the entries that begin with `prefix`, in order.
  std::vector<double> Times(std::string_view prefix) const {
    std::vector<double> out;
    for (const Entry& e : entries)
      if (std::string_view(e.what).starts_with(prefix)) out.push_back(e.t);
    return out;
  }
  int Count(std::string_view prefix) const { return static_cast<int>(Times(prefix).size()); }
  // Index in `entries` of the first entry that begins with `prefix`, or -1.
  int IndexOf(std::string_view prefix) const {
    for (size_t k = 0; k < entries.size(); ++k)
      if (std::string_view(entries[k].what).starts_with(prefix)) return static_cast<int>(k);
    return -1;
  }
  std::string Dump() const {
    std::ostringstream s;
    for (const Entry& e : entries) s << "  " << e.t << " " << e.what << "\n";
    return s.str();
  }

  std::vector<Entry> entries;

 private:
  World& world_;
};

// One run of the game, headless: the app's registry and scene table, a settings store (the
// world's own in-memory one unless a launch gives it a file), links caught instead of opened.
class Game {
 public:
  explicit Game(Settings* settings = nullptr) {
    testing::UseGameScenes(world, registry);
    world.echo_log = false;
    if (settings) world.SetSettings(settings);
    world.AddListener(&timeline);
    world.AddListener(&log);
    world.scenes().on_load_requested = [this](int index) { timeline.Add("load " + std::to_string(index)); };
    world.link_opener = [this](const std::string& url) {
      timeline.Add("link " + url);
      return true;
    };
  }
  ~Game() {
    world.RemoveListener(&log);
    world.RemoveListener(&timeline);
  }

  // Loads a scene between frames, as the app does at launch; returns the refusal or "".
  std::string Load(const std::string& scene) {
    std::string refusal = world.scenes().LoadSceneNow(scene);
    scene_start = world.Time();
    return refusal;
  }
  // Both stop when the game asks to quit.
  void Until(double t) { testing::StepUntil(world, t, /*until_quit=*/true); }
  void For(double seconds) { Until(world.Time() + seconds); }
  void ForRun(double seconds) { testing::StepForRun(world, seconds, /*until_quit=*/true); }
  void CloseAd() {
    ASSERT_TRUE(world.GetSystem<AdPanels>().IsOpen());
    Tap("ad_close");
  }

  // A child's finger on the named object: down on where it is now, up again in the next frame.
  void Tap(std::string_view name) {
    testing::Tap(world, name);
  }
  bool Shown(std::string_view name) const { return world.objects().Find(name) != nullptr; }
  std::optional<std::string> Consent() {
    return world.GetSystem<SimVideoAds>().MetaDataValue("gdpr", "consent");
  }

  ComponentRegistry registry;
  World world;
  Timeline timeline{world};
  testing::Recorder log;
  double scene_start = 0;
};

// Checks that something due `after` seconds past `from` happened at that time, to the frame.
void ExpectAt(const std::vector<double>& times, double from, double after, const std::string& what,
              const Timeline& timeline) {
  ASSERT_EQ(times.size(), 1u) << what << " should happen once\n" << timeline.Dump();
  EXPECT_GE(times[0] - from, after - 1e-6) << what << " too early";
  EXPECT_LE(times[0] - from, after + kLate) << what << " too late";
}

// --- the consent panel ------------------------------------------------------------------

// Launches the game more than once over one settings file in a directory of its own.
class Privacy : public ::testing::Test {
 protected:

  // One launch: the store reads the file as it is now; the game starts in scene 0.
  struct Launch {
    explicit Launch(const fs::path& file) : settings(file.string(), [](const std::string&) {}), game(&settings) {
      EXPECT_EQ(game.Load("0"), "");
    }
    Settings settings;
    Game game;
  };

  void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  std::optional<int> StoredConsent() const {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("PolicyAgreed")) return std::nullopt;
    return j["PolicyAgreed"].get<int>();
  }

  testing::OwnTempDir dir{"pw-consent"};
  fs::path file = dir.path() / "settings.json";
};

TEST_F(Privacy, AtLaunchThePanelShowsUnlessConsentIsStored) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool panel;
  } cases[] = {
      {"first launch, no file", std::nullopt, true},
      {"consent stored", R"({"PolicyAgreed": 1})", false},
      {"a file cut short by a crash", R"({"PolicyAg)", true},
      {"another value", R"({"PolicyAgreed": 2})", true},
      {"no consent key", R"({"Volume": 1})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    if (c.file) Write(*c.file);
    Launch launch(file);
    Game& g = launch.game;
    g.world.Step(kStep);  // the first frame decides, without a tap
    EXPECT_EQ(g.Shown("PrivacyPanel"), c.panel);
    EXPECT_EQ(g.Shown("Game"), !c.panel) << "the rest of the screen waits behind the panel";
    EXPECT_EQ(g.Consent(), c.panel ? std::nullopt : std::optional<std::string>("true"));
    g.Until(g.scene_start + 3.5);
    EXPECT_EQ(g.timeline.Count("scene 1"), c.panel ? 0 : 1) << "the splash counts its 3 s only once the game is open";
    EXPECT_EQ(g.timeline.Count("tap"), 0);
  }
}

TEST_F(Privacy, QuitLeavesWithoutStoringAnythingAndTheNextLaunchAsksAgain) {
  {
    Launch first(file);
    first.game.For(1);
    first.game.Tap("quit");
    EXPECT_TRUE(first.game.world.QuitRequested());
    EXPECT_EQ(first.game.timeline.Count("quit"), 1);
  }
  EXPECT_EQ(StoredConsent(), std::nullopt);
  Launch second(file);
  second.game.world.Step(kStep);
  EXPECT_TRUE(second.game.Shown("PrivacyPanel"));
  EXPECT_FALSE(second.game.Shown("Game"));
}

TEST_F(Privacy, AcceptOpensTheGameAndEveryLaterLaunchSkipsThePanel) {
  {
    Launch first(file);
    Game& g = first.game;
    g.For(2);
    g.Tap("accept");
    EXPECT_TRUE(g.Shown("PrivacyPanel")) << "the gate comes first";
    testing::PassGate(g.world);
    std::vector<double> accepted = {g.world.Time()};
    EXPECT_FALSE(g.Shown("PrivacyPanel"));
    EXPECT_TRUE(g.Shown("Game"));
    EXPECT_TRUE(g.Shown("logo"));
    EXPECT_EQ(g.Consent(), "true");
    EXPECT_EQ(StoredConsent(), 1) << "written at once, not at exit";
    g.Until(accepted[0] + 3.5);
    ExpectAt(g.timeline.Times("scene 1"), accepted[0], 3, "the menu after the splash's 3 s", g.timeline);
  }
  for (int launch = 2; launch <= 3; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    Launch next(file);
    next.game.world.Step(kStep);
    EXPECT_FALSE(next.game.Shown("PrivacyPanel")) << "hidden in its first frame";
    EXPECT_TRUE(next.game.Shown("Game"));
    EXPECT_EQ(next.game.Consent(), "true") << "the video network is told at every launch";
    EXPECT_EQ(StoredConsent(), 1);
  }
}

TEST_F(Privacy, AcceptIsBehindTheGrownUpsGateAWrongKeyOrTheXLeavesThePanelUp) {
  struct Case {
    const char* name;
    std::function<void(Game&)> at_gate;
    bool accepted;
  };
  const Case cases[] = {
      {"a wrong key", [](Game& g) { g.Tap("gate_key" + std::to_string(testing::WrongKey(g.world))); }, false},
      {"the right first key, then a wrong one",
       [](Game& g) {
         g.Tap("gate_key" + std::to_string(ParentalGate::Open(g.world)->Answer()[0]));
         g.Tap("gate_key" + std::to_string(testing::WrongKey(g.world)));
       },
       false},
      {"the X", [](Game& g) { g.Tap("gate_close"); }, false},
      {"a grown-up's answer", [](Game& g) { testing::PassGate(g.world); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    {
      Launch launch(file);
      Game& g = launch.game;
      g.For(2);
      g.Tap("accept");
      ASSERT_NE(ParentalGate::Open(g.world), nullptr) << "a tap on Accept asks the gate";
      EXPECT_TRUE(g.Shown("PrivacyPanel"));
      EXPECT_FALSE(g.Shown("Game"));
      EXPECT_EQ(g.Consent(), std::nullopt);
      c.at_gate(g);
      g.For(0.5);
      EXPECT_EQ(ParentalGate::Open(g.world), nullptr) << "the gate has closed";
      EXPECT_EQ(g.Shown("Game"), c.accepted);
      EXPECT_EQ(g.Shown("PrivacyPanel"), !c.accepted);
      EXPECT_EQ(g.Consent(), c.accepted ? std::optional<std::string>("true") : std::nullopt);
      EXPECT_EQ(StoredConsent(), c.accepted ? std::optional<int>(1) : std::nullopt);
      if (!c.accepted) {
        // A child tapping Accept again and again only ever meets the question, or after a miss
        // nothing at all while the gate is locked.
        for (int k = 0; k < 4; ++k) {
          g.For(0.5);
          g.Tap("accept");
          if (ParentalGate::Open(g.world)) g.Tap("gate_close");
        }
        EXPECT_FALSE(g.Shown("Game"));
        g.Tap("quit");
        EXPECT_TRUE(g.world.QuitRequested()) << "Quit stays";
      }
    }
    Launch next(file);
    next.game.world.Step(kStep);
    EXPECT_EQ(next.game.Shown("PrivacyPanel"), !c.accepted) << "the next launch asks again unless accepted";
  }
}

TEST_F(Privacy, ThePolicyButtonOpensTheLinkAfterEachPassedGateAndThePanelStays) {
  Launch launch(file);
  Game& g = launch.game;
  for (int k = 0; k < 3; ++k) {
    g.For(0.5);  // past the button's post-press wait
    g.Tap("privacy");
    EXPECT_EQ(g.timeline.Count("link"), k) << "the gate comes first";
    testing::PassGate(g.world);
  }
  EXPECT_EQ(g.timeline.Count(std::string("link ") + kPrivacyLink), 3);
  EXPECT_EQ(g.timeline.Count("link"), 3);
  EXPECT_TRUE(g.Shown("PrivacyPanel"));
  EXPECT_FALSE(g.Shown("Game"));
  EXPECT_EQ(StoredConsent(), std::nullopt);
  g.For(0.5);
  g.Tap("accept");
  testing::PassGate(g.world);
  EXPECT_TRUE(g.Shown("Game")) << "reading the policy first does not get in the way of accepting";
}

TEST_F(Privacy, NoAdIsRequestedBeforeConsent) {
  Launch launch(file);
  Game& g = launch.game;
  g.For(10);
  EXPECT_EQ(g.timeline.Count("ad "), 0) << g.timeline.Dump();
  g.Tap("accept");
  testing::PassGate(g.world);
  g.Until(g.world.Time() + 5);
  // The consent reaches the video network before the network is first started.
  int consent = g.timeline.IndexOf("ad video metadata gdpr consent=true");
  int first_start = g.timeline.IndexOf("ad video initialise");
  ASSERT_GE(consent, 0) << g.timeline.Dump();
  ASSERT_GE(first_start, 0) << "the ad manager runs once the game is open\n" << g.timeline.Dump();
  EXPECT_LT(consent, first_start);
  EXPECT_EQ(g.timeline.Count("ad display initialised"), 1) << "the display network is started once";
}

// --- the splash -------------------------------------------------------------------------

TEST(Splash, SplashPanelShowsTheMenuThreeSecondsAfterItsSceneStarts) {
  Game g;
  g.world.settings().SetInt("PolicyAgreed", 1);  // a returning player: the panel steps aside
  ASSERT_EQ(g.Load("0"), "");
  g.Until(g.scene_start + 2.9);
  EXPECT_EQ(g.timeline.Count("scene 1"), 0);
  g.Until(g.scene_start + 3.5);
  ExpectAt(g.timeline.Times("scene 1 main_menu"), g.scene_start, 3, "the main menu", g.timeline);
}

TEST(Splash, SplashLoadsTheSceneNamedLoadingTwoSecondsAfterItStarts) {
  Game g;
  g.world.CreateObject("splash").Add<Splash>();
  const double start = g.world.Time();
  g.Until(start + 1.9);
  EXPECT_EQ(g.timeline.Count("scene"), 0);
  g.Until(start + 2.5);
  ExpectAt(g.timeline.Times("scene 2 Loading"), start, 2, "the loading screen, by name", g.timeline);
}

// --- the main menu ----------------------------------------------------------------------

TEST(MainMenu, IntroReachesItsEndStateAt3_25sWithItsSoundsOnTime) {
  Game g;
  ASSERT_EQ(g.Load("1"), "");
  g.Until(g.scene_start + 2.6);
  EXPECT_GT(g.world.objects().Find("rate")->Position().y, -2.0f + 0.1f) << "rate is still bouncing in";

  g.Until(g.scene_start + 3.25 + kLate);
  struct End {
    const char* object;
    Vec3 at;  // world position at the end of the intro: one axis moved, the others as in the scene
  } ends[] = {{"Cycle", {-2.12f, -0.72f, 0}}, {"play", {1.96f, -0.45f, 0}}, {"rate", {4.35f, -2.0f, 0}}};
  for (const End& e : ends) {
    Vec3 p = g.world.objects().Find(e.object)->Position();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], e.at[k], 1e-4) << e.object << " axis " << k;
  }
  struct Sound {
    const char* name;
    double at;
  } sounds[] = {{"sound cycle_s", 0.25}, {"sound play_s", 1.25}, {"sound rate_s", 2.5}};
  for (const Sound& s : sounds) ExpectAt(g.timeline.Times(s.name), g.scene_start, s.at, s.name, g.timeline);
}

TEST(MainMenu, PlayLoadsTheLoadingScreen1_2sAfterTheFirstTap) {
  struct Case {
    const char* name;
    std::vector<double> taps;  // seconds after the scene starts
  } cases[] = {
      {"during the intro", {1.6}},
      {"twice before the load", {1.6, 2.2}},
      {"after the intro", {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    ASSERT_EQ(g.Load("1"), "");
    for (double t : c.taps) {
      g.Until(g.scene_start + t);
      g.Tap("play");
    }
    std::vector<double> taps = g.timeline.Times("tap play");
    ASSERT_EQ(taps.size(), c.taps.size()) << g.timeline.Dump();
    g.ForRun(3);  // the loading screen's interstitial may be up by then
    ExpectAt(g.timeline.Times("scene 2 Loading"), taps[0], 1.2, "the loading screen", g.timeline);
    EXPECT_EQ(g.timeline.Count("load"), 1) << "the load ends a second wait";
  }
}

// Play calls a child who has not found it: left untouched for a few seconds it hops; any press
// sets it down and it calls again after the same quiet. A press beside it, within its reach,
// still plays.
TEST(MainMenu, PlayHopsWhenNobodyTouchesAndAPressBesideItStillPlays) {
  Game g;
  ASSERT_EQ(g.Load("1"), "");
  SceneObject& play = *g.world.objects().Find("play");
  const auto& call = *play.Get<PlayButtonTween>();
  const float rest_y = -0.45f;
  const auto highest = [&](double seconds) {
    float most = -100;
    const double end = g.world.Time() + seconds;
    while (g.world.Time() < end) {
      g.world.Step(kStep);
      most = std::max(most, play.Position().y);
    }
    return most;
  };
  EXPECT_NEAR(highest(call.call_after - 0.1), rest_y, 1e-4) << "no hop before the quiet is over";
  EXPECT_GT(highest(0.5), rest_y + PlayButtonTween::kHop * 0.8f) << "it hops";
  EXPECT_TRUE(call.Calling());

  // A press on an empty place sets it down where it stood, and the quiet starts again.
  auto& finger = g.world.GetSystem<PointerInput>();
  finger.Press(1, Vec3{0, -3.5f, 0});
  g.world.Step(kStep);
  finger.Release(1, Vec3{0, -3.5f, 0});
  g.For(PlayButtonTween::kSetDown + kLate);
  EXPECT_FALSE(call.Calling());
  EXPECT_NEAR(play.Position().y, rest_y, 1e-4);
  EXPECT_NEAR(highest(call.call_after - 0.5), rest_y, 1e-4);
  EXPECT_GT(highest(1), rest_y + PlayButtonTween::kHop * 0.8f) << "and calls again";
  EXPECT_EQ(g.timeline.Count("load"), 0);

  // Beside its right edge, short of the garage: no button there, yet it plays.
  const Area box = AreaOf(*play.Get<BoxShape2D>());
  const Vec3 beside{box.x1 + 0.4f, rest_y, 0};
  ASSERT_EQ(finger.HitTest(beside), nullptr);
  finger.Press(1, beside);
  g.world.Step(kStep);
  finger.Release(1, beside);
  g.For(1.2 + kLate);
  EXPECT_EQ(g.timeline.Times("tap play").size(), 1u);
  EXPECT_EQ(g.timeline.Count("load"), 1);
}

TEST(MainMenu, RateOpensTheStorePageAfterAPassedGateWithNoAdInBetween) {
  for (bool manager : {true, false}) {
    SCOPED_TRACE(manager ? "with the ad manager" : "without an ad manager");
    Game g;
    ASSERT_EQ(g.Load("1"), "");
    g.For(1);
    if (!manager) g.world.Destroy(*g.world.objects().Find("AdManager"));
    g.Until(g.scene_start + 4);  // the intro is over and an interstitial has loaded
    const size_t before = g.timeline.entries.size();
    g.Tap("rate");
    testing::PassGate(g.world);
    std::vector<std::string> after;
    for (size_t k = before; k < g.timeline.entries.size(); ++k)
      if (!g.timeline.entries[k].what.starts_with("sound") && !g.timeline.entries[k].what.starts_with("ad display request") &&
          !g.timeline.entries[k].what.starts_with("ad display loaded"))
        after.push_back(g.timeline.entries[k].what);
    std::vector<std::string> expected;
    expected.push_back("tap rate");  // the button asks the gate, and reports its tap
    if (manager) expected.push_back("ad display hide banner");  // no banner beside the gate
    expected.push_back(std::string("link ") + kStoreLink);
    if (manager) expected.push_back("ad display show banner");
    EXPECT_EQ(after, expected) << g.timeline.Dump();
    EXPECT_FALSE(g.world.GetSystem<AdPanels>().IsOpen()) << "no full-screen ad in front of the store page";
  }
}

TEST(MainMenu, StartRemovesALeftOverCycleLikeTheLoadingScreen) {
  for (const char* scene : {"1", "2"}) {
    SCOPED_TRACE(std::string("scene ") + scene);
    Game g;
    g.world.CreateObject("cycle").MarkSurvives();  // the bicycle of the last playthrough
    ASSERT_EQ(g.Load(scene), "");
    g.world.Step(kStep);
    EXPECT_FALSE(g.Shown("cycle"));
    if (std::string(scene) == "1") {
      EXPECT_TRUE(g.Shown("Cycle")) << "the menu's own bicycle stays";
    }
  }
}

// --- the loading screen -----------------------------------------------------------------

TEST(LoadingScreen, Lasts5_8sOfPlayHoweverLongItsAdStaysUp) {
  struct Case {
    const char* name;
    bool from_menu;     // with the ad manager, whose interstitial has loaded on the menu
    double ad_seconds;  // how long the child leaves the ad up
  } cases[] = {
      {"straight in, no ad manager", false, 0},
      {"from the menu, the ad closed at once", true, 0.5},
      {"from the menu, the ad left up for 20 s", true, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    AdPacing(g.world).first_after_stage = false;  // straight to the menu, no machine before it
    ASSERT_EQ(g.Load(c.from_menu ? "1" : "2"), "");
    if (c.from_menu) {
      g.Until(g.scene_start + 4);
      g.Tap("play");
      g.ForRun(1.3);
    }
    std::vector<double> start = g.timeline.Times("scene 2 Loading");
    ASSERT_EQ(start.size(), 1u) << g.timeline.Dump();
    g.world.Step(kStep);
    // An interstitial loaded while the menu was up is shown as the loading screen starts.
    ASSERT_EQ(g.world.GetSystem<AdPanels>().IsOpen(), c.from_menu) << g.timeline.Dump();
    if (c.from_menu) {
      // Under the ad the screen stands still: no time, sound, tween, blink or load goes on.
      const double frozen_at = g.world.Time();
      const Vec3 dot = g.world.objects().Find("dot1")->LocalScale();
      const size_t lines = g.timeline.entries.size();
      g.ForRun(c.ad_seconds);
      EXPECT_EQ(g.world.Time(), frozen_at);
      EXPECT_EQ(g.world.objects().Find("dot1")->LocalScale(), dot);
      for (size_t k = lines; k < g.timeline.entries.size(); ++k)
        EXPECT_TRUE(g.timeline.entries[k].what.starts_with("ad ")) << g.timeline.entries[k].what;
      g.CloseAd();
    }
    g.Until(start[0] + 5.7);
    EXPECT_EQ(g.timeline.Count("load 3"), 0);
    g.Until(start[0] + 6);
    ExpectAt(g.timeline.Times("load 3"), start[0], 5.8, "metal delivery", g.timeline);
  }
}

// --- the end screen ---------------------------------------------------------------------

TEST(EndScreen, ShowsExactlyTheChosenTyresAndBottle) {
  struct Case {
    int tyres, bottles;
    std::vector<std::string> shown;
  } cases[] = {
      {3, 5, {"t3", "t33", "b5"}},
      {1, 2, {"t1", "t11", "b2"}},
      {5, 1, {"t5", "t55", "b1"}},
      {0, 0, {}},          // reached without a playthrough
      {6, 4, {"b4"}},      // a tyre value out of range shows no tyre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tyres " + std::to_string(c.tyres) + ", bottles " + std::to_string(c.bottles));
    Game g;
    GameManager::Instance(g.world).tyres = c.tyres;
    GameManager::Instance(g.world).bottles = c.bottles;
    ASSERT_EQ(g.Load("11"), "");
    g.world.Step(kStep);
    for (int k = 1; k <= 5; ++k) {
      std::string d = std::to_string(k);
      for (const std::string& name : {"b" + d, "t" + d, "t" + d + d}) {
        bool chosen = std::find(c.shown.begin(), c.shown.end(), name) != c.shown.end();
        SceneObject* o = g.world.objects().Find(name);
        ASSERT_NE(o, nullptr) << name;
        Vec3 expected = chosen ? Vec3{1, 1, 0} : Vec3{0, 0, 0};
        for (int a = 0; a < 3; ++a) EXPECT_EQ(o->LocalScale()[a], expected[a]) << name << " axis " << a;
      }
    }
  }
}

TEST(EndScreen, ReplayGoesToTheLoadingScreenAndHomeThroughTheGarage) {
  struct Case {
    const char* button;
    const char* scene;  // the scene line that follows the tap
  } cases[] = {{"replay", "scene 2 Loading"}, {"home", "scene -1 garage"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Game g;
    ASSERT_EQ(g.Load("11"), "");
    g.world.CreateObject("cycle").MarkSurvives();
    g.For(1);
    g.Tap(c.button);
    std::vector<double> tap = g.timeline.Times(std::string("tap ") + c.button);
    ASSERT_EQ(tap.size(), 1u);
    g.world.Step(kStep);
    std::vector<double> next = g.timeline.Times(c.scene);
    ASSERT_EQ(next.size(), 1u) << g.timeline.Dump();
    EXPECT_NEAR(next[0], tap[0], 1e-6) << "the load happens at the end of the tap's frame";
    EXPECT_EQ(g.timeline.Count("scene"), 2) << g.timeline.Dump();
    EXPECT_FALSE(g.Shown("cycle")) << "the screen after the end removes a surviving bicycle";
  }
}

// --- a screen left alone rests ---------------------------------------------------------

// What the screen shows as numbers: every object's place, size and turn, and every particle's
// place. Two equal prints are two equal pictures.
std::string Picture(const World& world) {
  std::ostringstream out;
  world.objects().ForEachObject([&](SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    Vec3 p = o.LocalPosition(), s = o.LocalScale(), e = o.LocalEuler();
    out << o.Name() << ' ' << p.x << ',' << p.y << ' ' << s.x << ',' << s.y << ' ' << e.z;
    if (auto* emitter = o.Get<ParticleEmitter>())
      for (const Particle& q : emitter->Particles()) out << ' ' << q.position.x << ',' << q.position.y;
    out << '\n';
  });
  return out.str();
}

TEST(RestingScreens, LeftAloneTheyStandStillAndATouchStartsThemAgain) {
  struct Case {
    const char* scene;
    double settle;  // seconds after the rest until the last particles have finished their lives
  } cases[] = {{"1", 0}, {"11", 4.5 + kLate}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scene " + std::string(c.scene));
    Game g;
    ASSERT_EQ(g.Load(c.scene), "");
    g.Until(g.scene_start + kit::IdleRest::kRestAfter - 0.5);
    std::string before = Picture(g.world);
    g.For(0.25);
    EXPECT_NE(Picture(g.world), before) << "the screen should still move before its rest";

    g.Until(g.scene_start + kit::IdleRest::kRestAfter + kLate + c.settle);
    std::string rest = Picture(g.world);
    for (double later : {0.37, 1.1, 2.9}) {  // not whole periods of the screen's pulses
      g.For(later);
      EXPECT_EQ(Picture(g.world), rest) << "the screen moves " << later << " s later though nobody touched it";
    }

    // A finger on an empty place (no button under it) wakes it.
    auto& finger = g.world.GetSystem<PointerInput>();
    finger.Press(1, Vec3{0, -3.5f, 0});
    g.world.Step(kStep);
    finger.Release(1, Vec3{0, -3.5f, 0});
    g.For(0.5);
    EXPECT_NE(Picture(g.world), rest) << "a touch should start the screen again";
    EXPECT_EQ(g.timeline.Count("load"), 0) << "the touch did more than wake the screen";

    // And it rests again, the same time after that touch.
    g.For(kit::IdleRest::kRestAfter + c.settle);
    std::string again = Picture(g.world);
    g.For(1.3);
    EXPECT_EQ(Picture(g.world), again);
  }
}

}  // namespace
}  // namespace pw

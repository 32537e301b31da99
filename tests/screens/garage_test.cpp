// The garage as a child and a parent meet it: the real scenes over a settings file of the test's
// own, launched again and again on a day the test sets. The end screen keeps each bicycle it shows,
// newest first and at most twelve; the garage draws each from the same parts the end screen showed;
// a kept value that is not ours costs only the garage; the garage door opens it from the menu; a new
// bicycle rolls in once; a tap rides a bicycle across and back; the corner clears it after asking.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/settings.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/world.h"
#include "screens/garage.h"
#include "screens/garage_bike.h"
#include "screens/parents_corner.h"
#include "shell/game_manager.h"
#include "shell/garage.h"
#include "shell/parental_gate.h"
#include "shell/play_clock.h"
#include "support/game_scenes.h"
#include "support/gate.h"
#include "support/launch.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;
using testing::kStep;

// One launch over the settings file on the day the test sets.
struct Launch : testing::Launch {
  explicit Launch(const fs::path& file, int today = 20270103) : testing::Launch(file) {
    PlayClock::Start(world, [today] { return today; });
  }
  // Holds the named object down for `seconds`, then lets go.
  void Hold(std::string_view name, double seconds) {
    SceneObject* o = world.objects().Find(name);
    ASSERT_NE(o, nullptr) << name;
    const Vec3 at = o->Position();
    auto& finger = world.GetSystem<PointerInput>();
    finger.Press(1, at);
    For(seconds);
    finger.Release(1, at);
    world.Step(kStep);
  }
  // The end screen with this bicycle built, as painting hands it on.
  void FinishBicycle(const Bicycle& b) {
    GameManager& game = GameManager::Instance(world);
    game.tyres = b.tyres;
    game.bottles = b.bottles;
    game.cycles = b.cycles;
    game.styles = b.styles;
    Load("11");
  }
  size_t Sounds(std::string_view name) {
    return std::count(recorder.events.begin(), recorder.events.end(), "sound " + std::string(name) + " play");
  }
};

// What is seen of a bicycle's parts among `objects` named `prefix` + part: the chosen bottle and
// tyres, the painted colour's layer and the sticker group; the frame, wheels and fittings always.
std::set<std::string> SeenParts(World& world, const std::string& prefix) {
  std::set<std::string> parts;
  for (SceneObject* o : world.objects().AllObjects()) {
    if (!o->ActiveInHierarchy() || !o->Name().starts_with(prefix) || !LooksShown(*o)) continue;
    parts.insert(o->Name().substr(prefix.size()));
  }
  return parts;
}

// The parts the end screen shows now, named as the garage names them.
std::set<std::string> EndScreenParts(World& world) {
  std::set<std::string> parts;
  SceneObject* bike = world.objects().Find("bike");
  if (!bike) return parts;
  std::vector<SceneObject*> open{bike};
  while (!open.empty()) {
    SceneObject* o = open.back();
    open.pop_back();
    if (!LooksShown(*o)) continue;
    parts.insert(o == bike ? "frame" : o->Name());
    for (SceneObject* c : o->Children()) open.push_back(c);
  }
  return parts;
}

// The lowest and highest sorting order among the sprites of an object and everything under it.
std::pair<int, int> Orders(const SceneObject& o) {
  std::pair<int, int> range{1 << 30, -(1 << 30)};
  if (const auto* s = o.Get<SpriteRenderer>()) range = {s->sorting_order, s->sorting_order};
  for (const SceneObject* c : o.Children()) {
    auto [lo, hi] = Orders(*c);
    range = {std::min(range.first, lo), std::max(range.second, hi)};
  }
  return range;
}

Bicycle Made(int k) {
  // Every part of the game turns up among the first thirty-five.
  return {.tyres = k % 5 + 1, .bottles = (k / 5) % 5 + 1, .cycles = k % 8, .styles = (k * 3) % 8};
}

class Garage : public ::testing::Test {
 protected:
  std::string ReadFile() {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testing::OwnTempDir dir{"pw-garage"};
  fs::path file = dir.path() / "settings.json";
};

// Rounds finished on the end screen, then the garage in a launch of its own: the newest twelve,
// newest first, each with the parts its end screen showed.
TEST_F(Garage, KeepsTheNewestTwelveAsTheirEndScreensShowedThem) {
  for (int rounds : {0, 1, 2, 12, 13, 30}) {
    SCOPED_TRACE(std::to_string(rounds) + " rounds");
    fs::remove(file);
    std::vector<std::set<std::string>> shown;  // by round
    {
      Launch l(file);
      for (int k = 0; k < rounds; ++k) {
        l.FinishBicycle(Made(k));
        shown.push_back(EndScreenParts(l.world));
      }
    }
    Launch l(file);
    l.Load("garage");
    const size_t kept = std::min<size_t>(rounds, kGarageSize);
    ASSERT_EQ(GarageBicycles(l.world).size(), kept);
    for (size_t k = 0; k < kept; ++k) {
      SCOPED_TRACE(garage::NameOf(k));
      EXPECT_EQ(SeenParts(l.world, garage::NameOf(k) + "_"), shown[rounds - 1 - k]);
      Bicycle made = Made(rounds - 1 - k);
      made.day = 20270103;  // the day its end screen showed it
      EXPECT_EQ(GarageBicycles(l.world)[k], made);
    }
    EXPECT_EQ(l.world.objects().Find(garage::NameOf(kept)), nullptr) << "no more bicycles than were kept";
    EXPECT_LT(ReadFile().size(), 800u) << "the file stays small:\n" << ReadFile();
  }
}

TEST_F(Garage, KeepsOnlyABicycleThatWasBuilt) {
  Launch l(file);
  l.Load("11");  // straight to the end screen: nothing was chosen
  EXPECT_TRUE(GarageBicycles(l.world).empty());
  EXPECT_EQ(ReadFile().find("Garage"), std::string::npos);
}

// A kept value that is not ours reads as an empty garage, the other keys as they were; the next
// bicycle writes the list afresh.
TEST_F(Garage, AValueNotOursCostsOnlyTheGarage) {
  struct Case {
    const char* title;
    const char* value;
  } cases[] = {
      {"a list of numbers", "[1, 2, 3]"},
      {"a short row", "[[3, 5, 4]]"},
      {"a long row", "[[3, 5, 4, 2, 20270101, 9]]"},
      {"a tyre the game has not", "[[6, 5, 4, 2, 20270101]]"},
      {"no bottle", "[[3, 0, 4, 2, 20270101]]"},
      {"a colour the game has not", "[[3, 5, 8, 2, 20270101]]"},
      {"a sticker style the game has not", "[[3, 5, 4, -1, 20270101]]"},
      {"a day before any", "[[3, 5, 4, 2, -5]]"},
      {"a fraction", "[[3, 5, 4, 2.5, 20270101]]"},
      {"a text in a row", "[[3, \"red\", 4, 2, 20270101]]"},
      {"thirteen rows", "[[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],"
                        "[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::ofstream(file, std::ios::binary) << R"({"PolicyAgreed": 1, "Music": 0, "Garage": )" << c.value << "}";
    {
      Launch l(file);
      EXPECT_EQ(l.settings.GetInt("PolicyAgreed"), 1) << "consent first";
      EXPECT_EQ(l.settings.GetInt("Music", 1), 0);
      l.Load("garage");
      EXPECT_TRUE(GarageBicycles(l.world).empty());
      EXPECT_EQ(l.world.objects().Find("bike1"), nullptr);
      const bool said = l.recorder.Logged("garage") ||
                        std::any_of(l.store_lines.begin(), l.store_lines.end(),
                                    [](const std::string& line) { return line.find("'Garage'") != std::string::npos; });
      EXPECT_TRUE(said) << "a line says what became of the garage";
      l.FinishBicycle(Made(3));
    }
    Launch l(file);
    EXPECT_EQ(l.settings.GetInt("PolicyAgreed"), 1);
    EXPECT_EQ(l.settings.GetInt("Music", 1), 0);
    ASSERT_EQ(GarageBicycles(l.world).size(), 1u) << ReadFile();
    EXPECT_EQ(GarageBicycles(l.world)[0].tyres, Made(3).tyres);
  }
}

TEST_F(Garage, TheMenusDoorRollsUpAndOpensTheGarage) {
  Launch l(file);
  l.Load("1");
  l.For(3.5);  // the intro has brought the garage in beside the play button
  SceneObject* shutter = l.world.objects().Find("garage_shutter");
  ASSERT_NE(shutter, nullptr);
  const float closed = shutter->LocalScale().y;
  l.Tap("garage_door");
  EXPECT_EQ(l.Sounds("door_s"), 1u);
  l.For(0.65);
  EXPECT_EQ(l.world.scenes().SceneName(), "main_menu") << "the door rolls up first";
  EXPECT_LT(shutter->LocalScale().y, closed * 0.2f) << "the door has rolled up";
  l.For(0.3);
  EXPECT_EQ(l.world.scenes().SceneName(), "garage");
}

// Home from the end screen goes through the garage: the new bicycle rolls in from the right with a
// celebration, the first time only; the garage's home button goes to the menu.
TEST_F(Garage, TheNewBicycleRollsInOnceThenStands) {
  Launch l(file);
  l.FinishBicycle(Made(1));
  l.FinishBicycle(Made(2));
  l.For(3);
  l.Tap("home");
  l.world.Step(kStep);
  ASSERT_EQ(l.world.scenes().SceneName(), "garage");
  const Vec3 place = garage::PlaceOf(0).at;
  SceneObject* newest = l.world.objects().Find("bike1");
  SceneObject* older = l.world.objects().Find("bike2");
  ASSERT_TRUE(newest && older);
  EXPECT_GT(newest->Position().x, 6) << "it comes from beyond the right edge";
  EXPECT_NEAR(older->Position().x, garage::PlaceOf(1).at.x, 1e-4) << "the others stand in their places";
  EXPECT_FALSE(newest->Get<TapButton>()->enabled) << "no ride while it rolls in";
  EXPECT_EQ(l.Sounds("task_s"), 0u);
  l.For(1.5);
  EXPECT_NEAR(newest->Position().x, place.x, 1e-4);
  EXPECT_EQ(l.Sounds("task_s"), 1u);
  EXPECT_EQ(std::count(l.recorder.events.begin(), l.recorder.events.end(), "particles taskparticles play"), 1);
  EXPECT_TRUE(newest->Get<TapButton>()->enabled);

  l.Hold("home_hold", 1.2);
  EXPECT_EQ(l.world.scenes().SceneName(), "main_menu");
  l.Load("garage");
  l.For(2);
  EXPECT_NEAR(l.world.objects().Find("bike1")->Position().x, place.x, 1e-4) << "the second time it stands";
  EXPECT_EQ(l.Sounds("task_s"), 1u) << "and nothing more is celebrated";
}

// A tap rides the bicycle out at the right and in again from the left to its own place, with its
// bell, its wheels turning; while it rides it takes no taps.
TEST_F(Garage, ATapRidesABicycleAcrossAndBack) {
  {
    Launch l(file);
    for (int k = 0; k < 8; ++k) l.FinishBicycle(Made(k));
  }
  for (size_t k : {size_t{0}, size_t{7}}) {  // front row and back row
    SCOPED_TRACE(garage::NameOf(k));
    Launch l(file);
    l.Load("garage");
    SceneObject* bike = l.world.objects().Find(garage::NameOf(k));
    ASSERT_NE(bike, nullptr);
    const Vec3 place = bike->Position();
    SceneObject* wheel = l.world.objects().Find(garage::NameOf(k) + "_wheel_back");
    ASSERT_NE(wheel, nullptr);
    const auto standing = Orders(*bike);
    l.Tap(garage::NameOf(k));
    EXPECT_EQ(l.Sounds("bell_s"), 1u);
    EXPECT_FALSE(bike->Get<TapButton>()->enabled);
    // It passes in front of its row's bicycles, and behind the row in front of it.
    const size_t row = k / 6;
    for (size_t other = 0; other < 8; ++other) {
      if (other == k) continue;
      const auto theirs = Orders(*l.world.objects().Find(garage::NameOf(other)));
      if (other / 6 == row) {
        EXPECT_GT(Orders(*bike).first, theirs.second) << garage::NameOf(other);
      } else if (other / 6 < row) {
        EXPECT_LT(Orders(*bike).second, theirs.first) << garage::NameOf(other);
      }
    }
    float rightmost = place.x, leftmost = place.x, turned = 0, last_angle = wheel->LocalEuler().z;
    for (double t = 0; t < 3.5; t += kStep) {
      l.world.Step(kStep);
      rightmost = std::max(rightmost, bike->Position().x);
      leftmost = std::min(leftmost, bike->Position().x);
      turned += std::fabs(wheel->LocalEuler().z - last_angle) < 180 ? std::fabs(wheel->LocalEuler().z - last_angle) : 0;
      last_angle = wheel->LocalEuler().z;
      EXPECT_NEAR(bike->Position().y, place.y, 1e-4) << "it rides along its row";
    }
    EXPECT_GT(rightmost, 6.5f) << "out of view at the right";
    EXPECT_LT(leftmost, -6.5f) << "back in from the left";
    EXPECT_NEAR(bike->Position().x, place.x, 1e-4);
    EXPECT_GT(turned, 360) << "the wheels turn as it goes";
    EXPECT_TRUE(bike->Get<TapButton>()->enabled);
    EXPECT_EQ(Orders(*bike), standing) << "back in its row";
  }
}

// The parents' corner clears the garage only after a second tap, which it waits a few seconds for.
TEST_F(Garage, TheCornerClearsItAfterAskingOnce) {
  auto image = [](Launch& l) { return l.world.objects().Find("garage")->Get<SpriteRenderer>()->image; };
  {
    Launch l(file);
    l.FinishBicycle(Made(1));
    l.Load("parents");
    EXPECT_EQ(image(l), "txt_corner_garage_clear_en");
    l.Tap("garage");
    EXPECT_EQ(image(l), "txt_corner_garage_sure_en");
    l.For(parents_corner::kSureSeconds + 0.2);
    EXPECT_EQ(image(l), "txt_corner_garage_clear_en") << "an unanswered question lapses";
    l.Tap("garage");
    l.For(1);
    EXPECT_EQ(GarageBicycles(l.world).size(), 1u) << "one tap alone clears nothing";
    l.Tap("garage");
    EXPECT_TRUE(GarageBicycles(l.world).empty());
    EXPECT_EQ(image(l), "txt_corner_garage_empty_en");
    EXPECT_FALSE(l.world.objects().Find("garage")->Get<TapButton>()->enabled) << "nothing to clear: no button to tap";
  }
  Launch l(file);
  EXPECT_TRUE(GarageBicycles(l.world).empty()) << "kept across launches";
  EXPECT_EQ(ReadFile().find("Garage"), std::string::npos);
  l.Load("garage");
  EXPECT_EQ(l.world.objects().Find("bike1"), nullptr);
}

}  // namespace
}  // namespace pw

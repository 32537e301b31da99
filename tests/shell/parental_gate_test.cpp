// The grown-ups' gate in front of every way out of the game, as the scenes carry it: the real
// scene files, driven by finger presses on their buttons and on the gate's keys.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "adnet/ad_options.h"
#include "adnet/review_service.h"
#include "ads/reveiwrequest.h"
#include "app/components.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/settings.h"
#include "platform/sprite.h"
#include "shell/parental_gate.h"
#include "shell/scene_table.h"
#include "support/game_scenes.h"
#include "support/gate.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;

// A run of the game with the links it opened, the review flows it asked for and its taps.
class GateRig : public WorldListener {
 public:
  GateRig() {
    testing::UseGameScenes(world, registry);
    world.echo_log = false;
    world.AddListener(this);
    world.link_opener = [this](const std::string& url) {
      links.push_back(url);
      return true;
    };
  }
  ~GateRig() override {
    world.RemoveListener(this);
  }
  void OnTap(const SceneObject& o, std::string_view, int) override { taps.push_back(o.Name()); }
  void OnAd(std::string_view network, std::string_view what) override {
    if (network == "review") review.emplace_back(what);
  }
  void OnLog(LogLevel, const std::string& text) override { logs.push_back(text); }

  void For(double seconds) {
    const double until = world.Time() + seconds;
    while (world.Time() + 1e-6 < until) world.Step(kStep);
  }
  bool GateUp() { return ParentalGate::Open(world) != nullptr; }

  ComponentRegistry registry;
  World world;
  std::vector<std::string> links, review, taps, logs;
};

// One way out: the scene that carries it and how the child reaches it.
struct Exit {
  const char* name;
  const char* scene;
  const char* button;   // tapped to ask; empty: the review component's handler is called
  const char* opens;    // the link that opens after a pass; empty: a review flow starts
};
const Exit kExits[] = {
    {"the consent panel's privacy policy", "0", "privacy", "https://pedalworks.example/privacy"},
    {"the menu's rate star", "1", "rate", "https://store.pedalworks.example/app"},
    {"the menu's more games", "1", "more_games", "https://store.pedalworks.example/developer"},
    {"the store rating's own handler", "parents", "", ""},
};

void Ask(GateRig& rig, const Exit& exit) {
  if (*exit.button) {
    testing::Tap(rig.world, exit.button);
  } else {
    SceneObject* review = rig.world.objects().Find("review");
    ASSERT_NE(review, nullptr);
    review->SendHandler("RequestReview");
    rig.world.Step(kStep);
  }
}

enum class Answer { kPass, kWrongFirstKey, kWrongLastKey, kDismiss };
struct Outcome {
  const char* name;
  Answer answer;
  bool opens;
};
const Outcome kOutcomes[] = {
    {"a grown-up taps the four numbers", Answer::kPass, true},
    {"a child taps a wrong key first", Answer::kWrongFirstKey, false},
    {"three right keys and then a wrong one", Answer::kWrongLastKey, false},
    {"the child closes the gate with its X", Answer::kDismiss, false},
};

TEST(ParentalGate, OnlyAPassOpensAWayOutOfTheGame) {
  for (const Exit& exit : kExits) {
    for (const Outcome& outcome : kOutcomes) {
      SCOPED_TRACE(std::string(exit.name) + ", " + outcome.name);
      GateRig rig;
      ASSERT_EQ(rig.world.scenes().LoadSceneNow(exit.scene), "");
      rig.For(4);  // the menu's intro is over; its buttons are in place
      Ask(rig, exit);
      ASSERT_TRUE(rig.GateUp()) << "the gate comes up first";
      EXPECT_TRUE(rig.links.empty());
      EXPECT_TRUE(rig.review.empty());

      ParentalGate& gate = *ParentalGate::Open(rig.world);
      const auto answer = gate.Answer();
      switch (outcome.answer) {
        case Answer::kPass: testing::PassGate(rig.world); break;
        case Answer::kWrongFirstKey:
          testing::Tap(rig.world, "gate_key" + std::to_string(testing::WrongKey(rig.world)));
          break;
        case Answer::kWrongLastKey:
          for (int k = 0; k + 1 < kGateNumbers; ++k) testing::Tap(rig.world, "gate_key" + std::to_string(answer[k]));
          ASSERT_TRUE(rig.GateUp()) << "three right keys keep it up";
          testing::Tap(rig.world, "gate_key" + std::to_string(testing::WrongKey(rig.world)));
          break;
        case Answer::kDismiss: testing::Tap(rig.world, "gate_close"); break;
      }
      rig.For(2);  // time for the review service to answer
      EXPECT_FALSE(rig.GateUp()) << "every answer closes the gate";
      EXPECT_EQ(rig.world.objects().Find("parental_gate"), nullptr);
      if (*exit.opens) {
        EXPECT_EQ(rig.links, outcome.opens ? std::vector<std::string>{exit.opens} : std::vector<std::string>{});
        EXPECT_TRUE(rig.review.empty());
      } else {
        EXPECT_TRUE(rig.links.empty());
        EXPECT_EQ(!rig.review.empty(), outcome.opens);
        if (outcome.opens) {
          EXPECT_EQ(rig.review.front(), "request");
        }
      }
      // The log tells the story: asked, then how it ended, and a link only after a pass.
      auto at = [&](std::string_view part) {
        for (size_t k = 0; k < rig.logs.size(); ++k)
          if (rig.logs[k].find(part) != std::string::npos) return static_cast<int>(k);
        return -1;
      };
      EXPECT_GE(at("parental gate: asked for"), 0);
      EXPECT_EQ(at("parental gate: passed") >= 0, outcome.opens);
      if (*exit.opens && outcome.opens) {
        EXPECT_GT(at(std::string("open link ") + exit.opens), at("parental gate: passed"));
      } else {
        EXPECT_EQ(at("open link"), -1);
      }
      for (const std::string& line : rig.logs)
        for (const char* word : {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"})
          EXPECT_EQ(line.find(std::string(" ") + word + ","), std::string::npos) << "the answer is not logged: " << line;
      EXPECT_FALSE(rig.world.QuitRequested());
    }
  }
}

TEST(ParentalGate, NothingUnderTheGateTakesATapAndOneGateIsUpAtATime) {
  GateRig rig;
  ASSERT_EQ(rig.world.scenes().LoadSceneNow("1"), "");
  rig.For(4);
  testing::Tap(rig.world, "rate");
  ASSERT_TRUE(rig.GateUp());
  const std::array<int, kGateNumbers> answer = ParentalGate::Open(rig.world)->Answer();
  rig.taps.clear();
  // A press on the card, between the keys, is no answer.
  SceneObject* card = rig.world.objects().Find("gate_card");
  ASSERT_NE(card, nullptr);
  testing::TapAt(rig.world, card->Position() + Vec3{0, 2.2f, 0});
  EXPECT_TRUE(rig.GateUp()) << "a press on the card closed the gate";

  // A second ask while the gate is up leaves the first question as it was.
  rig.world.objects().Find("menu")->SendHandler("rate");
  EXPECT_EQ(ParentalGate::Open(rig.world)->Answer(), answer);
  int gates = 0;
  for (SceneObject* o : rig.world.objects().AllObjects()) gates += o->Name() == "parental_gate" && !o->PendingRemoval();
  EXPECT_EQ(gates, 1);

  // Play lies under the gate's card: pressed where it is, the card takes the press, and it is no
  // answer; a press beside the card, on the dim backdrop, is a miss.
  rig.For(0.5);
  testing::Tap(rig.world, "play");
  rig.For(1.5);
  EXPECT_TRUE(rig.taps.empty()) << "play took a tap through the gate";
  EXPECT_EQ(rig.world.scenes().SceneIndex(), 1);
  EXPECT_TRUE(rig.GateUp());
  testing::TapAt(rig.world, {-7.5f, 3.5f, 0});
  EXPECT_FALSE(rig.GateUp()) << "a press beside the card closes the gate";
  EXPECT_GT(GateLockedFor(rig.world), 0);
  EXPECT_TRUE(rig.taps.empty());
}

// Each miss in a row locks the gate longer; the X does not; a pass forgets the misses. The time is
// the run's own, so it runs under a full-screen ad too.
TEST(ParentalGate, AMissLocksTheGateLongerAfterEachMissInARow) {
  enum Press { kWrong, kBeside, kClose, kRight };
  struct Step {
    Press press;
    double locked;  // seconds the gate then stays shut
  };
  const std::vector<Step> steps = {{kWrong, 5},  {kBeside, 10}, {kWrong, 20}, {kClose, 0}, {kWrong, 40},
                                   {kWrong, 60}, {kWrong, 60},  {kRight, 0},  {kWrong, 5}};
  GateRig rig;
  ASSERT_EQ(rig.world.scenes().LoadSceneNow("1"), "");
  rig.For(4);
  for (size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("press " + std::to_string(k + 1));
    rig.world.objects().Find("menu")->SendHandler("rate");
    ASSERT_TRUE(rig.GateUp());
    switch (steps[k].press) {
      case kWrong: testing::Tap(rig.world, "gate_key" + std::to_string(testing::WrongKey(rig.world))); break;
      case kBeside: testing::TapAt(rig.world, {-7.5f, 3.5f, 0}); break;
      case kClose: testing::Tap(rig.world, "gate_close"); break;
      case kRight: testing::PassGate(rig.world); break;
    }
    EXPECT_FALSE(rig.GateUp());
    EXPECT_NEAR(GateLockedFor(rig.world), steps[k].locked, 0.1);
    if (steps[k].locked > 0) {
      rig.For(steps[k].locked - 0.2);
      rig.world.objects().Find("menu")->SendHandler("rate");
      EXPECT_FALSE(rig.GateUp()) << "asked again while locked";
      rig.For(0.3);
    }
  }
  bool logged = false;
  for (const std::string& line : rig.logs) logged |= line.rfind("parental gate: locked for", 0) == 0;
  EXPECT_TRUE(logged);
}

// The question comes from the gate's own numbers: asking it leaves the game's numbers where they
// were, and two runs with one seed ask the same.
TEST(ParentalGate, TheQuestionComesFromTheGatesOwnNumbers) {
  std::vector<std::array<int, kGateNumbers>> asked[2];
  for (auto& questions : asked) {
    GateRig rig;
    SeedGate(rig.world, 77);
    ASSERT_EQ(rig.world.scenes().LoadSceneNow("1"), "");
    rig.For(4);
    const uint64_t draws = rig.world.random().Draws();
    for (int k = 0; k < 5; ++k) {
      rig.world.objects().Find("menu")->SendHandler("rate");
      ASSERT_TRUE(rig.GateUp());
      questions.push_back(ParentalGate::Open(rig.world)->Answer());
      testing::Tap(rig.world, "gate_close");
    }
    EXPECT_EQ(rig.world.random().Draws(), draws) << "the gate drew from the game's numbers";
  }
  EXPECT_EQ(asked[0], asked[1]);
  EXPECT_NE(asked[0][0], asked[0][1]) << "each opening asks anew";
}

TEST(ParentalGate, TheQuestionIsFourDifferentNumbersInWordsAndKeysAreLargeAndApart) {
  GateRig rig;
  ASSERT_EQ(rig.world.scenes().LoadSceneNow("1"), "");
  rig.For(4);
  for (int round = 0; round < 20; ++round) {
    rig.world.objects().Find("menu")->SendHandler("rate");
    ParentalGate* gate = ParentalGate::Open(rig.world);
    ASSERT_NE(gate, nullptr);
    auto a = gate->Answer();
    SCOPED_TRACE(std::to_string(a[0]) + " " + std::to_string(a[1]) + " " + std::to_string(a[2]) + " " +
                 std::to_string(a[3]));
    for (int d : a) EXPECT_TRUE(d >= 1 && d <= 9);
    for (int i = 0; i < kGateNumbers; ++i)
      for (int j = i + 1; j < kGateNumbers; ++j) EXPECT_NE(a[i], a[j]);
    // The numbers are shown as words, never as the numerals on the keys, and clear of each other.
    for (int k = 0; k < kGateNumbers; ++k) {
      SceneObject* word = rig.world.objects().Find("gate_word" + std::to_string(k + 1));
      ASSERT_NE(word, nullptr);
      EXPECT_EQ(word->Get<SpriteRenderer>()->image, "txt_gate_word_" + std::to_string(a[k]) + "_en");
      if (k > 0) {
        const SceneObject* before = rig.world.objects().Find("gate_word" + std::to_string(k));
        EXPECT_GT(word->Position().x - before->Position().x, word->Get<SpriteRenderer>()->size.x);
      }
    }
    gate->Dismiss();
    rig.world.Step(kStep);
  }
  // The keys and the X: at least 0.8 units across (96 px at 720 p) with half a key between them.
  rig.world.objects().Find("menu")->SendHandler("rate");
  std::vector<WorldBox2D> boxes;
  for (int d = 0; d <= 9; ++d) {
    SceneObject* key = rig.world.objects().Find(d == 0 ? std::string("gate_close") : "gate_key" + std::to_string(d));
    ASSERT_NE(key, nullptr);
    WorldBox2D b = key->Get<BoxShape2D>()->WorldBox();
    EXPECT_GE(2 * b.half_x.x, 0.8f);
    EXPECT_GE(2 * b.half_y.y, 0.8f);
    // A device's banner is drawn over the game, gate included: no key lies in its strips.
    const bool in_strip_x = b.center.x - b.half_x.x < 2.7f && b.center.x + b.half_x.x > -2.7f;
    EXPECT_FALSE(in_strip_x && (b.center.y - b.half_y.y < -2.1f || b.center.y + b.half_y.y > 2.1f))
        << key->Name() << " lies under a banner strip";
    boxes.push_back(b);
  }
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      float gap_x = std::fabs(boxes[i].center.x - boxes[j].center.x) - boxes[i].half_x.x - boxes[j].half_x.x;
      float gap_y = std::fabs(boxes[i].center.y - boxes[j].center.y) - boxes[i].half_y.y - boxes[j].half_y.y;
      EXPECT_GE(std::max(gap_x, gap_y), 0.4f - 1e-4f) << "keys " << i << " and " << j;
    }
}

TEST(ParentalGate, APassForAnAskerThatIsGoneOpensNothing) {
  GateRig rig;
  ASSERT_EQ(rig.world.scenes().LoadSceneNow("1"), "");
  rig.For(4);
  testing::Tap(rig.world, "rate");
  ASSERT_TRUE(rig.GateUp());
  rig.world.Destroy(*rig.world.objects().Find("menu"));
  rig.world.Step(kStep);
  testing::PassGate(rig.world);
  EXPECT_TRUE(rig.links.empty());
  EXPECT_FALSE(rig.GateUp());
}

TEST(ParentalGate, ASceneLoadTakesTheGateAwayWithItsPass) {
  GateRig rig;
  ASSERT_EQ(rig.world.scenes().LoadSceneNow("1"), "");
  rig.For(4);
  testing::Tap(rig.world, "rate");
  ASSERT_TRUE(rig.GateUp());
  ASSERT_EQ(rig.world.scenes().LoadSceneNow("2"), "");
  rig.world.Step(kStep);
  EXPECT_FALSE(rig.GateUp());
  EXPECT_EQ(rig.world.objects().Find("gate_key1"), nullptr);
}

}  // namespace
}  // namespace pw

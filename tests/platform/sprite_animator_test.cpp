// The sprite animator shows its clip's frames on the object's sprite by game time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/world.h"

namespace pw {
namespace {

// Checks how a SpriteAnimator turns game time into sprite images, and which clip tables it
// refuses. The fixture builds one object with a sprite and an animator that holds a looping and a
// non-looping clip, and it listens to its own world so that log text can be checked. Tests start a
// clip, step the world through Images and compare the result with run lengths expanded by Repeat.
// The clip table test at the end needs no world and uses bare animators.
class SpriteAnimatorTest : public ::testing::Test, public WorldListener {
 protected:
  void SetUp() override {
    world.echo_log = false;
    world.AddListener(this);
    SceneObject& o = world.CreateObject("fan");
    sprite = &o.Add<SpriteRenderer>();
    sprite->image = "still";
    anim = &o.Add<SpriteAnimator>();
    // SetClips answers with its complaint, so an empty answer means the table was taken. A fatal
    // failure here keeps the test body from running.
    ASSERT_EQ(anim->SetClips(nlohmann::json::parse(R"({
      "spin": {"frames": ["a", "b", "c"], "fps": 12},
      "once": {"frames": ["x", "y"], "fps": 6, "loop": false}
    })")),
              "");
  }
  void OnLog(LogLevel, const std::string& text) override { log.push_back(text); }
  // The image shown after each of `n` steps of 1/60 s.
  std::vector<std::string> Images(int n) {
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) {
      world.Step(1.0f / 60);
      out.push_back(sprite->image);
    }
    return out;
  }

  World world;
  SpriteRenderer* sprite = nullptr;
  SpriteAnimator* anim = nullptr;
  std::vector<std::string> log;
};

// Expands run lengths into the flat list that Images returns: {{"a", 2}, {"b", 1}} becomes a, a,
// b. Neighbouring runs of the same image simply join.
std::vector<std::string> Repeat(std::initializer_list<std::pair<const char*, int>> runs) {
  std::vector<std::string> out;
  for (auto& [image, n] : runs) out.insert(out.end(), n, image);
  return out;
}

TEST_F(SpriteAnimatorTest, LoopingClipShowsEachFrameFor1OverFpsAndStartsOver) {
  ASSERT_TRUE(anim->Play("spin"));
  EXPECT_EQ(sprite->image, "a") << "the first frame shows at once";
  // 12 fps at 60 steps a second: five steps per frame.
  EXPECT_EQ(Images(17), Repeat({{"a", 4}, {"b", 5}, {"c", 5}, {"a", 3}}));
}

TEST_F(SpriteAnimatorTest, ClipWithoutLoopStopsOnItsLastFrame) {
  ASSERT_TRUE(anim->Play("once"));
  // At 6 fps a frame lasts ten steps. The first y run is that frame's own time, steps 10 to 19;
  // the second is the hold after the clip's end.
  EXPECT_EQ(Images(30), Repeat({{"x", 9}, {"y", 10}, {"y", 11}}));
  EXPECT_FALSE(anim->Playing());
}

TEST_F(SpriteAnimatorTest, StopAndResetGoesBackToTheFirstFrameAndHolds) {
  ASSERT_TRUE(anim->Play("spin"));
  Images(7);
  ASSERT_EQ(sprite->image, "b");
  anim->StopAndReset();
  EXPECT_EQ(sprite->image, "a");
  EXPECT_EQ(Images(20), Repeat({{"a", 20}}));
  ASSERT_TRUE(anim->Play()) << "the current clip";
  EXPECT_EQ(Images(5), Repeat({{"a", 4}, {"b", 1}}));
}

TEST_F(SpriteAnimatorTest, PlayOnStartPlaysTheCurrentClipWhenItStarts) {
  anim->clip = "once";
  anim->play_on_start = true;
  EXPECT_EQ(sprite->image, "still");
  // The clip starts inside the first step, which shows x at time zero, so x lasts ten steps here
  // against nine after a direct Play.
  EXPECT_EQ(Images(11), Repeat({{"x", 10}, {"y", 1}}));
}

TEST_F(SpriteAnimatorTest, AnUnknownClipChangesNothingAndIsLogged) {
  ASSERT_TRUE(anim->Play("spin"));
  Images(6);
  EXPECT_FALSE(anim->Play("spn"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("no clip named 'spn'"), std::string::npos) << log[0];
  EXPECT_EQ(anim->clip, "spin");
  // b came at step 5, so after six steps it has three left and c follows at step 10. A restart
  // would show a here.
  EXPECT_EQ(Images(4), Repeat({{"b", 3}, {"c", 1}})) << "the clip that played goes on";
}

TEST(SpriteAnimatorClips, BadClipDataIsRefused) {
  struct Row {
    const char* json;
    const char* says;  // empty: accepted
  };
  const Row rows[] = {
      {R"({"a": {"frames": ["x"]}})", ""},
      {R"({})", ""},
      {R"([])", "a table of clips {"},
      {R"({"a": ["x"]})", "not an object"},
      {R"({"a": {}})", "needs \"frames\""},
      {R"({"a": {"frames": []}})", "needs \"frames\""},
      {R"({"a": {"frames": ["x", 3]}})", "the frame 3"},
      {R"({"a": {"frames": ["x", ""]}})", "the frame \"\""},
      {R"({"a": {"frames": ["x"], "fps": 0}})", "\"fps\" 0"},
      {R"({"a": {"frames": ["x"], "fps": -4}})", "\"fps\" -4"},
      {R"({"a": {"frames": ["x"], "fps": "fast"}})", "\"fps\" \"fast\""},
      {R"({"a": {"frames": ["x"], "fps": 1000}})", ""},
      {R"({"a": {"frames": ["x"], "fps": 18446744073709551615}})", "at most 1000"},
      {R"({"a": {"frames": ["x"], "fps": 1e300}})", "at most 1000"},
      {R"({"a": {"frames": ["x"], "loop": 1}})", "\"loop\" 1"},
      {R"({"a": {"frames": ["x"], "lop": true}})", "unknown key 'lop'"},
  };
  for (const Row& r : rows) {
    // A new animator for each row, so clips from an accepted row cannot spoil the check for
    // emptiness.
    SpriteAnimator anim;
    std::string err = anim.SetClips(nlohmann::json::parse(r.json));
    if (!*r.says) {
      EXPECT_EQ(err, "") << r.json;
    } else {
      EXPECT_NE(err.find(r.says), std::string::npos) << r.json << " gave: " << err;
      EXPECT_TRUE(anim.clips.empty()) << "nothing of a refused table is kept: " << r.json;
    }
  }
}

}  // namespace
}  // namespace pw

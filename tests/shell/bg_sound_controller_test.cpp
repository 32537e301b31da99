// The background music object: unique, survives loads, and the back key held quits.

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "shell/bg_sound_controller.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

// The tests build their objects in code, without a scene file, and step the world by hand, because
// the components act during frames and not when they are added.
class BgSound : public ::testing::Test, public testing::WorldFixture {};

TEST_F(BgSound, ASecondOneDisappearsInTheFrameItWakes) {
  auto& first = world.CreateObject("music");
  first.Add<BgSoundController>();
  auto& song = first.Add<SoundSource>();
  song.Play();
  Frames(3);
  auto& second = world.CreateObject("music");
  second.Add<BgSoundController>();
  ObjectId second_id = second.Id();
  Frames(1);
  EXPECT_EQ(world.objects().Get(second_id), nullptr);
  EXPECT_EQ(BgSoundController::Instance(world), first.Get<BgSoundController>());
  EXPECT_TRUE(first.Survives());
  EXPECT_TRUE(song.Playing()) << "the first one's music goes on without a break";
}

TEST_F(BgSound, HoldingTheBackKeyQuitsInThatFrame) {
  world.CreateObject("music").Add<BgSoundController>();
  Frames(2);
  EXPECT_FALSE(world.QuitRequested());
  world.SetKeyDown("escape", true);
  Frames(1);
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_EQ(world.ExitCode(), 0);
}

TEST_F(BgSound, TheBackKeyDoesNothingBeforeTheMusicObjectExists) {
  // The key is down from the first frame, yet no quit follows: the world does not act on it by
  // itself, the controller does.
  world.SetKeyDown("escape", true);
  Frames(5);
  EXPECT_FALSE(world.QuitRequested());
}

TEST_F(BgSound, DontdestroyMarksItsObjectWhenItStarts) {
  auto& keep = world.CreateObject("keep");
  keep.Add<dontdestroy>();
  // The mark is absent right after Add, since Start runs in the object's first frame.
  EXPECT_FALSE(keep.Survives());
  Frames(1);
  EXPECT_TRUE(keep.Survives());
}

}  // namespace
}  // namespace pw

// What outlives a scene load: the background music object (once), objects with dontdestroy (a
// copy per load), and nothing else.

#include <gtest/gtest.h>

#include "app/components.h"
#include "platform/audio.h"
#include "platform/compiler.h"
#include "shell/bg_sound_controller.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

class Survivors : public ::testing::Test, public testing::WorldFixture {
 protected:
  Survivors() {
    app::RegisterComponents(registry);
    world.scenes().SetRegistry(&registry);
  }
  void Load(const char* file) {
    PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
    std::string path = std::string(PEDALWORKS_SOURCE_DIR) + "/tests/fixtures/shell/" + file;
    PW_GCC12_STRING_FALSE_POSITIVES_END
    ASSERT_EQ(world.scenes().LoadSceneNow(path), "");
    Frames(2);
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (auto* o : world.objects().AllObjects()) n += o->Name() == name;
    return n;
  }
  ComponentRegistry registry;
};

TEST_F(Survivors, MusicOnceKeepersOncePerLoadTheRestGoes) {
  struct Step {
    const char* file;
    int music, keepers, props, floors;
  } steps[] = {
      {"with_music.json", 1, 1, 1, 0},
      {"plain.json", 1, 1, 0, 1},
      {"with_music.json", 1, 2, 1, 0},  // the second music object removed itself; a second keeper stays
      {"with_music.json", 1, 3, 1, 0},
  };
  SoundSource* first_song = nullptr;
  for (const Step& s : steps) {
    Load(s.file);
    EXPECT_EQ(Count("music"), s.music) << s.file;
    EXPECT_EQ(Count("keeper"), s.keepers) << s.file;
    EXPECT_EQ(Count("stage_prop"), s.props) << s.file;
    EXPECT_EQ(Count("floor"), s.floors) << s.file;
    SoundSource* song = world.objects().Find("music")->Get<SoundSource>();
    if (!first_song) first_song = song;
    EXPECT_EQ(song, first_song) << "the first music object keeps playing";
    EXPECT_TRUE(song->Playing());
  }
  EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "sound music play"), 1)
      << "the music never restarts across loads";
}

}  // namespace
}  // namespace pw

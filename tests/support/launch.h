#pragma once
// One launch of the game over a settings file of the test's own, as the front end makes it: the
// real scenes, the store over the file and a listener that records what the game plays. A test
// launches again and again over the same file to see what a child or a parent meets the next time.
// The play clock is left to the test, which starts it once its own choices (the system's language,
// the parents' settings) are in place.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "support/game_scenes.h"
#include "support/world_fixture.h"

namespace pw::testing {

struct Launch {
  explicit Launch(const std::filesystem::path& file)
      : settings(file.string(), [this](const std::string& line) { store_lines.push_back(line); }) {
    UseGameScenes(world, registry);
    world.echo_log = false;
    world.SetSettings(&settings);
    world.AddListener(&recorder);
  }
  ~Launch() { world.RemoveListener(&recorder); }
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  void Load(const std::string& scene) {
    ASSERT_EQ(world.scenes().LoadSceneNow(scene), "");
    world.Step(kStep);
  }
  void For(double seconds) { StepUntil(world, world.Time() + seconds); }
  void Tap(std::string_view name) { testing::Tap(world, name); }

  std::vector<std::string> store_lines;  // what the settings store said
  Settings settings;
  ComponentRegistry registry;
  World world;
  Recorder recorder;
};

}  // namespace pw::testing

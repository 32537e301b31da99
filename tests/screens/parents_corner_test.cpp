// The parents' corner and the daily play-time limit as a parent meets them: the real scenes over a
// settings file of the test's own, launched again and again, with a date the test sets (the game
// reads no clock). Each setting is applied at once and kept across launches; the limit lets the
// stage in progress end, then closes the factory until the next day or the gate.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/settings.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "shell/language.h"
#include "shell/parent_settings.h"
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

class ParentsCorner : public ::testing::Test {
 protected:

  // One launch over the file, as the front end makes it: the stored choices applied, the system's
  // language and the local date handed in.
  struct Launch : testing::Launch {
    Launch(const fs::path& file, const int& today, std::string_view system_language = "en") : testing::Launch(file) {
      world.link_opener = [this](const std::string& url) {
        links.push_back(url);
        return true;
      };
      ApplyParentSettings(world);
      SetSystemLanguage(world, system_language);
      PlayClock::Start(world, [&today] { return today; });
    }
    std::string Image(std::string_view name) {
      SceneObject* o = world.objects().Find(name);
      auto* sprite = o ? o->Get<SpriteRenderer>() : nullptr;
      return sprite ? sprite->image : "(none)";
    }
    // From the main menu through the grown-ups' button and a passed gate.
    void IntoCorner() {
      Load("1");
      For(4);
      Tap("parents");
      ASSERT_NE(ParentalGate::Open(world), nullptr);
      testing::PassGate(world);
      For(0.2);
      ASSERT_EQ(world.scenes().SceneName(), "parents");
      For(0.5);
    }
    float MenuMusicVolume() {
      SceneObject* o = world.objects().Find("BgSound");
      auto* music = o ? o->Get<SoundSource>() : nullptr;
      return music ? music->AudibleVolume() : -1;
    }

    std::vector<std::string> links;
  };

  void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  testing::OwnTempDir dir{"pw-corner"};
  fs::path file = dir.path() / "settings.json";
  int today = 20270101;
};

TEST_F(ParentsCorner, OnlyTheGateOpensItAWrongKeyOrTheXKeepsTheMenu) {
  for (const char* how : {"wrong key", "X"}) {
    SCOPED_TRACE(how);
    Launch l(file, today);
    l.Load("1");
    l.For(4);
    l.Tap("parents");
    ASSERT_NE(ParentalGate::Open(l.world), nullptr);
    if (std::string(how) == "X")
      l.Tap("gate_close");
    else
      l.Tap("gate_key" + std::to_string(testing::WrongKey(l.world)));
    l.For(1);
    EXPECT_EQ(ParentalGate::Open(l.world), nullptr);
    EXPECT_EQ(l.world.scenes().SceneName(), "main_menu");
  }
}

TEST_F(ParentsCorner, EachSettingIsAppliedAtOnceAndKeptAcrossLaunches) {
  struct Row {
    const char* name;
    const char* button;
    std::function<void(Launch&)> expect_default, expect_changed;
  };
  const Row rows[] = {
      {"music off", "music",
       [](Launch& l) {
         EXPECT_TRUE(Mix(l.world).music);
         EXPECT_GT(l.MenuMusicVolume(), 0);
         EXPECT_EQ(l.Image("music"), "txt_corner_music_on_en");
       },
       [](Launch& l) {
         EXPECT_FALSE(Mix(l.world).music);
         EXPECT_TRUE(Mix(l.world).sounds) << "the other sounds stay";
         EXPECT_EQ(l.MenuMusicVolume(), 0) << "the menu's music, still playing, is not heard";
         EXPECT_EQ(l.Image("music"), "txt_corner_music_off_en");
       }},
      {"sounds off", "sounds",
       [](Launch& l) { EXPECT_TRUE(Mix(l.world).sounds); },
       [](Launch& l) {
         EXPECT_FALSE(Mix(l.world).sounds);
         EXPECT_TRUE(Mix(l.world).music);
         SceneObject* click = l.world.objects().Find("click_s");
         ASSERT_NE(click, nullptr);
         EXPECT_EQ(click->Get<SoundSource>()->AudibleVolume(), 0);
         EXPECT_EQ(l.Image("sounds"), "txt_corner_sounds_off_en");
       }},
      {"a 15-minute limit", "limit",
       [](Launch& l) {
         EXPECT_EQ(l.world.GetSystem<PlayClock>().LimitSeconds(), 0);
         EXPECT_EQ(l.Image("limit"), "txt_corner_limit_0_en");
       },
       [](Launch& l) {
         EXPECT_EQ(l.world.GetSystem<PlayClock>().LimitSeconds(), 15 * 60);
         EXPECT_EQ(l.Image("limit"), "txt_corner_limit_15_en");
       }},
      {"German", "language",
       [](Launch& l) {
         EXPECT_EQ(CurrentLanguage(l.world), "en");
         EXPECT_EQ(l.Image("card"), "txt_corner_card_en");
       },
       [](Launch& l) {
         EXPECT_EQ(CurrentLanguage(l.world), "de");
         EXPECT_EQ(l.Image("card"), "txt_corner_card_de") << "every word on the screen follows at once";
         EXPECT_EQ(l.Image("music"), "txt_corner_music_on_de");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Write(R"({"PolicyAgreed": 1})");  // the corner is behind the menu, and the menu behind the notice
    {
      Launch l(file, today);
      l.IntoCorner();
      row.expect_default(l);
      l.Tap(row.button);
      l.For(0.5);
      row.expect_changed(l);
      l.Tap("back");
      l.For(0.5);
      EXPECT_EQ(l.world.scenes().SceneName(), "main_menu");
      if (std::string(row.button) == "music") {
        EXPECT_EQ(l.MenuMusicVolume(), 0) << "honoured in every scene";
      }
    }
    Launch again(file, today);
    again.IntoCorner();
    row.expect_changed(again);
  }
}

TEST_F(ParentsCorner, ABrokenOrForeignSettingsFileGivesTheDefaults) {
  for (const char* text : {R"({"Music": 0, "PlayLi)", R"(["Music", 0])", R"({"Music": "off", "PlayLimit": 7})"}) {
    SCOPED_TRACE(text);
    Write(text);
    Launch l(file, today);
    l.Load("1");
    EXPECT_TRUE(Mix(l.world).music);
    EXPECT_TRUE(Mix(l.world).sounds);
    EXPECT_EQ(PlayLimitMinutes(l.world), 0) << "7 minutes is no limit the corner offers";
    EXPECT_EQ(CurrentLanguage(l.world), "en");
  }
}

TEST_F(ParentsCorner, ThePagesAndTheRatingPromptOpenFromTheCornerWithoutASecondGate) {
  Launch l(file, today);
  l.IntoCorner();
  l.Tap("privacy");
  l.For(0.6);
  l.Tap("more_games");
  l.For(0.6);
  EXPECT_EQ(l.links, (std::vector<std::string>{"https://pedalworks.example/privacy",
                                                "https://store.pedalworks.example/developer"}));
  l.Tap("rate");
  l.For(0.1);
  EXPECT_EQ(ParentalGate::Open(l.world), nullptr);
  EXPECT_TRUE(l.recorder.Logged("requesting")) << "the store's rating prompt is asked for";
}

// --- the daily play-time limit ----------------------------------------------------------

TEST_F(ParentsCorner, TheLimitLetsTheStageEndThenClosesTheFactoryThroughARelaunchUntilMidnight) {
  // 15 minutes set, 14 min 57 s played today already: the loading screen (5.8 s) runs past it.
  Write(R"({"PolicyAgreed": 1, "PlayLimit": 15, "PlayDay": 20270101, "PlaySeconds": 897})");
  {
    Launch l(file, today);
    l.Load("2");
    l.For(4);
    EXPECT_TRUE(l.world.GetSystem<PlayClock>().LimitReached());
    EXPECT_EQ(l.world.scenes().SceneName(), "Loading") << "the scene in progress plays to its end";
    l.For(2.5);
    EXPECT_EQ(l.world.scenes().SceneName(), "closed") << "its next scene is the rest scene";
    l.For(30);
    EXPECT_EQ(l.world.scenes().SceneName(), "closed") << "and it stays";
  }
  {
    Launch relaunch(file, today);
    EXPECT_GE(relaunch.world.GetSystem<PlayClock>().PlayedToday(), 900) << "the count is kept";
    relaunch.Load("0");
    relaunch.world.settings().SetInt("PolicyAgreed", 1);
    relaunch.For(3.5);
    EXPECT_EQ(relaunch.world.scenes().SceneName(), "closed") << "a relaunch does not get round it";
    // Only the grown-ups' button leads on, through the gate, to the corner.
    relaunch.Tap("parents");
    relaunch.Tap("gate_close");
    relaunch.For(1);
    EXPECT_EQ(relaunch.world.scenes().SceneName(), "closed");
    relaunch.Tap("parents");
    testing::PassGate(relaunch.world);
    relaunch.For(0.2);
    EXPECT_EQ(relaunch.world.scenes().SceneName(), "parents");
    relaunch.Tap("back");
    relaunch.For(0.2);
    EXPECT_EQ(relaunch.world.scenes().SceneName(), "closed") << "the limit still holds today";
    // Midnight passes: a new day, a new count; the rest scene opens the factory again.
    today = 20270102;
    relaunch.For(0.5);
    EXPECT_EQ(relaunch.world.scenes().SceneName(), "main_menu");
    EXPECT_LT(relaunch.world.GetSystem<PlayClock>().PlayedToday(), 1);
  }
  Launch next_day(file, today);
  EXPECT_FALSE(next_day.world.GetSystem<PlayClock>().LimitReached());
  std::ifstream in(file);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(stored.find("\"PlayDay\": 20270102"), std::string::npos) << stored;
}

TEST_F(ParentsCorner, PlayTimeCountsInTheFactoryOnlyAndNotUnderTheMenu) {
  Launch l(file, today);
  l.Load("1");
  l.For(20);
  EXPECT_LT(l.world.GetSystem<PlayClock>().PlayedToday(), 1e-6) << "the menu is not play";
  l.Load("5");
  l.For(20);
  EXPECT_NEAR(l.world.GetSystem<PlayClock>().PlayedToday(), 20, 0.1);
}

// A stored limit the corner never offers, or a day after today (the clock was put back): no
// play today, tomorrow a new day. The other values of the file, consent first, stay.
TEST_F(ParentsCorner, AnUnknownLimitOrADayAfterTodayLeavesNoPlayToday) {
  struct Case {
    const char* file;
    bool closed_today;
  } cases[] = {
      {R"({"PolicyAgreed": 1, "PlayLimit": 1})", true},
      {R"({"PolicyAgreed": 1, "PlayLimit": -15})", true},
      {R"({"PolicyAgreed": 1, "PlayLimit": 2147483647})", true},
      {R"({"PolicyAgreed": 1, "PlayLimit": "15"})", false},  // the wrong type: the default, no limit
      {R"({"PolicyAgreed": 1, "PlayLimit": 15, "PlayDay": 20270105, "PlaySeconds": 10})", true},
      {R"({"PolicyAgreed": 1, "PlayLimit": 15, "PlayDay": 20261231, "PlaySeconds": 900})", false},
      {R"({"PolicyAgreed": 1, "PlayLimit": 15, "PlaySeconds": 900.5})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    today = 20270101;
    Write(c.file);
    {
      Launch l(file, today);
      l.Load("0");
      l.For(3.5);
      EXPECT_EQ(l.world.scenes().SceneName(), c.closed_today ? "closed" : "main_menu") << "consent was kept";
    }
    today = 20270102;
    Launch tomorrow(file, today);
    tomorrow.Load("0");
    tomorrow.For(3.5);
    const bool unknown_limit = std::string(c.file).find("PlayDay") == std::string::npos && c.closed_today;
    EXPECT_EQ(tomorrow.world.scenes().SceneName(), unknown_limit ? "closed" : "main_menu")
        << "a day after today is put right by tomorrow; an unknown limit waits for the parent";
  }
}

// The day's play reaches the file at a scene change, a pause and at most every 30 s of play: each
// write replaces the file, so its inode counts them.
TEST_F(ParentsCorner, TheCountIsWrittenAtAScenesEndAPauseAndEveryThirtySecondsOfPlay) {
  Write(R"({"PolicyAgreed": 1})");
  Launch l(file, today);
  auto ino = [&] {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  l.Load("5");  // melting waits for the child: 100 s of play in one scene
  int writes = 0;
  for (auto last = ino(); l.world.Time() < 100;) {
    l.world.Step(kStep);
    if (auto now = ino(); now != last) {
      ++writes;
      last = now;
    }
  }
  EXPECT_EQ(writes, 3) << "at 30, 60 and 90 s of play (one a scene before)";
  l.For(10);
  l.world.Pause();
  std::ifstream in(file);
  const auto stored = nlohmann::json::parse(in);
  EXPECT_NEAR(stored["PlaySeconds"].get<int>(), 110, 1) << "a pause keeps the count to the second";
  EXPECT_EQ(stored["PlayDay"], today);
}

// Nothing is stored before the parent has accepted the notice: a first launch that only looks,
// and one left by the notice's Quit, leave no file.
TEST_F(ParentsCorner, AFirstLaunchStoresNothingBeforeTheNoticeIsAccepted) {
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "Quit on the notice" : "no input");
    {
      Launch l(file, today);
      l.Load("0");
      l.For(5);
      if (quit) l.Tap("quit");
      l.world.Pause();
      EXPECT_EQ(l.world.QuitRequested(), quit);
    }
    EXPECT_FALSE(fs::exists(file));
  }
}

// --- the parent's language --------------------------------------------------------------

TEST(ParentsLanguage, ComesFromTheEnvironmentWithEnglishForAnUnknownOne) {
  struct Row {
    const char *lc_all, *lc_messages, *lang;
    std::string_view want;
  };
  const Row rows[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de"},
      {nullptr, "fr_FR.UTF-8", "en_GB.UTF-8", "fr"},
      {"es_ES", "fr_FR", "de_DE", "es"},
      {"", "", "pt_BR.UTF-8", "pt"},
      {nullptr, nullptr, "it", "it"},
      {nullptr, nullptr, "pt-PT", "pt"},
      {"C", nullptr, "de_DE.UTF-8", ""},  // LC_ALL decides, and C is none of ours
      {nullptr, nullptr, "ja_JP.UTF-8", ""},
      {nullptr, nullptr, "deu", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.lang ? row.lang : "(none)"));
    EXPECT_EQ(LanguageOfEnvironment(row.lc_all, row.lc_messages, row.lang), row.want);
  }

  struct Shown {
    const char* name;
    std::string_view system;
    int stored;  // "Language" in the store, 0: none
    std::string_view want;
  };
  const Shown shown[] = {
      {"the system's", "fr", 0, "fr"},
      {"an unknown system language", "ja", 0, "en"},
      {"none found", "", 0, "en"},
      {"the corner's choice over the system's", "fr", 5, "pt"},
      {"a stored number out of range", "it", 99, "it"},
  };
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.name);
    World world;
    if (s.stored) world.settings().SetInt(kLanguageKey, s.stored);
    SetSystemLanguage(world, s.system);
    EXPECT_EQ(CurrentLanguage(world), s.want);
    EXPECT_EQ(LocalImage(world, "gate_card"), "txt_gate_card_" + std::string(s.want));
  }
}

// What a loader may leave for later: the words in the languages not shown, and nothing else.
TEST(ParentsLanguage, OnlyTheWordsOfTheOtherLanguagesCanWait) {
  World world;
  SetSystemLanguage(world, "fr");
  struct Row {
    const char* image;
    bool waits;
  };
  const Row rows[] = {
      {"txt_gate_card_fr", false}, {"txt_gate_card_de", true}, {"txt_notice_quit_en", true},
      {"txt_gate_card_ja", false},  // not one of ours: whatever it is, it is loaded
      {"fs_logo", false},           {"fs_logo_de", false},     {"txt_de", false}, {"txt_gate_card-de", false},
  };
  for (const Row& row : rows) EXPECT_EQ(WordsInOtherLanguage(world, row.image), row.waits) << row.image;
  ChooseLanguage(world, "de");  // the parent's choice moves the line at once
  EXPECT_FALSE(WordsInOtherLanguage(world, "txt_gate_card_de"));
  EXPECT_TRUE(WordsInOtherLanguage(world, "txt_gate_card_fr"));
}

}  // namespace
}  // namespace pw

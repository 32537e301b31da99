// Buttons that cannot be used look it: one not yet offered is drawn dimmed, one that has done its
// work (with mark_used) wears a tick; a live one is drawn as it is.

#include <gtest/gtest.h>

#include <string>

#include "effects/button_look.h"
#include "platform/draw_list.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

class ButtonLooks : public ::testing::Test, public testing::WorldFixture {
 protected:
  // How many draw items show the image.
  int Drawn(const std::string& image) {
    DrawList list;
    list.Build(world);
    int n = 0;
    for (const DrawItem& item : list.Items()) n += item.image == image;
    return n;
  }
};

TEST_F(ButtonLooks, WaitingDimsUsedWearsATickLiveIsLeftAlone) {
  struct Case {
    const char* what;
    bool offered, enabled_now, mark_used;
    ButtonLook::Look look;
    int veils, ticks;  // extra pictures of the button, and ticks
  } cases[] = {
      {"live", true, true, true, ButtonLook::Look::kLive, 0, 0},
      {"not yet offered", false, false, true, ButtonLook::Look::kWaiting, 1, 0},
      {"done, marked", true, false, true, ButtonLook::Look::kUsed, 0, 1},
      {"done, not marked", true, false, false, ButtonLook::Look::kLive, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& button = world.CreateObject("part");
    AddSprite(button, "as_part", {1, 1, 1, 1}, {1, 1, 0}, 5);
    auto& tap = button.Add<TapButton>();
    tap.enabled = c.offered;
    SceneObject& looker = world.CreateObject("look");
    auto& look = looker.Add<ButtonLook>();
    look.buttons = {ObjectRef(button)};
    look.mark_used = c.mark_used;
    Frames(1);
    tap.enabled = c.enabled_now;
    Frames(1);
    EXPECT_EQ(look.LookOf(0), c.look);
    EXPECT_EQ(Drawn("as_part"), 1 + c.veils);
    EXPECT_EQ(Drawn("ui_tick"), c.ticks);
    // Hidden, it draws nothing over it.
    button.SetLocalScale({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Drawn("ui_tick") + Drawn("as_part"), 0);
    world.Destroy(button);
    world.Destroy(looker);
    Frames(1);
  }
}

}  // namespace
}  // namespace pw

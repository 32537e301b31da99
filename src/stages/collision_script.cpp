#include "stages/collision_script.h"

#include "kit/verbs.h"
#include "stages/metal_delivery.h"  // the sheets

namespace pw {

namespace {
// Where a lifted sheet hangs from the magnet, in the grabber's frame (scene units).
constexpr Vec3 kHang{-0.12f, -0.25f, 0};
constexpr std::string_view kDropZone = "machine_collider";
// The four crane motor sounds; a drop silences them even if a control is still held.
constexpr std::array<std::string_view, 4> kCraneSounds{"machine_left", "machine_down", "machine_left1",
                                                       "machine_down1"};
}  // namespace

void collision_script::Bind(ClassBuilder<collision_script>& c) {
  c.Field("machie_collider", &collision_script::machie_collider)
      .Field("count", &collision_script::count)
      .Uses("pick_s", ObjectKind::Sound)
      .UsesEach(kCraneSounds, ObjectKind::Sound)
      .UsesEach(std::array{"ind1", "ind2", "metal_delivery"})
      .UsesEach(kMetalSheets);
}

void collision_script::Start() {
  count = 1;
  ShowDropZone(false);
}

void collision_script::ShowDropZone(bool shown) {
  if (SceneObject* zone = machie_collider.get()) zone->SetActive(shown);
}

void collision_script::OnTriggerEnter2D(SceneObject& other) {
  // Tested in order against the current count: a pick-up raises it, and the same entry then
  // meets the next sheet's name, which it cannot have.
  for (int k = 1; k <= static_cast<int>(kMetalSheets.size()); ++k)
    if (count == k && other.Name() == kMetalSheets[k - 1]) PickUp(other);
  if (other.Name() == kDropZone) Drop();
}

void collision_script::PickUp(SceneObject& sheet) {
  kit::Play("pick_s");
  sheet.SetParent(&object());  // keeps its world place; from now on it swings with the arm
  kit::HideHint("ind1");
  kit::ShowHint("ind2");
  sheet.SetLocalPosition(kHang);
  ShowDropZone(true);
  ++count;
}

void collision_script::Drop() {
  ShowDropZone(false);
  if (count < 2 || count > 5) return;
  // The machine is not stopped: a movement under way goes on to the end of its tween, silently.
  for (std::string_view sound : kCraneSounds) kit::Stop(sound);
  kit::Reparent(kMetalSheets[count - 2], "metal_delivery");
  if (count < 5) {
    kit::ShowHint("ind1");
    kit::HideHint("ind2");
  } else {
    kit::HideHint("ind1");
    kit::HideHint("ind2");
  }
  dropped.Raise();
}

}  // namespace pw

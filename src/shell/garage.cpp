#include "shell/garage.h"

#include <utility>

#include "platform/settings.h"
#include "platform/world.h"
#include "shell/chosen_colour.h"
#include "shell/chosen_style.h"

namespace pw {

namespace {

constexpr size_t kColumns = 5;  // tyres, bottles, cycles, styles, day
constexpr int kLastDay = 99991231;

// The newest bicycle, still to roll in: a record of the world's, gone with the process.
struct GarageArrival {
  bool waiting = false;
};

bool Finished(const Bicycle& b) { return b.tyres >= 1 && b.tyres <= 5 && b.bottles >= 1 && b.bottles <= 5; }

bool Ours(const Bicycle& b) {
  return Finished(b) && b.cycles >= 0 && b.cycles <= static_cast<int>(kPaintColours.size()) && b.styles >= 0 &&
         b.styles <= kStickerStyles && b.day >= 0 && b.day <= kLastDay;
}

Settings::Rows RowsOf(const std::vector<Bicycle>& bicycles) {
  Settings::Rows rows;
  for (const Bicycle& b : bicycles) rows.push_back({b.tyres, b.bottles, b.cycles, b.styles, b.day});
  return rows;
}

}  // namespace

std::vector<Bicycle> GarageBicycles(World& world) {
  const Settings::Rows& rows = world.settings().GetRows(kGarageKey);
  std::vector<Bicycle> bicycles;
  bool ours = rows.size() <= kGarageSize;
  for (size_t k = 0; ours && k < rows.size(); ++k) {
    const std::vector<int>& r = rows[k];
    ours = r.size() == kColumns;
    if (!ours) break;
    bicycles.push_back({.tyres = r[0], .bottles = r[1], .cycles = r[2], .styles = r[3], .day = r[4]});
    ours = Ours(bicycles.back());
  }
  if (ours) return bicycles;
  world.Info("garage: the kept bicycles are not a list of ours; the garage starts empty");
  return {};
}

bool KeepBicycle(World& world, const Bicycle& bicycle) {
  if (!Ours(bicycle)) return false;
  std::vector<Bicycle> bicycles = GarageBicycles(world);
  bicycles.insert(bicycles.begin(), bicycle);
  if (bicycles.size() > kGarageSize) bicycles.resize(kGarageSize);
  world.settings().SetRows(kGarageKey, RowsOf(bicycles));
  world.State<GarageArrival>().waiting = true;
  return true;
}

void ClearGarage(World& world) {
  world.settings().SetRows(kGarageKey, {});
  world.State<GarageArrival>().waiting = false;
}

bool TakeArrival(World& world) { return std::exchange(world.State<GarageArrival>().waiting, false); }

}  // namespace pw

// Screenshots for --shots DIR: a PNG of the frame one second of game time after every scene
// start, and one at exit, named NNN_<scene>_<t>.png (NNN counts the shots of the run from 000,
// t is the game time in seconds). Drawn with the software renderer at 1280x720 with the window's
// drawing code, so a headless run needs no display.

#include <cctype>
#include <cstdio>
#include <filesystem>

#include <stb_image_write.h>

#include "app/front_end.h"
#include "app/sdl_render.h"
#include "platform/world.h"

namespace pw::app {

namespace {

constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 720;
constexpr double kAfterSceneStart = 1.0;  // seconds of game time
// The step sum of 60 frames lands a hair under 1 s; this keeps the shot in the 60th frame.
constexpr double kTimeSlack = 1e-5;

std::string FileSafe(const std::string& name) {
  std::string out;
  for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  return out.empty() ? "scene" : out;
}

class PngShotWriter : public ShotWriter, public WorldListener {
 public:
  PngShotWriter(World& world, std::string dir)
      : world_(world), dir_(std::move(dir)), canvas_(world, kShotWidth, kShotHeight) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) world_.Warn("screenshots: cannot make the directory " + dir_ + ": " + ec.message());
    if (!canvas_.Ok()) world_.Warn("screenshots: no software renderer: " + canvas_.Error());
    world_.AddListener(this);
  }
  ~PngShotWriter() override { world_.RemoveListener(this); }

  void OnScene(int index, const std::string& name) override {
    scene_ = FileSafe(name.empty() ? std::to_string(index) : name);
    due_ = world_.Time() + kAfterSceneStart;
    pending_ = true;
    canvas_.NewScene();
  }

  void AfterStep() override {
    if (pending_ && world_.Time() + kTimeSlack >= due_) {
      pending_ = false;
      Shoot();
    }
  }

  void AtExit() override { Shoot(); }

 private:
  void Shoot() {
    if (!canvas_.Ok()) return;
    Picture picture = canvas_.Draw();
    char name[256];
    std::snprintf(name, sizeof name, "%03d_%s_%.2f.png", count_++, scene_.c_str(), world_.Time());
    std::string path = (std::filesystem::path(dir_) / name).string();
    if (!stbi_write_png(path.c_str(), picture.w, picture.h, 4, picture.rgba.data(), picture.w * 4))
      world_.Warn("screenshots: cannot write " + path);
  }

  World& world_;
  std::string dir_;
  OffscreenCanvas canvas_;
  std::string scene_ = "scene";
  double due_ = 0;
  bool pending_ = false;
  int count_ = 0;
};

}  // namespace

std::unique_ptr<ShotWriter> MakeShotWriter(World& world, const std::string& dir) {
  return std::make_unique<PngShotWriter>(world, dir);
}

}  // namespace pw::app

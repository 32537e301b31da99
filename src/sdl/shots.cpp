// Screenshots for --shots DIR: a PNG of the frame one second of game time after every scene
// start, and one at exit, named NNN_<scene>_<t>.png (NNN counts the shots of the run from 000,
// t is the game time in seconds). Drawn with the software renderer at 1280x720 with the window's
// drawing code, so a headless run needs no display.

#include <cctype>
#include <cstring>
#include <vector>
#include <cstdio>
#include <filesystem>

#include <unistd.h>
#include <zlib.h>

#include "app/front_end.h"
#include "sdl/sdl_render.h"
#include "platform/file_open.h"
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
    // The directory is made with the first shot: a run refused at its start leaves none behind.
    if (!dir_made_) {
      dir_made_ = true;
      std::error_code ec;
      std::filesystem::create_directories(dir_, ec);
      if (ec) world_.Warn("screenshots: cannot make the directory " + dir_ + ": " + ec.message());
    }
    Picture picture = canvas_.Draw();
    char name[256];
    std::snprintf(name, sizeof name, "%03d_%s_%.2f.png", count_++, scene_.c_str(), world_.Time());
    std::string path = (std::filesystem::path(dir_) / name).string();
    if (!WritePng(picture, path)) world_.Warn("screenshots: cannot write " + path);
  }

  World& world_;
  std::string dir_;
  OffscreenCanvas canvas_;
  std::string scene_ = "scene";
  double due_ = 0;
  bool pending_ = false;
  int count_ = 0;
  bool dir_made_ = false;
};

}  // namespace

// PNG over zlib: every row filtered by the row above ("up", which suits flat art) and the whole
// deflated at level 1. A 1280x720 frame takes about 10 ms this way and comes out smaller than a
// general encoder's, which tries every filter on every row at a high level and takes about 90 ms.
bool WritePng(const Picture& picture, const std::string& path) {
  constexpr uint8_t kFilterUp = 2;
  if (picture.w <= 0 || picture.h <= 0) return false;
  const size_t stride = static_cast<size_t>(picture.w) * 4;
  std::vector<uint8_t> rows((stride + 1) * static_cast<size_t>(picture.h));
  for (int y = 0; y < picture.h; ++y) {
    const uint8_t* src = picture.rgba.data() + stride * y;
    uint8_t* dst = rows.data() + (stride + 1) * y;
    dst[0] = kFilterUp;
    if (y == 0) {
      std::memcpy(dst + 1, src, stride);  // above the first row is all zero
    } else {
      const uint8_t* up = src - stride;
      for (size_t k = 0; k < stride; ++k) dst[1 + k] = static_cast<uint8_t>(src[k] - up[k]);
    }
  }

  std::vector<uint8_t> idat;
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  idat.resize(deflateBound(&z, static_cast<uLong>(rows.size())));
  z.next_in = rows.data();
  z.avail_in = static_cast<uInt>(rows.size());
  z.next_out = idat.data();
  z.avail_out = static_cast<uInt>(idat.size());
  const int rc = deflate(&z, Z_FINISH);
  idat.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return false;

  // Never waits on a FIFO or writes into a device that took a shot's name.
  std::string why;
  const int fd = OpenFileToWrite(path, why);
  if (fd < 0) return false;
  std::FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    return false;
  }
  bool ok = true;
  auto put = [&](const void* p, size_t n) { ok = ok && std::fwrite(p, 1, n, f) == n; };
  auto be32 = [](uint32_t v, uint8_t* out) {
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
  };
  auto chunk = [&](const char* type, const uint8_t* data, size_t n) {
    uint8_t head[8];
    be32(static_cast<uint32_t>(n), head);
    std::memcpy(head + 4, type, 4);
    put(head, 8);
    if (n) put(data, n);
    uLong crc = crc32(0, head + 4, 4);
    if (n) crc = crc32(crc, data, static_cast<uInt>(n));
    uint8_t tail[4];
    be32(static_cast<uint32_t>(crc), tail);
    put(tail, 4);
  };
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  put(kSignature, 8);
  uint8_t ihdr[13];
  be32(static_cast<uint32_t>(picture.w), ihdr);
  be32(static_cast<uint32_t>(picture.h), ihdr + 4);
  ihdr[8] = 8;   // bits per channel
  ihdr[9] = 6;   // RGBA
  ihdr[10] = 0;  // deflate
  ihdr[11] = 0;  // adaptive filtering, a filter byte per row
  ihdr[12] = 0;  // not interlaced
  chunk("IHDR", ihdr, sizeof ihdr);
  chunk("IDAT", idat.data(), idat.size());
  chunk("IEND", nullptr, 0);
  return std::fclose(f) == 0 && ok;
}

std::unique_ptr<ShotWriter> MakeShotWriter(World& world, const std::string& dir) {
  return std::make_unique<PngShotWriter>(world, dir);
}

}  // namespace pw::app

// Pictures drawn by the software renderer, as headless screenshots draw them: sprites land on the
// pixels their transforms, sorting orders and colours say, input taps where the art is drawn, and
// --shots writes its files at the times it promises.

#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "app/asset_files.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_render.h"
#include "platform/asset_sink.h"
#include "platform/audio.h"
#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/tap_button.h"
#include "platform/world.h"
#include "support/world_fixture.h"
#include "support/temp_dir.h"

namespace pw::app {
namespace {

namespace fs = std::filesystem;

using testing::kStep;  // the game's fixed step

struct Rgb {
  int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};
constexpr Rgb kBackdrop{40, 40, 40};

// Sprites of known pixels in an asset folder of the test's own: "white" (tinted by the sprite
// colour) and "quads", whose quarters are red (top left), green (top right), blue (bottom left)
// and yellow (bottom right), so every mirror and turn shows.
class ShotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pw_shots_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "sprites");
    WriteArt("white", [](int, int) { return Rgb{255, 255, 255}; });
    WriteArt("quads", [](int x, int y) {
      bool left = x < 8, top = y < 8;
      return top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow);
    });
    ::setenv("PEDALWORKS_ASSETS", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("PEDALWORKS_ASSETS");
    fs::remove_all(dir_);
  }

  template <class F>
  void WriteArt(const std::string& name, F pixel) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        Rgb c = pixel(x, y);
        rgba.insert(rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
      }
    for (const char* suffix : {".png", "@2x.png"})
      ASSERT_TRUE(stbi_write_png((dir_ / "sprites" / (name + suffix)).c_str(), 16, 16, 4, rgba.data(), 64));
  }

  SpriteRenderer& Sprite(const std::string& name, const std::string& image, Vec3 at, int order,
                         Color color = {}, SceneObject* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    o.SetLocalPosition(at);
    return AddSprite(o, image, color, {1, 1, 0}, order);
  }

  // A dark backdrop over the whole view, under everything.
  void Backdrop() {
    Sprite("backdrop", "white", {0, 0, 0}, -100, {40 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1}).size = {20, 12, 0};
  }

  Picture Draw(int w = 1280, int h = 720) {
    OffscreenCanvas canvas(world, w, h);
    EXPECT_TRUE(canvas.Ok()) << canvas.Error();
    return canvas.Draw();
  }

  World world;
  fs::path dir_;
};

// The colour at a scene point, read through the camera of a picture of that size.
Rgb At(const Picture& p, Vec3 world) {
  Camera camera;
  camera.screen_w = p.w;
  camera.screen_h = p.h;
  float px, py;
  camera.WorldToScreen(world, px, py);
  const uint8_t* c = p.At(static_cast<int>(px), static_cast<int>(py));
  return {c[0], c[1], c[2]};
}

// Colours match within a few steps either way (the renderer rounds).
::testing::AssertionResult Near(Rgb got, Rgb want) {
  if (std::abs(got.r - want.r) <= 6 && std::abs(got.g - want.g) <= 6 && std::abs(got.b - want.b) <= 6)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

struct PixelCase {
  const char* what;
  Vec3 at;
  Rgb want;
};

void ExpectPixels(const Picture& p, const std::vector<PixelCase>& cases) {
  for (const PixelCase& c : cases) EXPECT_TRUE(Near(At(p, c.at), c.want)) << c.what;
}

TEST_F(ShotsTest, SpritesLandWhereTheirTransformsSay) {
  Backdrop();
  // Plain, at (-4, 1.5): the quarters where the art has them.
  Sprite("plain", "quads", {-4, 1.5f, 0}, 0);
  // Mirrored in x at (-1.5, 1.5): left and right swap.
  Sprite("mirror", "quads", {-1.5f, 1.5f, 0}, 0).object().SetLocalScale({-1, 1, 1});
  // Turned a quarter left at (1, 1.5): the top-right green quarter moves to the top left.
  Sprite("turned", "quads", {1, 1.5f, 0}, 0).object().SetLocalEuler({0, 0, 90});
  // Stretched to 2 x 0.5 at (4, 1.5).
  Sprite("wide", "white", {4, 1.5f, 0}, 0, {1, 0, 0, 1}).object().SetLocalScale({2, 0.5f, 1});
  // Turned 180 about y (seen from behind) at (-4, -1.5): mirrored like a negative x scale.
  Sprite("behind", "quads", {-4, -1.5f, 0}, 0).object().SetLocalEuler({0, 180, 0});
  // The child of a mirrored parent at (1, -1.5): local x 1 lands at world x 1 - 1 = 0.
  SceneObject& parent = world.CreateObject("parent");
  parent.SetLocalPosition({1, -1.5f, 0});
  parent.SetLocalScale({-1, 1, 1});
  Sprite("child", "white", {1, 0, 0}, 0, {0, 1, 0, 1}, &parent);
  // Turned 45 degrees at (3.5, -1.5): a diamond.
  Sprite("diamond", "white", {3.5f, -1.5f, 0}, 0, {0, 0, 1, 1}).object().SetLocalEuler({0, 0, 45});

  Picture p = Draw();
  ExpectPixels(p, {
      {"plain top left", {-4.25f, 1.75f, 0}, kRed},
      {"plain top right", {-3.75f, 1.75f, 0}, kGreen},
      {"plain bottom left", {-4.25f, 1.25f, 0}, kBlue},
      {"plain bottom right", {-3.75f, 1.25f, 0}, kYellow},
      {"mirror top left shows green", {-1.75f, 1.75f, 0}, kGreen},
      {"mirror top right shows red", {-1.25f, 1.75f, 0}, kRed},
      {"mirror bottom left shows yellow", {-1.75f, 1.25f, 0}, kYellow},
      {"turned top left shows green", {0.75f, 1.75f, 0}, kGreen},
      {"turned bottom left shows red", {0.75f, 1.25f, 0}, kRed},
      {"turned top right shows yellow", {1.25f, 1.75f, 0}, kYellow},
      {"wide reaches x +0.9", {4.9f, 1.5f, 0}, kRed},
      {"wide is 0.5 high", {4, 1.85f, 0}, kBackdrop},
      {"behind top left shows green", {-4.25f, -1.25f, 0}, kGreen},
      {"behind bottom right shows blue", {-3.75f, -1.75f, 0}, kBlue},
      {"the child of the mirrored parent sits at x 0", {0, -1.5f, 0}, kGreen},
      {"nothing at x 2, where an unmirrored child would be", {2, -1.5f, 0}, kBackdrop},
      {"the diamond reaches 0.65 up", {3.5f, -1.5f + 0.65f, 0}, kBlue},
      {"the diamond's side misses the square's corner", {3.5f + 0.45f, -1.5f + 0.45f, 0}, kBackdrop},
  });
}

TEST_F(ShotsTest, SortingOrderAndColourDecideWhatShows) {
  Backdrop();
  // Made first but drawn on top: order beats creation.
  Sprite("top", "white", {-3, 0, 0}, 5, {1, 0, 0, 1});
  Sprite("under", "white", {-2.5f, 0, 0}, 1, {0, 0, 1, 1});
  // Equal orders: the one made later is on top.
  Sprite("first", "white", {0, 0, 0}, 2, {0, 0, 1, 1});
  Sprite("second", "white", {0.5f, 0, 0}, 2, {0, 1, 0, 1});
  // Alpha 0 is invisible even on top; half alpha blends.
  Sprite("ghost", "white", {3, 0, 0}, 50, {1, 1, 1, 0});
  Sprite("glass", "white", {3, -2, 0}, 50, {1, 0, 0, 0.5f});
  Sprite("glass_under", "white", {3, -2, 0}, 40, {0, 0, 1, 1});
  // Colour is multiplied into the art.
  Sprite("tinted", "white", {-3, -2, 0}, 0, {0.5f, 1, 0.25f, 1});
  Sprite("tinted_art", "quads", {-1, -2, 0}, 0, {1, 0, 1, 1});

  Picture p = Draw();
  ExpectPixels(p, {
      {"the higher order covers the overlap", {-2.75f, 0, 0}, kRed},
      {"the lower order shows beside it", {-2.1f, 0, 0}, kBlue},
      {"among equal orders the later one covers", {0.25f, 0, 0}, kGreen},
      {"alpha 0 draws nothing", {3, 0, 0}, kBackdrop},
      {"half alpha blends with what is under it", {3, -2, 0}, {128, 0, 127}},
      {"white times the colour", {-3, -2, 0}, {128, 255, 64}},
      {"yellow art times magenta is red", {-0.75f, -2.25f, 0}, kRed},
      {"green art times magenta is black", {-0.75f, -1.75f, 0}, {0, 0, 0}},
  });
}

TEST_F(ShotsTest, ObjectsPastTheEdgeOfTheViewAreLetterboxedOnEveryAspect) {
  Backdrop();
  Sprite("leaving", "white", {6.5f, 0, 0}, 10, {1, 0, 0, 1});  // covers x 6 to 7
  struct Size {
    int w, h;
  };
  for (Size s : {Size{1280, 720}, Size{1024, 768}, Size{1680, 720}}) {
    Picture p = Draw(s.w, s.h);
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    // The design area is always there.
    EXPECT_TRUE(Near(At(p, {-5.3f, 2.95f, 0}), kBackdrop));
    EXPECT_TRUE(Near(At(p, {5.3f, -2.95f, 0}), kBackdrop));
    // Nothing from x 5.9 on is drawn, however wide the window.
    for (int x = 0; x < p.w; ++x) {
      const uint8_t* c = p.At(x, p.h / 2);
      ASSERT_FALSE(c[0] > 200 && c[1] < 50) << "the object at x 6 to 7 shows at pixel " << x;
    }
    if (s.w == 1680) {
      const uint8_t* c = p.At(10, p.h / 2);
      EXPECT_TRUE(Near({c[0], c[1], c[2]}, {24, 28, 40})) << "21:9 is letterboxed beyond x 5.9";
    }
  }
}

TEST_F(ShotsTest, ParticlesShowInTheSameDrawing) {
  Backdrop();
  auto& e = world.CreateObject("sparks").Add<ParticleEmitter>();
  e.object().SetLocalPosition({2, 1, 0});
  e.image = "white";
  e.speed = 0;
  e.size = e.end_size = 0.5f;
  e.color = e.end_color = {0, 1, 0, 1};
  e.burst = 1;
  e.rate = 0;
  world.Step(kStep);
  e.Play();
  world.Step(kStep);
  Picture p = Draw();
  EXPECT_TRUE(Near(At(p, {2, 1, 0}), kGreen));
  EXPECT_TRUE(Near(At(p, {2.4f, 1, 0}), kBackdrop)) << "0.5 across, turned at most 45 degrees: within 0.36";
}

// A button that counts the presses that reach it.
class Pressed : public Component {
 public:
  PW_COMPONENT(Pressed)
  static void Bind(ClassBuilder<Pressed>&) {}
  void OnPointerDown() override { ++presses; }
  int presses = 0;
};

TEST_F(ShotsTest, ATapWhereAButtonIsDrawnReachesItAtEveryWindowSize) {
  Backdrop();
  SceneObject& button = world.CreateObject("button");
  button.SetLocalPosition({2.5f, -1, 0});
  button.SetLocalEuler({0, 0, 30});
  button.SetLocalScale({-1.5f, 0.8f, 1});
  auto& art = button.Add<SpriteRenderer>();
  art.image = "white";
  art.color = {1, 0, 0, 1};
  art.size = {1.2f, 1, 0};
  auto& box = button.Add<BoxShape2D>();
  box.size = {1.2f, 1, 0};
  auto& pressed = button.Add<Pressed>();
  world.Step(kStep);

  struct Size {
    int w, h;
  };
  for (Size s : {Size{1280, 720}, Size{800, 600}, Size{1680, 720}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Picture p = Draw(s.w, s.h);
    Camera camera;
    camera.screen_w = s.w;
    camera.screen_h = s.h;
    // Every pixel drawn red maps into the button's shape (give or take the edge pixel)...
    auto in_shape = [&](float px, float py) {
      for (float dx : {0.0f, -1.5f, 1.5f})
        for (float dy : {0.0f, -1.5f, 1.5f})
          if (box.Contains(camera.ScreenToWorld(px + dx, py + dy))) return true;
      return false;
    };
    long red = 0, sx = 0, sy = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const uint8_t* c = p.At(x, y);
        if (!(c[0] > 200 && c[1] < 60 && c[2] < 60)) continue;
        ++red, sx += x, sy += y;
        ASSERT_TRUE(in_shape(x + 0.5f, y + 0.5f)) << "pixel " << x << ", " << y << " is red outside the shape";
      }
    ASSERT_GT(red, 100);
    // ...and every point well inside the shape is drawn red.
    WorldBox2D b = box.WorldBox();
    for (float u = -0.9f; u <= 0.9f; u += 0.1f)
      for (float v = -0.9f; v <= 0.9f; v += 0.1f) {
        Vec3 q = b.center + b.half_x * u + b.half_y * v;
        ASSERT_TRUE(Near(At(p, q), kRed)) << "inside the shape at " << q.x << ", " << q.y;
      }
    // A mouse click and a finger at the drawn middle reach the button through the input mapping;
    // a click on the backdrop does not.
    SdlInput input(world);
    int cx = static_cast<int>(sx / red), cy = static_cast<int>(sy / red);
    auto mouse = [&](Uint32 type, int x, int y) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      input.Handle(e, s.w, s.h);
      world.Step(kStep);
    };
    auto finger = [&](Uint32 type, float fx, float fy) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = 42;
      e.tfinger.x = fx;
      e.tfinger.y = fy;
      input.Handle(e, s.w, s.h);
      world.Step(kStep);
    };
    int before = pressed.presses;
    mouse(SDL_MOUSEBUTTONDOWN, cx, cy);
    mouse(SDL_MOUSEBUTTONUP, cx, cy);
    EXPECT_EQ(pressed.presses, before + 1) << "click at " << cx << ", " << cy;
    finger(SDL_FINGERDOWN, (cx + 0.5f) / s.w, (cy + 0.5f) / s.h);
    finger(SDL_FINGERUP, (cx + 0.5f) / s.w, (cy + 0.5f) / s.h);
    EXPECT_EQ(pressed.presses, before + 2) << "finger at " << cx << ", " << cy;
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    mouse(SDL_MOUSEBUTTONUP, 5, 5);
    EXPECT_EQ(pressed.presses, before + 2) << "the corner is not the button";
  }
}

TEST_F(ShotsTest, ShotsComeOneSecondAfterEverySceneStartAndAtExit) {
  Backdrop();
  Sprite("mark", "white", {0, 0, 0}, 0, {0, 0, 1, 1});
  fs::path out = dir_ / "shots";
  auto shots = MakeShotWriter(world, out.string());
  auto frames = [&](int n) {
    for (int k = 0; k < n; ++k) {
      world.Step(kStep);
      shots->AfterStep();
    }
  };
  auto files = [&] {
    std::vector<std::string> names;
    if (fs::exists(out))
      for (auto& f : fs::directory_iterator(out)) names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  world.Emit([](WorldListener& l) { l.OnScene(3, "metal delivery"); });
  frames(59);
  EXPECT_TRUE(files().empty()) << "not before a second has passed";
  frames(1);
  EXPECT_EQ(files(), std::vector<std::string>{"000_metal_delivery_1.00.png"});
  world.Emit([](WorldListener& l) { l.OnScene(4, "compress"); });
  frames(90);
  world.objects().Find("mark")->Get<SpriteRenderer>()->color = {0, 1, 0, 1};
  shots->AtExit();
  EXPECT_EQ(files(), (std::vector<std::string>{"000_metal_delivery_1.00.png", "001_compress_2.00.png",
                                               "002_compress_2.50.png"}));

  // The PNG is the picture the window would show: 1280x720, the mark where it was drawn.
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load((out / "002_compress_2.50.png").c_str(), &w, &h, &n, 3);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  const unsigned char* middle = png + (360 * 1280 + 640) * 3;
  EXPECT_TRUE(Near({middle[0], middle[1], middle[2]}, kGreen));
  const unsigned char* corner = png + (10 * 1280 + 10) * 3;
  EXPECT_TRUE(Near({corner[0], corner[1], corner[2]}, kBackdrop));
  stbi_image_free(png);
}

TEST_F(ShotsTest, DenseDrawingUsesTheDoubleDensityArt) {
  // A sprite whose two densities differ: red at 1x, green at @2x.
  std::vector<uint8_t> red(16 * 16 * 4), green(32 * 32 * 4);
  for (size_t k = 0; k < red.size(); k += 4) red[k] = 255, red[k + 3] = 255;
  for (size_t k = 0; k < green.size(); k += 4) green[k + 1] = 255, green[k + 3] = 255;
  ASSERT_TRUE(stbi_write_png((dir_ / "sprites" / "density.png").c_str(), 16, 16, 4, red.data(), 64));
  ASSERT_TRUE(stbi_write_png((dir_ / "sprites" / "density@2x.png").c_str(), 32, 32, 4, green.data(), 128));
  Sprite("d", "density", {0, 0, 0}, 0);
  OffscreenCanvas normal(world, 1280, 720, false), dense(world, 2560, 1440, true);
  EXPECT_TRUE(Near(At(normal.Draw(), {0, 0, 0}), kRed));
  EXPECT_TRUE(Near(At(dense.Draw(), {0, 0, 0}), kGreen));
}

TEST_F(ShotsTest, ASceneNamingAnImageWithoutItsPngIsRefusedWithTheFileNamed) {
  Sprite("fine", "quads", {}, 0);
  EXPECT_EQ(CheckSceneImages(world), "");
  auto& e = world.CreateObject("sparks").Add<ParticleEmitter>();
  e.image = "sparkle";
  std::string refusal = CheckSceneImages(world);
  EXPECT_NE(refusal.find("'sparks'"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find((dir_ / "sprites" / "sparkle.png").string()), std::string::npos) << refusal;
  e.image = "white";
  Sprite("broken", "nothing_here", {}, 0);
  refusal = CheckSceneImages(world);
  EXPECT_NE(refusal.find("'broken'"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("nothing_here.png"), std::string::npos) << refusal;
  world.objects().Find("broken")->Get<SpriteRenderer>()->image = "white";
  // A clip's name comes from the scene file too: the refusal stays one line.
  world.CreateObject("fan").Add<SpriteAnimator>().clips = {{"spin\nfast", {"white", "gone"}}};
  refusal = CheckSceneImages(world);
  EXPECT_NE(refusal.find("object 'fan': the animation clip 'spin\\x0afast' names the sprite 'gone'"), std::string::npos)
      << refusal;
  EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
}

TEST(AssetNames, StayInsideTheAssetsFolder) {
  const struct {
    const char* name;
    bool inside;
  } rows[] = {
      {"quads", true},           {"ui/play", true},        {"", true},
      {"dots..and", true},       {"..", false},            {"../../etc/passwd", false},
      {"ui/../../x", false},     {"ui/..", false},         {"/etc/passwd", false},
      {"..\\x", false},         {"two\nlines", false},    {"tab\tbed", false},
  };
  for (const auto& r : rows) EXPECT_EQ(AssetNameStaysInside(r.name), r.inside) << r.name;
}

TEST_F(ShotsTest, ASceneNamingAClipThatIsNotThereOrAPathOutsideIsRefused) {
  fs::create_directories(dir_ / "sounds");
  std::ofstream(dir_ / "sounds" / "click.wav") << "RIFF";
  Sprite("fine", "quads", {}, 0);
  auto& sound = world.CreateObject("click_s").Add<SoundSource>();
  sound.clip = "click";
  EXPECT_EQ(CheckSceneAssets(world), "");

  sound.clip = "clack";
  std::string refusal = CheckSceneAssets(world);
  EXPECT_NE(refusal.find("object 'click_s': its sound source names the clip 'clack'"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find((dir_ / "sounds" / "clack.wav").string()), std::string::npos) << refusal;

  sound.clip = "../sounds/click";  // the file is there, but the name climbs out
  refusal = CheckSceneAssets(world);
  EXPECT_NE(refusal.find("leaves the assets folder"), std::string::npos) << refusal;

  sound.clip = "click";
  auto& button = world.CreateObject("btn\n1").Add<TapButton>();
  button.down_sprite = "/etc/passwd";
  refusal = CheckSceneAssets(world);
  EXPECT_NE(refusal.find("object 'btn\\x0a1': its tap button names '/etc/passwd'"), std::string::npos) << refusal;
  button.down_sprite = "nothing_here";
  refusal = CheckSceneAssets(world);
  EXPECT_NE(refusal.find("nothing_here.png"), std::string::npos) << refusal;
}

// A class of the game's own that shows an image and sounds a clip of its choosing: the art check,
// the texture loader and the drawing all take the component's own answers, with no list of types.
class Beacon : public Component {
 public:
  PW_COMPONENT(Beacon)
  static void Bind(ClassBuilder<Beacon>&) {}
  void Draw(DrawList& list) const override { list.Add(image, object().WorldMatrix(), {0, 0, 1, 1}, 5); }
  void ListAssets(AssetSink& sink) const override {
    sink.Image("its beacon", image);
    sink.Sound("its beacon", clip);
  }
  std::string image = "lamp", clip = "ping";
};

TEST_F(ShotsTest, AClassOfItsOwnIsCheckedAtLoadLoadedAndDrawnByWhatItSays) {
  fs::create_directories(dir_ / "sounds");
  auto& beacon = world.CreateObject("beacon").Add<Beacon>();
  std::string refusal = CheckSceneImages(world);
  EXPECT_NE(refusal.find("object 'beacon': its beacon names the sprite 'lamp' but " +
                         (dir_ / "sprites" / "lamp.png").string() + " does not exist"),
            std::string::npos)
      << refusal;
  WriteArt("lamp", [](int, int) { return Rgb{255, 255, 255}; });
  EXPECT_EQ(CheckSceneImages(world), "") << "a clip is not an image";
  refusal = CheckSceneAssets(world);
  EXPECT_NE(refusal.find("object 'beacon': its beacon names the clip 'ping' but"), std::string::npos) << refusal;
  std::ofstream(dir_ / "sounds" / "ping.wav") << "RIFF";
  EXPECT_EQ(CheckSceneAssets(world), "");
  beacon.clip = "../../ping";
  refusal = CheckSceneAssets(world);
  EXPECT_NE(refusal.find("object 'beacon': its beacon names '../../ping', which leaves the assets folder"),
            std::string::npos)
      << refusal;
  beacon.clip = "ping";

  // What the texture loaders load: every image named, the empty ones left out.
  auto& button = world.CreateObject("btn").Add<TapButton>();
  button.pressed_sprite = "white";
  std::vector<std::string> images;
  EachSceneImage(world, [&](const std::string& image) { images.push_back(image); });
  EXPECT_EQ(images, (std::vector<std::string>{"lamp", "white"}));

  // Its white lamp, tinted blue by its own Draw, over the backdrop.
  Backdrop();
  Picture p = Draw();
  ExpectPixels(p, {{"the beacon", {0, 0, 0}, kBlue}, {"beside it", {1, 0, 0}, kBackdrop}});
}

}  // namespace
}  // namespace pw::app

namespace pw::app {
namespace {

// The screenshot encoder filters each row against the one above: every pixel must come back as it
// went in, across flat runs, hard edges, alpha and odd sizes.
TEST(ShotPng, EveryPixelReadsBackAsWritten) {
  const struct {
    const char* what;
    int w, h;
  } cases[] = {{"one pixel", 1, 1}, {"a single row", 7, 1}, {"a single column", 1, 9}, {"odd sizes", 33, 17},
               {"a full frame", 1280, 720}};
  pw::testing::OwnTempDir own{"pw-shot-png"};
  const fs::path dir = own.path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture{c.w, c.h, std::vector<uint8_t>(static_cast<size_t>(c.w) * c.h * 4)};
    uint32_t noise = 12345;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * c.w + x) * 4];
        noise = noise * 1664525u + 1013904223u;
        const bool flat = (x / 8 + y / 8) % 2 == 0;  // blocks of one colour beside noise
        p[0] = flat ? 200 : static_cast<uint8_t>(noise >> 24);
        p[1] = flat ? 30 : static_cast<uint8_t>(noise >> 16);
        p[2] = static_cast<uint8_t>(x * 255 / std::max(1, c.w - 1));
        p[3] = static_cast<uint8_t>(y * 255 / std::max(1, c.h - 1));
      }
    const std::string path = (dir / "round_trip.png").string();
    ASSERT_TRUE(WritePng(picture, path));
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(std::equal(picture.rgba.begin(), picture.rgba.end(), back));
    stbi_image_free(back);
  }
}

TEST(ShotPng, AFileThatCannotBeMadeIsReportedNotWritten) {
  pw::testing::OwnTempDir own{"pw-shot-png-refused"};
  Picture picture{2, 2, std::vector<uint8_t>(16, 255)};
  EXPECT_FALSE(WritePng(picture, (own.path() / "no_such_dir" / "x.png").string()));
  EXPECT_FALSE(WritePng(Picture{}, (own.path() / "empty.png").string()));
}

}  // namespace
}  // namespace pw::app

#include "sdl/sdl_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <stb_image.h>

#include "app/quad.h"
#include "app/asset_files.h"
#include "platform/world.h"

namespace pw::app {

namespace {

// Around the view, and behind a scene that leaves part of it bare.
constexpr SDL_Color kLetterbox{24, 28, 40, 255};
constexpr SDL_Color kSceneClear{169, 209, 245, 255};

SDL_Texture* LoadPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!pixels) {
    error = stbi_failure_reason();
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
  if (!texture) error = SDL_GetError();
  if (surface) SDL_FreeSurface(surface);
  stbi_image_free(pixels);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, World& world) : renderer_(renderer), world_(world) {
  SDL_RendererInfo info;
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlDrawer::~SdlDrawer() { DropTextures(); }

void SdlDrawer::SetDense(bool dense) {
  if (dense == dense_) return;
  dense_ = dense;
  DropTextures();
}

void SdlDrawer::DropTextures() {
  drawn_ = false;  // a new texture may come at the address of an old one
  for (auto& [name, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
  textures_.clear();
}

void SdlDrawer::LoadSceneArt(const World& world) {
  DropTextures();
  EachSceneImage(world, [this](const std::string& image) { Texture(image); });
}

SDL_Texture* SdlDrawer::Texture(std::string_view image) {
  auto it = textures_.find(image);
  if (it != textures_.end()) return it->second;
  std::string path = SpriteFile(image, dense_), error;
  SDL_Texture* texture = LoadPng(renderer_, path, error);
  if (!texture) world_.Warn("sprite '" + std::string(image) + "': cannot load " + path + ": " + error);
  textures_.emplace(std::string(image), texture);
  return texture;
}

void SdlDrawer::Flush(SDL_Texture* texture) {
  if (!indices_.empty())
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
}

void SdlDrawer::Draw(const DrawList& list, const Camera& camera) {
  Take(list, camera);
  DrawAll();
}

namespace {

// Changed rectangles beyond this many are merged into their bounding box; and when the changes
// cover most of the view, one whole drawing costs no more than drawing them one by one.
constexpr size_t kMaxRects = 8;
constexpr double kMostOfTheView = 0.6;

bool SameQuad(const SDL_Vertex (&a)[4], const SDL_Vertex (&b)[4]) { return std::memcmp(a, b, sizeof a) == 0; }

bool SameCamera(const Camera& a, const Camera& b) {
  return a.screen_w == b.screen_w && a.screen_h == b.screen_h && a.center.x == b.center.x &&
         a.center.y == b.center.y && a.center.z == b.center.z;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Near enough to draw as one: overlapping or touching.
bool Touch(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// The output pixels the corners may touch, one pixel wider on each side for the renderer's
// rounding and filtering, within the view; empty when nothing of it is in view or a corner is not
// a number. `past_edge` says the corners reach a pixel or more beyond the output's edge.
SDL_Rect Bounds(const SDL_Vertex (&c)[4], const SDL_Rect& view, int out_w, int out_h, bool& past_edge) {
  float x0 = c[0].position.x, x1 = x0, y0 = c[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : c) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  past_edge = false;
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return {0, 0, 0, 0};
  past_edge = x0 <= -1 || y0 <= -1 || x1 >= out_w + 1 || y1 >= out_h + 1;
  // Clamped in floats first: a corner far off screen must not overflow an int.
  auto clamp = [](float v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
  };
  const int left = clamp(std::floor(x0) - 1, view.x, view.x + view.w);
  const int right = clamp(std::ceil(x1) + 1, view.x, view.x + view.w);
  const int top = clamp(std::floor(y0) - 1, view.y, view.y + view.h);
  const int bottom = clamp(std::ceil(y1) + 1, view.y, view.y + view.h);
  return {left, top, right - left, bottom - top};
}

}  // namespace

const SdlDrawer::Changes& SdlDrawer::Take(const DrawList& list, const Camera& camera) {
  Viewport v = camera.View();
  view_ = {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)), static_cast<int>(std::lround(v.w)),
           static_cast<int>(std::lround(v.h))};
  camera_ = camera;
  quads_.clear();
  for (const DrawItem& item : list.Items()) {
    SDL_Texture* texture = Texture(item.image);
    if (!texture) continue;
    SDL_Color color{ChannelByte(item.color.r), ChannelByte(item.color.g), ChannelByte(item.color.b),
                    ChannelByte(item.color.a)};
    Quad& q = quads_.emplace_back();
    q.texture = texture;
    const auto corners = ScreenQuad(item, camera);
    for (int k = 0; k < 4; ++k) q.corners[k] = {{corners[k].x, corners[k].y}, color, {corners[k].u, corners[k].v}};
    q.bounds = Bounds(q.corners, view_, camera.screen_w, camera.screen_h, q.past_edge);
  }

  changes_.rects.clear();
  changes_.all = !drawn_ || !SameCamera(camera, drawn_camera_);
  if (changes_.all) return changes_;
  // Quad k of this frame against quad k of the last: the picture outside every changed pair's
  // bounds is made of the same quads in the same order, so it is the same picture.
  const size_t common = std::min(quads_.size(), drawn_quads_.size());
  for (size_t k = 0; k < common; ++k) {
    const Quad& now = quads_[k];
    const Quad& was = drawn_quads_[k];
    if (now.texture == was.texture && SameQuad(now.corners, was.corners)) continue;
    AddChange(now.bounds);
    AddChange(was.bounds);
  }
  for (size_t k = common; k < quads_.size(); ++k) AddChange(quads_[k].bounds);
  for (size_t k = common; k < drawn_quads_.size(); ++k) AddChange(drawn_quads_[k].bounds);
  TakeInWholeQuads();
  double area = 0;
  for (const SDL_Rect& r : changes_.rects) area += static_cast<double>(r.w) * r.h;
  if (area > kMostOfTheView * view_.w * view_.h) {
    changes_.all = true;
    changes_.rects.clear();
  }
  return changes_;
}

void SdlDrawer::AddChange(SDL_Rect r) {
  if (r.w <= 0 || r.h <= 0) return;
  // Grow the rectangle by every one it touches, until it touches none.
  for (size_t k = 0; k < changes_.rects.size();) {
    if (Touch(changes_.rects[k], r)) {
      r = Union(r, changes_.rects[k]);
      changes_.rects[k] = changes_.rects.back();
      changes_.rects.pop_back();
      k = 0;
    } else {
      ++k;
    }
  }
  changes_.rects.push_back(r);
  if (changes_.rects.size() > kMaxRects) {
    SDL_Rect all = changes_.rects[0];
    for (const SDL_Rect& c : changes_.rects) all = Union(all, c);
    changes_.rects.assign(1, all);
  }
}

// SDL's software renderer scales a sprite into its rectangle from the source pixels of the part a
// clip leaves, so a sprite cut by a changed rectangle would come out a pixel shifted there. Each
// rectangle therefore takes in the whole of every sprite it touches, and grows until it cuts none.
// A sprite that reaches past the output's edge (a backdrop) is scaled whole and then cut, the same
// under any clip, and is left cut.
void SdlDrawer::TakeInWholeQuads() {
  for (bool grew = true; grew;) {
    grew = false;
    for (SDL_Rect& r : changes_.rects)
      for (const Quad& q : quads_) {
        if (q.past_edge || !SDL_HasIntersection(&r, &q.bounds)) continue;
        SDL_Rect u = Union(r, q.bounds);
        if (!SDL_RectEquals(&u, &r)) {
          r = u;
          grew = true;
        }
      }
    if (grew) {
      // Grown rectangles may now touch: merge them again.
      grown_.swap(changes_.rects);
      changes_.rects.clear();
      for (const SDL_Rect& r : grown_) AddChange(r);
    }
  }
}

namespace {

// A quad's corners 0 to 3 are the image's top left, top right, bottom right, bottom left. Its turn
// in degrees clockwise on the screen when it is a rectangle turned by other than a right angle.
std::optional<double> TurnOf(const SDL_Vertex (&c)[4]) {
  const SDL_FPoint a = c[0].position, b = c[1].position, d = c[3].position;
  const float ux = b.x - a.x, uy = b.y - a.y, vx = d.x - a.x, vy = d.y - a.y;
  const float w = std::hypot(ux, uy), h = std::hypot(vx, vy);
  if (w < 1 || h < 1 || !std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
  if (std::fabs(ux * vx + uy * vy) > 1e-3f * w * h) return std::nullopt;  // skewed: not a rectangle
  const double angle = std::atan2(uy, ux) * 180.0 / 3.14159265358979;
  if (std::fabs(std::remainder(angle, 90.0)) < 0.01) return std::nullopt;  // square to the screen
  return angle;
}

}  // namespace

void SdlDrawer::DrawTurned(const Quad& q, double angle) {
  const SDL_FPoint a = q.corners[0].position, b = q.corners[1].position, d = q.corners[3].position;
  const float ux = b.x - a.x, uy = b.y - a.y, vx = d.x - a.x, vy = d.y - a.y;
  const float w = std::hypot(ux, uy), h = std::hypot(vx, vy);
  // Turned clockwise by `angle`, the image's down is (-sin, cos); the other way round it is flipped.
  const float sa = static_cast<float>(std::sin(angle * 3.14159265358979 / 180.0));
  const float ca = static_cast<float>(std::cos(angle * 3.14159265358979 / 180.0));
  const bool flipped = -sa * vx + ca * vy < 0;
  const float cx = (a.x + q.corners[2].position.x) / 2, cy = (a.y + q.corners[2].position.y) / 2;
  const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
  const SDL_Color c = q.corners[0].color;
  SDL_SetTextureColorMod(q.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(q.texture, c.a);
  SDL_RenderCopyExF(renderer_, q.texture, nullptr, &dst, angle, nullptr, flipped ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  SDL_SetTextureColorMod(q.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(q.texture, 255);
}

void SdlDrawer::Submit(const SDL_Rect* clip) {
  SDL_Texture* batch = nullptr;
  for (const Quad& q : quads_) {
    if (clip && !SDL_HasIntersection(clip, &q.bounds)) continue;
    if (software_ && q.texture)
      if (std::optional<double> turn = TurnOf(q.corners)) {
        Flush(batch);  // what came before is drawn first, in order
        batch = nullptr;
        DrawTurned(q, *turn);
        continue;
      }
    if (q.texture != batch) {
      Flush(batch);
      batch = q.texture;
    }
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), std::begin(q.corners), std::end(q.corners));
    for (int k : kQuadTriangles) indices_.push_back(base + k);
  }
  Flush(batch);
}

void SdlDrawer::DrawAll() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawColor(renderer_, kSceneClear.r, kSceneClear.g, kSceneClear.b, kSceneClear.a);
  SDL_RenderFillRect(renderer_, &view_);
  SDL_RenderSetClipRect(renderer_, &view_);
  Submit(nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  Drew();
}

void SdlDrawer::DrawChanges() {
  if (changes_.all) return DrawAll();
  SDL_SetRenderDrawColor(renderer_, kSceneClear.r, kSceneClear.g, kSceneClear.b, kSceneClear.a);
  for (const SDL_Rect& r : changes_.rects) {
    SDL_RenderSetClipRect(renderer_, &r);
    SDL_RenderFillRect(renderer_, &r);
    Submit(&r);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  Drew();
}

void SdlDrawer::Drew() {
  std::swap(quads_, drawn_quads_);
  drawn_camera_ = camera_;
  drawn_ = true;
}

OffscreenCanvas::OffscreenCanvas(World& world, int w, int h, bool dense) : world_(world), dense_(dense) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error_ = SDL_GetError();
    return;
  }
  drawer_ = std::make_unique<SdlDrawer>(renderer_, world_);
  drawer_->SetDense(dense_);
}

OffscreenCanvas::~OffscreenCanvas() {
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Picture OffscreenCanvas::Draw() {
  Picture picture;
  if (!renderer_) return picture;
  if (art_stale_) {
    drawer_->LoadSceneArt(world_);
    art_stale_ = false;
  }
  list_.Build(world_);
  Camera camera;
  camera.screen_w = surface_->w;
  camera.screen_h = surface_->h;
  drawer_->Draw(list_, camera);
  SDL_RenderPresent(renderer_);
  picture.w = surface_->w;
  picture.h = surface_->h;
  picture.rgba.resize(static_cast<size_t>(picture.w) * picture.h * 4);
  SDL_LockSurface(surface_);
  for (int y = 0; y < picture.h; ++y)
    std::copy_n(static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch,
                static_cast<size_t>(picture.w) * 4, picture.rgba.data() + static_cast<size_t>(y) * picture.w * 4);
  SDL_UnlockSurface(surface_);
  return picture;
}

}  // namespace pw::app

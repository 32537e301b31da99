#include "app/sdl_render.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>

#include "app/quad.h"
#include "app/sdl_assets.h"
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

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, World& world) : renderer_(renderer), world_(world) {}

SdlDrawer::~SdlDrawer() { DropTextures(); }

void SdlDrawer::SetDense(bool dense) {
  if (dense == dense_) return;
  dense_ = dense;
  DropTextures();
}

void SdlDrawer::DropTextures() {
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
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
  SDL_RenderClear(renderer_);
  Viewport v = camera.View();
  SDL_Rect view{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                static_cast<int>(std::lround(v.w)), static_cast<int>(std::lround(v.h))};
  SDL_SetRenderDrawColor(renderer_, kSceneClear.r, kSceneClear.g, kSceneClear.b, kSceneClear.a);
  SDL_RenderFillRect(renderer_, &view);
  SDL_RenderSetClipRect(renderer_, &view);

  SDL_Texture* batch = nullptr;
  for (const DrawItem& item : list.Items()) {
    SDL_Texture* texture = Texture(item.image);
    if (!texture) continue;
    if (texture != batch) {
      Flush(batch);
      batch = texture;
    }
    SDL_Color color{ChannelByte(item.color.r), ChannelByte(item.color.g), ChannelByte(item.color.b),
                    ChannelByte(item.color.a)};
    int base = static_cast<int>(vertices_.size());
    for (const QuadCorner& q : ScreenQuad(item, camera)) vertices_.push_back({{q.x, q.y}, color, {q.u, q.v}});
    for (int k : kQuadTriangles) indices_.push_back(base + k);
  }
  Flush(batch);
  SDL_RenderSetClipRect(renderer_, nullptr);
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

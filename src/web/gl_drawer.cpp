#include "web/gl_drawer.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/quad.h"
#include "app/asset_files.h"
#include "platform/world.h"
#include "shell/language.h"

// The browser draws the art: the page reads the image from the package's file system, draws it at
// the asked scale into a canvas and fills the texture from it once it is decoded (an SVG drawn at
// the screen's density). Until then the texture is one clear pixel.
// clang-format off
EM_JS(int, pw_page_draw_image, (unsigned texture, const char* path, float scale), {
  if (!Module.pwArt) return 0;
  return Module.pwArt.load(GLctx, GL.textures[texture], UTF8ToString(path), scale) ? 1 : 0;
});
EM_JS(int, pw_page_art_pending, (), {
  return Module.pwArt ? Module.pwArt.pending : 0;
});
EM_JS(int, pw_page_art_filled, (), {
  return Module.pwArt ? Module.pwArt.filled : 0;
});
// clang-format on

namespace pw::web {

namespace {

// The same colours as the window: around the view, and behind a scene that leaves part of it bare.
constexpr float kLetterbox[3] = {24 / 255.0f, 28 / 255.0f, 40 / 255.0f};
constexpr float kSceneClear[3] = {169 / 255.0f, 209 / 255.0f, 245 / 255.0f};
// A batch's indices are 16-bit (WebGL 1): flush before the vertices run past them.
constexpr size_t kMaxBatchVertices = 65532;

// Maps pixels with y down to clip space with y up: on an 800 x 600 screen the pixel (400, 150)
// becomes (0, 0.5).
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_screen;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The precision line is required: GLSL ES fragment shaders have no default precision for floats.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_texture, v_uv) * v_color; }
)";

// Returns 0 on failure, with the compiler's log (cut to 511 characters) in `error` and the shader
// already deleted; otherwise the caller owns the shader.
GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlDrawer::GlDrawer(World& world) : world_(world) {
  std::string error;
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  // Skipped when the vertex shader failed, so `error` keeps the first message.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (vs && fs) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect at link time, so they are bound before it; `Draw` relies on 0, 1 and
    // 2.
    glBindAttribLocation(program_, 0, "a_pos");
    glBindAttribLocation(program_, 1, "a_uv");
    glBindAttribLocation(program_, 2, "a_color");
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[512] = {};
      glGetProgramInfoLog(program_, sizeof log, nullptr, log);
      error = log;
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // GL keeps an attached shader alive until its program is deleted, so the handles can go now.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program_) {
    world_.Warn("WebGL: cannot build the sprite shader: " + error);
    return;
  }
  screen_uniform_ = glGetUniformLocation(program_, "u_screen");
  glGenBuffers(1, &buffer_);
  glGenBuffers(1, &index_buffer_);
}

GlDrawer::~GlDrawer() {
  DropTextures();
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (index_buffer_) glDeleteBuffers(1, &index_buffer_);
  if (program_) glDeleteProgram(program_);
}

void GlDrawer::ContextLost() {
  textures_.clear();
  program_ = buffer_ = index_buffer_ = 0;
  stale_ = true;
}

void GlDrawer::SetArtScale(float scale) {
  // In quarter steps, so that a small change of the page's size draws nothing again.
  scale = std::clamp(std::round(scale * 4) / 4, kMinArtScale, kMaxArtScale);
  if (scale == scale_) return;
  scale_ = scale;
  DropTextures();
}

void GlDrawer::DropTextures() {
  stale_ = true;
  for (auto& [name, texture] : textures_)
    if (texture) glDeleteTextures(1, &texture);
  textures_.clear();
}

void GlDrawer::LoadSceneArt(World& world) {
  DropTextures();
  app::EachSceneImage(world, [this, &world](const std::string& image) {
    if (!WordsInOtherLanguage(world, image)) Texture(image);
  });
}

bool GlDrawer::ArtPending() const { return pw_page_art_pending() > 0; }

unsigned GlDrawer::Texture(std::string_view image) {
  auto it = textures_.find(image);
  if (it != textures_.end()) return it->second;
  std::string path = app::SpriteFile(image, scale_ > 1);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Any size of art: no mipmaps, clamped edges (what WebGL 1 allows for such textures).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const unsigned char clear[4] = {0, 0, 0, 0};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
  if (!pw_page_draw_image(texture, path.c_str(), scale_)) {
    world_.Warn("sprite '" + std::string(image) + "': cannot load " + path);
    glDeleteTextures(1, &texture);
    texture = 0;
  }
  textures_.emplace(std::string(image), texture);
  return texture;
}

// Draws the pending quads and empties the arrays. `Draw` must have bound both buffers and set the
// attributes; an empty batch, such as the first with texture 0, draws nothing.
void GlDrawer::Flush(unsigned texture) {
  if (!indices_.empty()) {
    // Bound here rather than when the batch begins, because `Texture` may have bound a newly
    // loaded image in between.
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(unsigned short)),
                 indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
  }
  vertices_.clear();
  indices_.clear();
}

bool GlDrawer::Draw(const DrawList& list, const Camera& camera) {
  // The frame's quads first, without GL: a frame the same as the one on the canvas (the same
  // quads with the same textures, none of them filled since, at the same size) is not drawn
  // again, and the browser has nothing new to show.
  frame_.clear();
  frame_textures_.clear();
  if (program_) {
    for (const DrawItem& item : list.Items()) {
      unsigned texture = Texture(item.image);
      if (!texture) continue;
      unsigned char r = app::ChannelByte(item.color.r), g = app::ChannelByte(item.color.g),
                    b = app::ChannelByte(item.color.b), a = app::ChannelByte(item.color.a);
      for (const app::QuadCorner& q : app::ScreenQuad(item, camera)) frame_.push_back({q.x, q.y, q.u, q.v, r, g, b, a});
      frame_textures_.push_back(texture);
    }
  }
  if (ArtPending()) return false;  // an image of this frame is new and not drawn yet
  const int filled = pw_page_art_filled();
  if (!stale_ && filled == shown_filled_ && camera.screen_w == shown_w_ && camera.screen_h == shown_h_ &&
      frame_textures_ == shown_textures_ && frame_.size() == shown_.size() &&
      std::memcmp(frame_.data(), shown_.data(), frame_.size() * sizeof(Vertex)) == 0)
    return false;
  stale_ = false;
  shown_filled_ = filled;
  shown_w_ = camera.screen_w;
  shown_h_ = camera.screen_h;
  shown_.swap(frame_);
  shown_textures_.swap(frame_textures_);

  glViewport(0, 0, camera.screen_w, camera.screen_h);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kLetterbox[0], kLetterbox[1], kLetterbox[2], 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (!program_) return true;

  Viewport v = camera.View();
  // Scissor boxes count rows from the bottom.
  int sx = static_cast<int>(std::lround(v.x)), sw = static_cast<int>(std::lround(v.w));
  int sh = static_cast<int>(std::lround(v.h));
  int sy = camera.screen_h - static_cast<int>(std::lround(v.y)) - sh;
  glEnable(GL_SCISSOR_TEST);
  glScissor(sx, sy, sw, sh);
  glClearColor(kSceneClear[0], kSceneClear[1], kSceneClear[2], 1);
  glClear(GL_COLOR_BUFFER_BIT);

  glUseProgram(program_);
  glUniform2f(screen_uniform_, static_cast<float>(camera.screen_w), static_cast<float>(camera.screen_h));
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));

  unsigned batch = 0;
  for (size_t quad = 0; quad < shown_textures_.size(); ++quad) {
    unsigned texture = shown_textures_[quad];
    if (texture != batch || vertices_.size() >= kMaxBatchVertices) {
      Flush(batch);
      batch = texture;
    }
    auto base = static_cast<unsigned short>(vertices_.size());
    for (size_t k = 0; k < 4; ++k) vertices_.push_back(shown_[quad * 4 + k]);
    for (int k : app::kQuadTriangles) indices_.push_back(static_cast<unsigned short>(base + k));
  }
  Flush(batch);
  glDisable(GL_SCISSOR_TEST);
  return true;
}

}  // namespace pw::web

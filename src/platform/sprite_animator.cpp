/*
 * Plays named clips, lists of image names shown at a fixed rate, by writing the current image name
 * into the SpriteRenderer on the same object. SetClips turns the scene file's JSON into the clip
 * table. Play picks a clip and shows its first frame, then Update adds up the time and works out
 * the frame from the total, not step by step, so a slow game frame skips images instead of slowing
 * the clip. Changes of image go through Show.
 */
#include "platform/sprite_animator.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/asset_sink.h"
#include "platform/scene_loader.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/world.h"

namespace pw {

namespace {
// Summed 1/60 s steps fall a hair short of a frame boundary (5 steps of 1/60 against 1/12 s);
// this much of a frame is forgiven so that frame k still shows at exactly k / fps.
constexpr double kFrameSlack = 1e-4;
constexpr double kMaxFps = 1000;  // far above any display; keeps elapsed * fps a modest number

std::string ClipNames(const std::vector<SpriteClip>& clips) {
  std::string out;
  for (auto& c : clips) out += (out.empty() ? "'" : ", '") + c.name + "'";
  return out.empty() ? "none" : out;
}
}  // namespace

// Returns an empty string on success, else what was expected and what stood there instead. Clips
// gather in `read` and replace the table only at the end, so a refusal leaves the old clips in
// place. They end up in the JSON library's key order, sorted by name, not in the file's order.
std::string SpriteAnimator::SetClips(const nlohmann::json& value) {
  if (!value.is_object()) return "a table of clips " + std::string(kClipsExpected);
  const std::string what = "a table of clips";
  std::vector<SpriteClip> read;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string where = what + ", and clip '" + it.key() + "' ";
    const nlohmann::json& c = it.value();
    if (!c.is_object()) return where + "is " + c.dump() + ", not an object";
    SpriteClip clip;
    clip.name = it.key();
    for (auto f = c.begin(); f != c.end(); ++f)
      if (f.key() != "frames" && f.key() != "fps" && f.key() != "loop")
        return where + "has the unknown key '" + f.key() + "'";
    if (!c.contains("frames") || !c["frames"].is_array() || c["frames"].empty())
      return where + "needs \"frames\", a list of one or more image names";
    for (auto& frame : c["frames"]) {
      if (!frame.is_string() || frame.get_ref<const std::string&>().empty())
        return where + "has the frame " + frame.dump() + ", not an image name";
      clip.frames.push_back(frame.get<std::string>());
    }
    if (c.contains("fps")) {
      if (!c["fps"].is_number() || !(c["fps"].get<double>() > 0) || !(c["fps"].get<double>() <= kMaxFps))
        return where + "has \"fps\" " + c["fps"].dump() + ", not a number above 0 and at most 1000";
      clip.fps = c["fps"].get<float>();
    }
    if (c.contains("loop")) {
      if (!c["loop"].is_boolean()) return where + "has \"loop\" " + c["loop"].dump() + ", not true or false";
      clip.loop = c["loop"].get<bool>();
    }
    read.push_back(std::move(clip));
  }
  clips = std::move(read);
  return {};
}

// The pointer leads into `clips` and holds only until that list changes, so callers look the clip
// up afresh.
const SpriteClip* SpriteAnimator::FindClip(const std::string& name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void SpriteAnimator::ListAssets(AssetSink& sink) const {
  for (const SpriteClip& c : clips) {
    // The clip's name comes from the scene file: it goes into a one-line refusal escaped.
    const std::string what = "the animation clip '" + OneLine(c.name, 60) + "'";
    for (const std::string& frame : c.frames) sink.Image(what, frame);
  }
}

void SpriteAnimator::Awake() {
  if (!clip.empty() && !FindClip(clip))
    world().Warn("SpriteAnimator on '" + object().Name() + "': the current clip '" + clip +
                 "' is not one of its clips (" + ClipNames(clips) + ")");
}

void SpriteAnimator::Start() {
  if (play_on_start) Play();
}

// An unknown name changes nothing: a clip already running goes on. A known one starts again from
// frame 0, even if it is the one playing. `name` may be `clip` itself, passed by Play() below;
// assigning a string to itself is harmless.
bool SpriteAnimator::Play(const std::string& name) {
  if (!FindClip(name)) {
    world().Warn("SpriteAnimator on '" + object().Name() + "': no clip named '" + name + "' (its clips: " +
                 ClipNames(clips) + ")");
    return false;
  }
  clip = name;
  elapsed_ = 0;
  playing_ = true;
  played_frame_ = world().Frame();
  Show(0);
  return true;
}

// Without a current clip, a lone clip is the obvious choice; with several, or none, it warns and
// returns false.
bool SpriteAnimator::Play() {
  if (clip.empty() && clips.size() == 1) return Play(clips.front().name);
  if (clip.empty()) {
    world().Warn("SpriteAnimator on '" + object().Name() + "': no current clip to play (its clips: " +
                 ClipNames(clips) + ")");
    return false;
  }
  return Play(clip);
}

// The clip stays chosen, so a later Play() without a name starts it again.
void SpriteAnimator::StopAndReset() {
  playing_ = false;
  elapsed_ = 0;
  if (FindClip(clip)) Show(0);
  frame_ = 0;
}

void SpriteAnimator::Update() {
  // No time is counted in the game frame that called Play, so the first image is not cut short by
  // a step.
  if (!playing_ || world().Frame() == played_frame_) return;
  const SpriteClip* c = FindClip(clip);
  if (!c) {
    playing_ = false;
    return;
  }
  elapsed_ += world().DeltaTime();
  const int n = static_cast<int>(c->frames.size());
  // Counted in doubles and brought into the clip before it becomes an integer: a clip that has
  // looped for hours never overflows one.
  double at = std::floor(elapsed_ * c->fps + kFrameSlack);
  // With 3 frames at 12 fps, 0.25 s gives `at` = 3: a looping clip wraps to frame 0, any other
  // stays on frame 2 and stops.
  int64_t k;
  if (c->loop) {
    k = static_cast<int64_t>(std::fmod(at, static_cast<double>(n)));
  } else if (at >= n) {
    k = n - 1;
    playing_ = false;  // the last frame has had its time; it stays
  } else {
    k = static_cast<int64_t>(at);
  }
  if (k != frame_) Show(static_cast<int>(k));
}

// `frame` must lie inside the current clip; 0 always does, as SetClips refuses an empty list.
// `frame_` is set even without a renderer, and the warning for that comes only once.
void SpriteAnimator::Show(int frame) {
  frame_ = frame;
  const SpriteClip* c = FindClip(clip);
  auto* sprite = object().Get<SpriteRenderer>();
  if (!sprite) {
    if (!warned_no_sprite_)
      world().Warn("SpriteAnimator on '" + object().Name() + "': the object has no SpriteRenderer to animate");
    warned_no_sprite_ = true;
    return;
  }
  if (c) sprite->image = c->frames[frame];
}

}  // namespace pw

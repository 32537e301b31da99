#pragma once
// A sprite animator: named clips of images shown one after another on the object's
// SpriteRenderer, by game time.
//
//   "components": [{ "class": "SpriteAnimator", "clip": "spin", "play_on_start": true,
//                    "clips": { "spin": { "frames": ["fan1", "fan2", "fan3"], "fps": 12, "loop": true } } }]
//
// A clip shows frame k from k / fps seconds after Play; a looping clip starts over after its last
// frame, any other one stays on its last frame and stops. Nothing advances while the object is
// inactive, and not in the frame of the Play itself, so the first frame is shown a full 1 / fps.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"

namespace pw {

struct SpriteClip {
  std::string name;
  std::vector<std::string> frames;  // sprite names, as SpriteRenderer::image takes them
  float fps = 12;                   // frames per second of game time, > 0
  bool loop = true;
};

class SpriteAnimator : public Component {
 public:
  PW_COMPONENT(SpriteAnimator)
  static void Bind(ClassBuilder<SpriteAnimator>& c) {
    c.Field("clips", kClipsExpected, &SpriteAnimator::SetClips)
        .Field("clip", &SpriteAnimator::clip)
        .Field("play_on_start", &SpriteAnimator::play_on_start);
  }
  static constexpr std::string_view kClipsExpected =
      "{\"<clip>\": {\"frames\": [\"<image>\", ...], \"fps\": <number above 0>, \"loop\": true or false}, ...}";

  void Awake() override;
  void Start() override;
  void Update() override;
  // Every frame of every clip: the object's sprite shows them in turn.
  void ListAssets(AssetSink& sink) const override;

  // Plays the named clip from its first frame, which shows at once. False (and a log line) if the
  // animator has no clip of that name; what plays goes on.
  bool Play(const std::string& name);
  // Plays the current clip (`clip`; with no current clip, the only clip there is).
  bool Play();
  // Stops and shows the current clip's first frame; nothing advances until the next Play.
  void StopAndReset();

  bool Playing() const { return playing_; }
  // Index in the current clip of the frame shown.
  int FrameIndex() const { return frame_; }
  const SpriteClip* FindClip(const std::string& name) const;
  // Parses the scene file's "clips"; returns what is wrong, or "".
  std::string SetClips(const nlohmann::json& value);

  std::vector<SpriteClip> clips;  // in name order (a JSON object keeps its keys sorted)
  std::string clip;               // the current clip
  bool play_on_start = false;

 private:
  void Show(int frame);

  double elapsed_ = 0;  // seconds of game time the current clip has played
  int frame_ = 0;
  int64_t played_frame_ = -1;  // the world frame of the last Play
  bool playing_ = false;
  bool warned_no_sprite_ = false;
};

}  // namespace pw

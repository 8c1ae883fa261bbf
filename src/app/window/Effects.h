// SPDX-License-Identifier: GPL-3.0-or-later
// What the player sees answer a tap, drawn over the scene without touching it: a ripple where
// the tap landed, a shake when it changed nothing, close-ups that grow out of what was tapped,
// fragments and items that fly to the bar, things that open instead of swapping, and a glow on
// what a lock or an item made appear, once the player can see it. The model
// watches the scene between frames and the taps the window delivers; no SDL here.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/window/DrawList.h"
#include "engine/EngineOptions.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace kakera::window {

// The clip the game plays for "not now", from the sound list.
std::string_view RefusalClip();

// Passes the engine's sounds on and keeps the clips asked for since the last Take.
class HeardAudio : public AudioOut {
 public:
  explicit HeardAudio(AudioOut* out) : out_(out) {}
  void PlayClip(std::string_view clip) override {
    heard_.emplace_back(clip);
    if (out_) out_->PlayClip(clip);
  }
  void SetParam(std::string_view param, double db) override {
    if (out_) out_->SetParam(param, db);
  }
  std::vector<std::string> Take() { return std::exchange(heard_, {}); }

 private:
  AudioOut* out_;
  std::vector<std::string> heard_;
};

// How a thing that hides leaves when another takes its place.
enum class Exit { Fade, Swing, SlideDown, Lift, Unlock };
// By the object's name, then its art file's; lock bodies (parents of the dials) first.
Exit ExitFor(const Scene& scene, int id);

class Effects {
 public:
  // A tap at canvas point (x, y), before the frame that handles it.
  void Tap(const Scene& scene, float x, float y, Micros now);
  // After a frame step: what changed since the last one starts effects. `heard`: the clips the
  // engine asked for in that step.
  void Observe(const Scene& scene, Micros now, const std::vector<std::string>& heard = {});
  // The list just drawn and the letterbox it was drawn at: copies of what hides next come from it.
  void Drawn(const DrawList& list, const Letterbox& box);
  // Drops what has ended by `now`; then the frame's overrides and extra items.
  const FrameExtras& Frame(Micros now);
  // Something still moves (the window keeps drawing every frame until it stops).
  bool Running() const;
  // Refusal sounds asked for since the last call (the window plays them).
  int TakeRefusals() { return std::exchange(refusals_, 0); }

  // Effect lengths.
  static constexpr Micros kRipple = 350000, kShake = 300000, kZoom = 220000, kFly = 600000, kExit = 350000,
                          kUnlock = 600000, kGlow = 1200000;

 private:
  struct Ripple {
    float x, y;
    Micros start;
  };
  struct Shake {
    int id;
    Micros start;
  };
  struct Zoom {
    int id;
    Rect from, to;
    Micros start;
  };
  struct Flyer {
    std::vector<DrawItem> items;
    Rect from, to;  // where the items' own rect `home` is drawn at the start and at the end
    Rect home;
    Micros start;
    bool sparkle;
    int hidden;  // an object kept out of sight until the flyer lands, or -1
  };
  struct Leaving {
    std::vector<DrawItem> items;
    Rect rect;
    Exit exit;
    std::vector<int> dials;  // objects whose copies flash
    int entering;            // what takes its place (eases in), or -1
    Micros start;
  };
  struct Glow {
    Rect rect;
    Micros start;
  };
  struct PendingTap {
    float x, y;
    int hit;
  };

  void Reset(const Scene& scene);
  std::vector<DrawItem> LastItemsOf(const Scene& scene, int id) const;
  bool CoveredLastFrame(const Scene& scene, int id, const Rect& home) const;
  void StartChanges(const Scene& scene, const std::vector<int>& hidden, const std::vector<int>& shown, bool counted,
                    Micros now);

  // The scene as last seen.
  const Scene* scene_ = nullptr;
  const SceneData* data_ = nullptr;
  std::int64_t frame_ = -1;
  Micros sceneNow_ = 0;
  std::uint64_t lastSeq_ = 0;
  std::vector<char> visible_;
  std::vector<std::string> labels_, pictures_;
  int counter_ = -1;  // the fragment counter

  std::vector<PendingTap> taps_;
  Rect lastTapped_{0, 0, 0, 0};
  DrawList drawn_;
  Letterbox drawnBox_;
  int refusals_ = 0;

  std::vector<Ripple> ripples_;
  std::vector<Shake> shakes_;
  std::vector<Zoom> zooms_;
  std::vector<Flyer> flyers_;
  std::vector<Leaving> leaving_;
  std::vector<int> unseen_;  // appeared in the house, not drawn yet (under a close-up, elsewhere)
  std::vector<Glow> glows_;
  Micros observedAt_ = 0;
  FrameExtras extras_;
};

}  // namespace kakera::window

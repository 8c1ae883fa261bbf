// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/EngineOptions.h"
#include "engine/Scene.h"
#include "engine/SceneLibrary.h"
#include "engine/Trace.h"

namespace kakera {

// Runs one scene at a time: the frame loop, scene loads, input, and the scene operations.
class Engine {
 public:
  Engine(const ComponentRegistry& registry, EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineOptions& options() const { return options_; }
  const ComponentRegistry& registry() const { return registry_; }
  SceneLibrary& library() { return library_; }
  Trace& trace() { return trace_; }
  Scene& scene() { return *scene_; }
  const Scene& scene() const { return *scene_; }
  bool started() const { return scene_ != nullptr; }

  void SetAudio(AudioOut* audio) { audio_ = audio; }
  void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
  void SetLogSink(LogSink sink) { logSink_ = std::move(sink); }
  // Short messages for the player (a failed save); a front end shows them, headless drops them.
  void SetNoticeSink(std::function<void(std::string_view)> sink) { noticeSink_ = std::move(sink); }
  void Notice(std::string_view text) {
    if (noticeSink_) noticeSink_(text);
  }
  // Runs after every scene load, where a front end frees assets the new scene does not use.
  void SetAfterLoad(std::function<void()> hook) { afterLoad_ = std::move(hook); }

  // Loads the first scene at once (throws DataError for bad data).
  void Start(std::string_view sceneName);
  // One frame of the given length (the window).
  void Frame(Micros dt);
  // One frame of the fixed length; times are exact multiples of dt from the scene's load.
  void FixedFrame();
  void QueueTap(float x, float y) { taps_.push_back({x, y}); }

  // Immediate input, used between frames by the headless runner.
  int Tap(float x, float y);  // returns the object hit, or -1
  void Press(int obj);
  void CallScript(Component& comp, const HandlerEntry& handler, std::string_view arg);
  void Quit();  // application-quit steps of every component
  bool quitting() const { return quit_; }

  // Game time stepped since Start, across scene loads (each scene's own clock starts at 0).
  Micros played() const { return played_; }
  bool HasPendingWork() const { return !scene_->scheduler.empty() || pendingLoad_.has_value(); }
  bool ConsumeRedraw() {
    bool r = redraw_;
    redraw_ = false;
    return r;
  }
  Visual VisualOf(int obj) const;
  const std::map<std::string, double, std::less<>>& mixer() const { return mixer_; }

  // Scene operations (reached through Component).
  void SetShown(SceneObject obj, bool shown);
  void PlaySe(const Component& comp, const ClipTable& table, int slot);
  void Schedule(Component& comp, std::string_view handler, double seconds);
  void FireTrigger(AnimatorHandle animator, std::string_view trigger);
  void PlayClip(AnimationHandle animation);
  void MovePanel(SceneObject panel, double x, double y);
  void SetPicture(SceneObject image, const Picture& picture);
  void SetLabel(SceneObject label, std::string_view text);
  void LoadScene(std::string_view name);
  void OpenUrl(std::string_view address);
  void Log(std::string_view level, std::string_view text);
  void SetMixer(std::string_view param, double db);
  void KeepAcrossScenes(const Component& comp);
  Component* FindComponentFor(const CallDef& call, int obj) const;

  // A platform service (localisation, ads, consent), made on first use from this engine and
  // kept as long as the engine: like its phone counterpart it outlives every scene.
  template <class T>
  T& Service() {
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>(*this);
    return *static_cast<T*>(slot.get());
  }

 private:
  void RunFrame(Micros now);
  void AdvanceTweens();
  void StartTween(int obj, const TweenDef& def);
  void Invoke(const PendingStep& step);
  void DoLoad(const std::string& name);
  std::unique_ptr<Scene> Build(const SceneData& data);
  Node& NodeOf(SceneObject obj, const char* op);

  const ComponentRegistry& registry_;
  EngineOptions options_;
  SceneLibrary library_;
  Trace trace_;
  // Before scene_: components may hold service handles until the last scene is gone.
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingLoad_;
  struct TapAt {
    float x, y;
  };
  std::vector<TapAt> taps_;
  std::map<std::string, double, std::less<>> mixer_;
  AudioOut* audio_ = nullptr;
  UrlOpener urlOpener_;
  LogSink logSink_;
  std::function<void(std::string_view)> noticeSink_;
  std::function<void()> afterLoad_;
  Micros played_ = 0;
  bool redraw_ = true;
  bool quit_ = false;
  bool loading_ = false;  // between a scene's construction and its scene-has-started steps
};

// Only http and https addresses without spaces or control characters are opened.
bool IsOpenableUrl(std::string_view address);

}  // namespace kakera

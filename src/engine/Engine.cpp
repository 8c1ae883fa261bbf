// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Engine.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Errors.h"

namespace kakera {

// Runs a scene frame by frame: each frame handles queued taps, updates the components, advances
// tweens, invokes due scheduled steps and then performs at most one scene load. Component code
// reached from these phases calls back into the scene operations here, which change nodes, tweens,
// the scheduler and the redraw flag. Start must come first, because the frame and scene operations
// dereference the current scene, which is null until the first load. LoadScene only records a
// request; DoLoad does the replacement, carrying marked objects, their components and their
// pending steps over.
Engine::Engine(const ComponentRegistry& registry, EngineOptions options)
    : registry_(registry), options_(std::move(options)), library_(options_.dataDir / "scenes", registry) {}

Engine::~Engine() = default;

void Engine::Start(std::string_view sceneName) { DoLoad(std::string(sceneName)); }

// A negative dt counts as zero, so this path cannot turn the scene clock back.
void Engine::Frame(Micros dt) {
  scene_->frame++;
  RunFrame(scene_->now + std::max<Micros>(dt, 0));
}

// Time is computed from the frame count instead of being summed, so rounding does not build up:
// with dt at 1/60, frame 30 lands on 0.5 s.
void Engine::FixedFrame() {
  scene_->frame++;
  RunFrame(ToMicros(static_cast<double>(scene_->frame) * options_.dt));
}

void Engine::RunFrame(Micros now) {
  Scene& s = *scene_;
  // Must run before s.now is overwritten, since it needs the difference between the two times.
  played_ += now - s.now;
  s.now = now;
  trace_.SetContext(now, s.name);
  s.scheduler.BeginFrame();
  // (1) input, in arrival order
  auto taps = std::move(taps_);
  // The queue is emptied before any handler runs, so a tap queued by a handler waits for the next
  // frame.
  taps_.clear();
  for (const auto& t : taps) Tap(t.x, t.y);
  // (2) per-frame steps in scene order, then animation events
  for (std::size_t i = 0; i < s.components.size(); ++i) s.components[i]->Update();
  // Runs after the updates, so a tween started by an Update gets its first step in this same
  // frame.
  AdvanceTweens();
  // (3) scheduled steps that are due
  PendingStep step;
  while (s.scheduler.PopDue(s.now, step)) Invoke(step);
  // (4) one deferred load: the last request wins
  if (pendingLoad_) {
    // The request is taken out before DoLoad runs; a LoadScene made by the new scene's start steps
    // is therefore kept for the next frame.
    std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    DoLoad(name);
  }
  // Reads scene_ instead of s, because a load just above would have destroyed the scene s refers
  // to.
  if (!scene_->tweens.empty()) redraw_ = true;
}

// The empty argument is enough because Schedule accepts only handlers that take none.
void Engine::Invoke(const PendingStep& step) {
  trace_.Op("Invoke").Str("comp", step.comp->ClassName()).Str("handler", step.handler->name);
  step.handler->fn(*step.comp, {});
}

// The hit object is returned even when it has no calls and nothing was pressed.
int Engine::Tap(float x, float y) {
  int hit = scene_->HitTest(x, y);
  if (hit >= 0 && !scene_->nodes[hit].def->calls.empty()) Press(hit);
  return hit;
}

// Prefers a component of the wanted class on object obj, and otherwise takes the first of that
// class in scene order. With two of them on objects 4 and 9, obj 9 finds the second, while obj 7
// falls back to the one on 4. Null means the scene has none.
Component* Engine::FindComponentFor(const CallDef& call, int obj) const {
  Component* any = nullptr;
  for (const auto& c : scene_->components) {
    if (c->ClassName() != call.comp) continue;
    if (c->self_.id == obj) return c.get();
    if (!any) any = c.get();
  }
  return any;
}

// Takes a valid node index and does not check it, unlike the operations that go through NodeOf.
void Engine::Press(int obj) {
  const Node& n = scene_->nodes[obj];
  if (trace_.on()) {
    std::vector<std::string> calls;
    calls.reserve(n.def->calls.size());
    for (const auto& c : n.def->calls) calls.push_back(c.Text());
    trace_.Op("Press").Str("obj", n.name()).StrList("calls", calls);
  }
  // The node's def outlives any load requested by these calls (loads wait for the frame end).
  for (const CallDef& call : n.def->calls) {
    // A press has no preferred object, hence -1.
    Component* comp = FindComponentFor(call, -1);
    if (!comp) {
      Log("error", "no " + call.comp + " in scene " + scene_->name + " for " + call.Text());
      // One missing component does not stop the remaining calls.
      continue;
    }
    call.entry->fn(*comp, call.arg);
  }
}

void Engine::CallScript(Component& comp, const HandlerEntry& handler, std::string_view arg) {
  trace_.Op("Call").Str("comp", comp.ClassName()).Str("handler", handler.name);
  handler.fn(comp, arg);
}

// The flag is set first, so quitting() is already true inside each OnQuit.
void Engine::Quit() {
  quit_ = true;
  for (std::size_t i = 0; i < scene_->components.size(); ++i) scene_->components[i]->OnQuit();
}

// Guards the handle-based operations; op names the caller in the error. The reference points into
// the current scene's node list, so it must not be kept across a load.
Node& Engine::NodeOf(SceneObject obj, const char* op) {
  if (!obj || obj.id >= static_cast<int>(scene_->nodes.size()))
    throw LogicError(std::string(op) + " on an unbound object");
  return scene_->nodes[obj.id];
}

void Engine::SetShown(SceneObject obj, bool shown) {
  Node& n = NodeOf(obj, "SetShown");
  trace_.Op("SetShown").Str("obj", n.name()).Bool("shown", shown);
  if (n.activeSelf != shown) redraw_ = true;
  // Shown again, an object starts from its authored look: a wall that faded out on an earlier
  // visit must not stay invisible. A tween still running on it keeps going.
  if (shown && !n.activeSelf) {
    // The node's index is its offset in the node list; tweens refer to objects by that index.
    const int id = static_cast<int>(&n - scene_->nodes.data());
    bool animated =
        std::any_of(scene_->tweens.begin(), scene_->tweens.end(), [id](const ActiveTween& t) { return t.obj == id; });
    if (!animated) n.visual = Visual{};
  }
  // An object's own appearance (the logo's jingle, a pose's sounds) runs while it is shown;
  // what the save puts back during the load stays quiet.
  if (n.def->onShow && shown != n.activeSelf && !loading_) {
    const int id = static_cast<int>(&n - scene_->nodes.data());
    // StartTween removes a tween already on the object, so the appearance takes over from it.
    // Hiding removes just the appearance tween, recognised by the address of its definition; other
    // tweens on the object stay.
    if (shown) StartTween(id, *n.def->onShow);
    else std::erase_if(scene_->tweens, [&](const ActiveTween& t) { return t.obj == id && t.def == &*n.def->onShow; });
  }
  // Set last, because the checks above compare the new state with the old one.
  n.activeSelf = shown;
}

// An unbound slot is logged and skipped, not thrown: slot 3 of a table with three clips is already
// out of range. A valid slot is traced even when no audio output is attached.
void Engine::PlaySe(const Component& comp, const ClipTable& table, int slot) {
  auto slotName = [&] { return table.name() + "[" + std::to_string(slot) + "]"; };
  if (slot < 0 || slot >= static_cast<int>(table.size())) {
    Log("error", comp.ClassName() + ": " + slotName() + " is not bound");
    return;
  }
  const std::string& clip = table.clips()[slot];
  if (trace_.on()) trace_.Op("PlaySe").Str("comp", comp.ClassName()).Str("slot", slotName()).Str("clip", clip);
  if (audio_) audio_->PlayClip(clip);
}

// Stores the step under an absolute due time on the scene clock: 0.5 s asked for at 2 s is due at
// 2.5 s. Negative delays become zero. An unknown handler, or one that needs an argument, throws
// before anything is queued.
void Engine::Schedule(Component& comp, std::string_view handler, double seconds) {
  const HandlerEntry* h = comp.Class().handlers->Find(handler);
  if (!h) throw LogicError(comp.ClassName() + ": Schedule of unknown handler '" + std::string(handler) + "'");
  if (h->arg != ArgKind::None)
    throw LogicError(comp.ClassName() + ": Schedule of '" + std::string(handler) + "', which needs an argument");
  trace_.Op("Schedule").Str("comp", comp.ClassName()).Str("handler", h->name).Num("delay", seconds);
  scene_->scheduler.Add(scene_->now + std::max<Micros>(ToMicros(seconds), 0), &comp, h);
}

// Keeps at most one tween per object. The new one starts from where the object is drawn now, so
// interrupting a move causes no jump: rect.x 100 with an offset of 30 gives a start of 130. Only
// the address of def is stored, so it must outlive the tween.
void Engine::StartTween(int obj, const TweenDef& def) {
  Node& n = scene_->nodes[obj];
  auto& tw = scene_->tweens;
  tw.erase(std::remove_if(tw.begin(), tw.end(), [obj](const ActiveTween& a) { return a.obj == obj; }), tw.end());
  tw.push_back(ActiveTween{obj, &def, scene_->now, n.rect.x + n.visual.dx, n.rect.y + n.visual.dy, 0});
  redraw_ = true;
}

void Engine::FireTrigger(AnimatorHandle animator, std::string_view trigger) {
  Node& n = NodeOf(animator.obj, "FireTrigger");
  trace_.Op("FireTrigger").Str("obj", n.name()).Str("trigger", trigger);
  // Triggers without an authored tween are cosmetic no-ops.
  if (auto it = n.def->triggers.find(std::string(trigger)); it != n.def->triggers.end())
    StartTween(animator.obj.id, it->second);
}

void Engine::PlayClip(AnimationHandle animation) {
  Node& n = NodeOf(animation.obj, "PlayClip");
  trace_.Op("PlayClip").Str("obj", n.name());
  if (n.def->clip) StartTween(animation.obj.id, *n.def->clip);
}

namespace {
// A tween shows its object when it fades it in, or (with no fade) grows it.
bool ShowsItself(const TweenDef& d) {
  // A fade decides alone: fading from 1 to 0 while growing does not count as showing.
  if (d.fade) return d.fade->second > d.fade->first;
  return d.scale && d.scale->second > d.scale->first;
}
}  // namespace

// For each tween, due events fire first, one per pass, and then the look is computed from the
// elapsed time. Values are derived from the stored start and never accumulated, so visiting a
// tween twice in one frame gives the same result.
void Engine::AdvanceTweens() {
  auto& tw = scene_->tweens;
  for (std::size_t i = 0; i < tw.size();) {
    ActiveTween a = tw[i];
    Node& n = scene_->nodes[a.obj];
    Micros elapsed = scene_->now - a.start;
    // Events may start tweens (and so reshape the list): fire from a copy of the call.
    if (a.nextEvent < a.def->events.size() && a.def->events[a.nextEvent].at <= elapsed) {
      // Counted before the call, because the handler may remove or move this entry, and the event
      // must not fire again after the restart.
      tw[i].nextEvent++;
      const CallDef call = a.def->events[a.nextEvent].call;
      if (Component* comp = FindComponentFor(call, a.obj)) {
        trace_.Op("Invoke").Str("comp", comp->ClassName()).Str("handler", call.entry->name).Str("obj", n.name());
        call.entry->fn(*comp, call.arg);
      } else {
        Log("error", "no " + call.comp + " for the animation event of " + n.name());
      }
      i = 0;  // restart: the list may have changed
      continue;
    }
    // A zero duration jumps straight to the end and avoids the division; 250 elapsed of 1000 gives
    // 0.25.
    double k = a.def->duration > 0 ? std::min(1.0, static_cast<double>(elapsed) / a.def->duration) : 1.0;
    // Easing bends only the drawn path; the end is the authored value itself.
    const Ease moveEase = a.def->ease.value_or(Ease::InOut);
    const Ease lookEase = a.def->ease.value_or(ShowsItself(*a.def) ? Ease::Out : Ease::InOut);
    auto lerp = [k](Ease ease, float from, float to) {
      return k >= 1.0 ? to : static_cast<float>(from + (to - from) * Eased(ease, k));
    };
    if (a.def->to) {
      // Offsets are relative to the node's rect. With rect.x 100, a start of 130 and a target of
      // 200, the halfway value 165 is stored as 65.
      n.visual.dx = lerp(moveEase, a.fromX, a.def->to->first) - n.rect.x;
      n.visual.dy = lerp(moveEase, a.fromY, a.def->to->second) - n.rect.y;
    } else if (a.def->move) {
      // Here the authored value is a distance from the start: 130 moved by 20 ends at 150, an
      // offset of 50 from rect.x 100.
      n.visual.dx = lerp(moveEase, a.fromX, a.fromX + a.def->move->first) - n.rect.x;
      n.visual.dy = lerp(moveEase, a.fromY, a.fromY + a.def->move->second) - n.rect.y;
    }
    if (a.def->fade) n.visual.alpha = lerp(lookEase, a.def->fade->first, a.def->fade->second);
    if (a.def->scale) n.visual.scale = lerp(lookEase, a.def->scale->first, a.def->scale->second);
    // A tween also stays until its last event has fired, even when that lies beyond the duration.
    // The redraw is requested here because RunFrame asks for one only while tweens remain, and the
    // final look still has to be drawn.
    if (k >= 1.0 && a.nextEvent >= a.def->events.size()) {
      tw.erase(tw.begin() + static_cast<std::ptrdiff_t>(i));
      redraw_ = true;
    } else {
      ++i;
    }
  }
}

Visual Engine::VisualOf(int obj) const { return scene_->nodes[obj].visual; }

// Changes the node's base position, not its offset: y 150 becomes rect.y -150.
void Engine::MovePanel(SceneObject panel, double x, double y) {
  Node& n = NodeOf(panel, "MovePanel");
  trace_.Op("MovePanel").Num("x", x).Num("y", y);
  // Panel positions count y upwards, as the rooms' layout does; rects count it downwards.
  n.rect.x = static_cast<float>(x);
  n.rect.y = static_cast<float>(-y);
  // A running move of the panel ends where the logic puts it.
  auto& tw = scene_->tweens;
  // Tweens that only fade or scale keep running, since they do not touch the position.
  tw.erase(std::remove_if(tw.begin(), tw.end(),
                          [&](const ActiveTween& a) { return a.obj == panel.id && (a.def->to || a.def->move); }),
           tw.end());
  // A leftover offset would shift the panel away from its new place.
  n.visual.dx = n.visual.dy = 0;
  redraw_ = true;
}

void Engine::SetPicture(SceneObject image, const Picture& picture) {
  Node& n = NodeOf(image, "SetPicture");
  trace_.Op("SetPicture").Str("obj", n.name()).Str("picture", picture);
  n.picture = picture;
  redraw_ = true;
}

void Engine::SetLabel(SceneObject label, std::string_view text) {
  Node& n = NodeOf(label, "SetLabel");
  trace_.Op("SetLabel").Str("obj", n.name()).Str("text", text);
  n.label = std::string(text);
  redraw_ = true;
}

// An unknown name throws at once, in the caller, and leaves an earlier request standing.
void Engine::LoadScene(std::string_view name) {
  trace_.Op("LoadScene").Str("name", name);
  if (!library_.Has(name)) throw LogicError("LoadScene of unknown scene '" + std::string(name) + "'");
  pendingLoad_ = std::string(name);
}

bool IsOpenableUrl(std::string_view a) {
  auto starts = [&](std::string_view p) {
    if (a.size() < p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != p[i]) return false;
    return true;
  };
  std::size_t rest = starts("https://") ? 8 : starts("http://") ? 7 : 0;
  if (rest == 0 || rest >= a.size()) return false;
  if (a[rest] == '/' || a[rest] == '-') return false;  // needs a host; never an option for the opener
  // Reading the bytes as unsigned lets values from 0x80 up pass instead of comparing as negative.
  for (unsigned char c : a)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void Engine::OpenUrl(std::string_view address) {
  trace_.Op("OpenUrl").Str("url", address);
  if (!IsOpenableUrl(address)) {
    Log("error", "OpenUrl refused: not an http or https address: " + std::string(address));
    return;
  }
  if (urlOpener_) urlOpener_(std::string(address));
}

void Engine::Log(std::string_view level, std::string_view text) {
  trace_.Op("Log").Str("level", level).Str("text", text);
  if (logSink_) logSink_(level, text);
}

// The stored value also stops later scene loads from applying their own default for this
// parameter.
void Engine::SetMixer(std::string_view param, double db) {
  trace_.Op("Mixer").Str("param", param).Num("db", db);
  mixer_[std::string(param)] = db;
  if (audio_) audio_->SetParam(param, db);
}

// The mark is copied along with the node, so the object survives each later load as well.
void Engine::KeepAcrossScenes(const Component& comp) { NodeOf(comp.self(), "KeepAcrossScenes").survive = true; }

void Engine::DoLoad(const std::string& name) {
  const SceneData& data = library_.Get(name);
  std::unique_ptr<Scene> next = Build(data);  // fails before the old scene is touched

  // Collected before survivors join the list, so only new components get the start steps. The
  // pointers stay valid because moving a unique_ptr does not move its object.
  std::vector<Component*> fresh;
  for (auto& c : next->components) fresh.push_back(c.get());

  if (scene_) {
    Scene& old = *scene_;
    // Survivors: marked objects with their subtrees, appended as roots of the new scene.
    std::unordered_map<int, int> moved;
    // Copies a node before its children, so the parent's new index is known. If the new scene has
    // 10 nodes, a marked node 3 with child 5 becomes 10 and 11.
    auto copy = [&](auto&& self, int id, int newParent) -> void {
      int nid = static_cast<int>(next->nodes.size());
      moved[id] = nid;
      Node n = old.nodes[id];
      n.parent = newParent;
      n.children.clear();
      next->nodes.push_back(std::move(n));
      if (newParent >= 0) next->nodes[newParent].children.push_back(nid);
      else next->roots.push_back(nid);
      next->byName.emplace(next->nodes[nid].name(), nid);  // a name of the new scene wins
      for (int child : old.nodes[id].children) self(self, child, nid);
    };
    for (std::size_t id = 0; id < old.nodes.size(); ++id) {
      bool ancestorMoves = false;
      // A marked node below another marked node already travels with that subtree; copying it
      // again would duplicate it.
      for (int p = old.nodes[id].parent; p >= 0; p = old.nodes[p].parent) ancestorMoves |= old.nodes[p].survive;
      if (old.nodes[id].survive && !ancestorMoves) copy(copy, static_cast<int>(id), -1);
    }
    std::vector<std::unique_ptr<Component>> survivors;
    for (auto& c : old.components) {
      auto it = moved.find(c->self_.id);
      if (it == moved.end()) continue;
      c->self_ = SceneObject{it->second};
      survivors.push_back(std::move(c));
    }
    auto isSurvivor = [&](const Component* c) {
      return std::any_of(survivors.begin(), survivors.end(), [c](const auto& s) { return s.get() == c; });
    };
    // Due times are rebased to the new scene's clock: due at 12 s with the old clock at 10 s
    // becomes 2 s.
    for (const auto& step : old.scheduler.Extract(isSurvivor))
      next->scheduler.Add(std::max<Micros>(step.due - old.now, 0), step.comp, step.handler);
    // Survivors run first: they were there before the scene's own components.
    for (auto& c : next->components) survivors.push_back(std::move(c));
    next->components = std::move(survivors);
    // Component destructors run here while scene_ is null, so they must not use the current scene.
    scene_.reset();  // destroys the old components and their pending steps
  }
  scene_ = std::move(next);
  // Taps queued for the old scene must not hit objects of the new one.
  taps_.clear();
  // Scene values are defaults: a parameter that already has a value keeps it.
  for (const auto& [param, db] : data.mixer)
    if (!mixer_.count(param)) {
      mixer_[param] = db;
      if (audio_) audio_->SetParam(param, db);
    }
  redraw_ = true;
  if (afterLoad_) afterLoad_();
  trace_.SetContext(0, scene_->name);
  trace_.Op("SceneStart").Str("name", scene_->name);
  {
    loading_ = true;
    // Clears the flag even if a start step throws.
    struct EndLoading {
      bool& loading;
      ~EndLoading() { loading = false; }
    } endLoading{loading_};
    // Each pass finishes for all new components before the next begins, so OnRestore can rely on
    // every OnSceneStart having run.
    for (Component* c : fresh) c->OnSceneStart();
    for (Component* c : fresh) c->OnRestore();
    for (Component* c : fresh) c->OnSceneStarted();
  }
  // On screen from the start: only what the scene file shows, not what a save brought back.
  for (std::size_t id = 0; id < scene_->nodes.size(); ++id) {
    const Node& n = scene_->nodes[id];
    if (n.def->onShow && n.def->shown && scene_->Visible(static_cast<int>(id)))
      StartTween(static_cast<int>(id), *n.def->onShow);
  }
}

}  // namespace kakera

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Effects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/Ease.h"
#include "game/CloseUps.h"

namespace kakera::window {

namespace {

constexpr std::string_view FindRefusalClip() {
#define GM_SE_UI(role, clip) \
  if (std::string_view(#role) == "Refuse") return #clip;
#define GM_SE_OBJ(role, clip)
#include "game/Sounds.def"
  return {};
}
static_assert(!FindRefusalClip().empty(), "the sound list has no Refuse role");

constexpr std::string_view kCounter = "KakeraValue", kCounterButton = "upperKakeraButton01";

bool Digits(std::string_view s, std::size_t at, std::size_t n) {
  if (s.size() < at + n) return false;
  for (std::size_t i = at; i < at + n; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}
// room01Kakera20, cutInAns06_Kakera01: a fragment one tap takes.
bool IsFragment(std::string_view n) {
  return n.size() >= 8 && n.substr(n.size() - 8, 6) == "Kakera" && Digits(n, n.size() - 2, 2);
}
// icon_Item04_1: an item's icon in the bar once it is held.
bool IsHeldIcon(std::string_view n) {
  return n.size() == 13 && n.starts_with("icon_Item") && Digits(n, 9, 2) && n.ends_with("_1");
}
// ans01Dial3: a lock's dial. ans12LCorrect: the mark of a solved lock.
bool IsDial(std::string_view n) { return n.starts_with("ans") && Digits(n, 3, 2) && n.substr(5).starts_with("Dial"); }
bool IsSolvedMark(std::string_view n) { return n.starts_with("ans") && Digits(n, 3, 2) && n.ends_with("Correct"); }

// What the moves between locations show and hide as the player walks (walls, a landing's sky
// and plants), and the player, who comes and goes with every pose: none of it is news.
constexpr std::string_view kWalkedPast[] = {"Wall0", "bg_", "_BG", "_Obj0", "chara01"};
bool MovesShowIt(std::string_view name) {
  return std::any_of(std::begin(kWalkedPast), std::end(kWalkedPast),
                     [&](std::string_view part) { return name.find(part) != std::string_view::npos; });
}
// A thing with a picture or a tap of its own, not a group that only holds others.
bool DrawnItself(const Node& node) {
  const Look& look = node.def->look;
  return !node.def->calls.empty() || !look.art.empty() || !look.emoji.empty() || !node.label.empty() ||
         (look.color && look.shape != "none");
}

// Things of the house: the locations and their close-ups. Elsewhere (the title's banner, the
// menus) a picture that changes is no door that opens.
bool InTheHouse(const Scene& scene, int id) {
  for (int i = scene.nodes[id].parent; i >= 0; i = scene.nodes[i].parent)
    if (scene.nodes[i].name() == "panelRooms" || scene.nodes[i].name() == "cutInLayer") return true;
  return false;
}

struct ExitRow {
  std::string_view words[4];
  Exit exit;
};
constexpr ExitRow kExits[] = {
    {{"Door", "door", "Gate"}, Exit::Swing},
    {{"Drawer", "Desk", "Table"}, Exit::SlideDown},
    {{"Box", "Lid", "Carry"}, Exit::Lift},
};

const ExitRow* RowFor(std::string_view text) {
  for (const ExitRow& row : kExits)
    for (std::string_view w : row.words)
      if (!w.empty() && text.find(w) != std::string_view::npos) return &row;
  return nullptr;
}

double Out(double k) { return Eased(Ease::Out, std::clamp(k, 0.0, 1.0)); }
double Progress(Micros start, Micros length, Micros now) {
  return std::clamp(static_cast<double>(now - start) / static_cast<double>(length), 0.0, 1.0);
}
float Lerp(float a, float b, double k) { return static_cast<float>(a + (b - a) * k); }
Rect Lerp(const Rect& a, const Rect& b, double k) {
  return {Lerp(a.x, b.x, k), Lerp(a.y, b.y, k), Lerp(a.w, b.w, k), Lerp(a.h, b.h, k)};
}
float Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  if (w <= 0 || h <= 0) return 0;
  const float both = w * h, either = a.w * a.h + b.w * b.h - both;
  return either > 0 ? both / either : 0;
}
// `inner`'s shape, as big as fits in `box`, centred in it.
Rect Fit(const Rect& inner, const Rect& box) {
  if (inner.w <= 0 || inner.h <= 0) return box;
  const float s = std::min(box.w / inner.w, box.h / inner.h);
  return {box.x + (box.w - inner.w * s) / 2, box.y + (box.h - inner.h * s) / 2, inner.w * s, inner.h * s};
}

// Moves items drawn at `home` so that `home` lands on `to`; alpha and flash on top.
void Pose(std::vector<DrawItem>& out, const std::vector<DrawItem>& items, const Rect& home, const Rect& to, float alpha,
          float flash = 0, const std::vector<int>* flashIds = nullptr, bool wholeCanvas = false) {
  const float sx = home.w > 0 ? to.w / home.w : 1, sy = home.h > 0 ? to.h / home.h : 1;
  for (DrawItem it : items) {
    it.rect = {to.x + (it.rect.x - home.x) * sx, to.y + (it.rect.y - home.y) * sy, it.rect.w * sx, it.rect.h * sy};
    if (wholeCanvas) it.clip = {0, 0, 0, 0};
    it.sx *= sx;  // stretches what was drawn once instead of drawing it anew every frame
    it.sy *= sy;
    it.width *= std::min(sx, sy);
    it.alpha *= alpha;
    it.opaque = false;
    if (!flashIds || std::find(flashIds->begin(), flashIds->end(), it.id) != flashIds->end())
      it.flash = std::max(it.flash, flash);
    out.push_back(std::move(it));
  }
}

DrawItem Dot(float cx, float cy, float size, float alpha, std::uint32_t rgba) {
  DrawItem d;
  d.kind = DrawKind::RoundFill;
  d.rect = {cx - size / 2, cy - size / 2, size, size};
  d.clip = {0, 0, 0, 0};
  d.color = rgba;
  d.alpha = alpha;
  return d;
}

DrawItem Sparkle(float cx, float cy, float size, float alpha) {
  DrawItem d;
  d.kind = DrawKind::Emoji;
  d.rect = {cx - size / 2, cy - size / 2, size, size};
  d.clip = {0, 0, 0, 0};
  d.alpha = alpha;
  d.what = "\u2728";
  return d;
}

}  // namespace

std::string_view RefusalClip() { return FindRefusalClip(); }

Exit ExitFor(const Scene& scene, int id) {
  const Node& n = scene.nodes[id];
  for (int c : n.children)
    if (IsDial(scene.nodes[c].name())) return Exit::Unlock;
  if (const ExitRow* row = RowFor(n.name())) return row->exit;
  if (const ExitRow* row = RowFor(n.def->look.art)) return row->exit;
  return Exit::Fade;
}

void Effects::Tap(const Scene& scene, float x, float y, Micros now) {
  ripples_.push_back({x, y, now});
  const int hit = scene.HitTest(x, y);
  taps_.push_back({x, y, hit});
  // Without an object, a small square about the point is where a close-up grows from.
  lastTapped_ = hit >= 0 ? scene.WorldRect(hit) : Rect{x - 40, y - 40, 80, 80};
}

void Effects::Drawn(const DrawList& list, const Letterbox& box) {
  drawn_.items.assign(list.items.begin(), list.items.end());
  drawnBox_ = box;
  if (!scene_ || unseen_.empty()) return;
  const Scene& scene = *scene_;
  std::erase_if(unseen_, [&](int id) {
    if (id >= static_cast<int>(scene.nodes.size())) return true;
    // Not while it, or what carries it, still slides in (a move between locations).
    for (const ActiveTween& t : scene.tweens)
      if (scene.IsWithin(id, t.obj)) return false;
    std::vector<DrawItem> items = LastItemsOf(scene, id);
    if (items.empty()) return false;
    const Rect home = Bounds(items);
    if (CoveredLastFrame(scene, id, home)) return false;
    glows_.push_back({home, observedAt_});
    return true;
  });
}

void Effects::Reset(const Scene& scene) {
  scene_ = &scene;
  data_ = scene.data;
  const std::size_t n = scene.nodes.size();
  visible_.assign(n, 0);
  labels_.assign(n, {});
  pictures_.assign(n, {});
  for (std::size_t i = 0; i < n; ++i) {
    visible_[i] = scene.Visible(static_cast<int>(i));
    labels_[i] = scene.nodes[i].label;
    pictures_[i] = scene.nodes[i].picture;
  }
  counter_ = scene.Find(kCounter);
  taps_.clear();
  drawn_.items.clear();
  shakes_.clear();
  zooms_.clear();
  flyers_.clear();
  leaving_.clear();
  unseen_.clear();
  glows_.clear();
}

void Effects::Observe(const Scene& scene, Micros now, const std::vector<std::string>& heard) {
  std::uint64_t seq = 0;
  for (const PendingStep& p : scene.scheduler.Unordered()) seq = std::max(seq, p.seq + 1);
  const bool fresh =
      &scene != scene_ || scene.data != data_ || scene.frame < frame_ || scene.nodes.size() != visible_.size();
  if (fresh) {
    Reset(scene);
  } else {
    std::vector<int> hidden, shown;
    bool changed = false, counted = false;
    const std::size_t n = scene.nodes.size();
    std::vector<char> vis(n);
    for (std::size_t i = 0; i < n; ++i) vis[i] = scene.Visible(static_cast<int>(i));
    for (std::size_t i = 0; i < n; ++i) {
      const Node& node = scene.nodes[i];
      if (vis[i] != visible_[i]) {
        changed = true;
        // Only where the change starts: a parent that hid takes its subtree along.
        if (node.parent < 0 || vis[node.parent] == visible_[node.parent])
          (vis[i] ? shown : hidden).push_back(static_cast<int>(i));
      }
      if (node.label != labels_[i]) {
        changed = true;
        counted = counted || static_cast<int>(i) == counter_;
        labels_[i] = node.label;
      }
      if (node.picture != pictures_[i]) {
        changed = true;
        pictures_[i] = node.picture;
      }
    }
    // A tap that moved something, set something off for later or made its own sound answered too.
    for (const ActiveTween& t : scene.tweens) changed = changed || t.start > sceneNow_;
    changed = changed || seq > lastSeq_;
    bool refusedAloud = false;
    for (const std::string& clip : heard) {
      if (clip == RefusalClip()) refusedAloud = true;
      else changed = true;
    }
    if (!changed) {
      bool refused = false;
      for (const PendingTap& t : taps_) {
        if (t.hit < 0 || scene.nodes[t.hit].def->calls.empty()) continue;
        std::erase_if(shakes_, [&](const Shake& s) { return s.id == t.hit; });
        shakes_.push_back({t.hit, now});
        refused = true;
      }
      if (refused && !refusedAloud) ++refusals_;
    }
    StartChanges(scene, hidden, shown, counted, now);
    visible_.swap(vis);
    // An icon that flies in is copied as it is drawn now, at full strength: its own appearing
    // (a fade from nothing) plays on the copy as it flies.
    for (Flyer& f : flyers_) {
      if (f.hidden < 0) continue;
      f.items = ObjectItems(scene, f.hidden);
      for (DrawItem& it : f.items) it.alpha = 1;
    }
  }
  // What appeared and then went again before anyone saw it needs no glow.
  std::erase_if(unseen_, [&](int id) { return !scene.Visible(id); });
  observedAt_ = now;
  taps_.clear();
  frame_ = scene.frame;
  sceneNow_ = scene.now;
  lastSeq_ = seq;
}

std::vector<DrawItem> Effects::LastItemsOf(const Scene& scene, int id) const {
  std::vector<DrawItem> out;
  const Letterbox& b = drawnBox_;
  auto canvas = [&](const Rect& r) {
    return Rect{(r.x - b.x) / b.scale, (r.y - b.y) / b.scale, r.w / b.scale, r.h / b.scale};
  };
  for (const DrawItem& it : drawn_.items) {
    if (it.id < 0 || it.id >= static_cast<int>(scene.nodes.size()) || !scene.IsWithin(it.id, id)) continue;
    DrawItem c = it;
    c.rect = canvas(it.rect);
    if (it.clip.w > 0 || it.clip.h > 0) c.clip = canvas(it.clip);
    c.width = it.width / b.scale;
    c.text.px = static_cast<int>(std::lround(it.text.px / b.scale));
    c.text.minPx = std::max(1, static_cast<int>(std::lround(it.text.minPx / b.scale)));
    c.text.wrap = static_cast<int>(std::lround(it.text.wrap / b.scale));
    c.text.maxH = it.text.maxH / b.scale;
    out.push_back(std::move(c));
  }
  return out;
}

// Whether something drawn over `id` last frame (a close-up, a dimmed panel) hid all of it: its
// copy, drawn over everything, would then jump in front.
bool Effects::CoveredLastFrame(const Scene& scene, int id, const Rect& home) const {
  const Letterbox& b = drawnBox_;
  bool after = false;
  for (auto it = drawn_.items.rbegin(); it != drawn_.items.rend(); ++it) {
    if (it->id >= 0 && it->id < static_cast<int>(scene.nodes.size()) && scene.IsWithin(it->id, id)) return after;
    const bool fill = it->kind == DrawKind::Fill || it->kind == DrawKind::RoundFill;
    if (it->id < 0 || !fill || it->alpha < 0.5f || (it->color & 0xffu) < 0x80u) continue;
    const Rect r{(it->rect.x - b.x) / b.scale, (it->rect.y - b.y) / b.scale, it->rect.w / b.scale,
                 it->rect.h / b.scale};
    after = after || (r.x <= home.x + 1 && r.y <= home.y + 1 && r.x + r.w >= home.x + home.w - 1 &&
                      r.y + r.h >= home.y + home.h - 1);
  }
  return after;
}

void Effects::StartChanges(const Scene& scene, const std::vector<int>& hidden, const std::vector<int>& shown,
                           bool counted, Micros now) {
  std::vector<int> taken;  // shown objects already given a part
  for (int id : shown) {
    if (!IsCloseUpRoot(scene.nodes[id].name())) continue;
    const Rect full = scene.WorldRect(id);
    Rect from = lastTapped_;
    if (from.w <= 0 || from.h <= 0)
      from = {full.x + full.w * 0.2f, full.y + full.h * 0.2f, full.w * 0.6f, full.h * 0.6f};
    zooms_.push_back({id, from, full, now});
    taken.push_back(id);
  }
  // An item's icon appears in the bar: a copy flies there from what was tapped. Whole subtrees
  // appear together, so the icons are looked for below the roots too.
  for (int root : shown)
    for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
      const int id = static_cast<int>(i);
      if (!IsHeldIcon(scene.nodes[i].name()) || !scene.IsWithin(id, root)) continue;
      const Rect home = scene.WorldRect(id);
      flyers_.push_back({{}, Fit(home, lastTapped_), home, home, now, false, id});
      taken.push_back(id);  // the empty slot it replaces just goes
    }

  const int target = scene.Find(kCounter) >= 0 && scene.Visible(scene.Find(kCounter)) ? scene.Find(kCounter)
                                                                                      : scene.Find(kCounterButton);
  for (int id : hidden) {
    const Node& node = scene.nodes[id];
    if (IsCloseUpRoot(node.name())) continue;
    std::vector<DrawItem> items = LastItemsOf(scene, id);
    if (items.empty()) continue;  // not drawn last frame: nothing to show leaving
    const Rect home = Bounds(items);
    if (IsFragment(node.name())) {
      if (!counted || target < 0) continue;
      const Rect bar = scene.WorldRect(target);
      const float side = std::min(bar.w, bar.h) * 0.8f;
      const Rect to = Fit(home, {bar.x + bar.w / 2 - side / 2, bar.y + bar.h / 2 - side / 2, side, side});
      flyers_.push_back({std::move(items), home, to, home, now, true, -1});
      continue;
    }
    if (!InTheHouse(scene, id) || CoveredLastFrame(scene, id, home)) continue;
    const Exit exit = ExitFor(scene, id);
    int entering = -1;
    if (exit == Exit::Unlock) {
      // Its solved mark beside it shows (in this frame or a little before).
      bool solved = false;
      if (node.parent >= 0)
        for (int s : scene.nodes[node.parent].children)
          solved = solved || (IsSolvedMark(scene.nodes[s].name()) && scene.Visible(s));
      if (!solved) continue;
    } else {
      // The one that takes its place: about the same rect.
      const Rect was = scene.WorldRect(id);
      float best = 0.6f;
      for (int s : shown) {
        if (std::find(taken.begin(), taken.end(), s) != taken.end()) continue;
        if (float o = Overlap(was, scene.WorldRect(s)); o >= best) {
          best = o;
          entering = s;
        }
      }
      if (entering < 0) continue;
      taken.push_back(entering);
    }
    std::vector<int> dials;
    for (int c : node.children)
      if (IsDial(scene.nodes[c].name())) dials.push_back(c);
    leaving_.push_back({std::move(items), home, exit, std::move(dials), entering, now});
  }
  // What appeared on its own (a ladder, a way on, a revealed clue or item) glows once it is seen:
  // at once in the view the player is in, else when the close-up closes or the player gets there.
  for (int id : shown) {
    const std::string_view name = scene.nodes[id].name();
    if (!InTheHouse(scene, id) || IsCloseUpRoot(name) || IsFragment(name) || MovesShowIt(name) ||
        !DrawnItself(scene.nodes[id]) || std::find(taken.begin(), taken.end(), id) != taken.end() ||
        std::find(unseen_.begin(), unseen_.end(), id) != unseen_.end())
      continue;
    unseen_.push_back(id);
  }
}

bool Effects::Running() const {
  return !ripples_.empty() || !shakes_.empty() || !zooms_.empty() || !flyers_.empty() || !leaving_.empty() ||
         !glows_.empty();
}

const FrameExtras& Effects::Frame(Micros now) {
  std::erase_if(ripples_, [&](const Ripple& r) { return now - r.start >= kRipple; });
  std::erase_if(shakes_, [&](const Shake& s) { return now - s.start >= kShake; });
  std::erase_if(zooms_, [&](const Zoom& z) { return now - z.start >= kZoom; });
  std::erase_if(flyers_, [&](const Flyer& f) { return now - f.start >= kFly; });
  std::erase_if(glows_, [&](const Glow& g) { return now - g.start >= kGlow; });
  std::erase_if(leaving_,
                [&](const Leaving& l) { return now - l.start >= (l.exit == Exit::Unlock ? kUnlock : kExit); });
  extras_.overrides.clear();
  extras_.above.clear();
  auto& ov = extras_.overrides;

  for (const Shake& s : shakes_) {
    const double k = Progress(s.start, kShake, now);
    // Three swings, quick at first and slowing as they die away: a "no".
    ov[s.id].dx += static_cast<float>(30 * std::sin(Out(k) * 6 * std::numbers::pi) * (1 - k));
  }
  for (const Zoom& z : zooms_) {
    const Rect r = Lerp(z.from, z.to, Out(Progress(z.start, kZoom, now)));
    ObjectOverride& o = ov[z.id];
    o.sx *= z.to.w > 0 ? r.w / z.to.w : 1;
    o.sy *= z.to.h > 0 ? r.h / z.to.h : 1;
    o.dx += (r.x + r.w / 2) - (z.to.x + z.to.w / 2);
    o.dy += (r.y + r.h / 2) - (z.to.y + z.to.h / 2);
  }

  for (const Leaving& l : leaving_) {
    const Micros length = l.exit == Exit::Unlock ? kUnlock : kExit;
    const double k = Progress(l.start, length, now), e = Out(k);
    const Rect& r = l.rect;
    Rect to = r;
    float alpha = static_cast<float>(1 - e), flash = 0;
    switch (l.exit) {
      case Exit::Fade: break;
      case Exit::Swing:  // narrows to its hinge on the left, where the open drawings show the leaf
        to.w = static_cast<float>(r.w * (1 - e));
        alpha = static_cast<float>(1 - 0.4 * e);
        break;
      case Exit::SlideDown: to.y += static_cast<float>(r.h * 0.35 * e); break;
      case Exit::Lift: to.y -= static_cast<float>(r.h * 0.3 * e); break;
      case Exit::Unlock: {
        constexpr double kFlashes = 0.45;  // of the time: two white flashes, then it lifts away
        if (k < kFlashes) {
          flash = static_cast<float>(std::abs(std::sin(k / kFlashes * 2 * std::numbers::pi)));
          alpha = 1;
        } else {
          const double q = Out((k - kFlashes) / (1 - kFlashes));
          to.y -= static_cast<float>(r.h * 0.25 * q);
          alpha = static_cast<float>(1 - q);
        }
        break;
      }
    }
    Pose(extras_.above, l.items, r, to, alpha, flash, &l.dials);
    if (l.entering >= 0) ov[l.entering].alpha *= static_cast<float>(e);
  }

  for (const Flyer& f : flyers_) {
    const double k = Progress(f.start, kFly, now), e = Eased(Ease::InOut, k);
    Rect r = Lerp(f.from, f.to, e);
    r.y -= static_cast<float>(std::sin(k * std::numbers::pi) * 90);  // a little arc on the way
    Pose(extras_.above, f.items, f.home, r, 1, 0, nullptr, true);
    if (f.hidden >= 0) ov[f.hidden].alpha = 0;
    if (!f.sparkle) continue;
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, orbit = std::max(r.w, r.h) * 0.6f + 10;
    for (int i = 0; i < 4; ++i) {
      const double a = k * 2.5 * std::numbers::pi + i * std::numbers::pi / 2;
      const float twinkle = static_cast<float>(0.55 + 0.45 * std::sin(k * 12 * std::numbers::pi + i));
      extras_.above.push_back(Sparkle(cx + static_cast<float>(std::cos(a)) * orbit,
                                      cy + static_cast<float>(std::sin(a)) * orbit, 44, twinkle));
    }
  }

  // Two warm pulses of a soft ring round what appeared.
  for (const Glow& g : glows_) {
    const double k = Progress(g.start, kGlow, now);
    const float pulse = static_cast<float>(std::sin(k * 4 * std::numbers::pi - std::numbers::pi / 2) * 0.5 + 0.5);
    const float grow = static_cast<float>(6 + 10 * pulse);
    DrawItem ring;
    ring.kind = DrawKind::RoundOutline;
    ring.rect = {g.rect.x - grow, g.rect.y - grow, g.rect.w + 2 * grow, g.rect.h + 2 * grow};
    ring.clip = {0, 0, 0, 0};
    ring.color = 0xffe070ffu;
    ring.width = 8;
    ring.alpha = static_cast<float>(0.9 * pulse * (1 - k * 0.5));
    extras_.above.push_back(ring);
  }
  for (const Ripple& rp : ripples_) {
    const double k = Progress(rp.start, kRipple, now), e = Out(k);
    const float radius = static_cast<float>(20 + 70 * e), size = static_cast<float>(14 - 6 * k);
    const float alpha = static_cast<float>(0.85 * (1 - k));
    constexpr int kDots = 16;
    for (int i = 0; i < kDots; ++i) {
      const double a = i * 2 * std::numbers::pi / kDots;
      extras_.above.push_back(Dot(rp.x + static_cast<float>(std::cos(a)) * radius,
                                  rp.y + static_cast<float>(std::sin(a)) * radius, size, alpha, 0xffffffffu));
    }
  }
  return extras_;
}

}  // namespace kakera::window

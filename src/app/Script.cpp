// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/CallText.h"
#include "engine/Engine.h"
#include "engine/Errors.h"
#include "engine/FieldAccess.h"
#include "engine/Files.h"
#include "game/GameManager.h"
#include "services/SaveService.h"

namespace kakera {

namespace {

// The whole text must be used up, so "5s" and " 5" fail. std::from_chars also reads "inf" and
// "nan", which the finite test turns away. `out` may already hold a number when the result is
// false.
bool ParseSeconds(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= 0;
}

// A loose test: anything with a dot passes, even "a.", and Expect does the exact check when the
// line runs.
bool IsProbe(const std::string& what) {
  return what == "shown" || what == "hidden" || what == "scene" || what.find('.') != std::string::npos;
}

}  // namespace

int CentreHit(const Scene& s, int id) {
  Rect r = s.WorldRect(id);
  return s.HitTest(r.x + r.w / 2, r.y + r.h / 2);
}

std::vector<int> ReachableButtons(const Scene& s) {
  std::vector<int> out;
  for (std::size_t id = 0; id < s.nodes.size(); ++id) {
    const int i = static_cast<int>(id);
    // The hit must be the button itself. One whose centre is covered by its own child is left out
    // too, while a strict Tap accepts whatever IsWithin counts as part of the object.
    if (!s.nodes[id].def->calls.empty() && s.Visible(i) && CentreHit(s, i) == i) out.push_back(i);
  }
  return out;
}

bool ParseScript(std::string_view text, const std::string& file, std::vector<ScriptLine>& out, std::string& error) {
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // The cut comes before the split into words, so no argument can contain '#'. A line left blank
    // is skipped below but still counted, which keeps reported line numbers right.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    ScriptLine line;
    line.number = number;
    if (!(words >> line.cmd)) continue;
    // Whitespace alone separates words and there is no quoting: "set A.b two words" gives three
    // arguments and fails the count check.
    for (std::string w; words >> w;) line.args.push_back(w);
    auto where = file + ":" + std::to_string(number) + ": ";
    const ScriptRunner::Command* c = ScriptRunner::FindCommand(line.cmd);
    if (!c) {
      error = where + "unknown command '" + line.cmd + "'";
      return false;
    }
    using First = ScriptRunner::Command::First;
    int n = static_cast<int>(line.args.size());
    // This runs before the count check, so args[0] may not exist yet; hence the test of n.
    if (c->first == First::Probe && n >= 1 && !IsProbe(line.args[0])) {
      error =
          where + std::string(c->name) + " takes shown, hidden, scene or COMPONENT.FIELD, not '" + line.args[0] + "'";
      return false;
    }
    // The command methods index args[0] and args[1] without looking, and rely on this check. Idle,
    // whose argument is optional, is the one that tests for an empty list.
    if (n < c->min || n > c->max) {
      error = where + "'" + line.cmd + "' takes " +
              (c->min == c->max ? std::to_string(c->min) : std::to_string(c->min) + " to " + std::to_string(c->max)) +
              " argument" + (c->max == 1 ? "" : "s") + ", got " + std::to_string(n);
      return false;
    }
    double s;
    // The parsed number is dropped. Wait and Idle read the text again with std::stod, counting on
    // it having passed here.
    if (c->first == First::Seconds && n >= 1 && !ParseSeconds(line.args[0], s)) {
      error = where + "'" + line.args[0] + "' is not a number of seconds";
      return false;
    }
    // `out` is appended to and never cleared, so after a failure it still holds the good lines
    // before the bad one.
    out.push_back(std::move(line));
  }
  return true;
}

// Stops at the first line that fails. Reaching the end and stopping early because the engine is
// quitting both give Done.
ScriptResult ScriptRunner::Run(const std::vector<ScriptLine>& lines, const std::string& file) {
  for (const ScriptLine& line : lines) {
    std::string where = file + ":" + std::to_string(line.number) + ": ";
    try {
      std::string err = Step(line);
      if (!err.empty()) return {ScriptResult::LineFailed, where + err};
    } catch (const DataError& e) {
      std::string msg;
      // Bad data is reported by its own problem texts, one per line, without the script's file and
      // line in front.
      for (const auto& p : e.problems()) msg += (msg.empty() ? "" : "\n") + p;
      return {ScriptResult::BadData, msg};
    } catch (const std::exception& e) {
      return {ScriptResult::LineFailed, where + e.what()};
    }
    // Comes before the quitting test, so the callback also sees the line that ended the run.
    if (afterLine_) afterLine_(line.cmd);
    if (engine_.quitting()) break;
  }
  return {};
}

std::string WithDefaultComponent(std::string_view handler) { return WithComponent(handler, GameManager::kName); }

std::span<const ScriptRunner::Command> ScriptRunner::Commands() {
  using F = Command::First;
  // Both ParseScript and Step look commands up here, so a new command needs a row and its method.
  // The table is static because FindCommand hands out pointers into it.
  static constexpr Command kCommands[] = {
      {"tap", 1, 1, F::Any, &ScriptRunner::Tap},       {"use", 1, 1, F::Any, &ScriptRunner::Use},
      {"press", 1, 1, F::Any, &ScriptRunner::Press},   {"wait", 1, 1, F::Seconds, &ScriptRunner::Wait},
      {"idle", 0, 1, F::Seconds, &ScriptRunner::Idle}, {"call", 1, 1, F::Any, &ScriptRunner::Call},
      {"set", 2, 2, F::Any, &ScriptRunner::Set},       {"expect", 2, 2, F::Probe, &ScriptRunner::Expect},
      {"dump", 1, 1, F::Any, &ScriptRunner::Dump},     {"quit", 0, 0, F::Any, &ScriptRunner::Quit},
  };
  return kCommands;
}

const ScriptRunner::Command* ScriptRunner::FindCommand(std::string_view name) {
  for (const Command& c : Commands())
    if (c.name == name) return &c;
  return nullptr;
}

std::string ScriptRunner::Step(const ScriptLine& l) {
  const Command* c = FindCommand(l.cmd);
  // Run takes any list of lines, not just one that ParseScript has checked, so an unknown command
  // is caught again here.
  if (!c) return "unknown command '" + l.cmd + "'";
  return (this->*c->run)(l);
}

std::string ScriptRunner::Quit(const ScriptLine&) {
  // Work that never ends cannot block the quit: after the limit the engine is told to quit anyway.
  Settle(kQuitSettleSeconds);
  engine_.Quit();
  return {};
}

// `error` is written only when the result is negative; callers test the id, not the text.
int ScriptRunner::ObjectOrError(const std::string& name, std::string& error) {
  int id = engine_.scene().Find(name);
  if (id < 0) error = "no object '" + name + "' in scene " + engine_.scene().name;
  return id;
}

std::string ScriptRunner::Tap(const ScriptLine& l) {
  const std::string& obj = l.args[0];
  std::string err;
  int id = ObjectOrError(obj, err);
  if (id < 0) return err;
  const Scene& s = engine_.scene();
  if (!s.Visible(id)) return "cannot tap '" + obj + "': it is hidden";
  Rect r = s.WorldRect(id);
  float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  // Without strict mode the tap goes to the point whatever lies there, so a covering object may
  // get it. In strict mode the topmost hit must be the object or lie within it.
  if (strict_) {
    int hit = s.HitTest(cx, cy);
    if (hit < 0 || !s.IsWithin(hit, id))
      return "tap '" + obj + "' lands on " + (hit < 0 ? std::string("nothing") : "'" + s.nodes[hit].name() + "'");
  }
  engine_.Tap(cx, cy);
  return {};
}

// Collects the visible buttons with a matching call and acts only if exactly one can be reached.
// None or several is an error, so a script never depends on scene order to pick a button.
std::string ScriptRunner::Use(const ScriptLine& l) {
  const std::string handler = WithDefaultComponent(l.args[0]);
  // "Comp.Handler" matches a call with any argument, "Comp.Handler(arg)" only that argument; a
  // malformed text matches none. Compared field by field: a play-through runs this over every
  // object for every line.
  const CallText want = ReadCallText(handler);
  const Scene& s = engine_.scene();
  std::vector<int> reachable;
  std::vector<std::string> covered;
  for (std::size_t id = 0; id < s.nodes.size(); ++id) {
    const Node& n = s.nodes[id];
    bool calls = false;
    // One matching call among the object's calls is enough. An argument list whose argument is
    // empty matches nothing.
    for (const auto& c : n.def->calls)
      calls |= want && c.handler == want.handler && c.comp == want.comp &&
               (!want.argList || (!want.arg.empty() && c.arg == want.arg));
    if (!calls || !s.Visible(static_cast<int>(id))) continue;
    // A button with no size is one no player sees or taps (a lock's dials its answer does not
    // read); a script still presses it.
    if (Rect r = s.WorldRect(static_cast<int>(id)); r.w <= 0 || r.h <= 0) {
      reachable.push_back(static_cast<int>(id));
      continue;
    }
    // Covered buttons are kept with the name of what lies on top, for the error message if no
    // button turns out reachable.
    int hit = CentreHit(s, static_cast<int>(id));
    if (hit == static_cast<int>(id)) reachable.push_back(hit);
    else covered.push_back(n.name() + " (under " + (hit < 0 ? std::string("nothing") : s.nodes[hit].name()) + ")");
  }
  if (reachable.empty()) {
    std::string msg = "no visible button that a tap reaches calls " + handler;
    if (!covered.empty()) {
      msg += "; covered:";
      for (const auto& c : covered) msg += " " + c;
    }
    return msg;
  }
  if (reachable.size() > 1) {
    std::string msg = "several buttons call " + handler + ":";
    for (int id : reachable) msg += " " + s.nodes[id].name();
    return msg;
  }
  Rect r = s.WorldRect(reachable[0]);
  // A button without a size has no point to tap, so it is pressed directly. The others get a real
  // tap at the centre that was tested above.
  if (r.w <= 0 || r.h <= 0) engine_.Press(reachable[0]);
  else engine_.Tap(r.x + r.w / 2, r.y + r.h / 2);
  return {};
}

// Goes to the object by id, so neither its position nor anything covering it matters, unlike Tap.
// It must still be visible and have a call.
std::string ScriptRunner::Press(const ScriptLine& l) {
  const std::string& obj = l.args[0];
  std::string err;
  int id = ObjectOrError(obj, err);
  if (id < 0) return err;
  if (!engine_.scene().Visible(id)) return "cannot press '" + obj + "': it is hidden";
  if (engine_.scene().nodes[id].def->calls.empty()) return "cannot press '" + obj + "': it has no button";
  engine_.Press(id);
  return {};
}

std::string ScriptRunner::Wait(const ScriptLine& l) {
  Micros total = ToMicros(std::stod(l.args[0])), elapsed = 0;
  const double dt = engine_.options().dt;
  // Whole frames are played until the time is reached or passed: with dt 0.02, a wait of 0.05
  // takes three frames, 0.06 seconds. A wait of 0 plays none, and a quit ends the wait early.
  while (elapsed < total && !engine_.quitting()) {
    auto f = static_cast<double>(engine_.scene().frame);
    // A frame's length is the difference of two rounded clock times, not a rounded dt, so rounding
    // errors do not add up over a long wait.
    elapsed += ToMicros((f + 1) * dt) - ToMicros(f * dt);
    engine_.FixedFrame();
  }
  return {};
}

std::string ScriptRunner::Idle(const ScriptLine& l) {
  // Running into the limit with work still pending is no error, so a line that went through does
  // not prove that the engine is idle.
  Settle(l.args.empty() ? 120.0 : std::stod(l.args[0]));
  return {};
}

void ScriptRunner::Settle(double maxSeconds) {
  Micros limit = ToMicros(maxSeconds), elapsed = 0;
  const double dt = engine_.options().dt;
  // Pending work is tested before each frame, so with nothing pending no frame is played. Time is
  // counted as in Wait.
  while (engine_.HasPendingWork() && elapsed < limit) {
    auto f = static_cast<double>(engine_.scene().frame);
    elapsed += ToMicros((f + 1) * dt) - ToMicros(f * dt);
    engine_.FixedFrame();
  }
}

// Calls the handler straight on the component, with no button involved. The component has to be
// written out; Use fills in a default one.
std::string ScriptRunner::Call(const ScriptLine& l) {
  const std::string& target = l.args[0];
  const CallText t = ReadCallText(target);
  if (!t) return "expected COMPONENT.HANDLER, got '" + target + "'";
  const std::string comp(t.comp), name(t.handler), arg(t.arg);
  Component* c = engine_.scene().FindComponent(comp);
  if (!c) return "no component " + comp + " in scene " + engine_.scene().name;
  const HandlerEntry* h = c->Class().handlers->Find(name);
  if (!h) return comp + " has no handler '" + name + "'";
  // True when the two disagree: a handler without a parameter was given an argument, or one with a
  // parameter got none.
  if ((h->arg == ArgKind::None) != arg.empty())
    return comp + "." + name + (arg.empty() ? " needs an argument" : " takes no argument");
  engine_.CallScript(*c, *h, arg);
  return {};
}

std::string ScriptRunner::Set(const ScriptLine& l) {
  const std::string& target = l.args[0];
  const CallText t = ReadCallText(target);
  // The call syntax is reused for fields: t.handler holds the field's name, and an argument makes
  // no sense here.
  if (!t || !t.arg.empty()) return "expected COMPONENT.FIELD, got '" + target + "'";
  Component* c = engine_.scene().FindComponent(t.comp);
  if (!c) return "no component " + std::string(t.comp) + " in scene " + engine_.scene().name;
  return WriteField(*c, std::string(t.handler), l.args[1]);
}

std::string ScriptRunner::Expect(const ScriptLine& l) {
  const std::string& what = l.args[0];
  const std::string& value = l.args[1];
  const Scene& s = engine_.scene();
  if (what == "shown" || what == "hidden") {
    std::string err;
    int id = ObjectOrError(value, err);
    // A missing object fails the line even for "hidden", so a misspelt name cannot pass as a
    // hidden object.
    if (id < 0) return err;
    bool visible = s.Visible(id);
    if (visible != (what == "shown"))
      return "expected '" + value + "' " + what + ", but it is " + (visible ? "shown" : "hidden");
    return {};
  }
  if (what == "scene") {
    if (s.name != value) return "expected scene " + value + ", but the scene is " + s.name;
    return {};
  }
  const CallText t = ReadCallText(what);
  if (!t || !t.arg.empty()) return "expected COMPONENT.FIELD, got '" + what + "'";
  const std::string comp(t.comp), field(t.handler);
  Component* c = s.FindComponent(comp);
  if (!c) return "no component " + comp + " in scene " + s.name;
  auto got = ReadField(*c, field);
  if (!got) return comp + " has no field '" + field + "'";
  // Compared as text, so the script must write the value just as ReadField formats it: "1" does
  // not equal "1.0".
  if (*got != value) return "expected " + what + " " + value + ", but it is " + *got;
  return {};
}

std::string DumpText(Engine& engine) {
  nlohmann::ordered_json d = StateDump(engine);
  std::error_code ec;
  const auto path = SaveService::PathIn(engine);
  // With `ec` passed, a failing file check reads as "does not exist" instead of throwing.
  d["saveFile"] = {{"exists", std::filesystem::exists(path, ec)}, {"path", path.string()}};
  return d.dump(1) + "\n";
}

std::string ScriptRunner::Dump(const ScriptLine& l) {
  const std::string& path = l.args[0];
  std::string why = WriteWholeFile(path, DumpText(engine_));
  return why.empty() ? std::string() : "cannot write dump '" + path + "': " + why;
}

}  // namespace kakera

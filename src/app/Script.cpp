#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Errors.h"
#include "engine/FieldAccess.h"
#include "engine/Files.h"
#include "services/SaveService.h"

namespace kakera {

namespace {

bool ParseSeconds(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= 0;
}

struct Arity {
  const char* cmd;
  int min, max;
};
constexpr Arity kArity[] = {
    {"tap", 1, 1}, {"use", 1, 1},    {"press", 1, 1}, {"wait", 1, 1}, {"idle", 0, 1},
    {"call", 1, 1}, {"set", 2, 2},   {"expect", 2, 2}, {"dump", 1, 1}, {"quit", 0, 0},
};

// "Comp.Name(arg)" -> comp, name, arg.
bool SplitTarget(const std::string& t, std::string& comp, std::string& name, std::string& arg) {
  std::string body = t;
  arg.clear();
  if (auto open = t.find('('); open != std::string::npos) {
    if (t.back() != ')') return false;
    arg = t.substr(open + 1, t.size() - open - 2);
    body = t.substr(0, open);
  }
  auto dot = body.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == body.size()) return false;
  comp = body.substr(0, dot);
  name = body.substr(dot + 1);
  return true;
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
    if (!s.nodes[id].def->calls.empty() && s.Visible(i) && CentreHit(s, i) == i) out.push_back(i);
  }
  return out;
}

bool ParseScript(std::string_view text, const std::string& file, std::vector<ScriptLine>& out,
                 std::string& error) {
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    ScriptLine line;
    line.number = number;
    if (!(words >> line.cmd)) continue;
    for (std::string w; words >> w;) line.args.push_back(w);
    auto where = file + ":" + std::to_string(number) + ": ";
    const Arity* a = nullptr;
    for (const auto& k : kArity)
      if (line.cmd == k.cmd) a = &k;
    if (!a) {
      error = where + "unknown command '" + line.cmd + "'";
      return false;
    }
    int n = static_cast<int>(line.args.size());
    if (line.cmd == "expect" && n >= 1 && line.args[0] != "shown" && line.args[0] != "hidden" &&
        line.args[0] != "scene" && line.args[0].find('.') == std::string::npos) {
      error = where + "expect takes shown, hidden, scene or COMPONENT.FIELD, not '" + line.args[0] + "'";
      return false;
    }
    if (n < a->min || n > a->max) {
      error = where + "'" + line.cmd + "' takes " +
              (a->min == a->max ? std::to_string(a->min) : std::to_string(a->min) + " to " + std::to_string(a->max)) +
              " argument" + (a->max == 1 ? "" : "s") + ", got " + std::to_string(n);
      return false;
    }
    double s;
    if ((line.cmd == "wait" || (line.cmd == "idle" && n == 1)) && !ParseSeconds(line.args[0], s)) {
      error = where + "'" + line.args[0] + "' is not a number of seconds";
      return false;
    }
    out.push_back(std::move(line));
  }
  return true;
}

ScriptResult ScriptRunner::Run(const std::vector<ScriptLine>& lines, const std::string& file) {
  for (const ScriptLine& line : lines) {
    std::string where = file + ":" + std::to_string(line.number) + ": ";
    try {
      std::string err = Step(line);
      if (!err.empty()) return {ScriptResult::LineFailed, where + err};
    } catch (const DataError& e) {
      std::string msg;
      for (const auto& p : e.problems()) msg += (msg.empty() ? "" : "\n") + p;
      return {ScriptResult::BadData, msg};
    } catch (const std::exception& e) {
      return {ScriptResult::LineFailed, where + e.what()};
    }
    if (engine_.quitting()) break;
  }
  return {};
}

std::string ScriptRunner::Step(const ScriptLine& l) {
  const auto& a = l.args;
  if (l.cmd == "tap") return Tap(a[0]);
  if (l.cmd == "use") return Use(a[0]);
  if (l.cmd == "press") return Press(a[0]);
  if (l.cmd == "wait") return Wait(std::stod(a[0]));
  if (l.cmd == "idle") return Idle(a.empty() ? 120.0 : std::stod(a[0]));
  if (l.cmd == "call") return Call(a[0]);
  if (l.cmd == "set") return Set(a[0], a[1]);
  if (l.cmd == "expect") return Expect(l);
  if (l.cmd == "dump") return Dump(a[0]);
  Idle(kQuitSettleSeconds);  // "quit"
  engine_.Quit();
  return {};
}

int ScriptRunner::ObjectOrError(const std::string& name, std::string& error) {
  int id = engine_.scene().Find(name);
  if (id < 0) error = "no object '" + name + "' in scene " + engine_.scene().name;
  return id;
}

std::string ScriptRunner::Tap(const std::string& obj) {
  std::string err;
  int id = ObjectOrError(obj, err);
  if (id < 0) return err;
  const Scene& s = engine_.scene();
  if (!s.Visible(id)) return "cannot tap '" + obj + "': it is hidden";
  Rect r = s.WorldRect(id);
  float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  if (strict_) {
    int hit = s.HitTest(cx, cy);
    if (hit < 0 || !s.IsWithin(hit, id))
      return "tap '" + obj + "' lands on " + (hit < 0 ? std::string("nothing") : "'" + s.nodes[hit].name() + "'");
  }
  engine_.Tap(cx, cy);
  return {};
}

std::string ScriptRunner::Use(const std::string& handlerIn) {
  std::string handler = handlerIn.find('.') == std::string::npos ? "GameManager." + handlerIn : handlerIn;
  // "Comp.Handler" matches a call with any argument, "Comp.Handler(arg)" only that argument.
  // Compared field by field: a play-through runs this over every object for every line.
  const std::size_t dot = handler.find('.');
  const std::string_view comp = std::string_view(handler).substr(0, dot);
  std::string_view name = std::string_view(handler).substr(dot + 1), arg;
  const bool withArg = name.size() > 2 && name.back() == ')' && name.find('(') != std::string_view::npos;
  if (withArg) {
    const std::size_t open = name.find('(');
    arg = name.substr(open + 1, name.size() - open - 2);
    name = name.substr(0, open);
  }
  const Scene& s = engine_.scene();
  std::vector<int> reachable;
  std::vector<std::string> covered;
  for (std::size_t id = 0; id < s.nodes.size(); ++id) {
    const Node& n = s.nodes[id];
    bool calls = false;
    for (const auto& c : n.def->calls)
      calls |= c.handler == name && c.comp == comp && (!withArg || (!arg.empty() && c.arg == arg));
    if (!calls || !s.Visible(static_cast<int>(id))) continue;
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
  engine_.Tap(r.x + r.w / 2, r.y + r.h / 2);
  return {};
}

std::string ScriptRunner::Press(const std::string& obj) {
  std::string err;
  int id = ObjectOrError(obj, err);
  if (id < 0) return err;
  if (!engine_.scene().Visible(id)) return "cannot press '" + obj + "': it is hidden";
  if (engine_.scene().nodes[id].def->calls.empty()) return "cannot press '" + obj + "': it has no button";
  engine_.Press(id);
  return {};
}

std::string ScriptRunner::Wait(double seconds) {
  Micros total = ToMicros(seconds), elapsed = 0;
  const double dt = engine_.options().dt;
  while (elapsed < total && !engine_.quitting()) {
    auto f = static_cast<double>(engine_.scene().frame);
    elapsed += ToMicros((f + 1) * dt) - ToMicros(f * dt);
    engine_.FixedFrame();
  }
  return {};
}

std::string ScriptRunner::Idle(double maxSeconds) {
  Micros limit = ToMicros(maxSeconds), elapsed = 0;
  const double dt = engine_.options().dt;
  while (engine_.HasPendingWork() && elapsed < limit) {
    auto f = static_cast<double>(engine_.scene().frame);
    elapsed += ToMicros((f + 1) * dt) - ToMicros(f * dt);
    engine_.FixedFrame();
  }
  return {};
}

std::string ScriptRunner::Call(const std::string& target) {
  std::string comp, name, arg;
  if (!SplitTarget(target, comp, name, arg)) return "expected COMPONENT.HANDLER, got '" + target + "'";
  Component* c = engine_.scene().FindComponent(comp);
  if (!c) return "no component " + comp + " in scene " + engine_.scene().name;
  const HandlerEntry* h = c->Class().handlers->Find(name);
  if (!h) return comp + " has no handler '" + name + "'";
  if ((h->arg == ArgKind::None) != arg.empty())
    return comp + "." + name + (arg.empty() ? " needs an argument" : " takes no argument");
  engine_.CallScript(*c, *h, arg);
  return {};
}

std::string ScriptRunner::Set(const std::string& target, const std::string& value) {
  std::string comp, field, arg;
  if (!SplitTarget(target, comp, field, arg) || !arg.empty())
    return "expected COMPONENT.FIELD, got '" + target + "'";
  Component* c = engine_.scene().FindComponent(comp);
  if (!c) return "no component " + comp + " in scene " + engine_.scene().name;
  return WriteField(*c, field, value);
}

std::string ScriptRunner::Expect(const ScriptLine& l) {
  const std::string& what = l.args[0];
  const std::string& value = l.args[1];
  const Scene& s = engine_.scene();
  if (what == "shown" || what == "hidden") {
    std::string err;
    int id = ObjectOrError(value, err);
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
  std::string comp, field, arg;
  if (!SplitTarget(what, comp, field, arg) || !arg.empty()) return "expected COMPONENT.FIELD, got '" + what + "'";
  Component* c = s.FindComponent(comp);
  if (!c) return "no component " + comp + " in scene " + s.name;
  auto got = ReadField(*c, field);
  if (!got) return comp + " has no field '" + field + "'";
  if (*got != value) return "expected " + what + " " + value + ", but it is " + *got;
  return {};
}

std::string DumpText(Engine& engine) {
  nlohmann::ordered_json d = StateDump(engine);
  std::error_code ec;
  const auto path = SaveService::PathIn(engine);
  d["saveFile"] = {{"exists", std::filesystem::exists(path, ec)}, {"path", path.string()}};
  return d.dump(1) + "\n";
}

std::string ScriptRunner::Dump(const std::string& path) {
  std::string why = WriteWholeFile(path, DumpText(engine_));
  return why.empty() ? std::string() : "cannot write dump '" + path + "': " + why;
}

}  // namespace kakera

/*
 * Turns the JSON text of a scene into a SceneData. ParseSceneData parses the text, checks the top
 * level, then hands the objects and after them their components to one Parser. Text that is not
 * JSON, or whose root is not an object, ends the run at once with a DataError. Other bad content
 * only adds a message through Problem, and reading goes on with a default or the next item, so one
 * run can report many mistakes. At the end a non-empty problem list becomes one DataError;
 * otherwise the SceneData is returned.
 */
#include "platform/SceneData.h"

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Errors.h"

namespace kakera {

using nlohmann::json;

// Rebuilds the written form that ParseCall accepts: comp "Foo", handler "Bar" and arg "12" give
// "Foo.Bar(12)". An empty arg drops the parentheses, so a call written "Foo.Bar()" comes back as
// "Foo.Bar".
std::string CallDef::Text() const {
  std::string s = comp + "." + handler;
  if (!arg.empty()) s += "(" + arg + ")";
  return s;
}

std::string DescribeOffset(std::string_view text, std::size_t offset) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

namespace {

// Checks and converts the parts of one scene. Its methods return normally on bad content, so a
// result may be used only after problems() has been found empty.
class Parser {
 public:
  Parser(const std::string& source, const ComponentRegistry& registry)
      : source_(source), registry_(registry) {}

  void Problem(const std::string& where, const std::string& what) {
    problems_.push_back(source_ + ": " + where + ": " + what);
  }
  std::vector<std::string>& problems() { return problems_; }

  // Splits "Comp.Handler" or "Comp.Handler(arg)" and resolves it against the registry.
  // "Foo.Bar(12)" has its '(' at 7 and is 11 long, so arg takes 11 - 7 - 2 = 2 characters, "12",
  // and body becomes "Foo.Bar". The fields of out are filled along the way, so after a false
  // return it can be half set and must be dropped, as the callers here do.
  bool ParseCall(const std::string& where, const json& j, CallDef& out) {
    if (!j.is_string()) {
      Problem(where, "a call must be a string \"Component.Handler\"");
      return false;
    }
    std::string s = j.get<std::string>();
    std::string body = s;
    if (auto open = s.find('('); open != std::string::npos) {
      // Requiring ')' as the last character also ensures that s holds at least two characters from
      // open on, so the length computed below cannot wrap around.
      if (s.back() != ')') {
        Problem(where, "malformed call '" + s + "'");
        return false;
      }
      out.arg = s.substr(open + 1, s.size() - open - 2);
      body = s.substr(0, open);
    }
    // The dot is looked for in body only, so one inside the argument, as in "Foo.Bar(1.5)", does
    // not count. The dot may be neither first nor last, which keeps both names non-empty.
    auto dot = body.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == body.size()) {
      Problem(where, "malformed call '" + s + "' (expected Component.Handler)");
      return false;
    }
    out.comp = body.substr(0, dot);
    out.handler = body.substr(dot + 1);
    const ComponentClass* cls = registry_.Find(out.comp);
    if (!cls) {
      Problem(where, "unknown component '" + out.comp + "' in call '" + s + "'");
      return false;
    }
    out.entry = cls->handlers->Find(out.handler);
    if (!out.entry) {
      Problem(where, "unknown handler '" + out.comp + "." + out.handler + "'");
      return false;
    }
    // Empty parentheses count as no argument: "Foo.Bar()" is accepted for a handler without one
    // and refused for a handler that needs one.
    bool wantsArg = out.entry->arg != ArgKind::None;
    if (wantsArg && out.arg.empty()) {
      Problem(where, "handler '" + s + "' needs an argument");
      return false;
    }
    if (!wantsArg && !out.arg.empty()) {
      Problem(where, "handler '" + body + "' takes no argument");
      return false;
    }
    if (out.entry->arg == ArgKind::Int) {
      // Called only to test the text; the number is thrown away and the argument stays a string in
      // out.arg.
      try {
        HandlerRegistry::ParseIntArg(out.arg);
      } catch (const LogicError&) {
        Problem(where, "handler '" + s + "' needs an integer argument");
        return false;
      }
    }
    return true;
  }

  // Gives nullopt both for a missing key and for a bad value; only the bad value records a
  // problem.
  std::optional<std::pair<float, float>> Pair(const std::string& where, const json& t, const char* key) {
    // This test has to come first: operator[] on a const json object must not be used with a key
    // that is not there.
    if (!t.contains(key)) return std::nullopt;
    const json& v = t[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Problem(where, std::string("'") + key + "' must be two numbers");
      return std::nullopt;
    }
    return std::make_pair(v[0].get<float>(), v[1].get<float>());
  }

  // Stores the colour as 0xRRGGBBAA. On failure out keeps its former value and the problem is
  // recorded here, so a caller may ignore the result.
  bool Color(const std::string& where, const json& v, std::optional<std::uint32_t>& out) {
    if (!v.is_string()) {
      Problem(where, "a colour must be a string \"#rrggbb\" or \"#rrggbbaa\"");
      return false;
    }
    std::string s = v.get<std::string>();
    // std::stoul alone would be too lenient: it skips leading spaces, takes a sign or "0x", and
    // stops quietly at the first bad character. After this check it sees six or eight hex digits,
    // which fit in 32 bits.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
      Problem(where, "bad colour '" + s + "'");
      return false;
    }
    std::uint32_t c = static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    // Six digits get full alpha: "#ff8000" becomes 0xff8000ff, while "#ff800080" is kept as
    // 0xff800080.
    out = s.size() == 7 ? (c << 8) | 0xffu : c;
    return true;
  }

  // Returns a definition in every case; an entry that fails its check is reported and leaves its
  // field at the default.
  TweenDef Tween(const std::string& where, const json& t) {
    TweenDef d;
    if (!t.is_object()) {
      Problem(where, "a tween must be an object");
      return d;
    }
    for (auto it = t.begin(); it != t.end(); ++it) {
      static const char* known[] = {"to", "move", "fade", "scale", "duration", "events"};
      if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
        Problem(where, "unknown tween key '" + it.key() + "'");
    }
    d.to = Pair(where, t, "to");
    d.move = Pair(where, t, "move");
    d.fade = Pair(where, t, "fade");
    d.scale = Pair(where, t, "scale");
    if (t.contains("duration")) {
      if (!t["duration"].is_number() || t["duration"].get<double>() < 0)
        Problem(where, "'duration' must be a number of seconds, not negative");
      else
        d.duration = ToMicros(t["duration"].get<double>());
    }
    if (t.contains("events")) {
      if (!t["events"].is_array()) {
        Problem(where, "'events' must be a list");
      } else {
        for (const json& e : t["events"]) {
          // The key tests stand before the reads because || stops at the first true part, so
          // e["at"] is touched only once it is known to exist. A bad event is left out and the
          // rest are still checked.
          if (!e.is_object() || !e.contains("at") || !e["at"].is_number() || !e.contains("call")) {
            Problem(where, "an event needs \"at\" (seconds) and \"call\"");
            continue;
          }
          TweenEvent ev;
          ev.at = ToMicros(e["at"].get<double>());
          if (ParseCall(where + " event", e["call"], ev.call)) d.events.push_back(std::move(ev));
        }
        // Puts the events in time order whatever their order in the file. The sort is stable, so
        // events with equal times keep their listed order: 0.5, 0.2, 0.5 becomes 0.2, then the
        // first 0.5, then the second.
        std::stable_sort(d.events.begin(), d.events.end(),
                         [](const TweenEvent& a, const TweenEvent& b) { return a.at < b.at; });
      }
    }
    return d;
  }

  // Appends one object to data and enters its name in index. An object without a usable name or
  // with a duplicate one is dropped along with its components, and the first holder of the name
  // stays. An object with other problems is still added, so later children that name it do not
  // cause further messages.
  void Object(const json& o, SceneData& data, std::unordered_map<std::string, int>& index,
              std::vector<std::pair<int, const json*>>& comps) {
    if (!o.is_object() || !o.contains("name") || !o["name"].is_string() ||
        o["name"].get<std::string>().empty()) {
      Problem("objects[" + std::to_string(data.objects.size()) + "]", "an object needs a \"name\"");
      return;
    }
    ObjectDef def;
    def.name = o["name"].get<std::string>();
    const std::string where = "object '" + def.name + "'";
    if (index.count(def.name)) {
      Problem(where, "duplicate object name");
      return;
    }
    static const char* known[] = {"name",  "parent", "rect",    "shown",   "blocks",   "survive",
                                  "button", "look",  "text",    "label",   "picture",  "animator",
                                  "clip",  "components"};
    for (auto it = o.begin(); it != o.end(); ++it)
      if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
        Problem(where, "unknown key '" + it.key() + "'");

    Rect parentRect{0, 0, kCanvasWidth, kCanvasHeight};
    if (o.contains("parent")) {
      const json& p = o["parent"];
      // A parent that is not a string is treated like an unknown name. The index holds only
      // objects added earlier, so a parent's number is lower than its child's, and neither a loop
      // nor an object that is its own parent can arise.
      auto found = p.is_string() ? index.find(p.get<std::string>()) : index.end();
      if (found == index.end()) {
        Problem(where, "parent '" + (p.is_string() ? p.get<std::string>() : p.dump()) +
                           "' not found (a parent must come before its children)");
      } else {
        def.parent = found->second;
        parentRect = data.objects[def.parent].rect;
      }
    }
    // Without a valid "rect" the object takes the parent's size at position 0, 0: a parent of
    // [100, 50, 400, 300] gives [0, 0, 400, 300]. An object with no parent takes the canvas size.
    def.rect = Rect{0, 0, parentRect.w, parentRect.h};
    if (o.contains("rect")) {
      const json& r = o["rect"];
      bool ok = r.is_array() && r.size() == 4;
      for (std::size_t i = 0; ok && i < 4; ++i) ok = r[i].is_number();
      // !ok must be tested first: get<float>() on an element that is not a number throws a
      // type_error, which nothing here catches.
      if (!ok || r[2].get<float>() < 0 || r[3].get<float>() < 0)
        Problem(where, "'rect' must be [x, y, width, height] with width and height not negative");
      else
        def.rect = Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    // A missing key leaves the default from ObjectDef untouched; the text lambda below works the
    // same way.
    auto flag = [&](const char* key, bool& out) {
      if (!o.contains(key)) return;
      if (!o[key].is_boolean())
        Problem(where, std::string("'") + key + "' must be true or false");
      else
        out = o[key].get<bool>();
    };
    flag("shown", def.shown);
    flag("blocks", def.blocks);
    flag("survive", def.survive);
    auto text = [&](const char* key, std::string& out) {
      if (!o.contains(key)) return;
      if (!o[key].is_string())
        Problem(where, std::string("'") + key + "' must be a string");
      else
        out = o[key].get<std::string>();
    };
    text("text", def.textKey);
    text("label", def.label);
    text("picture", def.picture);
    if (o.contains("button")) {
      const json& b = o["button"];
      if (!b.is_array() || b.empty()) {
        Problem(where, "'button' must be a non-empty list of calls");
      } else {
        for (const json& c : b) {
          CallDef call;
          if (ParseCall(where, c, call)) def.calls.push_back(std::move(call));
        }
      }
    }
    if (o.contains("look")) {
      const json& l = o["look"];
      if (!l.is_object()) {
        Problem(where, "'look' must be an object");
      } else {
        // A known key with a value of the wrong type falls through to the last branch and is
        // reported like an unknown key. The two colours are the exception, since Color reports its
        // own problems.
        for (auto it = l.begin(); it != l.end(); ++it) {
          const std::string& k = it.key();
          if (k == "color") Color(where, *it, def.look.color);
          else if (k == "textColor") Color(where, *it, def.look.textColor);
          else if (k == "emoji" && it->is_string()) def.look.emoji = it->get<std::string>();
          else if (k == "shape" && it->is_string()) def.look.shape = it->get<std::string>();
          else if (k == "fontSize" && it->is_number()) def.look.fontSize = it->get<float>();
          else Problem(where, "bad look entry '" + k + "'");
        }
      }
    }
    if (o.contains("animator")) {
      const json& a = o["animator"];
      if (!a.is_object()) {
        Problem(where, "'animator' must map trigger names to tweens");
      } else {
        for (auto it = a.begin(); it != a.end(); ++it)
          def.triggers.emplace(it.key(), Tween(where + " trigger '" + it.key() + "'", *it));
      }
    }
    if (o.contains("clip")) def.clip = Tween(where + " clip", o["clip"]);

    // The id is the place the object is about to take in data.objects, so it must be read before
    // push_back. The index entry also has to come first, because the move leaves def.name
    // unspecified.
    int id = static_cast<int>(data.objects.size());
    index.emplace(def.name, id);
    data.objects.push_back(std::move(def));
    if (o.contains("components")) {
      const json& cs = o["components"];
      if (!cs.is_array()) {
        Problem(where, "'components' must be a list");
      } else {
        // Keeps pointers into the parsed JSON rather than copies, so the root document must stay
        // alive and unchanged until ParseComponent has run.
        for (const json& c : cs) comps.emplace_back(id, &c);
      }
    }
  }

  // Needs objectId to be a valid position in data.objects. A missing or unknown class drops the
  // component; faults in its other keys are reported but the component is still added.
  void ParseComponent(int objectId, const json& c, SceneData& data) {
    const std::string& owner = data.objects[objectId].name;
    if (!c.is_object() || !c.contains("class") || !c["class"].is_string()) {
      Problem("object '" + owner + "'", "a component needs a \"class\"");
      return;
    }
    ComponentDef def;
    def.cls = c["class"].get<std::string>();
    def.object = objectId;
    const std::string where = "component " + def.cls + " on '" + owner + "'";
    if (!registry_.Find(def.cls)) {
      Problem(where, "unknown component class '" + def.cls + "'");
      return;
    }
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it.key() != "class" && it.key() != "bind") Problem(where, "unknown key '" + it.key() + "'");
    if (c.contains("bind")) {
      const json& b = c["bind"];
      if (!b.is_object()) {
        Problem(where, "'bind' must map field names to object names, lists or settings");
      } else {
        for (auto it = b.begin(); it != b.end(); ++it) {
          // The JSON type alone decides where a value goes: lists go to lists, everything else
          // accepted goes to singles. Whether a name belongs to an object of the scene is not
          // checked here.
          if (it->is_string()) {
            def.singles.emplace(it.key(), it->get<std::string>());
          } else if (it->is_array()) {
            std::vector<std::string> names;
            bool ok = true;
            for (const json& n : *it) {
              if (!n.is_string()) ok = false;
              else names.push_back(n.get<std::string>());
            }
            if (!ok) Problem(where, "field '" + it.key() + "': a list holds names only");
            def.lists.emplace(it.key(), std::move(names));
          } else if (it->is_number() || it->is_boolean()) {
            // Settings are stored as their JSON text, 3 as "3" and true as "true", so afterwards
            // they look the same as a string with that content.
            def.singles.emplace(it.key(), it->dump());
          } else {
            Problem(where, "field '" + it.key() + "': expected a name, a list or a setting");
          }
        }
      }
    }
    data.components.push_back(std::move(def));
  }

 private:
  // Both members are references, so the source name and the registry must outlive the parser.
  const std::string& source_;
  const ComponentRegistry& registry_;
  std::vector<std::string> problems_;
};

}  // namespace

SceneData ParseSceneData(std::string_view text, const std::string& source,
                         const ComponentRegistry& registry) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    std::string msg = e.what();
    if (auto p = msg.find("]: "); p != std::string::npos) msg = msg.substr(p + 3);
    // The byte position in a parse_error counts from 1 while DescribeOffset counts from 0, so byte
    // 5 becomes offset 4. A position of 0 stays 0 instead of wrapping around.
    std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    throw DataError({source + ": " + DescribeOffset(text, offset) + ": malformed JSON: " + msg});
  }
  Parser p(source, registry);
  SceneData data;
  data.source = source;
  if (!root.is_object()) throw DataError({source + ": the file must hold one JSON object"});
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "scene" && it.key() != "objects" && it.key() != "mixer")
      p.Problem("top level", "unknown key '" + it.key() + "'");
  if (!root.contains("scene") || !root["scene"].is_string() || root["scene"].get<std::string>().empty())
    p.Problem("top level", "missing \"scene\" name");
  else
    data.name = root["scene"].get<std::string>();
  if (root.contains("mixer")) {
    const json& m = root["mixer"];
    if (!m.is_object()) p.Problem("mixer", "must map parameter names to decibels");
    else
      for (auto it = m.begin(); it != m.end(); ++it) {
        if (!it->is_number()) p.Problem("mixer", "parameter '" + it.key() + "' must be a number");
        else data.mixer[it.key()] = it->get<float>();
      }
  }
  std::unordered_map<std::string, int> index;
  std::vector<std::pair<int, const json*>> comps;
  if (!root.contains("objects") || !root["objects"].is_array()) {
    p.Problem("top level", "missing \"objects\" list");
  } else {
    data.objects.reserve(root["objects"].size());
    for (const json& o : root["objects"]) p.Object(o, data, index, comps);
  }
  // Components are added in the order of their objects and, within one object, in list order.
  // Their messages therefore follow those about objects.
  for (auto& [id, c] : comps) p.ParseComponent(id, *c, data);
  // Must stay after the last check, since messages added later would be lost.
  if (!p.problems().empty()) throw DataError(std::move(p.problems()));
  return data;
}

}  // namespace kakera

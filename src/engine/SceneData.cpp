// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SceneData.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "engine/CallText.h"
#include "engine/Component.h"
#include "engine/Errors.h"
#include "engine/Files.h"
#include "engine/JsonDoc.h"

namespace kakera {

using J = JsonDoc::Ref;

// Puts the call back into its written form: comp 'Door', handler 'Open' and arg '3' give
// 'Door.Open(3)'. With an empty arg the parentheses are left out.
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

// Turns JSON values into scene definitions and gathers problems instead of throwing. A faulty
// entry is skipped or keeps its defaults, so the data may be used only if problems() is empty at
// the end. The calls have an order: Object for each entry of the list, then ResolveCloses, then
// ParseComponent. The source name and the registry are held by reference and must outlive the
// parser.
class Parser {
 public:
  Parser(const std::string& source, const ComponentRegistry& registry) : source_(source), registry_(registry) {}

  void Problem(const std::string& where, const std::string& what) {
    problems_.push_back(source_ + ": " + where + ": " + what);
  }
  std::vector<std::string>& problems() { return problems_; }

  // Checks run from form to meaning: text, component, handler, argument. The first fault is
  // reported and ends the check, by which time out may be partly filled, so callers keep it only
  // when the result is true.
  bool ParseCall(const std::string& where, J j, CallDef& out) {
    if (!j.is_string()) {
      Problem(where, "a call must be a string \"Component.Handler\"");
      return false;
    }
    const std::string_view s = j.str();
    const CallText call = ReadCallText(s);
    // Tested before the general check, so that a fault in the argument list gets a message without
    // the Component.Handler hint.
    if (call.fault == CallText::Fault::ArgList) {
      Problem(where, "malformed call '" + std::string(s) + "'");
      return false;
    }
    if (!call) {
      Problem(where, "malformed call '" + std::string(s) + "' (expected Component.Handler)");
      return false;
    }
    out.comp = std::string(call.comp);
    out.handler = std::string(call.handler);
    out.arg = std::string(call.arg);
    const ComponentClass* cls = registry_.Find(out.comp);
    if (!cls) {
      Problem(where, "unknown component '" + out.comp + "' in call '" + std::string(s) + "'");
      return false;
    }
    out.entry = cls->handlers->Find(out.handler);
    if (!out.entry) {
      Problem(where, "unknown handler '" + out.comp + "." + out.handler + "'");
      return false;
    }
    // An empty arg counts as no argument at all, so a handler that wants one cannot be given an
    // empty string.
    bool wantsArg = out.entry->arg != ArgKind::None;
    if (wantsArg && out.arg.empty()) {
      Problem(where, "handler '" + std::string(s) + "' needs an argument");
      return false;
    }
    if (!wantsArg && !out.arg.empty()) {
      Problem(where, "handler '" + out.comp + "." + out.handler + "' takes no argument");
      return false;
    }
    // The parsed number is thrown away and arg stays text; the call is made only for its
    // LogicError, so a bad integer is reported at load and not when the handler is run.
    if (out.entry->arg == ArgKind::Int) {
      try {
        HandlerRegistry::ParseIntArg(out.arg);
      } catch (const LogicError&) {
        Problem(where, "handler '" + std::string(s) + "' needs an integer argument");
        return false;
      }
    }
    return true;
  }

  // An empty result means either that the key is absent, which is fine, or that its value is
  // malformed, which has then been reported. The size is tested before the elements, so v[0] and
  // v[1] are read only from a list of two.
  std::optional<std::pair<float, float>> Pair(const std::string& where, J t, const char* key) {
    J v = t.Get(key);
    if (!v.valid()) return std::nullopt;
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Problem(where, std::string("'") + key + "' must be two numbers");
      return std::nullopt;
    }
    return std::make_pair(static_cast<float>(v[0].number()), static_cast<float>(v[1].number()));
  }

  // A plain relative path to an SVG inside the art folder. A scene read from a file finds its art
  // now, so a missing picture stops the load instead of leaving a gap on screen.
  void Art(const std::string& where, const std::string& file, std::string& out) {
    // Names as the art folder lists them: parts joined by single slashes, none "." or "..".
    bool inside = file.size() > 4 && file.ends_with(".svg") && file.front() != '/';
    // Checks the path part by part. 'ui/door.svg' gives 'ui' from 0 to 2, then 'door.svg' from 3
    // to 11, and from becomes 12, which ends the loop. In 'ui//door.svg' the second part is empty,
    // so the path is refused. When find reaches no further slash, min turns npos into the end of
    // the text.
    for (std::size_t from = 0; inside && from < file.size();) {
      const std::size_t to = std::min(file.find('/', from), file.size());
      const std::string_view part(file.data() + from, to - from);
      inside = !part.empty() && part != "." && part != "..";
      from = to + 1;
    }
    if (!inside) return Problem(where, "look 'art' must be a relative .svg path inside data/art, not '" + file + "'");
    // A null list means the scene was not read from a file, and then only the form of the path is
    // checked. Otherwise the name must equal a listed one exactly, letter case included.
    if (const auto* files = ArtFiles(); files && !files->count(file))
      return Problem(where, "art file '" + file + "' not found in " + ArtFolderFor(source_).string());
    out = file;
  }

  // The drawings beside a scene read from a file, listed once: hundreds of looks name them, and a
  // check of each would cost a file lookup apiece.
  const std::unordered_set<std::string>* ArtFiles() {
    // The flag is set before the work, so the folder is listed at most once per parser, and a
    // source that is not a file is not tested again either. The error_code form of is_regular_file
    // reports a failure as false instead of throwing.
    if (!artListed_) {
      artListed_ = true;
      std::error_code ec;
      artFromFile_ = std::filesystem::is_regular_file(source_, ec);
      if (artFromFile_) ListFiles(ArtFolderFor(source_), artFiles_);
    }
    return artFromFile_ ? &artFiles_ : nullptr;
  }

  // Distinct, non-empty symbols: the strip marks the one the dial shows, so each must be one of a kind.
  void Range(const std::string& where, J v, std::vector<std::string>& out) {
    if (!v.is_array() || v.empty()) return Problem(where, "look 'range' must be a non-empty list of symbols");
    // Gathered in a local list and moved to out at the end, so a range with a bad or repeated
    // entry leaves out as it was.
    std::vector<std::string> symbols;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_string() || v[i].str().empty())
        return Problem(
            where, "look 'range' entry " + std::to_string(i) + " must be a non-empty string, not " + v[i].Describe());
      std::string s(v[i].str());
      if (std::find(symbols.begin(), symbols.end(), s) != symbols.end())
        return Problem(where, "look 'range' lists '" + s + "' twice");
      symbols.push_back(std::move(s));
    }
    out = std::move(symbols);
  }

  // Accepts '#' followed by 6 or 8 hex digits and stores red, green, blue and alpha from the high
  // byte down. On a fault out is left alone.
  bool Color(const std::string& where, J v, std::optional<std::uint32_t>& out) {
    if (!v.is_string()) {
      Problem(where, "a colour must be a string \"#rrggbb\" or \"#rrggbbaa\"");
      return false;
    }
    const std::string_view s = v.str();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string_view::npos) {
      Problem(where, "bad colour '" + std::string(s) + "'");
      return false;
    }
    // The digits were checked above, so from_chars reads them all, and 8 of them just fill 32
    // bits. With 6 digits the value moves up a byte and gets full alpha: '#ff8000' is 0xff8000 and
    // becomes 0xff8000ff.
    std::uint32_t c = 0;
    std::from_chars(s.data() + 1, s.data() + s.size(), c, 16);
    out = s.size() == 7 ? (c << 8) | 0xffu : c;
    return true;
  }

  // Reads one tween, whether for a trigger, clip or onShow. A bad key or value is reported and its
  // field keeps the default, so the rest is still checked and a tween comes back in every case.
  TweenDef Tween(const std::string& where, J t) {
    TweenDef d;
    if (!t.is_object()) {
      Problem(where, "a tween must be an object");
      return d;
    }
    static const std::string_view known[] = {"to", "move", "fade", "scale", "duration", "events", "ease"};
    // A misspelt key would otherwise be ignored without a word. A new tween key has to be added to
    // this list as well as read below.
    for (std::size_t k = 0; k < t.size(); ++k)
      if (std::find(std::begin(known), std::end(known), t.KeyAt(k)) == std::end(known))
        Problem(where, "unknown tween key '" + std::string(t.KeyAt(k)) + "'");
    d.to = Pair(where, t, "to");
    d.move = Pair(where, t, "move");
    d.fade = Pair(where, t, "fade");
    d.scale = Pair(where, t, "scale");
    if (J dur = t.Get("duration"); dur.valid()) {
      if (!dur.is_number() || dur.number() < 0) Problem(where, "'duration' must be a number of seconds, not negative");
      else d.duration = ToMicros(dur.number());
    }
    if (J ease = t.Get("ease"); ease.valid()) {
      // A value that isn't a string and a name FindEase doesn't know both end as a null row, and
      // so share one message.
      const EaseRow* row = ease.is_string() ? FindEase(ease.str()) : nullptr;
      if (row) d.ease = row->ease;
      else Problem(where, "'ease' must be \"out\", \"inOut\" or \"linear\", not " + ease.Describe());
    }
    if (J events = t.Get("events"); events.valid()) {
      if (!events.is_array()) {
        Problem(where, "'events' must be a list");
      } else {
        for (std::size_t k = 0; k < events.size(); ++k) {
          J e = events[k];
          // A missing "at" gives an invalid Ref, whose type is Null, so is_number covers both a
          // missing and a mistyped time. A bad event is dropped by itself and the loop goes on to
          // the next.
          if (!e.is_object() || !e.Get("at").is_number() || !e.contains("call")) {
            Problem(where, "an event needs \"at\" (seconds) and \"call\"");
            continue;
          }
          TweenEvent ev;
          ev.at = ToMicros(e.Get("at").number());
          if (ParseCall(where + " event", e.Get("call"), ev.call)) d.events.push_back(std::move(ev));
        }
        // Events may be written in any order, but ActiveTween steps through them with a single
        // nextEvent index, so they are put in order of time. The stable sort keeps events of equal
        // time in their written order: times 2, 1 (a), 1 (b) become 1 (a), 1 (b), 2.
        std::stable_sort(d.events.begin(), d.events.end(),
                         [](const TweenEvent& a, const TweenEvent& b) { return a.at < b.at; });
      }
    }
    return d;
  }

  enum class Key {
    Name,
    Parent,
    Rect,
    Shown,
    Blocks,
    Survive,
    Text,
    Label,
    Picture,
    Button,
    Look,
    Animator,
    Clip,
    OnShow,
    Components,
    Unknown
  };
  // Every object has a handful of keys and a scene has over a thousand objects: one comparison
  // per key instead of a walk down the list.
  static Key KeyOf(std::string_view k) {
    // Length and letters pick a single candidate, and this compares the whole name, so a key that
    // merely looks similar ends as Unknown. A new key needs an enum value, a branch under its
    // length here and a case in Object.
    auto is = [k](std::string_view name, Key key) { return k == name ? key : Key::Unknown; };
    switch (k.size()) {
      case 4:
        return k[0] == 'n'   ? is("name", Key::Name)
               : k[0] == 'r' ? is("rect", Key::Rect)
               : k[0] == 't' ? is("text", Key::Text)
               : k[0] == 'l' ? is("look", Key::Look)
                             : is("clip", Key::Clip);
      case 5: return k[0] == 's' ? is("shown", Key::Shown) : is("label", Key::Label);
      case 6:
        // 'blocks' and 'button' share both length and first letter, so the second letter decides
        // between them.
        return k[0] == 'p'                  ? is("parent", Key::Parent)
               : k[0] == 'o'                ? is("onShow", Key::OnShow)
               : k[0] == 'b' && k[1] == 'l' ? is("blocks", Key::Blocks)
                                            : is("button", Key::Button);
      case 7: return k[0] == 's' ? is("survive", Key::Survive) : is("picture", Key::Picture);
      case 8: return is("animator", Key::Animator);
      case 10: return is("components", Key::Components);
      default: return Key::Unknown;
    }
  }

  // Reads one object and appends it to data.objects, with its name in index. Without a usable,
  // unused name it is reported and dropped. Any later fault is reported but the object is still
  // added, so children that name it as parent don't raise false errors. Its components are only
  // queued in comps.
  void Object(J o, SceneData& data, std::unordered_map<std::string, int>& index,
              std::vector<std::pair<int, J>>& comps) {
    J nameRef = o.Get("name");
    if (!o.is_object() || !nameRef.is_string() || nameRef.str().empty()) {
      Problem("objects[" + std::to_string(data.objects.size()) + "]", "an object needs a \"name\"");
      return;
    }
    ObjectDef def;
    def.name = std::string(nameRef.str());
    if (index.count(def.name)) {
      Problem("object '" + def.name + "'", "duplicate object name");
      return;
    }
    // The size a root object falls back on; a parent found below replaces it.
    Rect parentRect{0, 0, kCanvasWidth, kCanvasHeight};
    // Keys can come in any order, so these values are set aside and read after the loop. The
    // default rect, for one, needs the parent, which may be written last.
    J rect, button, look, animator, clip, onShow, components;
    for (std::size_t k = 0; k < o.size(); ++k) {
      std::string_view key = o.KeyAt(k);
      J v = o.ValueAt(k);
      auto flag = [&](bool& out) {
        if (!v.is_boolean()) Problem(Where(def), std::string("'") + std::string(key) + "' must be true or false");
        else out = v.boolean();
      };
      auto text = [&](std::string& out) {
        if (!v.is_string()) Problem(Where(def), std::string("'") + std::string(key) + "' must be a string");
        else out = std::string(v.str());
      };
      switch (KeyOf(key)) {
        case Key::Name: break;
        case Key::Parent: {
          // The index holds only objects accepted so far, so a parent has a lower index than its
          // child and an object cannot be its own ancestor. The walks up the parent chain in
          // Scene, such as Visible and WorldRect, end because of this.
          auto found = v.is_string() ? index.find(std::string(v.str())) : index.end();
          if (found == index.end()) {
            Problem(Where(def), "parent '" + (v.is_string() ? std::string(v.str()) : v.Describe()) +
                                    "' not found (a parent must come before its children)");
          } else {
            def.parent = found->second;
            parentRect = data.objects[def.parent].rect;
          }
          break;
        }
        case Key::Rect: rect = v; break;
        case Key::Shown: flag(def.shown); break;
        case Key::Blocks: flag(def.blocks); break;
        case Key::Survive: flag(def.survive); break;
        case Key::Text: text(def.textKey); break;
        case Key::Label: text(def.label); break;
        case Key::Picture: text(def.picture); break;
        case Key::Button: button = v; break;
        case Key::Look: look = v; break;
        case Key::Animator: animator = v; break;
        case Key::Clip: clip = v; break;
        case Key::OnShow: onShow = v; break;
        case Key::Components: components = v; break;
        case Key::Unknown: Problem(Where(def), "unknown key '" + std::string(key) + "'"); break;
      }
    }
    const std::string where = Where(def);
    // Without 'rect' an object covers its parent. Rects are relative to the parent, so the
    // position is 0, 0: under a parent at 50, 20 of size 200 by 100 the default is 0, 0, 200, 100.
    // A malformed 'rect' keeps this default too.
    def.rect = Rect{0, 0, parentRect.w, parentRect.h};
    if (rect.valid()) {
      bool ok = rect.is_array() && rect.size() == 4;
      // The loop stops at the first entry that isn't a number, and the test below reads rect[2]
      // and rect[3] only while ok holds.
      for (std::size_t i = 0; ok && i < 4; ++i) ok = rect[i].is_number();
      if (!ok || rect[2].number() < 0 || rect[3].number() < 0)
        Problem(where, "'rect' must be [x, y, width, height] with width and height not negative");
      else
        def.rect = Rect{static_cast<float>(rect[0].number()), static_cast<float>(rect[1].number()),
                        static_cast<float>(rect[2].number()), static_cast<float>(rect[3].number())};
    }
    if (button.valid()) {
      if (!button.is_array() || button.empty()) {
        Problem(where, "'button' must be a non-empty list of calls");
      } else {
        for (std::size_t k = 0; k < button.size(); ++k) {
          CallDef call;
          // A call that fails has been reported and is left out; the others are still checked.
          if (ParseCall(where, button[k], call)) def.calls.push_back(std::move(call));
        }
      }
    }
    if (look.valid()) {
      if (!look.is_object()) {
        Problem(where, "'look' must be an object");
      } else {
        for (std::size_t k = 0; k < look.size(); ++k) {
          std::string_view key = look.KeyAt(k);
          J v = look.ValueAt(k);
          // A known key with a value of the wrong type fails its branch and falls through to the
          // 'bad look entry' message at the end. Colours and 'range' are passed on whatever their
          // type, because Color and Range report their own faults. 'closes' and 'spent' are only
          // noted here, under the index this object is about to get.
          if (key == "color") Color(where, v, def.look.color);
          else if (key == "textColor") Color(where, v, def.look.textColor);
          else if (key == "emoji" && v.is_string()) def.look.emoji = std::string(v.str());
          else if (key == "art" && v.is_string()) Art(where, std::string(v.str()), def.look.art);
          else if (key == "shape" && v.is_string()) def.look.shape = std::string(v.str());
          else if (key == "fontSize" && v.is_number()) def.look.fontSize = static_cast<float>(v.number());
          else if (key == "clip" && v.is_boolean()) def.look.clip = v.boolean();
          else if (key == "silhouette" && v.is_boolean()) def.look.silhouette = v.boolean();
          else if (key == "outline") Color(where, v, def.look.outline);
          else if (key == "align" && v.is_string() && (v.str() == "top" || v.str() == "middle"))
            def.look.alignTop = v.str() == "top";
          else if (key == "closes" && v.is_string()) closes_.emplace_back(data.objects.size(), std::string(v.str()));
          else if (key == "spent" && v.is_string()) spent_.emplace_back(data.objects.size(), std::string(v.str()));
          else if (key == "escMenu" && v.is_boolean()) def.look.escMenu = v.boolean();
          else if (key == "range") Range(where, v, def.look.range);
          else Problem(where, "bad look entry '" + std::string(key) + "'");
        }
      }
    }
    if (animator.valid()) {
      if (!animator.is_object()) {
        Problem(where, "'animator' must map trigger names to tweens");
      } else {
        for (std::size_t k = 0; k < animator.size(); ++k) {
          std::string trigger(animator.KeyAt(k));
          def.triggers.emplace(trigger, Tween(where + " trigger '" + trigger + "'", animator.ValueAt(k)));
        }
      }
    }
    if (clip.valid()) def.clip = Tween(where + " clip", clip);
    if (onShow.valid()) def.onShow = Tween(where + " onShow", onShow);

    // This must equal the index noted with closes_ and spent_ above. A return or another push into
    // data.objects between the two would tie those names to the wrong object.
    int id = static_cast<int>(data.objects.size());
    index.emplace(def.name, id);
    // def is moved from here on, so what follows uses id and the where text built earlier.
    data.objects.push_back(std::move(def));
    if (components.valid()) {
      if (!components.is_array()) {
        Problem(where, "'components' must be a list");
      } else {
        // Only references to the JSON values are queued, so the document must live until
        // ParseComponent has read them.
        for (std::size_t k = 0; k < components.size(); ++k) comps.emplace_back(id, components[k]);
      }
    }
  }

  static std::string Where(const ObjectDef& def) { return "object '" + def.name + "'"; }

  // A look may name an object further down the file, so names resolve once all are read.
  void ResolveCloses(SceneData& data, const std::unordered_map<std::string, int>& index) {
    // The member pointer lets one body fill both look.closes and look.spent. A name that isn't
    // found is reported and leaves the field at its default.
    auto resolve = [&](const auto& pairs, const char* key, int Look::*to) {
      for (const auto& [id, name] : pairs) {
        auto found = index.find(name);
        if (found == index.end())
          Problem(Where(data.objects[id]), std::string("look '") + key + "' names an unknown object '" + name + "'");
        else data.objects[id].look.*to = found->second;
      }
    };
    resolve(closes_, "closes", &Look::closes);
    resolve(spent_, "spent", &Look::spent);
  }

  // Reads the class and its binds into a ComponentDef. Whether the fields exist and the named
  // objects can be found is not checked here; that happens when Binder visits the component. An
  // unknown class is refused at this point, and Engine::Build relies on that when it uses the
  // class without a test.
  void ParseComponent(int objectId, J c, SceneData& data) {
    // The reference stays valid because data.objects no longer grows once components are being
    // read.
    const std::string& owner = data.objects[objectId].name;
    if (!c.is_object() || !c.Get("class").is_string()) {
      Problem("object '" + owner + "'", "a component needs a \"class\"");
      return;
    }
    ComponentDef def;
    def.cls = std::string(c.Get("class").str());
    def.object = objectId;
    const std::string where = "component " + def.cls + " on '" + owner + "'";
    if (!registry_.Find(def.cls)) {
      Problem(where, "unknown component class '" + def.cls + "'");
      return;
    }
    for (std::size_t k = 0; k < c.size(); ++k)
      if (c.KeyAt(k) != "class" && c.KeyAt(k) != "bind")
        Problem(where, "unknown key '" + std::string(c.KeyAt(k)) + "'");
    if (J b = c.Get("bind"); b.valid()) {
      if (!b.is_object()) {
        Problem(where, "'bind' must map field names to object names, lists or settings");
      } else {
        for (std::size_t k = 0; k < b.size(); ++k) {
          std::string field(b.KeyAt(k));
          J v = b.ValueAt(k);
          // The kind of value decides where a bind goes: a string, number or boolean into singles,
          // an array into lists. Binder reads the two apart and complains when a field is bound to
          // the wrong kind.
          if (v.is_string()) {
            def.singles.emplace(field, std::string(v.str()));
          } else if (v.is_array()) {
            std::vector<std::string> names;
            bool ok = true;
            for (std::size_t i = 0; i < v.size(); ++i) {
              if (!v[i].is_string()) ok = false;
              else names.emplace_back(v[i].str());
            }
            if (!ok) Problem(where, "field '" + field + "': a list holds names only");
            // Stored even when entries were left out; the problem just recorded keeps the
            // shortened list from reaching a scene.
            def.lists.emplace(field, std::move(names));
          } else if (v.is_number() || v.is_boolean()) {
            // singles holds text, so a number or boolean is stored as Describe writes it, and
            // Binder::Setting passes that text on.
            def.singles.emplace(field, v.Describe());
          } else {
            Problem(where, "field '" + field + "': expected a name, a list or a setting");
          }
        }
      }
    }
    data.components.push_back(std::move(def));
  }

 private:
  const std::string& source_;
  const ComponentRegistry& registry_;
  std::vector<std::string> problems_;
  std::vector<std::pair<std::size_t, std::string>> closes_;  // object, the view it closes
  std::vector<std::pair<std::size_t, std::string>> spent_;   // object, what marks it spent
  bool artListed_ = false, artFromFile_ = false;
  std::unordered_set<std::string> artFiles_;  // relative to the art folder, with forward slashes
};

}  // namespace

// Works on the path text alone, without touching the disk: 'data/scenes/hall.json' goes up to
// 'data/scenes', then to 'data', and gives 'data/art'.
std::filesystem::path ArtFolderFor(const std::string& sceneSource) {
  return std::filesystem::path(sceneSource).parent_path().parent_path() / "art";
}

// Malformed JSON or a root that isn't an object throws at once, as nothing more could be read.
// Other problems are collected and thrown together at the end, so the author sees them in one go.
SceneData ParseSceneData(std::string_view text, const std::string& source, const ComponentRegistry& registry) {
  // The Refs queued in comps point into this document, and its strings may point into text, so
  // both must last until the components are parsed. What goes into data is copied into strings of
  // its own.
  JsonDoc doc;
  std::string error;
  std::size_t offset = 0;
  if (!doc.Parse(text, error, offset))
    throw DataError({source + ": " + DescribeOffset(text, offset) + ": malformed JSON: " + error});
  J root = doc.root();
  Parser p(source, registry);
  SceneData data;
  data.source = source;
  if (!root.is_object()) throw DataError({source + ": the file must hold one JSON object"});
  for (std::size_t k = 0; k < root.size(); ++k) {
    std::string_view key = root.KeyAt(k);
    if (key != "scene" && key != "objects" && key != "mixer")
      p.Problem("top level", "unknown key '" + std::string(key) + "'");
  }
  J name = root.Get("scene");
  if (!name.is_string() || name.str().empty()) p.Problem("top level", "missing \"scene\" name");
  else data.name = std::string(name.str());
  if (J m = root.Get("mixer"); m.valid()) {
    if (!m.is_object()) p.Problem("mixer", "must map parameter names to decibels");
    else
      for (std::size_t k = 0; k < m.size(); ++k) {
        // Each bad entry is reported by name and left out, while the others are still read. If a
        // name is repeated, the last value stands.
        if (!m.ValueAt(k).is_number())
          p.Problem("mixer", "parameter '" + std::string(m.KeyAt(k)) + "' must be a number");
        else data.mixer[std::string(m.KeyAt(k))] = static_cast<float>(m.ValueAt(k).number());
      }
  }
  std::unordered_map<std::string, int> index;
  std::vector<std::pair<int, J>> comps;
  J objects = root.Get("objects");
  if (!objects.is_array()) {
    p.Problem("top level", "missing \"objects\" list");
  } else {
    data.objects.reserve(objects.size());
    index.reserve(objects.size());
    for (std::size_t k = 0; k < objects.size(); ++k) p.Object(objects[k], data, index, comps);
  }
  // Needs the finished index, since a look may name an object that comes later.
  p.ResolveCloses(data, index);
  // Components keep the order of their objects and, within one object, of its list. Engine::Build
  // creates them in this order, and FindComponent returns the first match.
  for (auto& [id, c] : comps) p.ParseComponent(id, c, data);
  if (!p.problems().empty()) throw DataError(std::move(p.problems()));
  return data;
}

}  // namespace kakera

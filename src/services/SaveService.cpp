// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/SaveService.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Errors.h"
#include "engine/Files.h"
#include "engine/JsonDoc.h"

namespace kakera {

namespace fs = std::filesystem;

namespace {

// Keeps the progress of several scenes in one JSON file. OnRestore parses it, applies the present
// scene's group and holds the others in otherScenes_; SaveProgressNow writes those back beside a
// fresh group for the present scene, so saving without restoring first would drop them. Components
// list their fields through VisitSaved, and the same visit serves ListWriter for saving and
// ListSlots for loading. A damaged entry costs only itself, while a file that cannot be read as a
// whole is moved aside or, failing that, protected from overwriting by keptUnread_.
constexpr std::string_view kFormat = "kakera-save";
constexpr int kMaxWarnings = 20;

// Appends the JSON string; invalid UTF-8 is replaced so that our own file always parses again.
std::string& Quoted(std::string& out, std::string_view s) {
  AppendJsonString(out, s);
  return out;
}

std::string Describe(const JsonDoc::Ref& v) {
  std::string d = v.Describe();
  return d.size() > 40 ? d.substr(0, 40) + "..." : d;
}

// A key given twice in one object: the later wins, as it does for entries.
JsonDoc::Ref Last(const JsonDoc::Ref& obj, std::string_view key) {
  // The test comes before the decrement, so k runs from size - 1 down to 0 and an empty object is
  // not entered. The empty Ref returned below means the key is absent.
  for (std::size_t k = obj.size(); k-- > 0;)
    if (obj.KeyAt(k) == key) return obj.ValueAt(k);
  return {};
}

// The members of an object, a key given twice only at its last place.
std::vector<std::size_t> Members(const JsonDoc::Ref& obj) {
  // The first pass notes each key's last index, the second keeps file order: keys a, b, a give the
  // indices 1 and 2.
  std::unordered_map<std::string_view, std::size_t> last;
  for (std::size_t k = 0; k < obj.size(); ++k) last[obj.KeyAt(k)] = k;
  std::vector<std::size_t> out;
  out.reserve(last.size());
  for (std::size_t k = 0; k < obj.size(); ++k)
    if (last[obj.KeyAt(k)] == k) out.push_back(k);
  return out;
}

std::optional<SaveEntry> ParseEntry(const JsonDoc::Ref& e, std::string& why) {
  const JsonDoc::Ref key = Last(e, "key"), type = Last(e, "type"), v = Last(e, "value");
  if (!key.is_string() || !type.is_string() || !v.valid()) {
    why = "not an object with key, type and value";
    return std::nullopt;
  }
  SaveEntry out{std::string(key.str()), {}};
  const std::string_view t = type.str();
  if (t == "int32") {
    // 3.0 is accepted and 3.5 is not. The range is checked before the cast because converting a
    // double that does not fit an int32 is undefined.
    if (v.is_number() && std::trunc(v.number()) == v.number() &&
        v.number() >= std::numeric_limits<std::int32_t>::min() &&
        v.number() <= std::numeric_limits<std::int32_t>::max()) {
      out.value = static_cast<std::int32_t>(v.number());
      return out;
    }
  } else if (t == "bool") {
    if (v.is_boolean()) {
      out.value = v.boolean();
      return out;
    }
  } else if (t == "string") {
    if (v.is_string()) {
      out.value = std::string(v.str());
      return out;
    }
  } else {
    why = "unknown type " + Describe(type);
    return std::nullopt;
  }
  // Reached when the type is known but the value does not fit it, such as an int32 with the value
  // 2.5.
  why = "value " + Describe(v) + " is not a " + std::string(t);
  return std::nullopt;
}

// A bare file name has an empty parent path, which cannot be opened as a folder; "." can.
fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Log lines quote keys and names from the file: a hostile one must not make a huge line.
constexpr std::size_t kMaxLineBytes = 300;
std::string Brief(std::string_view s, std::size_t max = kMaxLineBytes) {
  if (s.size() <= max) return std::string(s);
  // UTF-8 continuation bytes have the form 10xxxxxx. If a character starts at byte 299 and the
  // limit is 300, the cut moves back to 299 and drops the whole character.
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return std::string(s.substr(0, cut)) + "...";
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Keeps an unreadable file beside the save under a name that no later one takes.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
  const std::string base = path.string() + ".corrupt-" + UtcStamp();
  // The first try uses the plain stamped name, later ones add -2, -3 and so on up to -999, for
  // several files set aside within one second.
  for (int k = 1; k < 1000; ++k) {
    fs::path aside = k == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(k));
    std::error_code ec;
    if (fs::exists(aside, ec) || ec) continue;
    // link + unlink never replaces an existing file, unlike rename; folders without hard
    // links (FAT, a browser's store: EMLINK) get the rename, the name having been checked just above.
    int rc = ::link(path.c_str(), aside.c_str());
    // Between the two calls the file has both names, so an interruption here cannot lose it.
    if (rc == 0) ::unlink(path.c_str());
    else if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) rc = ::rename(path.c_str(), aside.c_str());
    if (rc == 0) {
      SyncFolder(FolderOf(path));
      return aside;
    }
    // Another process took the name after the check above; the next number is tried.
    if (errno == EEXIST) continue;
    error = std::strerror(errno);
    return std::nullopt;
  }
  error = "too many files of that name";
  return std::nullopt;
}

// Temporary files that a killed game left behind; those of a running game are kept.
void RemoveStaleTemps(const fs::path& path) {
  const std::string prefix = path.filename().string() + std::string(kTempInfix);
  std::error_code ec;
  // The error_code forms end the loop when the folder cannot be read; the throwing ones would stop
  // the restore over a mere clean-up.
  for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string digits = name.substr(prefix.size());
    digits = digits.substr(0, digits.find('-'));  // pid-n: a retry after a name clash
    // At most nine digits means at most 999999999, which fits a 32-bit pid and keeps std::stol
    // from throwing.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    // Only what we could have written: a link or folder planted here is not ours to remove.
    std::error_code st;
    if (!fs::is_regular_file(it->symlink_status(st)) || st) continue;
    pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH counts as gone:
    // EPERM means it runs under another user, so its file stays.
    if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) {
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
}

// Copies visited fields into a SaveWriter. The range is ignored because limits are enforced on
// reading, so a value outside them is written but refused at the next load.
class ListWriter : public SaveVisitor {
 public:
  explicit ListWriter(SaveWriter& out) : out_(out) {}
  void Int32(std::string_view key, std::int32_t& v, std::int32_t, std::int32_t) override { out_.Int32(key, v); }
  void Bool(std::string_view key, bool& v) override { out_.Bool(key, v); }
  void String(std::string_view key, std::string& v) override { out_.String(key, v); }

 private:
  SaveWriter& out_;
};

// The save list by key, for reading in stored order; a key listed twice keeps its first field.
class ListSlots : public SaveVisitor {
 public:
  // Points straight into the component's field, so the slots must not outlive the component they
  // were filled from.
  struct Number {
    std::int32_t* field;
    std::int32_t min, max;
  };
  using Slot = std::variant<Number, bool*, std::string*>;
  void Int32(std::string_view key, std::int32_t& v, std::int32_t min, std::int32_t max) override {
    slots_.emplace(std::string(key), Number{&v, min, max});
  }
  void Bool(std::string_view key, bool& v) override { slots_.emplace(std::string(key), &v); }
  void String(std::string_view key, std::string& v) override { slots_.emplace(std::string(key), &v); }
  const Slot* Find(std::string_view key) const {
    auto it = slots_.find(key);
    return it == slots_.end() ? nullptr : &it->second;
  }

 private:
  // The transparent hash and comparison let Find look up a string_view without building a string.
  std::unordered_map<std::string, Slot, StringHash, std::equal_to<>> slots_;
};

}  // namespace

std::string_view SaveTypeName(const SaveEntry& entry) {
  // The index follows the order of the alternatives in the entry's variant; reordering them would
  // change the type names written to the file.
  switch (entry.value.index()) {
    case 0: return "int32";
    case 1: return "bool";
    default: return "string";
  }
}

void SaveReader::Warn(const std::string& what) {
  // Needs a current entry, so it may only run after Next() has returned true. Place and key are
  // shortened separately, which leaves room for the reason when the whole line is cut to
  // kMaxLineBytes.
  if (warn_) warn_(Brief(where_, 120) + ": entry '" + Brief(entries_[pos_].key, 80) + "' skipped: " + what);
}

template <class T>
bool SaveReader::ReadAs(T& out) {
  // The stored type must match exactly: a bool is not read as a number. On a mismatch the target
  // keeps its value and the entry is not counted as applied.
  const SaveEntry& e = entries_[pos_];
  if (const T* v = std::get_if<T>(&e.value)) {
    out = *v;
    ++applied_;
    return true;
  }
  Warn("stored as " + std::string(SaveTypeName(e)) + ", read as " + std::string(SaveTypeName({{}, T{}})));
  return false;
}
bool SaveReader::Read(std::int32_t& out) { return ReadAs(out); }
bool SaveReader::Read(std::int32_t& out, std::int32_t min, std::int32_t max) {
  std::int32_t v = 0;
  // Only a stored int32 is tested against the range. Another type falls through to ReadAs, which
  // gives the warning about the type instead.
  if (const auto* stored = std::get_if<std::int32_t>(&Current().value); stored && (*stored < min || *stored > max)) {
    Warn("value " + std::to_string(*stored) + " outside " + std::to_string(min) + " .. " + std::to_string(max));
    return false;
  }
  if (!ReadAs(v)) return false;
  out = v;
  return true;
}
bool SaveReader::Read(bool& out) { return ReadAs(out); }
bool SaveReader::Read(std::string& out) { return ReadAs(out); }

void SaveReader::Skip() { Warn("unknown key"); }

void WriteSaved(Component& comp, SaveWriter& out) {
  ListWriter writer(out);
  comp.VisitSaved(writer);
}

// The stored entries drive the loop, not the fields. A field the file lacks therefore keeps its
// value, and a key stored twice is applied twice, so the later one wins.
void ReadSaved(Component& comp, SaveReader& in) {
  ListSlots slots;
  comp.VisitSaved(slots);
  while (in.Next()) {
    const ListSlots::Slot* slot = slots.Find(in.Key());
    if (!slot) {
      in.Skip();
    } else if (const auto* n = std::get_if<ListSlots::Number>(slot)) {
      in.Read(*n->field, n->min, n->max);
    } else if (bool* const* b = std::get_if<bool*>(slot)) {
      in.Read(**b);
    } else {
      in.Read(*std::get<std::string*>(*slot));
    }
  }
}

// There are two levels of failure. A wrong structure, down to a component whose entries are not a
// list, rejects the whole file through error; a bad entry or shown flag is only reported to warn
// and left out.
std::optional<SaveFileData> ParseSaveFile(std::string_view bytes, std::string& error, const SaveWarn& warn) {
  JsonDoc doc;
  std::size_t offset = 0;
  if (!doc.Parse(bytes, error, offset)) {
    error = bytes.empty() ? "empty" : error + " at byte " + std::to_string(offset);
    return std::nullopt;
  }
  const JsonDoc::Ref root = doc.root();
  if (!root.is_object() || !Last(root, "format").is_string() || Last(root, "format").str() != kFormat) {
    error = "not a save file (no \"format\": \"kakera-save\")";
    return std::nullopt;
  }
  const JsonDoc::Ref version = Last(root, "version");
  // Only the exact version passes, so older and newer files are both refused before their scenes
  // are looked at.
  if (!version.is_number() || version.number() != kSaveFormatVersion) {
    error = "unknown version " + Describe(version);
    return std::nullopt;
  }
  const JsonDoc::Ref scenes = Last(root, "scenes");
  if (!scenes.is_object()) {
    error = "\"scenes\" is not an object";
    return std::nullopt;
  }
  // Returns nullopt so that a caller can set the error and leave in one statement.
  auto bad = [&error](const std::string& where, const char* what) {
    error = where + " " + what;
    return std::nullopt;
  };
  SaveFileData data;
  for (std::size_t si : Members(scenes)) {
    const std::string sceneName(scenes.KeyAt(si));
    const JsonDoc::Ref group = scenes.ValueAt(si);
    if (!group.is_object()) return bad(sceneName, "is not an object");
    SavedScene scene{sceneName, {}, {}};
    const JsonDoc::Ref objects = Last(group, "objects");
    // "objects" may be absent, but if it is there it must be an object; "shown" below follows the
    // same rule.
    if (objects.valid() && !objects.is_object()) return bad(sceneName + "/objects", "is not an object");
    for (std::size_t oi : Members(objects)) {
      const std::string objName(objects.KeyAt(oi));
      const JsonDoc::Ref comps = objects.ValueAt(oi);
      if (!comps.is_object()) return bad(sceneName + "/" + objName, "is not an object");
      for (std::size_t ci : Members(comps)) {
        SavedComponent comp{objName, std::string(comps.KeyAt(ci)), {}};
        const std::string at = sceneName + "/" + objName + "/" + comp.component;
        const JsonDoc::Ref list = comps.ValueAt(ci);
        if (!list.is_array()) return bad(at, "is not a list of entries");
        comp.entries.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
          std::string why;
          // Entries are numbered from 1 in the warning, so index 0 is reported as entry 1.
          if (auto e = ParseEntry(list[i], why)) comp.entries.push_back(std::move(*e));
          else if (warn) warn(at + ": entry " + std::to_string(i + 1) + " skipped: " + why);
        }
        scene.components.push_back(std::move(comp));
      }
    }
    const JsonDoc::Ref shown = Last(group, "shown");
    if (shown.valid() && !shown.is_object()) return bad(sceneName + "/shown", "is not an object");
    for (std::size_t k : Members(shown)) {
      if (shown.ValueAt(k).is_boolean()) scene.shown.emplace_back(shown.KeyAt(k), shown.ValueAt(k).boolean());
      else if (warn) warn(sceneName + "/shown: '" + std::string(shown.KeyAt(k)) + "' skipped: not true or false");
    }
    data.scenes.push_back(std::move(scene));
  }
  return data;
}

std::string FormatSaveFile(const SaveFileData& data) {
  // One entry per line: small, readable, and quicker than building a JSON tree.
  std::string out;
  out.reserve(32u << 10);  // a whole game's file, in one allocation
  Quoted(out += "{\"format\": ", kFormat) +=
      ", \"version\": " + std::to_string(kSaveFormatVersion) + ",\n \"scenes\": {";
  // Puts the comma before an item instead of after it, so none trails. A flag still true after its
  // loop means nothing was written, and the bracket then closes on the same line.
  auto sep = [&out](bool& first, const char* indent) {
    out += first ? "\n" : ",\n";
    out += indent;
    first = false;
  };
  bool firstScene = true;
  for (const SavedScene& s : data.scenes) {
    sep(firstScene, "  ");
    Quoted(out, s.name) += ": {\n   \"objects\": {";
    // Components of one object sit together under it.
    std::vector<std::string> objects;
    // The map sorts by name, so the objects vector keeps the order of first appearance: components
    // of z, a, z are written as z with two components, then a.
    std::map<std::string, std::vector<const SavedComponent*>> byObject;
    for (const auto& c : s.components) {
      if (!byObject.count(c.object)) objects.push_back(c.object);
      byObject[c.object].push_back(&c);
    }
    bool firstObj = true;
    for (const auto& obj : objects) {
      sep(firstObj, "    ");
      Quoted(out, obj) += ": {";
      bool firstComp = true;
      for (const SavedComponent* c : byObject[obj]) {
        sep(firstComp, "     ");
        Quoted(out, c->component) += ": [";
        bool firstEntry = true;
        for (const SaveEntry& e : c->entries) {
          sep(firstEntry, "      ");
          Quoted(out += "{\"key\": ", e.key).append(", \"type\": \"").append(SaveTypeName(e)).append("\", \"value\": ");
          if (auto* i = std::get_if<std::int32_t>(&e.value)) out += std::to_string(*i);
          else if (auto* b = std::get_if<bool>(&e.value)) out += *b ? "true" : "false";
          else Quoted(out, std::get<std::string>(e.value));
          out += "}";
        }
        out += firstEntry ? "]" : "\n     ]";
      }
      out += firstComp ? "}" : "\n    }";
    }
    out += firstObj ? "},\n   \"shown\": {" : "\n   },\n   \"shown\": {";
    bool firstShown = true;
    for (const auto& [name, shown] : s.shown) {
      sep(firstShown, "    ");
      Quoted(out, name) += shown ? ": true" : ": false";
    }
    out += firstShown ? "}\n  }" : "\n   }\n  }";
  }
  out += firstScene ? "}\n}\n" : "\n }\n}\n";
  return out;
}

// --- the component ---

namespace {

// A component with the names it is stored under. The scene owns the component, so a Target is for
// use at once and not for keeping.
struct Target {
  Component* comp;
  std::string object, key;
};

// Warnings of one load, capped so that a hostile file cannot flood the log.
class WarnCap {
 public:
  explicit WarnCap(Engine& e) : engine_(e) {}
  ~WarnCap() {
    // With 25 warnings, 20 are logged as they come and this adds one line for the other 5.
    if (count_ > kMaxWarnings)
      engine_.Log("warning", "SaveService: " + std::to_string(count_ - kMaxWarnings) + " more entries skipped");
  }
  // The returned function holds this object's address, so it must not be called after the WarnCap
  // is gone.
  SaveWarn Sink() {
    return [this](const std::string& text) {
      if (++count_ <= kMaxWarnings) engine_.Log("warning", "SaveService: " + Brief(text));
    };
  }

 private:
  Engine& engine_;
  int count_ = 0;
};

// Saving and restoring both take their keys from here, which is what makes them agree. Changing
// how a key is built cuts existing saves off from their components.
std::vector<Target> Targets(Engine& engine, const std::vector<std::string>& classes) {
  std::vector<Target> out;
  std::map<std::pair<std::string, std::string>, int> seen;
  const Scene& s = engine.scene();
  for (const auto& c : s.components) {
    const std::string& cls = c->ClassName();
    if (std::find(classes.begin(), classes.end(), cls) == classes.end()) continue;
    // Skipped before the counting, so such a component does not use up a number.
    if (!c->Class().saved || !c->self()) continue;
    const std::string& obj = s.nodes[c->self().id].name();
    // The second component of class Door on objects named "hall" becomes "Door#2". Numbers follow
    // the scene's component order, so reordering those components swaps their saved data.
    int n = ++seen[{obj, cls}];
    out.push_back({c.get(), obj, n == 1 ? cls : cls + "#" + std::to_string(n)});
  }
  return out;
}

}  // namespace

const HandlerRegistry& SaveService::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.AddFn<SaveService>("SaveProgressNow", [](SaveService& s) { s.SaveProgressNow(); });
    h.AddFn<SaveService>("DeleteSaveFile", [](SaveService& s) { s.DeleteSaveFile(); });
    return h;
  }();
  return r;
}

fs::path SaveService::PathIn(const Engine& engine) { return engine.options().saveDir / kFileName; }

SaveService* SaveService::InScene(Engine& engine) {
  if (!engine.started()) return nullptr;
  return dynamic_cast<SaveService*>(engine.scene().FindComponent(kName));
}

void SaveService::VisitBindings(BindingVisitor& b) {
  // A list of class names; the binding kind for lists of plain names is Pictures.
  b.Pictures("components", components_);
  b.Objects("keepShown", keepShown_);
}

void SaveService::OnSceneStart() {
  // A wrong class name is logged and does not stop the scene; Targets leaves it out.
  for (const auto& cls : components_)
    if (const ComponentClass* c = engine().registry().Find(cls); !c || !c->saved)
      engine().Log("error", "SaveService: '" + cls + "' has no save list; it is not saved");
}

bool SaveService::SaveProgressNow() {
  Engine& e = engine();
  const Scene& s = e.scene();
  SaveFileData data;
  data.scenes = otherScenes_;
  // This reference stays valid only while nothing more is added to data.scenes.
  SavedScene& mine = data.scenes.emplace_back(SavedScene{s.name, {}, {}});
  for (const Target& t : Targets(e, components_)) {
    SaveWriter w;
    WriteSaved(*t.comp, w);
    mine.components.push_back({t.object, t.key, w.Take()});
  }
  mine.shown.reserve(keepShown_.size());
  for (SceneObject o : keepShown_) mine.shown.emplace_back(s.nodes[o.id].name(), s.nodes[o.id].activeSelf);

  // The log gets the full error, the notice just the short reason; returning false lets callers
  // pass the result on.
  auto failed = [&e](const std::string& error, const std::string& reason) {
    e.Log("error", "SaveService: progress not saved: " + error);
    e.Notice("Progress could not be saved: " + reason);
    return false;
  };
  std::error_code ec;
  // Blocks saving only while something still stands at the path, so removing the file by hand
  // frees it again. symlink_status does not follow links, so a dangling link counts as present.
  if (!keptUnread_.empty() && fs::exists(fs::symlink_status(PathIn(e), ec)))
    return failed(PathIn(e).string() + " could not be read (" + keptUnread_ + ") and is not replaced",
                  "the old save could not be read");
  const WriteOutcome out = WriteFileAtomically(PathIn(e), FormatSaveFile(data));
  if (!out.ok()) return failed(out.error, out.reason);
  keptUnread_.clear();
  // The file is in place at this point, so a failed sync is a warning and the save still counts as
  // done.
  if (!out.durable)
    e.Log("warning", "SaveService: the save folder could not be synced; a power cut may undo this save");
  e.trace().Op("Save").Str("file", kFileName);
  return true;
}

bool SaveService::DeleteSaveFile() {
  // Without this the next save would write the other scenes' progress back into a new file.
  otherScenes_.clear();  // they were in the file
  return DeleteSaveFileOf(engine());
}

bool SaveService::DeleteSaveFileOf(Engine& e) {
  const fs::path path = PathIn(e);
  std::error_code ec;
  // A file that is not there gives false without an error, so deleting twice is no failure.
  bool existed = fs::remove(path, ec);
  if (ec) {
    // After an error remove's result does not tell whether the file was there, so the disk is
    // asked again for the trace.
    existed = fs::exists(path);
    e.Log("error", "SaveService: cannot delete " + path.string() + ": " + ec.message());
  } else if (existed) {
    SyncFolder(FolderOf(path));
  }
  e.trace().Op("DeleteSave").Str("file", kFileName).Bool("existed", existed);
  return existed && !ec;
}

std::optional<SaveFileData> SaveService::Load() {
  Engine& e = engine();
  const fs::path path = PathIn(e);
  // An earlier block is lifted first; it is set again below if this attempt also fails to move the
  // file.
  keptUnread_.clear();
  FileRead file = ReadFile(path, FileKind::Save);
  // No file is the normal state before the first save, so nothing is logged.
  if (file.status == FileRead::Status::Missing) return std::nullopt;
  std::string problem;
  std::optional<SaveFileData> data;
  if (file.ok()) {
    WarnCap warnings(e);
    std::string error;
    data = ParseSaveFile(file.bytes, error, warnings.Sink());
    if (data) return data;
    problem = path.string() + " is not a readable save (" + Brief(error) + ")";
  } else if (file.status == FileRead::Status::Failed) {
    problem = "cannot read " + path.string() + ": " + file.why;
  } else {
    problem = path.string() + " is not read: " + file.why;
  }
  // Whatever stands there is kept aside, never replaced by the next save: a file we could not
  // read may still hold the player's progress.
  std::string moveError;
  if (auto aside = MoveAside(path, moveError)) {
    e.Log("error", "SaveService: " + problem + "; kept as " + aside->filename().string() + ", starting fresh");
  } else {
    // A non-empty reason is what makes SaveProgressNow refuse to write, and it is quoted in that
    // error.
    keptUnread_ = file.ok() ? "not a save" : file.why;
    e.Log("error", "SaveService: " + problem + "; could not move it aside (" + moveError +
                       "), starting fresh without saving over it");
  }
  return std::nullopt;
}

void SaveService::OnRestore() {
  Engine& e = engine();
  // Done before loading, so leftovers go even when there is no save to read.
  RemoveStaleTemps(PathIn(e));
  auto data = Load();
  if (!data) return;
  otherScenes_.clear();
  std::optional<SavedScene> mine;  // scene names are object keys, so unique in the file
  for (SavedScene& s : data->scenes) {
    // The present scene is kept out of otherScenes_; otherwise the next save would write it twice,
    // once stale and once fresh.
    if (s.name == e.scene().name) mine = std::move(s);
    else otherScenes_.push_back(std::move(s));
  }
  if (mine) Apply(*mine);
  else e.trace().Op("Restore").Str("file", kFileName).Int("entries", 0);
}

void SaveService::Apply(const SavedScene& saved) {
  Engine& e = engine();
  WarnCap warnings(e);
  SaveWarn warn = warnings.Sink();
  int applied = 0;
  // Marks the stored groups that found a component. The rest are reported below, and the next save
  // drops them because it rebuilds this scene's group from Targets alone.
  std::vector<bool> used(saved.components.size(), false);
  for (const Target& t : Targets(e, components_)) {
    // Object and component keys are unique in the file, so at most one group matches.
    for (std::size_t i = 0; i < saved.components.size(); ++i) {
      const SavedComponent& c = saved.components[i];
      if (c.object != t.object || c.component != t.key) continue;
      used[i] = true;
      SaveReader reader(c.entries, saved.name + "/" + c.object + "/" + c.component, warn);
      ReadSaved(*t.comp, reader);
      applied += reader.applied();
    }
  }
  for (std::size_t i = 0; i < used.size(); ++i)
    if (!used[i])
      warn(saved.name + "/" + saved.components[i].object + "/" + saved.components[i].component +
           ": not in this scene's save configuration; skipped");

  // The keys are views into saved.shown, so no names are copied; saved outlives this map.
  std::unordered_map<std::string_view, bool> shown;
  for (const auto& [name, v] : saved.shown) shown[name] = v;  // later wins
  const Scene& s = e.scene();
  std::unordered_map<std::string_view, bool> kept;
  for (SceneObject o : keepShown_) {
    const std::string& name = s.nodes[o.id].name();
    kept[name] = true;
    // An object without a stored flag keeps the state the scene gave it.
    if (auto it = shown.find(name); it != shown.end()) e.SetShown(o, it->second);
  }
  for (const auto& [name, v] : saved.shown)
    if (!kept.count(name)) warn(saved.name + "/shown: '" + name + "' is not kept by this scene; skipped");
  // Counts only entries that reached a field; shown flags are not included.
  e.trace().Op("Restore").Str("file", kFileName).Int("entries", applied);
}

}  // namespace kakera

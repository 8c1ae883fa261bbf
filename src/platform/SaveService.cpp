/*
 * Keeps the progress of chosen components in one JSON file and brings it back when a scene is
 * restored. Restoring reads and checks the file, applies the current scene's group and holds the
 * other groups in otherScenes_; saving writes those groups and a fresh one for this scene into a
 * new file that replaces the old. A save made before the restore would therefore drop the other
 * scenes. Both directions find their components through Targets, so the keys agree, and leave the
 * fields to the SaveType registered for each class.
 */
#include "platform/SaveService.h"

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

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Errors.h"
#include "platform/JsonDoc.h"

namespace kakera {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

constexpr std::string_view kFormat = "kakera-save";
constexpr int kMaxWarnings = 20;

// Appends the JSON string; invalid UTF-8 is replaced so that our own file always parses again.
std::string& Quoted(std::string& out, std::string_view s) {
  AppendJsonString(out, s);
  // Handing out back lets callers chain further appends onto the same string.
  return out;
}

// Cuts the text at 40 bytes so that one long value cannot fill a log line.
std::string Describe(const JsonDoc::Ref& v) {
  std::string d = v.Describe();
  return d.size() > 40 ? d.substr(0, 40) + "..." : d;
}

// On failure why holds the reason and the caller skips just this entry; the rest of the file is
// still used.
std::optional<SaveEntry> ParseEntry(const JsonDoc::Ref& e, std::string& why) {
  const JsonDoc::Ref key = e.Get("key"), type = e.Get("type"), v = e.Get("value");
  if (!key.is_string() || !type.is_string() || !v.valid()) {
    why = "not an object with key, type and value";
    return std::nullopt;
  }
  SaveEntry out{std::string(key.str()), {}};
  const std::string_view t = type.str();
  if (t == "int32") {
    // The range is tested before the cast, because casting a double that int32 cannot hold is
    // undefined. 3.0 passes, while 3.5 and 2147483648 drop through to the mismatch text at the
    // end.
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
  // Reached when the type name is known but the value does not fit it.
  why = "value " + Describe(v) + " is not a " + std::string(t);
  return std::nullopt;
}

// Reads the whole file unless it is missing or over the limit.
enum class ReadResult { Ok, Missing, TooLarge, Failed };
// The caller does the logging: error is filled for Failed, size for TooLarge, and out is complete
// only with Ok.
ReadResult ReadFileBytes(const fs::path& path, std::string& out, std::string& error, std::uintmax_t& size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // No file is the normal state of a new game, so it is told apart from a real failure.
    if (errno == ENOENT) return ReadResult::Missing;
    error = std::strerror(errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  // A folder can be opened read-only as well, so the kind of file is checked here before reading.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file";
    ::close(fd);
    return ReadResult::Failed;
  }
  size = static_cast<std::uintmax_t>(st.st_size);
  if (size > kMaxSaveFileBytes) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  // Read one byte past the limit so a file that grew since fstat is still caught.
  out.resize(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  // For a file of 1000 bytes the buffer has 1001: one read takes the 1000, the next finds room for
  // one more byte, gets 0 and ends the loop without growing the buffer.
  for (;;) {
    if (got == out.size()) {
      if (out.size() > kMaxSaveFileBytes) break;
      // Doubling stops at one byte over the limit, which is enough to prove that the file is too
      // large.
      out.resize(std::min(out.size() * 2, kMaxSaveFileBytes + 1));
    }
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  if (got > kMaxSaveFileBytes) {
    // The size from fstat is out of date if the file grew, so the message gets the count actually
    // read.
    size = got;
    return ReadResult::TooLarge;
  }
  return ReadResult::Ok;
}

// A bare file name has an empty parent path, which neither open nor create_directories could use;
// "." stands for the same folder.
fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Makes a rename or removal in the folder durable. Some file systems cannot; that is no error.
bool SyncFolder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int rc = ::fsync(fd);
  // Taken before close, which may change errno.
  int err = errno;
  ::close(fd);
  return rc == 0 || err == EINVAL || err == EROFS;
}

// Temporary file in the same folder, synced, renamed over the old file, folder synced: a
// crash at any moment leaves either the old file or the new one. Returns an error text.
std::string WriteAtomically(const fs::path& path, std::string_view bytes, bool& durable) {
  // Only a failed folder sync after the rename clears this, so callers look at the error text
  // first and at durable only when that is empty.
  durable = true;
  const fs::path dir = FolderOf(path);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return "cannot create the folder " + dir.string() + ": " + ec.message();
  // The pid keeps two running games apart; a stale file of a dead one is removed at load.
  fs::path tmp = path;
  // Being in the same folder also keeps both names on one file system, which rename requires.
  tmp += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + tmp.string() + ": " + std::strerror(errno);
  // Builds the message first, since close and unlink can overwrite errno. An fd of -1 means the
  // file is closed already.
  auto fail = [&](const char* what) {
    std::string msg = std::string(what) + " " + tmp.string() + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return msg;
  };
  // One write may take fewer bytes than asked for, so the loop goes on from done; a call
  // interrupted by a signal is simply repeated.
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write");
    done += static_cast<std::size_t>(n);
  }
  // Must come before the rename: otherwise a crash could leave the save's name on a file whose
  // contents never reached the disk.
  if (::fsync(fd) != 0) return fail("cannot sync");
  int rc = ::close(fd);
  // Cleared before the result is checked, so that fail does not close the descriptor a second
  // time.
  fd = -1;
  if (rc != 0) return fail("cannot close");
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string msg = "cannot replace " + path.string() + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return msg;
  }
  durable = SyncFolder(dir);
  return {};
}

// Gives 16 characters without colons or spaces, which suits a file name and fits the buffer with
// its ending null.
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
  // The first try has no number, then come "-2" up to "-999", for files set aside within the same
  // second.
  for (int k = 1; k < 1000; ++k) {
    fs::path aside = k == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(k));
    std::error_code ec;
    // A lookup that fails counts as a taken name, since the rename below could otherwise replace
    // something unseen.
    if (fs::exists(aside, ec) || ec) continue;
    // link + unlink never replaces an existing file, unlike rename; folders without hard
    // links (FAT) get the rename, the name having been checked just above.
    int rc = ::link(path.c_str(), aside.c_str());
    // For a moment the file has both names, so it is reachable throughout the move.
    if (rc == 0) ::unlink(path.c_str());
    else if (errno == EPERM || errno == EOPNOTSUPP) rc = ::rename(path.c_str(), aside.c_str());
    if (rc == 0) {
      SyncFolder(FolderOf(path));
      return aside;
    }
    // Someone took the name between the check and the link; the next number is tried.
    if (errno == EEXIST) continue;
    error = std::strerror(errno);
    return std::nullopt;
  }
  error = "too many files of that name";
  return std::nullopt;
}

// Temporary files that a killed game left behind; those of a running game are kept.
void RemoveStaleTemps(const fs::path& path) {
  const std::string prefix = path.filename().string() + ".tmp-";
  std::error_code ec;
  // With the error code passed in, a folder that cannot be listed ends the loop instead of
  // throwing.
  for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string digits = name.substr(prefix.size());
    // Nine digits at most keep the number within a 32-bit pid_t (999999999 is below 2147483647).
    // Names with any other ending are left alone.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH means it is
    // gone; EPERM means it runs under another user, so its file stays.
    if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) {
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
}

// A static inside a function is built on first use, so types can register during static
// initialisation whatever the order of the source files.
std::unordered_map<std::string, std::unique_ptr<SaveType>, StringHash, std::equal_to<>>& TypeTable() {
  static std::unordered_map<std::string, std::unique_ptr<SaveType>, StringHash, std::equal_to<>> table;
  return table;
}

}  // namespace

// Follows the order of the alternatives in the value variant, so reordering those would mislabel
// entries. The names must stay the ones ParseEntry accepts.
std::string_view SaveTypeName(const SaveEntry& entry) {
  switch (entry.value.index()) {
    case 0: return "int32";
    case 1: return "bool";
    default: return "string";
  }
}

// Names the entry at pos_, so it may only be called while the reader stands on one.
void SaveReader::Warn(const std::string& what) {
  if (warn_) warn_(where_ + ": entry '" + entries_[pos_].key + "' skipped: " + what);
}

// Nothing is converted: an int32 entry read into a bool leaves out untouched, warns and returns
// false. Only successful reads count towards applied().
template <class T>
bool SaveReader::ReadAs(T& out) {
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
bool SaveReader::Read(bool& out) { return ReadAs(out); }
bool SaveReader::Read(std::string& out) { return ReadAs(out); }

void SaveReader::Skip() { Warn("unknown key"); }

// Takes ownership. Entries are never replaced or removed, so a pointer from Find stays good while
// the table lives.
void SaveTypes::Register(std::string_view componentClass, std::unique_ptr<SaveType> type) {
  if (!TypeTable().emplace(std::string(componentClass), std::move(type)).second)
    throw LogicError("save type registered twice for " + std::string(componentClass));
}

SaveType* SaveTypes::Find(std::string_view componentClass) {
  auto it = TypeTable().find(componentClass);
  return it == TypeTable().end() ? nullptr : it->second.get();
}

// Faults come in two grades. A wrong header or a group of the wrong shape rejects the whole file
// through error; a single bad entry or shown value is reported to warn and skipped.
std::optional<SaveFileData> ParseSaveFile(std::string_view bytes, std::string& error, const SaveWarn& warn) {
  JsonDoc doc;
  std::size_t offset = 0;
  if (!doc.Parse(bytes, error, offset)) {
    error = bytes.empty() ? "empty" : error + " at byte " + std::to_string(offset);
    return std::nullopt;
  }
  const JsonDoc::Ref root = doc.root();
  if (!root.is_object() || !root.Get("format").is_string() || root.Get("format").str() != kFormat) {
    error = "not a save file (no \"format\": \"kakera-save\")";
    return std::nullopt;
  }
  const JsonDoc::Ref version = root.Get("version");
  // Only the exact version is accepted, so raising kSaveFormatVersion makes Load set older files
  // aside unless a conversion is added here.
  if (!version.is_number() || version.number() != kSaveFormatVersion) {
    error = "unknown version " + Describe(version);
    return std::nullopt;
  }
  const JsonDoc::Ref scenes = root.Get("scenes");
  if (!scenes.is_object()) {
    error = "\"scenes\" is not an object";
    return std::nullopt;
  }
  // Fills error and returns the empty result, so each check below can do both in one return.
  auto bad = [&error](const std::string& where, const char* what) {
    error = where + " " + what;
    return std::nullopt;
  };
  SaveFileData data;
  for (std::size_t si = 0; si < scenes.size(); ++si) {
    const std::string sceneName(scenes.KeyAt(si));
    const JsonDoc::Ref group = scenes.ValueAt(si);
    if (!group.is_object()) return bad(sceneName, "is not an object");
    SavedScene scene{sceneName, {}, {}};
    const JsonDoc::Ref objects = group.Get("objects");
    // A scene without "objects" is accepted, and the loop then relies on size() being 0; one of
    // another type rejects the file. "shown" is treated alike.
    if (objects.valid() && !objects.is_object()) return bad(sceneName + "/objects", "is not an object");
    for (std::size_t oi = 0; oi < objects.size(); ++oi) {
      const std::string objName(objects.KeyAt(oi));
      const JsonDoc::Ref comps = objects.ValueAt(oi);
      if (!comps.is_object()) return bad(sceneName + "/" + objName, "is not an object");
      for (std::size_t ci = 0; ci < comps.size(); ++ci) {
        SavedComponent comp{objName, std::string(comps.KeyAt(ci)), {}};
        const std::string at = sceneName + "/" + objName + "/" + comp.component;
        const JsonDoc::Ref list = comps.ValueAt(ci);
        if (!list.is_array()) return bad(at, "is not a list of entries");
        comp.entries.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
          std::string why;
          if (auto e = ParseEntry(list[i], why)) comp.entries.push_back(std::move(*e));
          else if (warn) warn(at + ": entry " + std::to_string(i + 1) + " skipped: " + why);
        }
        scene.components.push_back(std::move(comp));
      }
    }
    const JsonDoc::Ref shown = group.Get("shown");
    if (shown.valid() && !shown.is_object()) return bad(sceneName + "/shown", "is not an object");
    for (std::size_t k = 0; k < shown.size(); ++k) {
      if (shown.ValueAt(k).is_boolean()) scene.shown.emplace_back(shown.KeyAt(k), shown.ValueAt(k).boolean());
      else if (warn) warn(sceneName + "/shown: '" + std::string(shown.KeyAt(k)) + "' skipped: not true or false");
    }
    // A scene named twice: the later group wins, as entries do.
    auto same = std::find_if(data.scenes.begin(), data.scenes.end(),
                             [&](const SavedScene& s) { return s.name == scene.name; });
    // The whole group is replaced, not merged, and keeps the place of the first one.
    if (same != data.scenes.end()) *same = std::move(scene);
    else data.scenes.push_back(std::move(scene));
  }
  return data;
}

std::string FormatSaveFile(const SaveFileData& data) {
  // One entry per line: small, readable, and quicker than building a JSON tree.
  std::string out;
  out.reserve(32u << 10);  // a whole game's file, in one allocation
  // Since C++17 the right side of += is evaluated before the left, so these chains work only as
  // long as the right side does not touch out.
  Quoted(out += "{\"format\": ", kFormat) += ", \"version\": " + std::to_string(kSaveFormatVersion) + ",\n \"scenes\": {";
  // Puts the comma before each item but the first, so none trails at the end. The flag is read
  // again at the close: still true means nothing was written, and the bracket closes on the same
  // line, as in "[]".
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
    // Components of one object may lie apart in the list, and writing them as they come would
    // repeat the object's key. The map gathers them, while objects keeps the order of first
    // appearance, which the sorted map would lose.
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

// Both pointers are borrowed, from the scene and from the type table, so a Target is meant for a
// single save or restore and not for keeping.
struct Target {
  Component* comp;
  SaveType* type;
  std::string object, key;
};

// Warnings of one load, capped so that a hostile file cannot flood the log.
class WarnCap {
 public:
  explicit WarnCap(Engine& e) : engine_(e) {}
  // With 25 warnings the log shows the first 20, and this adds "5 more entries skipped" at the
  // end.
  ~WarnCap() {
    if (count_ > kMaxWarnings)
      engine_.Log("warning", "SaveService: " + std::to_string(count_ - kMaxWarnings) + " more entries skipped");
  }
  SaveWarn Sink() {
    // The returned function points back to this object, which must outlive it.
    return [this](const std::string& text) {
      if (++count_ <= kMaxWarnings) engine_.Log("warning", "SaveService: " + text);
    };
  }

 private:
  Engine& engine_;
  int count_ = 0;
};

// Saving and restoring both use this walk over the scene's components, which is what makes a
// stored key lead back to the same component.
std::vector<Target> Targets(Engine& engine, const std::vector<std::string>& classes) {
  std::vector<Target> out;
  std::map<std::pair<std::string, std::string>, int> seen;
  const Scene& s = engine.scene();
  for (const auto& c : s.components) {
    const std::string& cls = c->ClassName();
    if (std::find(classes.begin(), classes.end(), cls) == classes.end()) continue;
    SaveType* type = SaveTypes::Find(cls);
    if (!type || !c->self()) continue;
    const std::string& obj = s.nodes[c->self().id].name();
    // The first component of a class on an object has the plain class name as key, the second gets
    // "#2". Counting goes by object name, so two objects of one name share it, and changing the
    // scene's order changes which of them gets which entries.
    int n = ++seen[{obj, cls}];
    out.push_back({c.get(), type, obj, n == 1 ? cls : cls + "#" + std::to_string(n)});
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

SaveService* SaveService::InScene(Engine& engine) {
  // A null result, here or when the scene has no such component, is for the caller to handle;
  // GameManager logs an error.
  if (!engine.started()) return nullptr;
  return dynamic_cast<SaveService*>(engine.scene().FindComponent(kName));
}

void SaveService::VisitBindings(BindingVisitor& b) {
  // A list of class names; the binding kind for lists of plain names is Pictures.
  b.Pictures("components", components_);
  b.Objects("keepShown", keepShown_);
}

void SaveService::OnSceneStart() {
  // Only reports the gap; Targets later leaves such a class out and the others are saved as usual.
  for (const auto& cls : components_)
    if (!SaveTypes::Find(cls)) engine().Log("error", "SaveService: no save type for '" + cls + "'; it is not saved");
}

bool SaveService::SaveProgressNow() {
  Engine& e = engine();
  const Scene& s = e.scene();
  SaveFileData data;
  // The write replaces the whole file, so the groups of the other scenes have to go in again or
  // their progress would be lost.
  data.scenes = otherScenes_;
  // This reference holds only while nothing more is added to data.scenes.
  SavedScene& mine = data.scenes.emplace_back(SavedScene{s.name, {}, {}});
  for (const Target& t : Targets(e, components_)) {
    SaveWriter w;
    t.type->Write(*t.comp, w);
    mine.components.push_back({t.object, t.key, w.Take()});
  }
  mine.shown.reserve(keepShown_.size());
  for (SceneObject o : keepShown_) mine.shown.emplace_back(s.nodes[o.id].name(), s.nodes[o.id].activeSelf);

  bool durable = true;
  std::string error = WriteAtomically(e.SavePath(), FormatSaveFile(data), durable);
  if (!error.empty()) {
    e.Log("error", "SaveService: progress not saved: " + error);
    return false;
  }
  // The new file is in place at this point, so the save still counts as done and returns true.
  if (!durable) e.Log("warning", "SaveService: the save folder could not be synced; a power cut may undo this save");
  e.trace().Op("Save").Str("file", kFileName);
  return true;
}

bool SaveService::DeleteSaveFile() {
  otherScenes_.clear();  // they were in the file
  return DeleteSaveFileOf(engine());
}

// Returns true only if there was a file and it is now gone.
bool SaveService::DeleteSaveFileOf(Engine& e) {
  const fs::path path = e.SavePath();
  std::error_code ec;
  // Removing a missing file is no error, just false, so repeated deletes, as in the restart chain,
  // are harmless.
  bool existed = fs::remove(path, ec);
  if (ec) {
    existed = fs::exists(path);
    e.Log("error", "SaveService: cannot delete " + path.string() + ": " + ec.message());
  } else if (existed) {
    SyncFolder(FolderOf(path));
  }
  e.trace().Op("DeleteSave").Str("file", kFileName).Bool("existed", existed);
  return existed && !ec;
}

// An empty result means a fresh start. A missing file passes silently; an oversized or unparsable
// one is moved aside; one that could not be read is logged and stays where it is.
std::optional<SaveFileData> SaveService::Load() {
  Engine& e = engine();
  const fs::path path = e.SavePath();
  std::string bytes, error;
  std::uintmax_t size = 0;
  switch (ReadFileBytes(path, bytes, error, size)) {
    case ReadResult::Missing: return std::nullopt;
    case ReadResult::TooLarge: {
      // Kept aside like a corrupt file, so the next save cannot overwrite it.
      std::string moveError;
      auto aside = MoveAside(path, moveError);
      e.Log("error", "SaveService: " + path.string() + " is " + std::to_string(size) +
                         " bytes, over the 16 MiB limit; not read" +
                         (aside ? ", kept as " + aside->filename().string() : ", could not move it aside (" + moveError + ")") +
                         ", starting fresh");
      return std::nullopt;
    }
    case ReadResult::Failed:
      e.Log("error", "SaveService: cannot read " + path.string() + ": " + error + "; starting fresh");
      return std::nullopt;
    case ReadResult::Ok: break;
  }
  // Covers the parsing only; Apply has a cap of its own, so one load can log up to 20 warnings
  // from each.
  WarnCap warnings(e);
  auto data = ParseSaveFile(bytes, error, warnings.Sink());
  if (data) return data;
  std::string moveError;
  if (auto aside = MoveAside(path, moveError))
    e.Log("error", "SaveService: " + path.string() + " is not a readable save (" + error + "); kept as " +
                       aside->filename().string() + ", starting fresh");
  else
    e.Log("error", "SaveService: " + path.string() + " is not a readable save (" + error +
                       "); could not move it aside (" + moveError + "), starting fresh");
  return std::nullopt;
}

void SaveService::OnRestore() {
  Engine& e = engine();
  RemoveStaleTemps(e.SavePath());
  auto data = Load();
  if (!data) return;
  // Without this, a second restore would hold the other scenes twice.
  otherScenes_.clear();
  std::optional<SavedScene> mine;  // scene names are object keys, so unique in the file
  for (SavedScene& s : data->scenes) {
    if (s.name == e.scene().name) mine = std::move(s);
    else otherScenes_.push_back(std::move(s));
  }
  // A file without a group for this scene leaves the scene in its starting state, and the trace
  // records zero entries.
  if (mine) Apply(*mine);
  else e.trace().Op("Restore").Str("file", kFileName).Int("entries", 0);
}

void SaveService::Apply(const SavedScene& saved) {
  Engine& e = engine();
  WarnCap warnings(e);
  SaveWarn warn = warnings.Sink();
  int applied = 0;
  // Marks the saved groups that found their component, so that the rest can be named in a warning
  // afterwards.
  std::vector<bool> used(saved.components.size(), false);
  for (const Target& t : Targets(e, components_)) {
    // Object and component keys are unique in the file, so at most one group matches.
    for (std::size_t i = 0; i < saved.components.size(); ++i) {
      const SavedComponent& c = saved.components[i];
      if (c.object != t.object || c.component != t.key) continue;
      used[i] = true;
      SaveReader reader(c.entries, saved.name + "/" + c.object + "/" + c.component, warn);
      t.type->Read(*t.comp, reader);
      // Counts single entries, not components, and the shown states are not part of it.
      applied += reader.applied();
    }
  }
  for (std::size_t i = 0; i < used.size(); ++i)
    if (!used[i])
      warn(saved.name + "/" + saved.components[i].object + "/" + saved.components[i].component +
           ": not in this scene's save configuration; skipped");

  // The keys are views into saved.shown, which outlives the map.
  std::unordered_map<std::string_view, bool> shown;
  for (const auto& [name, v] : saved.shown) shown[name] = v;  // later wins
  const Scene& s = e.scene();
  std::unordered_map<std::string_view, bool> kept;
  for (SceneObject o : keepShown_) {
    const std::string& name = s.nodes[o.id].name();
    kept[name] = true;
    // An object with no stored state stays as the scene has it.
    if (auto it = shown.find(name); it != shown.end()) e.SetShown(o, it->second);
  }
  for (const auto& [name, v] : saved.shown)
    if (!kept.count(name)) warn(saved.name + "/shown: '" + name + "' is not kept by this scene; skipped");
  e.trace().Op("Restore").Str("file", kFileName).Int("entries", applied);
}

}  // namespace kakera

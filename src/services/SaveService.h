// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress save: one JSON file in the save folder, written atomically on request and put
// back into the scene's components when the scene starts. A component takes part through its
// save list (Component::VisitSaved).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/Files.h"

namespace kakera {

class Engine;

// One stored value under its key, in the order the save list gave it.
struct SaveEntry {
  std::string key;
  std::variant<std::int32_t, bool, std::string> value;
};
std::string_view SaveTypeName(const SaveEntry& entry);  // "int32", "bool" or "string"

class SaveWriter {
 public:
  void Int32(std::string_view key, std::int32_t v) { entries_.push_back({std::string(key), v}); }
  void Bool(std::string_view key, bool v) { entries_.push_back({std::string(key), v}); }
  void String(std::string_view key, std::string_view v) { entries_.push_back({std::string(key), std::string(v)}); }
  const std::vector<SaveEntry>& entries() const { return entries_; }
  std::vector<SaveEntry> Take() { return std::move(entries_); }

 private:
  std::vector<SaveEntry> entries_;
};

using SaveWarn = std::function<void(const std::string&)>;

// Walks the stored entries of one component in stored order. The reader compares Key() with
// the save list's keys and reads the value with its field's type; a value of another type is
// skipped with a warning, as is an entry the list does not name (Skip).
class SaveReader {
 public:
  SaveReader(const std::vector<SaveEntry>& entries, std::string where, SaveWarn warn)
      : entries_(entries), where_(std::move(where)), warn_(std::move(warn)) {}
  bool Next() { return ++pos_ < entries_.size(); }
  std::string_view Key() const { return entries_[pos_].key; }
  bool Read(std::int32_t& out);
  // A value outside min .. max is skipped with a warning: no field gets a value the game cannot reach.
  bool Read(std::int32_t& out, std::int32_t min, std::int32_t max);
  bool Read(bool& out);
  bool Read(std::string& out);
  void Skip();
  int applied() const { return applied_; }  // values read into fields
  const SaveEntry& Current() const { return entries_[pos_]; }
  const std::string& where() const { return where_; }
  const SaveWarn& warn() const { return warn_; }

 private:
  template <class T>
  bool ReadAs(T& out);
  void Warn(const std::string& what);

  const std::vector<SaveEntry>& entries_;
  std::size_t pos_ = static_cast<std::size_t>(-1);
  std::string where_;
  SaveWarn warn_;
  int applied_ = 0;
};

// A component's save list as entries, and stored entries put back into it by key.
void WriteSaved(Component& comp, SaveWriter& out);
void ReadSaved(Component& comp, SaveReader& in);

// The file's content: scene -> object -> component -> entries, and the kept shown states.
struct SavedComponent {
  std::string object;
  std::string component;  // the class name; "Name#2" for a second one on the same object
  std::vector<SaveEntry> entries;
};
struct SavedScene {
  std::string name;
  std::vector<SavedComponent> components;
  std::vector<std::pair<std::string, bool>> shown;
};
struct SaveFileData {
  std::vector<SavedScene> scenes;
};

inline constexpr std::size_t kMaxSaveFileBytes = InfoOf(FileKind::Save).maxBytes;
inline constexpr int kSaveFormatVersion = 1;

// nullopt and the reason when the bytes are not a save file of ours; entries that are merely
// malformed are dropped with a warning and the rest is kept.
std::optional<SaveFileData> ParseSaveFile(std::string_view bytes, std::string& error, const SaveWarn& warn);
std::string FormatSaveFile(const SaveFileData& data);

class SaveService : public ComponentOf<SaveService> {
 public:
  static constexpr std::string_view kName = "SaveService";
  static constexpr std::string_view kFileName = "AutoSave.es3";
  static std::filesystem::path PathIn(const Engine& engine);
  static const HandlerRegistry& Handlers();

  // The scene's service, or nullptr when the scene has none.
  static SaveService* InScene(Engine& engine);

  // Both report failure in the log and return false; neither throws for file trouble.
  bool SaveProgressNow();
  bool DeleteSaveFile();
  // The same delete for scenes that hold no service (the ending scenes' restart).
  static bool DeleteSaveFileOf(Engine& engine);

  void VisitBindings(BindingVisitor& b) override;
  void OnSceneStart() override;
  void OnRestore() override;

 private:
  std::vector<Component*> Configured(std::vector<std::string>* keys) const;
  std::optional<SaveFileData> Load();
  void Apply(const SavedScene& saved);

  std::vector<std::string> components_;  // class names, bound as a list of names
  std::vector<SceneObject> keepShown_;
  std::vector<SavedScene> otherScenes_;  // groups of other scenes, written back unchanged
  std::string keptUnread_;               // why the file in place could not be read nor moved aside
};

}  // namespace kakera

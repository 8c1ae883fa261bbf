// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Translated texts by language name. Objects with a "text" key in the scene data are localised
// labels: whenever the current language changes, and once in each newly loaded scene, their
// labels are set to the term's text in the current language.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kakera {

class Engine;
class Scene;

struct LocaleLanguage {
  std::string name;  // "English", "ChineseTraditional" ...
  std::string code;  // "en", "zh-Hant" ...
  bool enabled = true;
  std::map<std::string, std::string, std::less<>> terms;
};

class Localization {
 public:
  explicit Localization(Engine& engine) : engine_(engine) {}
  static Localization& Of(Engine& engine);

  // Reads <data>/locale/*.json once. No folder means no languages; a bad file throws DataError.
  void Initialize();
  bool initialized() const { return initialized_; }

  // "English (Canada)" matches "English" when allowDiscardRegion is set.
  bool HasLanguage(std::string_view name, bool allowDiscardRegion = true, bool initialize = true,
                   bool skipDisabled = true);
  // Switches to the named language (traced as Language) and relabels the scene; the same
  // language again costs nothing beyond a first labelling of a new scene. A name the data
  // does not hold changes nothing and is logged.
  void SetCurrentLanguage(std::string_view name);
  const std::string& CurrentLanguage() const { return current_; }

  // The term in the current language; nullopt when there is no current language or no term.
  std::optional<std::string> Translate(std::string_view term) const;
  const std::vector<LocaleLanguage>& Languages() const { return languages_; }

  static std::string WithoutRegion(std::string_view name);

 private:
  const LocaleLanguage* Find(std::string_view name, bool allowDiscardRegion, bool skipDisabled) const;
  void Relabel();

  Engine& engine_;
  bool initialized_ = false;
  std::vector<LocaleLanguage> languages_;
  const LocaleLanguage* currentData_ = nullptr;
  std::string current_;
  // The scene last relabelled: a new scene object, or time going back, is a new scene.
  const Scene* labelled_ = nullptr;
  long long labelledFrame_ = -1;
};

}  // namespace kakera

// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Localization.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Errors.h"
#include "engine/Files.h"

namespace kakera {

namespace fs = std::filesystem;

namespace {

// Loads the locale folder's .json files once into languages_, checks them as a set, then answers
// lookups by language name and by term. Problems are gathered across files and thrown together, so
// one run can report several bad files. SetCurrentLanguage ties the parts together: it loads on
// demand, finds the language and has Relabel push its texts into the scene. currentData_ points
// into languages_, so that vector must not change once a language is current.
LocaleLanguage ReadLanguageFile(const fs::path& file, std::vector<std::string>& problems) {
  LocaleLanguage lang;
  const std::string where = file.string();
  FileRead read = ReadFile(file, FileKind::Locale);
  if (!read.ok()) {
    problems.push_back(where + ": cannot read: " + read.why);
    return lang;
  }
  // The last argument turns exceptions off: malformed JSON comes back as a discarded value and
  // becomes one more problem in the list.
  nlohmann::json j = nlohmann::json::parse(read.bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    problems.push_back(where + ": not a JSON object");
    return lang;
  }
  for (const auto& [key, value] : j.items())
    if (key != "language" && key != "code" && key != "enabled" && key != "terms")
      problems.push_back(where + ": unknown key '" + key + "'");
  if (!j.contains("language") || !j["language"].is_string() || j["language"].get<std::string>().empty())
    problems.push_back(where + ": needs \"language\", the language's name");
  else lang.name = j["language"];
  if (j.contains("code") && j["code"].is_string()) lang.code = j["code"];
  if (j.contains("enabled")) {
    if (!j["enabled"].is_boolean()) problems.push_back(where + ": \"enabled\" must be true or false");
    else lang.enabled = j["enabled"];
  }
  // The name may already be set here, so the caller still adds this language, and the term check
  // then lists its missing terms as well.
  if (!j.contains("terms") || !j["terms"].is_object()) {
    problems.push_back(where + ": needs \"terms\", an object of term -> text");
    return lang;
  }
  for (const auto& [term, value] : j["terms"].items()) {
    if (!value.is_string() || value.get<std::string>().empty())
      problems.push_back(where + ": term '" + term + "' needs a text");
    else lang.terms.emplace(term, value.get<std::string>());
  }
  return lang;
}

}  // namespace

Localization& Localization::Of(Engine& engine) { return engine.Service<Localization>(); }

void Localization::Initialize() {
  if (initialized_) return;
  // Set before the reading, so a load that finds no folder or throws is not tried again;
  // languages_ then stays empty.
  initialized_ = true;
  const fs::path dir = engine_.options().dataDir / "locale";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified. Sorting fixes the order of languages_, and with it which
  // language Find returns first.
  std::sort(files.begin(), files.end());
  std::vector<std::string> problems;
  for (const auto& f : files) {
    LocaleLanguage lang = ReadLanguageFile(f, problems);
    if (lang.name.empty()) continue;
    if (Find(lang.name, false, false)) problems.push_back(f.string() + ": language '" + lang.name + "' given twice");
    else languages_.push_back(std::move(lang));
  }
  // Every language must carry every term: a missing text would show the other language's.
  std::set<std::string> all;
  // The union over all languages, disabled ones too: with terms {a, b} and {b, c}, the first is
  // reported for c and the second for a.
  for (const auto& l : languages_)
    for (const auto& [term, text] : l.terms) all.insert(term);
  for (const auto& l : languages_)
    for (const auto& term : all)
      if (!l.terms.count(term)) problems.push_back(dir.string() + ": term '" + term + "' has no " + l.name + " text");
  if (!problems.empty()) {
    languages_.clear();
    throw DataError(std::move(problems));
  }
}

std::string Localization::WithoutRegion(std::string_view name) {
  // "English (Canada)" is cut to "English " and then trimmed to "English"; "(Canada)" gives an
  // empty string.
  auto cut = name.find_first_of("(/\\[,{");
  std::string_view base = cut == std::string_view::npos ? name : name.substr(0, cut);
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  while (!base.empty() && base.front() == ' ') base.remove_prefix(1);
  return std::string(base);
}

const LocaleLanguage* Localization::Find(std::string_view name, bool allowDiscardRegion, bool skipDisabled) const {
  // Exact names go first, so "English (Canada)" is not answered with "English" when both exist.
  // The second pass strips both sides, so "English (UK)" can also find "English (US)".
  for (const auto& l : languages_)
    if (l.name == name && (l.enabled || !skipDisabled)) return &l;
  if (!allowDiscardRegion) return nullptr;
  const std::string base = WithoutRegion(name);
  for (const auto& l : languages_)
    if (WithoutRegion(l.name) == base && (l.enabled || !skipDisabled)) return &l;
  return nullptr;
}

bool Localization::HasLanguage(std::string_view name, bool allowDiscardRegion, bool initialize, bool skipDisabled) {
  if (initialize) Initialize();
  return Find(name, allowDiscardRegion, skipDisabled) != nullptr;
}

void Localization::SetCurrentLanguage(std::string_view name) {
  Initialize();
  // Disabled languages are accepted here, unlike in HasLanguage's default.
  const LocaleLanguage* lang = Find(name, true, false);
  if (!lang) {
    engine_.Log("error", "no language '" + std::string(name) + "' in the localisation data");
    return;
  }
  const Scene& s = engine_.scene();
  // The address alone is not enough, since a new scene may reuse it: a last call at frame 500 and
  // now frame 3 also means a new scene.
  bool newScene = &s != labelled_ || s.frame < labelledFrame_;
  labelled_ = &s;
  labelledFrame_ = s.frame;
  if (lang != currentData_) {
    currentData_ = lang;
    current_ = lang->name;
    engine_.trace().Op("Language").Str("name", current_);
  } else if (!newScene) {
    return;  // the per-frame call: nothing to do
  }
  Relabel();
}

std::optional<std::string> Localization::Translate(std::string_view term) const {
  if (!currentData_) return std::nullopt;
  auto it = currentData_->terms.find(term);
  if (it == currentData_->terms.end()) return std::nullopt;
  return it->second;
}

void Localization::Relabel() {
  const Scene& s = engine_.scene();
  for (std::size_t id = 0; id < s.nodes.size(); ++id) {
    const Node& n = s.nodes[id];
    if (n.def->textKey.empty()) continue;
    auto text = Translate(n.def->textKey);
    // A missing text leaves the label as it is and the loop goes on.
    if (!text) {
      engine_.Log("error", "no " + current_ + " text for '" + n.def->textKey + "' (" + n.name() + ")");
      continue;
    }
    if (*text != n.label) engine_.SetLabel(SceneObject{static_cast<std::int32_t>(id)}, *text);
  }
}

}  // namespace kakera

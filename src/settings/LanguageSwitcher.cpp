// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageSwitcher.h"

#include <iterator>

#include "engine/Engine.h"
#include "services/Localization.h"
#include "services/SystemLanguage.h"

namespace kakera {

namespace {

using L = LanguageSwitcher::Language;

// Ties one language value to its script name, its name in Localization, the system language that
// selects it, and its button. Handlers, the name dictionary and the system lookup all read these
// rows.
struct Row {
  L value;
  std::string_view valueName;
  const char* localeName;
  SystemLanguage system;
  const char* systemLog;
  const char* button;
  const char* buttonLog;
};

// In the order of the values.
const Row kRows[] = {
    {L::JPN, "JPN", "Japanese", SystemLanguage::Japanese, "日本語", "PushButton_ChangeLanguag_JPN", "日本語選択"},
    {L::ENG, "ENG", "English", SystemLanguage::English, "英語", "PushButton_ChangeLanguag_ENG", "英語選択"},
    {L::TWA, "TWA", "ChineseTraditional", SystemLanguage::ChineseTraditional, "台湾語", "PushButton_ChangeLanguag_TWA",
     "台湾語選択"},
    {L::CHN, "CHN", "Chinese", SystemLanguage::ChineseSimplified, "中国語", "PushButton_ChangeLanguag_CHN",
     "中国語選択"},
    {L::KOR, "KOR", "Korean", SystemLanguage::Korean, "韓国語", "PushButton_ChangeLanguag_KOR", "韓国語選択"},
    {L::RUS, "RUS", "Russian", SystemLanguage::Russian, "ロシア語", "PushButton_ChangeLanguag_RUS", "ロシア語選択"},
    {L::SPA, "SPA", "Spanish", SystemLanguage::Spanish, "スペイン語", "PushButton_ChangeLanguag_SPA", "スペイン語選択"},
};

// Same order as the enum, whose values count from 0: RUS is 5.
constexpr std::string_view kValueNames[] = {"JPN", "ENG", "TWA", "CHN", "KOR", "RUS", "SPA"};

// Uses the enum value as the index, so a row out of enum order would log another language's button
// text.
const Row& RowOf(L value) { return kRows[static_cast<int>(value)]; }

}  // namespace

const HandlerRegistry& LanguageSwitcher::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("ChangeBySystemLanguage", &LanguageSwitcher::ChangeBySystemLanguage);
    for (const Row& row : kRows) {
      L value = row.value;
      h.AddFn<LanguageSwitcher>(row.button, [value](LanguageSwitcher& c) { c.PushButton(value); });
    }
    // For scripts: ChangeLanguage(RUS).
    h.AddText<LanguageSwitcher>("ChangeLanguage", [](LanguageSwitcher& c, const std::string& name) {
      for (const Row& row : kRows)
        if (row.valueName == name) return c.ChangeLanguage(row.value);
      // An unknown name only logs; the language in force stays.
      c.LogError("ChangeLanguage: no language value '" + name + "'");
    });
    return h;
  }();
  return r;
}

LanguageSwitcher::LanguageSwitcher() {
  // Every value needs an entry before the first ChangeLanguage, whose at() throws on a missing
  // key.
  for (const Row& row : kRows) languageStrDict.emplace(row.value, row.localeName);
}

void LanguageSwitcher::VisitFields(FieldVisitor& v) {
  // A stood-down copy shows (and sets) the choice that is in force.
  v.Enum("currentLanguage", Primary().currentLanguage, kValueNames);
}

void LanguageSwitcher::OnSceneStarted() {
  for (const auto& c : engine().scene().components) {
    auto* other = dynamic_cast<LanguageSwitcher*>(c.get());
    // Only a surviving copy that has no primary itself qualifies, so handing over takes one step
    // and two copies cannot point at each other.
    if (other && other != this && !other->primary_ && engine().scene().nodes[other->self().id].survive) {
      primary_ = other;
      // Returning here skips the system language, so loading the scene again does not undo the
      // player's choice.
      return;
    }
  }
  KeepAcrossScenes();
  ChangeBySystemLanguage();
}

// Scripts can write currentLanguage without calling ChangeLanguage, so the value is applied again
// each frame.
void LanguageSwitcher::Update() {
  if (!primary_) ChangeLanguage(static_cast<Language>(currentLanguage));
}

void LanguageSwitcher::ChangeBySystemLanguage() {
  if (primary_) return primary_->ChangeBySystemLanguage();
  SystemLanguage system = ClassifyLocaleTag(engine().options().systemLocale);
  for (const Row& row : kRows)
    if (row.system == system) {
      ChangeLanguage(row.value);
      LogInfo(row.systemLog);
      return;
    }
  ChangeLanguage(L::ENG);  // every other language, plain Chinese among them
}

void LanguageSwitcher::ChangeLanguage(Language language) {
  if (primary_) return primary_->ChangeLanguage(language);
  // Recorded before the check below: if Localization lacks the language, current() reports the new
  // choice while the texts are not switched.
  currentLanguage = static_cast<int>(language);
  const std::string& name = languageStrDict.at(language);
  Localization& loc = Localization::Of(engine());
  if (loc.HasLanguage(name, true, true, true)) loc.SetCurrentLanguage(name);
}

// The change goes to the primary if there is one, but the log line comes from the copy whose
// button was pressed.
void LanguageSwitcher::PushButton(Language language) {
  ChangeLanguage(language);
  LogInfo(RowOf(language).buttonLog);
}

}  // namespace kakera

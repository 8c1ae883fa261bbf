// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chooses the language of every localised text: the device's language at start, then the
// language buttons. Its object survives scene changes, so the choice holds in later scenes.
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace kakera {

class LanguageSwitcher : public ComponentOf<LanguageSwitcher> {
 public:
  static constexpr std::string_view kName = "LanguageSwitcher";
  static const HandlerRegistry& Handlers();

  enum class Language { JPN, ENG, TWA, CHN, KOR, RUS, SPA };

  LanguageSwitcher();
  void VisitFields(FieldVisitor& v) override;
  void OnSceneStarted() override;
  void Update() override;

  void ChangeBySystemLanguage();
  void ChangeLanguage(Language language);
  void PushButton(Language language);  // the seven PushButton_ChangeLanguag_XXX
  Language current() const { return static_cast<Language>(Primary().currentLanguage); }

 private:
  LanguageSwitcher& Primary() { return primary_ ? *primary_ : *this; }
  const LanguageSwitcher& Primary() const { return primary_ ? *primary_ : *this; }

  int currentLanguage = 0;  // a Language, held as its value so that scripts can set it
  std::map<Language, std::string> languageStrDict;
  // Set when an earlier copy already survives (the title scene loaded again): this copy then
  // hands everything to that one instead of fighting it every frame.
  LanguageSwitcher* primary_ = nullptr;
};

}  // namespace kakera

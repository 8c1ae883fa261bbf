// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace kakera {

namespace {

// Reads the locale variables for a language tag and, as a separate step, sorts a tag into one of
// the game's languages. Neither step keeps state or calls the other. Empty, C and POSIX tags are
// passed over in the first step only; the second takes whatever tag it is given.
bool Usable(std::string_view tag) { return !tag.empty() && tag != "C" && tag != "POSIX" && tag.rfind("C.", 0) != 0; }

std::vector<std::string> Parts(std::string_view tag) {
  // Drop the encoding and modifier ("ja_JP.UTF-8@x"), then split on '_' and '-'.
  tag = tag.substr(0, tag.find_first_of(".@"));
  // Starting with one empty part keeps parts[0] valid even for an empty tag.
  std::vector<std::string> parts(1);
  for (char c : tag) {
    if (c == '_' || c == '-') parts.emplace_back();
    else parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return parts;
}

}  // namespace

std::string LocaleTagFromEnvironment() {
  if (const char* l = std::getenv("LANGUAGE")) {
    std::string_view list(l);
    while (!list.empty()) {
      auto colon = list.find(':');
      std::string_view first = list.substr(0, colon);
      if (Usable(first)) return std::string(first);
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  // An unusable value does not end the search: with LC_ALL=C and LANG=ja_JP the result is ja_JP.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && Usable(v)) return v;
  return {};
}

SystemLanguage ClassifyLocaleTag(std::string_view tag) {
  auto parts = Parts(tag);
  const std::string& lang = parts[0];
  if (lang == "ja") return SystemLanguage::Japanese;
  if (lang == "en") return SystemLanguage::English;
  if (lang == "ko") return SystemLanguage::Korean;
  if (lang == "ru") return SystemLanguage::Russian;
  if (lang == "es") return SystemLanguage::Spanish;
  if (lang != "zh") return SystemLanguage::Other;
  // The first known subtag from the left decides, so zh-Hant-CN is Traditional although cn
  // follows.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
  }
  return SystemLanguage::Chinese;
}

}  // namespace kakera

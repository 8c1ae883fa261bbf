// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace kakera {

enum class SystemLanguage {
  Japanese,
  English,
  ChineseTraditional,
  ChineseSimplified,
  Chinese,  // no script or region that tells which
  Korean,
  Russian,
  Spanish,
  Other,
};

// The first usable tag of LANGUAGE (a colon list), LC_ALL, LC_MESSAGES, LANG; "" if none.
std::string LocaleTagFromEnvironment();

// "ja_JP.UTF-8", "zh-Hant", "zh_CN" ... to a language; unknown and empty tags give Other.
SystemLanguage ClassifyLocaleTag(std::string_view tag);

}  // namespace kakera

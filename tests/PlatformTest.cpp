// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Utf8.h"
#include "services/SystemLanguage.h"

using kakera::ClassifyLocaleTag;
using kakera::SystemLanguage;

// Checks how a locale tag is classified, which environment variable supplies that tag, and how
// UTF-8 is decoded, including what is refused. The tests share no data, but the environment one
// changes variables of the whole process and leaves all four it sets unset at its end.
TEST(SystemLanguage, LocaleTagsMapToLanguages) {
  struct Case {
    const char* tag;
    SystemLanguage lang;
  } cases[] = {
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"en_GB", SystemLanguage::English},
      {"de", SystemLanguage::Other},
      {"", SystemLanguage::Other},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::Chinese},
      {"ko_KR", SystemLanguage::Korean},
      {"ru_RU.KOI8-R", SystemLanguage::Russian},
      {"es_MX", SystemLanguage::Spanish},
      {"jam", SystemLanguage::Other},
  };
  // "jam" must not pass for Japanese on its first two letters, and a bare "zh" stays Chinese
  // because neither script nor region settles which kind.
  for (const auto& c : cases) EXPECT_EQ(ClassifyLocaleTag(c.tag), c.lang) << c.tag;
}

TEST(SystemLanguage, EnvironmentOrderSkipsEmptyAndCLocales) {
  ::setenv("LANGUAGE", ":C", 1);
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
  ::setenv("LANG", "ja_JP.UTF-8", 1);
  // The empty item and the "C" in LANGUAGE and the empty LC_ALL are passed over, so LC_MESSAGES
  // answers before LANG.
  EXPECT_EQ(kakera::LocaleTagFromEnvironment(), "ko_KR.UTF-8");
  ::setenv("LANGUAGE", "zh_TW:en", 1);
  // LC_MESSAGES is still set, so this shows LANGUAGE going first, and only the first item of its
  // colon list being returned.
  EXPECT_EQ(kakera::LocaleTagFromEnvironment(), "zh_TW");
  ::unsetenv("LANGUAGE");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LC_ALL", "C.UTF-8", 1);
  // "C.UTF-8" is skipped like plain "C", codeset or not, which leaves LANG.
  EXPECT_EQ(kakera::LocaleTagFromEnvironment(), "ja_JP.UTF-8");
  ::unsetenv("LC_ALL");
  ::unsetenv("LANG");
  EXPECT_EQ(kakera::LocaleTagFromEnvironment(), "");
}

TEST(Utf8, DecodesWellFormedSequencesAndRefusesTheRest) {
  // The bytes E3 81 82 carry the payloads 3, 1 and 2: 0x3000 + 0x40 + 2 = 0x3042.
  const struct {
    const char* bytes;
    std::uint32_t cp;
    int length;  // 0: refused
  } cases[] = {
      {"A", 'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE3\x81\x82", 0x3042, 3},
      {"\xF0\x9F\xA7\xB8", 0x1F9F8, 4},
      {"\xE3\x81", 0, 0},  // cut short
      {"\xC0\xAF", 0, 0},
      {"\xE0\x80\xAF", 0, 0},      // overlong
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\x80", 0, 0},
      {"\xFF", 0, 0},
      {"\xE3\x41\x82", 0, 0},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a decoder that leaves length unwritten on refusal
    // fails.
    int length = -1;
    EXPECT_EQ(kakera::DecodeUtf8(c.bytes, 0, length), c.cp) << c.bytes;
    EXPECT_EQ(length, c.length) << c.bytes;
  }
  int length = -1;
  // Offset 2 is the end of "ab", where there is nothing to decode.
  EXPECT_EQ(kakera::DecodeUtf8("ab", 2, length), 0u);
  EXPECT_EQ(length, 0);
}

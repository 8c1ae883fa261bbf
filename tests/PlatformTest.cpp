#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/SystemLanguage.h"

using kakera::ClassifyLocaleTag;
using kakera::SystemLanguage;

TEST(SystemLanguage, LocaleTagsMapToLanguages) {
  struct Case {
    const char* tag;
    SystemLanguage lang;
  } cases[] = {
      {"ja_JP.UTF-8", SystemLanguage::Japanese},       {"en_GB", SystemLanguage::English},
      {"de", SystemLanguage::Other},                   {"", SystemLanguage::Other},
      {"zh_TW", SystemLanguage::ChineseTraditional},   {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional}, {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
      {"zh_CN", SystemLanguage::ChineseSimplified},    {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},  {"zh", SystemLanguage::Chinese},
      {"ko_KR", SystemLanguage::Korean},               {"ru_RU.KOI8-R", SystemLanguage::Russian},
      {"es_MX", SystemLanguage::Spanish},              {"jam", SystemLanguage::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyLocaleTag(c.tag), c.lang) << c.tag;
}

TEST(SystemLanguage, EnvironmentOrderSkipsEmptyAndCLocales) {
  ::setenv("LANGUAGE", ":C", 1);
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
  ::setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(kakera::LocaleTagFromEnvironment(), "ko_KR.UTF-8");
  ::setenv("LANGUAGE", "zh_TW:en", 1);
  EXPECT_EQ(kakera::LocaleTagFromEnvironment(), "zh_TW");
  ::unsetenv("LANGUAGE");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(kakera::LocaleTagFromEnvironment(), "ja_JP.UTF-8");
  ::unsetenv("LC_ALL");
  ::unsetenv("LANG");
  EXPECT_EQ(kakera::LocaleTagFromEnvironment(), "");
}

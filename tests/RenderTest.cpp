// Every text of every scene, in every language, can be drawn: glyphs in the fonts, and the
// wrapped text inside its box at the size the renderer ends up with.
#include <gtest/gtest.h>

#include <sstream>

#include "GameHarness.h"
#include "app/window/TextCheck.h"
#include "platform/Localization.h"

namespace kakera::window {
namespace {

TEST(RenderText, EveryObjectOfEverySceneFitsInEveryLanguage) {
  TextCheck check;
  ASSERT_EQ(check.fontError(), "") << "the text checks need the game's fonts (fonts-noto-cjk, fonts-noto-color-emoji)";
  std::ostringstream problems;
  for (const char* sceneName : {"TitleScene", "GameScene", "EndScene", "PerfectEndScene"}) {
    kakera::testing::GameHarness h(sceneName);
    Engine& engine = *h.engine;
    Localization& loc = Localization::Of(engine);
    loc.Initialize();
    for (const char* code : {"en", "ja", "ko", "zh-Hans", "zh-Hant", "es", "ru"}) {
      const LocaleLanguage* lang = nullptr;
      for (const LocaleLanguage& l : loc.Languages())
        if (l.code == code) lang = &l;
      ASSERT_TRUE(lang) << "no language with code " << code << " in data/locale";
      loc.SetCurrentLanguage(lang->name);
      ASSERT_EQ(loc.CurrentLanguage(), lang->name);
      // Hidden dialogs and close-ups count too: they are relabelled with the rest.
      for (const TextProblem& p : check.Check(engine.scene(), true))
        problems << sceneName << " " << code << " " << p.object << ": " << p.problem << '\n';
    }
  }
  EXPECT_EQ(problems.str(), "");
}

}  // namespace
}  // namespace kakera::window

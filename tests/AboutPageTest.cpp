// SPDX-License-Identifier: GPL-3.0-or-later
// The settings menu's about page: opened from the menu by tap, closed by its button and by Esc,
// the build's version on it, and the same credits in every language.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/Script.h"
#include "engine/Version.h"
#include "game/AboutPage.h"
#include "services/Localization.h"

namespace {

using kakera::testing::Harness;

// The game with its menu open, as a player gets there: the gear, then the About button.
void OpenMenu(Harness& h) {
  h.Settle();
  h.Force("tutorial01", false);
  h.Force("upperUI", true);
  ASSERT_EQ(h.Tap("upperMenuButton01"), "upperMenuButton01");
  h.Frames(1);
  ASSERT_TRUE(h.Shown("SettingBG_Black"));
}

// What Esc presses: the buttons marked as closing a view on screen that a tap at their centre
// reaches. Over the menu only the about page's own close may be one of them.
std::vector<std::string> EscCandidates(Harness& h) {
  std::vector<std::string> out;
  const auto& scene = h.scene();
  for (int id : kakera::ReachableButtons(scene)) {
    const int view = scene.nodes[id].def->look.closes;
    if (view >= 0 && scene.Visible(view)) out.push_back(scene.nodes[id].name());
  }
  return out;
}

TEST(AboutPage, TheMenusAboutButtonOpensThePageItsCloseAndEscLeaveTheMenuAsItWas) {
  Harness h("GameScene");
  OpenMenu(h);
  EXPECT_FALSE(h.Shown("aboutPage01"));
  EXPECT_EQ(EscCandidates(h), std::vector<std::string>{"settingCloseButton01"});

  ASSERT_EQ(h.Tap("settingAboutButton01"), "settingAboutButton01");
  h.Frames(1);
  EXPECT_TRUE(h.Shown("aboutPage01"));
  EXPECT_EQ(h.Tap("settingTitleButton01"), "aboutPage01") << "the page keeps taps off the menu under it";
  EXPECT_EQ(EscCandidates(h), std::vector<std::string>{"aboutClose01"});

  EXPECT_EQ(h.Tap("aboutClose01"), "aboutClose01");
  h.Frames(1);
  EXPECT_FALSE(h.Shown("aboutPage01"));
  EXPECT_TRUE(h.Shown("SettingBG_Black")) << "closing the page goes back to the menu";
  EXPECT_EQ(EscCandidates(h), std::vector<std::string>{"settingCloseButton01"});

  // Esc, the second time: what it would press closes the page too.
  h.Tap("settingAboutButton01");
  h.Frames(1);
  h.engine->Press(h.Id(EscCandidates(h).at(0)));
  h.Frames(1);
  EXPECT_FALSE(h.Shown("aboutPage01"));
  EXPECT_TRUE(h.Shown("SettingBG_Black"));
}

// The version comes from the build, written when the page opens: the scene file holds none,
// and opening the page again writes nothing more.
TEST(AboutPage, ShowsTheBuildsVersionWrittenWhenItOpens) {
  Harness h("GameScene");
  OpenMenu(h);
  EXPECT_EQ(h.Label("aboutVersion01"), "") << "the scene file states no version of its own";
  h.Tap("settingAboutButton01");
  h.Frames(1);
  EXPECT_EQ(h.Label("aboutVersion01"), "Kakera " + std::string(kakera::Version()));
  EXPECT_EQ(h.Label("aboutVersion01"), kakera::AboutPage::VersionLine());

  h.Tap("aboutClose01");
  h.Take();
  h.Tap("settingAboutButton01");
  h.Frames(1);
  for (const std::string& line : h.Take()) EXPECT_EQ(line.find("SetLabel"), std::string::npos) << line;
}

// `name` as a whole: SDL2 is not found in SDL2_ttf.
bool Names(const std::string& text, const std::string& name) {
  auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const auto end = at + name.size();
    if ((at == 0 || !part(text[at - 1])) && (end == text.size() || !part(text[end]))) return true;
  }
  return false;
}

// Every language says the page in its own words, while the names of the game, the licences,
// the fonts, the libraries and the music tools stay as they are; a language change keeps the
// version line.
TEST(AboutPage, EveryLanguageNamesEveryLicenceFontLibraryAndTool) {
  const struct {
    const char* label;
    std::vector<std::string> names;
  } kNamed[] = {
      {"aboutPage01_Title", {}},
      {"settingAboutButton01", {}},
      {"aboutMadeBy01", {"Kakera"}},
      {"aboutLicence01", {"GPL-3.0-or-later", "CC-BY-SA-4.0"}},
      {"aboutFonts01", {"Noto Sans CJK", "Noto Color Emoji", "SIL Open Font License 1.1", "DejaVu Sans"}},
      {"aboutLibraries01", {"SDL2", "SDL2_ttf", "nanosvg", "libpng", "libvorbis", "libunibreak", "nlohmann/json"}},
      {"aboutMusic01", {"FluidSynth", "TimGM6mb"}},
  };
  Harness h("GameScene");
  OpenMenu(h);
  h.Tap("settingAboutButton01");
  h.Frames(1);
  auto& loc = kakera::Localization::Of(*h.engine);
  loc.Initialize();
  ASSERT_EQ(loc.Languages().size(), 7u);
  const kakera::LocaleLanguage* english = nullptr;
  for (const auto& language : loc.Languages())
    if (language.code == "en") english = &language;
  ASSERT_TRUE(english);
  for (const auto& language : loc.Languages()) {
    SCOPED_TRACE(language.code);
    loc.SetCurrentLanguage(language.name);
    for (const auto& n : kNamed) {
      const std::string& key = h.scene().nodes[h.Id(n.label)].def->textKey;
      auto term = language.terms.find(key);
      ASSERT_NE(term, language.terms.end()) << n.label << " has no text '" << key << "'";
      const std::string& shown = h.Label(n.label);
      EXPECT_EQ(shown, term->second) << n.label;
      EXPECT_FALSE(shown.empty()) << n.label;
      if (&language != english) {
        EXPECT_NE(shown, english->terms.at(key)) << n.label << " is left in English";
      }
      for (const std::string& name : n.names)
        EXPECT_TRUE(Names(shown, name)) << n.label << " lacks " << name << ": " << shown;
    }
    EXPECT_EQ(h.Label("aboutVersion01"), kakera::AboutPage::VersionLine());
  }
}

}  // namespace

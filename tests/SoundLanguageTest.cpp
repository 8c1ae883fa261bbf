// SPDX-License-Identifier: GPL-3.0-or-later
// The sound switches and one-shot sounds, the language choice from the system language and
// the buttons, and the localisation data that the scenes' labels rely on.
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Errors.h"
#include "engine/FieldAccess.h"
#include "services/Localization.h"
#include "settings/LanguageSwitcher.h"

namespace kakera::testing {
namespace {

using Lines = std::vector<std::string>;
using Lang = LanguageSwitcher::Language;

// ---- sound ----

TEST(SoundSwitches, EachPlaysItsClickThenLogsThenSwapsTheLooksThenSetsTheMixer) {
  Harness r("TitleScene", Options());
  // The title's buttons can be tapped from 8 seconds on.
  r.WaitUntil(8);
  r.Take();
  // The presses run in this order on one title, so each row's mixer values include the presses
  // before it: BGM and SE go from 0, 0 to -80, 0, then -80, -80, then 0, -80 and back to 0, 0. The
  // ON button is the one shown while the sound is on. Pressing it mutes, so the log line "BGM ON"
  // names the button pressed and not the new state.
  const struct {
    const char* tap;
    Lines lines;
    double bgm, se;
  } presses[] = {
      {"Button_BGM_ON01",
       {"8.000 PlaySe SE_UI[0] ui_click", "8.000 Log info BGM ON", "8.000 SetShown Button_BGM_ON01 false",
        "8.000 SetShown Button_BGM_OFF01 true", "8.000 Mixer BGMVol -80"},
       -80,
       0},
      {"Button_SE_ON01",
       {"8.000 PlaySe SE_UI[0] ui_click", "8.000 Log info SE ON", "8.000 SetShown Button_SE_ON01 false",
        "8.000 SetShown Button_SE_OFF01 true", "8.000 Mixer SEVol -80"},
       -80,
       -80},
      {"Button_BGM_OFF01",
       {"8.000 PlaySe SE_UI[0] ui_click", "8.000 Log info BGM OFF", "8.000 SetShown Button_BGM_ON01 true",
        "8.000 SetShown Button_BGM_OFF01 false", "8.000 Mixer BGMVol 0"},
       0,
       -80},
      {"Button_SE_OFF01",
       {"8.000 PlaySe SE_UI[0] ui_click", "8.000 Log info SE OFF", "8.000 SetShown Button_SE_ON01 true",
        "8.000 SetShown Button_SE_OFF01 false", "8.000 Mixer SEVol 0"},
       0,
       0},
  };
  // No frame runs between the taps, so each line carries the stamp 8.000 and the comparison also
  // fixes the order of the steps within one press.
  for (const auto& p : presses) {
    r.Tap(p.tap);
    EXPECT_EQ(r.Take({"PlaySe", "Log", "SetShown", "Mixer"}), p.lines) << p.tap;
    EXPECT_EQ(r.engine->mixer().at("BGMVol"), p.bgm) << p.tap;
    EXPECT_EQ(r.engine->mixer().at("SEVol"), p.se) << p.tap;
  }
}

TEST(SoundSwitches, NothingIsRememberedAndNothingIsResetByAScene) {
  // Both runs share this folder, so a switch setting saved by the first would be found by the
  // second.
  auto saveDir = FreshDir("sound");
  EngineOptions o = Options();
  o.saveDir = saveDir;
  {
    Harness r("TitleScene", o);
    r.WaitUntil(8);
    r.Tap("Button_BGM_ON01");
    // Within the run the mixer keeps the press, while a newly loaded title shows its looks as
    // authored: a scene start sets neither.
    r.engine->LoadScene("TitleScene");
    // Gives the newly loaded title some frames before its state is read.
    r.RunFor(0.1);
    EXPECT_EQ(r.engine->mixer().at("BGMVol"), -80);
    EXPECT_TRUE(r.scene().nodes[r.Id("Button_BGM_ON01")].activeSelf);
    EXPECT_FALSE(r.scene().nodes[r.Id("Button_BGM_OFF01")].activeSelf);
  }
  // The first harness has been destroyed at the end of the block, so only what lies in the save
  // folder could carry over.
  Harness again("TitleScene", o);
  EXPECT_EQ(again.engine->mixer().at("BGMVol"), 0) << "a new run starts from the authored mixer";
  EXPECT_TRUE(again.scene().nodes[again.Id("Button_BGM_ON01")].activeSelf);
}

TEST(SoundOneShots, EachHandlerPlaysItsSlotsAndCharaSound03StartsTwoAtOnce) {
  auto data = FreshDir("sounddata");
  // A made-up scene with one SoundManager whose slots all hold different clip names. A handler
  // that reads the wrong array or the wrong index therefore shows up in the log.
  WriteFile(data / "scenes/SoundProbe.json", R"({"scene": "SoundProbe", "objects": [
    {"name": "Sound", "components": [{"class": "SoundManager", "bind": {
      "SE_Title": ["t0"], "SE_Tuto": ["u0", "u1", "u2", "u3"], "SE_Game": ["g0", "g1"],
      "SE_End": ["e0", "e1", "e2"], "SE_UI": ["ui0"]}}]}]})");
  EngineOptions o = Options();
  o.dataDir = data;
  Harness r("SoundProbe", o);
  r.Take();
  const struct {
    const char* handler;
    Lines plays;
  } cases[] = {
      {"TarvinLogo01", {"SE_Title[0] t0"}},        {"TutorialBookSound01", {"SE_Tuto[0] u0"}},
      {"TutorialBookSound02", {"SE_Tuto[1] u1"}},  {"TutorialBookSound03", {"SE_Tuto[2] u2"}},
      {"TutorialBookSound04", {"SE_Tuto[0] u0"}},  {"TutorialCharaSound01", {"SE_Tuto[0] u0"}},
      {"TutorialCharaSound02", {"SE_Tuto[1] u1"}}, {"TutorialCharaSound03", {"SE_Tuto[0] u0", "SE_Tuto[1] u1"}},
      {"TutorialCharaSound04", {"SE_Tuto[2] u2"}}, {"TutorialCharaSound05", {"SE_Tuto[3] u3"}},
      {"CutIn_UnlockSound01", {"SE_Game[0] g0"}},  {"Room08_Jump01", {"SE_Game[0] g0"}},
      {"Room09_DrinkWater01", {"SE_Game[0] g0"}},  {"Room09_WaterSpray01", {"SE_Game[1] g1"}},
      {"Room09_Champagne01", {"SE_Game[0] g0"}},   {"OutSide_Eat01", {"SE_Game[0] g0"}},
      {"ClearCharaWalk01", {"SE_End[0] e0"}},      {"EndText01", {"SE_End[0] e0"}},
      {"EndCharaZipper01", {"SE_End[0] e0"}},      {"EndCharaHood01", {"SE_End[1] e1"}},
      {"EndCharaClothes01", {"SE_End[2] e2"}},     {"FireWork_SE01", {"SE_End[1] e1"}},
  };
  for (const auto& c : cases) {
    // The handler is called by name, with no object or animation to trigger it. Several handlers
    // share a slot, such as EndText01 and EndCharaZipper01 on SE_End[0], so the clip heard depends
    // on what the scene binds there.
    r.Call("SoundManager", c.handler);
    Lines want;
    // No frame has run since the start, so the expected stamp stays 0.000, also for both sounds of
    // TutorialCharaSound03.
    for (const auto& p : c.plays) want.push_back("0.000 PlaySe " + p);
    EXPECT_EQ(r.Take({"PlaySe"}), want) << c.handler;  // same moment, in order
  }
}

// A sound that goes with an object's appearance plays each time the game shows it, and not when
// a save puts the object back as the scene loads (a resumed garden does not drink again).
TEST(SoundOneShots, AnAppearancesSoundPlaysWhenShownButNotWhenASaveBringsItBack) {
  auto saveDir = FreshDir("appear");
  EngineOptions o = Options();
  o.saveDir = saveDir;
  // Takes the Invoke lines logged so far and keeps those that call a SoundManager handler, since
  // other components log Invoke too.
  auto sounds = [](Harness& r) {
    Lines out;
    for (const auto& l : r.Take({"Invoke"}))
      if (l.find("SoundManager.") != std::string::npos) out.push_back(l);
    return out;
  };
  {
    Harness r("GameScene", o);
    r.RunFor(1.6);
    r.Take();
    r.SetShown("room09Plant03", true);
    r.RunFor(0.5);
    // The plant is shown at 1.6 and its sound is invoked 0.2 seconds later, inside the half second
    // run above.
    EXPECT_EQ(sounds(r), (Lines{"1.800 Invoke SoundManager.Room09_DrinkWater01"}));
    // Saved while the plant is shown, so the next run has it to put back.
    r.Get<GameManager>().SaveProgressNow();
  }
  Harness again("GameScene", o);
  // Shows that the save did bring the plant back; without this the silence checked below could
  // just mean that it is missing.
  EXPECT_TRUE(again.scene().nodes[again.Id("room09Plant03")].activeSelf);
  // Well past the 0.2 seconds the sound took in the first run, so a late one would be caught.
  again.RunFor(2);
  EXPECT_TRUE(sounds(again).empty());
}

// ---- language ----

std::string Current(Harness& r) { return Localization::Of(*r.engine).CurrentLanguage(); }

TEST(LanguageFromTheSystem, EveryLocaleTagMapsAsTheTableSays) {
  // Chinese is told apart by region or script: TW, HK and Hant give the traditional language, CN,
  // SG and Hans the other. A bare "zh" names neither and falls back to English like an unsupported
  // tag. The fallback logs nothing, while a real English tag such as en_GB does, so the log column
  // separates the two.
  const struct {
    const char* tag;
    const char* language;
    Lang value;
    const char* log;  // "" for none
  } cases[] = {
      {"ja_JP.UTF-8", "Japanese", Lang::JPN, "日本語"},
      {"en_GB", "English", Lang::ENG, "英語"},
      {"zh_TW", "ChineseTraditional", Lang::TWA, "台湾語"},
      {"zh_HK", "ChineseTraditional", Lang::TWA, "台湾語"},
      {"zh-Hant", "ChineseTraditional", Lang::TWA, "台湾語"},
      {"zh_CN", "Chinese", Lang::CHN, "中国語"},
      {"zh-Hans", "Chinese", Lang::CHN, "中国語"},
      {"zh_SG", "Chinese", Lang::CHN, "中国語"},
      {"zh", "English", Lang::ENG, ""},
      {"ko_KR", "Korean", Lang::KOR, "韓国語"},
      {"ru_RU", "Russian", Lang::RUS, "ロシア語"},
      {"es_MX", "Spanish", Lang::SPA, "スペイン語"},
      {"de_DE", "English", Lang::ENG, ""},
      {"", "English", Lang::ENG, ""},
  };
  // The language is chosen as the scene starts, so each tag needs a harness of its own.
  for (const auto& c : cases) {
    Harness r("TitleScene", Options(c.tag));
    EXPECT_EQ(Current(r), c.language) << c.tag;
    // The switcher's own value and the language name held by Localization are separate states, and
    // both must agree with the row.
    EXPECT_EQ(r.Get<LanguageSwitcher>().current(), c.value) << c.tag;
    Lines want{"0.000 Language " + std::string(c.language)};
    if (*c.log) want.push_back("0.000 Log info " + std::string(c.log));
    EXPECT_EQ(r.Take({"Language", "Log"}), want) << c.tag;
  }
}

TEST(LanguageButtons, SwitchThenLogAndTheSameLanguageAgainChangesNothing) {
  Harness r("TitleScene", Options("ja_JP"));
  r.WaitUntil(8);
  r.Take();
  // The rows form a chain, each starting from the language the one before it left. The last two
  // press the same button: the first changes Spanish to Japanese, the second finds Japanese
  // already set and only logs the press.
  const struct {
    const char* button;
    const char* language;  // "" when it is the current one already
    const char* log;
    const char* start;  // the start button's label afterwards
  } presses[] = {
      {"TitleLanguageENG01", "English", "英語選択", "Start"},
      {"TitleLanguageTWA01", "ChineseTraditional", "台湾語選択", "開始"},
      {"TitleLanguageCHN01", "Chinese", "中国語選択", "开始"},
      {"TitleLanguageKOR01", "Korean", "韓国語選択", "시작"},
      {"TitleLanguageRUS01", "Russian", "ロシア語選択", "Начать"},
      {"TitleLanguageSPA01", "Spanish", "スペイン語選択", "Empezar"},
      {"TitleLanguageJPN01", "Japanese", "日本語選択", "スタート"},
      {"TitleLanguageJPN01", "", "日本語選択", "スタート"},
  };
  for (const auto& p : presses) {
    r.Tap(p.button);
    Lines want;
    // The Language line is expected only on a real change, and before the press's own log line.
    if (*p.language) want.push_back("8.000 Language " + std::string(p.language));
    want.push_back("8.000 Log info " + std::string(p.log));
    EXPECT_EQ(r.Take({"Language", "Log"}), want) << p.button;
    // No frame has run since the tap, so the label must have been rewritten within the press
    // itself.
    EXPECT_EQ(r.Label("TitleStartButton01"), p.start) << p.button;
  }
}

TEST(LanguagePerFrame, OtherChangesLastOneFrameAndTheRepeatedCallIsFree) {
  Harness r("TitleScene", Options("ko_KR"));
  r.RunFor(0.5);
  r.Take();
  r.RunFor(1);
  // The switcher sets its language again in each frame. A call that changes nothing must neither
  // log nor rewrite labels, or this second would give about sixty sets of lines.
  EXPECT_EQ(r.Take({"Language", "SetLabel"}), Lines{}) << "a second of frames re-sets the same language for free";
  // Goes past the switcher, which still holds Korean and will put it back in its next frame.
  Localization::Of(*r.engine).SetCurrentLanguage("Spanish");
  EXPECT_EQ(Current(r), "Spanish");
  r.engine->FixedFrame();
  EXPECT_EQ(Current(r), "Korean");
  // The two stamps lie one frame of 1/60 second apart: 1.500 + 0.017 = 1.517.
  EXPECT_EQ(r.Take({"Language"}), (Lines{"1.500 Language Spanish", "1.517 Language Korean"}));
}

// A title scene on a locale folder holding only the languages given.
std::filesystem::path TitleWithLocales(const std::map<std::string, std::string>& files) {
  auto data = FreshDir("locale");
  // copy_file does not create missing folders, so this one has to exist first.
  std::filesystem::create_directories(data / "scenes");
  std::filesystem::copy_file(GameData() / "scenes/TitleScene.json", data / "scenes/TitleScene.json");
  std::filesystem::copy_file(GameData() / "scenes/GameScene.json", data / "scenes/GameScene.json");
  // The map's keys are whole file names such as "ru.json". Languages that are not in the map are
  // simply absent from the folder.
  for (const auto& [name, text] : files) WriteFile(data / "locale" / name, text);
  return data;
}

// Gives the shipped file of one language as text, so that a test can write it elsewhere, whole or
// edited. A code without a file gives an empty string.
std::string LocaleFile(const std::string& code) {
  std::ifstream in(GameData() / "locale" / (code + ".json"));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LanguageButtons, ALanguageTheDataLacksIsRecordedButLeavesTheTextsAlone) {
  std::string disabledRussian = LocaleFile("ru");
  // Replacing zero characters is an insertion: the new key goes in just before "code", and the
  // rest of the file stays as it was. If the file had no such key, replace would throw.
  disabledRussian.replace(disabledRussian.find("\"code\""), 0, "\"enabled\": false, ");
  // The same outcome is expected whether the Russian file does not exist or exists but is switched
  // off.
  const struct {
    const char* why;
    std::map<std::string, std::string> files;
  } cases[] = {
      {"absent", {{"en.json", LocaleFile("en")}, {"ja.json", LocaleFile("ja")}}},
      {"disabled", {{"en.json", LocaleFile("en")}, {"ja.json", LocaleFile("ja")}, {"ru.json", disabledRussian}}},
  };
  for (const auto& c : cases) {
    EngineOptions o = Options("ja_JP");
    o.dataDir = TitleWithLocales(c.files);
    Harness r("TitleScene", o);
    r.WaitUntil(8);
    r.Take();
    r.Tap("TitleLanguageRUS01");
    // About thirty frames in which the switcher keeps asking for Russian. Each request must stay
    // without effect and without a log line.
    r.RunFor(0.5);
    EXPECT_EQ(r.Take({"Language", "Log", "SetLabel"}), Lines{"8.000 Log info ロシア語選択"}) << c.why;
    // The two states part here: the switcher remembers the choice as RUS, while Localization and
    // the labels stay Japanese.
    EXPECT_EQ(r.Get<LanguageSwitcher>().current(), Lang::RUS) << c.why;
    EXPECT_EQ(Current(r), "Japanese") << c.why;
    EXPECT_EQ(r.Label("TitleStartButton01"), "スタート") << c.why;
  }
}

TEST(LanguageAcrossScenes, TheChoiceSurvivesAndTheGamesLanguagePageReachesIt) {
  Harness r("TitleScene", Options("ja_JP"));
  r.WaitUntil(8);
  r.Tap("TitleStartButton01");
  // The game loads 1.5 seconds after the press, so 0.1 seconds of it have run. The clock starts
  // again with each scene, which is why the lines below are stamped 0.100.
  r.RunFor(1.6);
  ASSERT_EQ(r.scene().name, "GameScene");
  ASSERT_NE(r.scene().FindComponent("LanguageSwitcher"), nullptr);
  r.Take();
  // Presses by id without hit-testing, so the language page need not be opened first.
  r.engine->Press(r.Id("languageButtonKOR01"));  // the in-game language page's second binding
  EXPECT_EQ(r.Take({"Language", "Log"}), (Lines{"0.100 Language Korean", "0.100 Log info 韓国語選択"}));

  // Back at the title (a second copy of the switcher comes with it): the choice holds, the
  // title is labelled in it, and nothing flips between languages from frame to frame.
  r.engine->LoadScene("TitleScene");
  r.RunFor(2);
  ASSERT_EQ(r.scene().name, "TitleScene");
  EXPECT_EQ(Current(r), "Korean");
  EXPECT_EQ(r.Label("TitleStartButton01"), "시작");
  Lines lines = r.Take({"Language", "Log"});
  // The system language is Japanese, so a second switcher that chose its language anew at start
  // would log a Language line or the Japanese name. Neither may appear in these two seconds.
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                           [](const std::string& l) {
                             return l.find("Language") != std::string::npos || l.find("日本語") != std::string::npos;
                           }))
      << lines.size() << " lines, first: " << (lines.empty() ? "" : lines[0]);
  r.WaitUntil(8);
  r.Tap("TitleLanguageENG01");
  // Sixty frames with two switchers. If the press had reached only one of them, they would undo
  // each other's language frame by frame and the log would hold far more than one line.
  r.RunFor(1);
  EXPECT_EQ(Current(r), "English");
  EXPECT_EQ(r.Take({"Language"}), Lines{"8.000 Language English"});
  auto dump = StateDump(*r.engine);
  EXPECT_EQ(dump["components"]["LanguageSwitcher"]["currentLanguage"], "ENG");
  // The "#2" entry is the second switcher, which must hold the new choice as well. The dump gives
  // the enum's name, ENG, not the name "English" that Localization uses.
  EXPECT_EQ(dump["components"]["LanguageSwitcher#2"]["currentLanguage"], "ENG");
}

// ---- localisation data ----

TEST(Localization, LanguageNamesMatchWithOrWithoutARegion) {
  Harness r("TitleScene", Options());
  Localization& loc = Localization::Of(*r.engine);
  // With discardRegion set, a part in round or square brackets is ignored: "English (Canada)" is
  // found as English, but not when the whole name must match. Upper and lower case count, so
  // "english" is not found.
  const struct {
    const char* name;
    bool discardRegion, found;
  } cases[] = {{"English", false, true},        {"English (Canada)", true, true},    {"English (Canada)", false, false},
               {"Spanish [Latin]", true, true}, {"ChineseTraditional", false, true}, {"Klingon", true, false},
               {"english", true, false}};
  for (const auto& c : cases) EXPECT_EQ(loc.HasLanguage(c.name, c.discardRegion), c.found) << c.name;
}

TEST(Localization, EveryLocalisedLabelOfTheScenesHasATextInEveryLanguageAndStartsInEnglish) {
  Harness r("TitleScene", Options());
  Localization& loc = Localization::Of(*r.engine);
  // Stops the test if a language failed to load, since the loops below check only the languages
  // that are there.
  ASSERT_EQ(loc.Languages().size(), 7u);
  const LocaleLanguage* english = nullptr;
  for (const auto& l : loc.Languages())
    if (l.name == "English") english = &l;
  ASSERT_TRUE(english);
  int keys = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GameData() / "scenes")) {
    std::ifstream f(entry.path());
    const auto scene = nlohmann::json::parse(f);
    for (const auto& obj : scene["objects"]) {
      // Only objects with a "text" key are localised, and its value is the term looked up in each
      // language. Others may carry fixed labels.
      if (!obj.contains("text")) continue;
      ++keys;
      const std::string key = obj["text"];
      for (const auto& l : loc.Languages()) EXPECT_TRUE(l.terms.count(key)) << key << " in " << l.name;
      // Has to stop the test, because the at() below throws on a missing key.
      ASSERT_TRUE(english->terms.count(key)) << key;
      // The scene's own label must equal the English text, so the authored files and the locale
      // data cannot drift apart.
      EXPECT_EQ(obj.value("label", ""), english->terms.at(key)) << entry.path().filename() << " " << obj["name"];
    }
  }
  // Guards against passing on scenes in which no localised object was found.
  EXPECT_GT(keys, 0);
}

TEST(Localization, ATermMissingFromOneLanguageIsADataError) {
  // Term "a" is in both languages and "b" only in English, so exactly one problem is due.
  auto data = TitleWithLocales({{"en.json", R"({"language": "English", "terms": {"a": "A", "b": "B"}})"},
                                {"ko.json", R"({"language": "Korean", "terms": {"a": "ㅏ"}})"}});
  // The registry can stay empty: no scene is loaded, and Localization is set up directly on the
  // engine.
  ComponentRegistry reg;
  EngineOptions o;
  o.dataDir = data;
  Engine e(reg, o);
  try {
    Localization::Of(e).Initialize();
    FAIL() << "no error";
  } catch (const DataError& err) {
    // The problems come as a list. One entry shows that the complete term "a" was not reported
    // too, and the size check keeps the index below valid.
    ASSERT_EQ(err.problems().size(), 1u);
    EXPECT_NE(err.problems()[0].find("term 'b' has no Korean text"), std::string::npos) << err.problems()[0];
  }
}

}  // namespace
}  // namespace kakera::testing

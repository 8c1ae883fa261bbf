// SPDX-License-Identifier: GPL-3.0-or-later
// Text as the window draws it: the face of the collection per language, line breaking, and every
// text of every scene in every language drawable, readable and inside its box.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Harness.h"
#include "app/window/Art.h"
#include "app/window/Fonts.h"
#include "app/window/LineBreak.h"
#include "app/window/Offscreen.h"
#include "app/window/TextCheck.h"
#include "engine/Errors.h"
#include "services/Localization.h"

namespace kakera::window {
namespace {

constexpr const char* kLanguages[] = {"en", "ja", "ko", "zh-Hans", "zh-Hant", "es", "ru"};

// Font library started for the test's own fonts.
class TextFonts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  void TearDown() override { TTF_Quit(); }
};

// The same coverage: glyph shapes, whatever the colour of transparent pixels.
bool SameShape(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return false;
  SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
  bool same = ca && cb;
  for (int y = 0; same && y < ca->h; ++y)
    for (int x = 0; same && x < ca->w; ++x) {
      std::uint32_t pa = 0, pb = 0;
      std::memcpy(&pa, static_cast<char*>(ca->pixels) + y * ca->pitch + 4 * x, 4);
      std::memcpy(&pb, static_cast<char*>(cb->pixels) + y * cb->pitch + 4 * x, 4);
      same = (pa >> 24) == (pb >> 24);
    }
  SDL_FreeSurface(ca);
  SDL_FreeSurface(cb);
  return same;
}

// Ideographs whose forms differ between the Japanese, Korean, Simplified and Traditional faces.
constexpr const char* kVariants = "门关写角画返骨直";

TEST_F(TextFonts, EachLanguageDrawsWithItsFaceOfTheCollection) {
  std::string logged;
  Fonts fonts([&](std::string_view, std::string_view text) { logged += std::string(text) + "\n"; });
  ASSERT_TRUE(fonts.hasTextFont()) << logged;
  // Each face of the collection, opened directly, draws the variants once for comparison.
  const std::string path = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  std::map<std::string, SDL_Surface*> byFamily;
  const SDL_Color white{255, 255, 255, 255};
  for (long i = 0; i < 5; ++i) {
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 48, i);
    ASSERT_TRUE(f) << path << " face " << i << ": " << TTF_GetError();
    byFamily[TTF_FontFaceFamilyName(f)] = TTF_RenderUTF8_Blended(f, kVariants, white);
    TTF_CloseFont(f);
  }
  struct Row {
    const char* code;
    const char* family;
  };
  // Switched back and forth in one Fonts: each change re-picks the face.
  for (Row r : {Row{"zh-Hans", "Noto Sans CJK SC"}, Row{"ja", "Noto Sans CJK JP"}, Row{"zh-Hant", "Noto Sans CJK TC"},
                Row{"ko", "Noto Sans CJK KR"}, Row{"zh-Hans", "Noto Sans CJK SC"}, Row{"en", "Noto Sans CJK JP"}}) {
    EXPECT_TRUE(fonts.SetLanguage(r.code));
    EXPECT_FALSE(fonts.SetLanguage(r.code)) << "the same language again changes nothing";
    SDL_Surface* drawn = fonts.RenderLines(FittedText{48, {kVariants}, true}, white);
    ASSERT_TRUE(drawn) << r.code;
    std::string drewIt;
    for (const auto& [family, s] : byFamily)
      if (SameShape(drawn, s)) drewIt += (drewIt.empty() ? "" : ", ") + family;
    EXPECT_EQ(drewIt, r.family) << r.code;
    SDL_FreeSurface(drawn);
  }
  for (auto& [family, s] : byFamily) SDL_FreeSurface(s);
  EXPECT_EQ(logged, "");
}

// Every code point is one unit wide: 10 px.
int TenPerCodePoint(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xc0) != 0x80;
  return 10 * n;
}

TEST(LineBreak, UnicodeRulesGreedyFillAndNoLoneLastCharacter) {
  struct Case {
    const char* language;
    const char* text;
    int width;
    std::vector<std::string> lines;
    bool fits;
  };
  const Case cases[] = {
      // Closing punctuation stays with the character before it.
      {"ja", "あいうえお、かきくけこ。", 50, {"あいうえ", "お、かきく", "けこ。"}, true},
      {"zh-Hans", "一二三四，五六七八。", 40, {"一二三", "四，五六", "七八。"}, true},
      // An opening bracket goes down with what it opens.
      {"ja", "あいう（えお）かき", 40, {"あいう", "（えお）", "かき"}, true},
      // Digits and Latin letters inside a Japanese sentence break like the rest.
      {"ja", "この部屋のもう1つの錠を開けて", 60, {"この部屋のも", "う1つの錠を", "開けて"}, true},
      // A lone last character takes one more from the line above.
      {"ja", "あいうえおか", 50, {"あいうえ", "おか"}, true},
      {"zh-Hant", "一二三四五六。", 50, {"一二三四", "五六。"}, true},
      // Spaced scripts break at spaces, which go.
      {"en", "open the other lock", 100, {"open the", "other lock"}, true},
      {"ru", "открой другой замок", 100, {"открой", "другой", "замок"}, true},
      // Korean keeps its words whole, unless one is wider than the line.
      {"ko", "이 방의 다른 자물쇠를 열고", 60, {"이 방의", "다른", "자물쇠를", "열고"}, true},
      {"ko", "가나다라마바사", 40, {"가나다라", "마바사"}, true},
      // Newlines always break; a word wider than the line overflows alone.
      {"en", "ab\ncd", 100, {"ab", "cd"}, true},
      {"es", "un desbloqueo", 50, {"un", "desbloqueo"}, false},
  };
  for (const Case& c : cases) {
    WrappedText w = WrapText(c.text, c.language, c.width, TenPerCodePoint);
    EXPECT_EQ(w.lines, c.lines) << c.language << " '" << c.text << "' in " << c.width;
    EXPECT_EQ(w.fits, c.fits) << c.language << " '" << c.text << "'";
  }
}

TEST(LineBreak, TheCheckedPunctuation) {
  using namespace std::literals;
  for (char32_t cp : U"，、。）」,."sv) EXPECT_TRUE(NoLineStart(cp)) << static_cast<std::uint32_t>(cp);
  for (char32_t cp : U"（「("sv) EXPECT_TRUE(NoLineEnd(cp)) << static_cast<std::uint32_t>(cp);
  for (char32_t cp : U"あ门a1"sv) EXPECT_FALSE(NoLineStart(cp) || NoLineEnd(cp)) << static_cast<std::uint32_t>(cp);
}

// Texts the game sets while it runs, beyond the localised labels: every dial face of every lock,
// the fragment count and the advertisement's countdown.
void CheckRuntimeTexts(const TextCheck& check, const Scene& scene, const char* code, float scale,
                       std::ostream& problems) {
  auto checkAs = [&](int id, const std::string& picture, const std::string& label) {
    Node node = scene.nodes[id];
    node.picture = picture;
    node.label = label;
    for (const TextProblem& p : check.Check(node, code, scale))
      problems << scene.name << " " << code << " x" << scale << " " << p.object << ": " << p.problem << '\n';
  };
  for (const ComponentDef& comp : scene.data->components)
    for (const auto& [field, pictures] : comp.lists) {
      if (!field.ends_with("buttonPicture")) continue;
      auto images = comp.lists.find(field.substr(0, field.size() - 7) + "_0");
      ASSERT_NE(images, comp.lists.end()) << field << " has no dial images";
      for (const std::string& image : images->second)
        for (const std::string& picture : pictures) checkAs(scene.Find(image), picture, "");
    }
  for (auto [name, last] : {std::pair{"KakeraValue", 20}, std::pair{"AdCountdown01", 5}})
    if (int id = scene.Find(name); id >= 0)
      for (int n = 0; n <= last; ++n) checkAs(id, "", std::to_string(n));
}

TEST(RenderText, EveryTextOfEverySceneIsReadableAndFitsInEveryLanguage) {
  TextCheck check;
  ASSERT_EQ(check.fontError(), "") << "the text checks need the game's fonts (fonts-noto-cjk, fonts-noto-color-emoji)";
  std::ostringstream problems;
  for (const char* sceneName : {"TitleScene", "GameScene", "EndScene", "PerfectEndScene"}) {
    kakera::testing::Harness h(sceneName);
    Engine& engine = *h.engine;
    Localization& loc = Localization::Of(engine);
    loc.Initialize();
    for (const char* code : kLanguages) {
      const LocaleLanguage* lang = nullptr;
      for (const LocaleLanguage& l : loc.Languages())
        if (l.code == code) lang = &l;
      ASSERT_TRUE(lang) << "no language with code " << code << " in data/locale";
      loc.SetCurrentLanguage(lang->name);
      ASSERT_EQ(loc.CurrentLanguage(), lang->name);
      // The full canvas, and the default window at half its size, where rounding differs.
      for (float scale : {1.0f, 0.5f}) {
        // Hidden dialogs and close-ups count too: they are relabelled with the rest.
        for (const TextProblem& p : check.Check(engine.scene(), code, true, scale))
          problems << sceneName << " " << code << " x" << scale << " " << p.object << ": " << p.problem << '\n';
        CheckRuntimeTexts(check, engine.scene(), code, scale, problems);
      }
    }
  }
  EXPECT_EQ(problems.str(), "");
}

// The check itself: a text below the minimum, closing punctuation forced to a line start, and
// a box too small even at the minimum are each reported.
TEST(RenderText, TheCheckReportsSmallTextAndBadBreaks) {
  TextCheck check;
  ASSERT_EQ(check.fontError(), "");
  ObjectDef def;
  def.name = "probe";
  def.rect = Rect{0, 0, 600, 400};
  Node node;
  node.def = &def;
  node.rect = def.rect;
  node.label = "あいうえお";
  EXPECT_TRUE(check.Check(node, "ja").empty());
  def.look.fontSize = 24;
  std::vector<TextProblem> small = check.Check(node, "ja");
  ASSERT_EQ(small.size(), 1u);
  EXPECT_NE(small[0].problem.find("font size 24 is below the readable minimum 32"), std::string::npos)
      << small[0].problem;
  def.look.fontSize = 40;
  node.label = "あいうえお\n。かきくけこ";  // a newline forces the break before the full stop
  std::vector<TextProblem> start = check.Check(node, "ja");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_NE(start[0].problem.find("line 2 '。かきくけこ' starts with closing punctuation"), std::string::npos)
      << start[0].problem;
  node.rect.h = 20;
  std::vector<TextProblem> tall = check.Check(node, "ja");
  ASSERT_FALSE(tall.empty());
  EXPECT_NE(tall[0].problem.find("overflows its box even at the smallest size (2 lines at 32 px"), std::string::npos)
      << tall[0].problem;
}

// ---------------------------------------------------------------- art

bool AnyOpaquePixel(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      std::uint32_t px = 0;
      std::memcpy(&px, static_cast<char*>(s->pixels) + y * s->pitch + 4 * x, 4);
      if ((px >> 24) == 0xffu) return true;
    }
  return false;
}

// Every art file a scene names, and every file in the art folder, reads as an SVG that draws
// something; the scenes do name some.
// The drawing files the looks of every scene name, as canonical paths.
std::set<std::filesystem::path> NamedArt() {
  std::set<std::filesystem::path> named;
  for (const char* sceneName : {"TitleScene", "GameScene", "EndScene", "PerfectEndScene"}) {
    kakera::testing::Harness h(sceneName);
    const SceneData& data = *h.engine->scene().data;
    for (const ObjectDef& def : data.objects)
      if (!def.look.art.empty())
        named.insert(std::filesystem::weakly_canonical(ArtFolderFor(data.source) / def.look.art));
  }
  return named;
}

TEST(Art, EveryArtFileExistsAndParses) {
  std::set<std::filesystem::path> files = NamedArt();
  EXPECT_FALSE(files.empty()) << "no scene names an art file";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kakera::testing::GameData() / "art"))
    if (entry.path().extension() == ".svg") files.insert(std::filesystem::weakly_canonical(entry.path()));
  for (const auto& file : files) {
    std::string error;
    SDL_Surface* s = RasteriseSvg(file, 85, 205, error);
    ASSERT_TRUE(s) << error;
    // Read at its own shape, fitted to the box (the window stretches it to its object).
    EXPECT_TRUE((s->w == 85 && s->h <= 205) || (s->h == 205 && s->w <= 85)) << file << " " << s->w << "x" << s->h;
    EXPECT_TRUE(AnyOpaquePixel(s)) << file << " draws nothing";
    SDL_FreeSurface(s);
  }
}

// A drawing no look names is dead weight in the package, or a look that lost its art.
TEST(Art, EveryDrawingInTheArtFolderIsNamedByALook) {
  const std::set<std::filesystem::path> named = NamedArt();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kakera::testing::GameData() / "art")) {
    if (!entry.is_regular_file()) continue;
    EXPECT_TRUE(named.count(std::filesystem::weakly_canonical(entry.path()))) << entry.path() << " is named by no look";
  }
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::string OneObject(const std::string& look) {
  return R"({"scene": "S", "objects": [{"name": "Door", "rect": [0, 0, 1080, 1920], "look": )" + look + "}]}";
}

// A scene read from a file finds its art when it loads; a path that leaves the art folder or
// is no SVG fails wherever the scene comes from.
TEST(Art, AMissingFileOrBadPathFailsTheLoadWithObjectAndFile) {
  const auto dir = kakera::testing::FreshDir("art");
  WriteText(dir / "art" / "rooms" / "here.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  const std::string source = (dir / "scenes" / "S.json").string();
  ComponentRegistry none;
  struct Case {
    const char* art;
    const char* problem;
  } cases[] = {
      {"rooms/gone.svg", "art file 'rooms/gone.svg' not found"},
      {"../art/rooms/here.svg", "not '../art/rooms/here.svg'"},
      {"/tmp/x.svg", "not '/tmp/x.svg'"},
      {"rooms/here.png", "not 'rooms/here.png'"},
      {"", "not ''"},
  };
  for (const Case& c : cases) {
    const std::string text = OneObject(std::string(R"({"art": ")") + c.art + "\"}");
    WriteText(source, text);
    try {
      ParseSceneData(text, source, none);
      ADD_FAILURE() << c.art << " loaded";
    } catch (const DataError& e) {
      ASSERT_EQ(e.problems().size(), 1u) << c.art;
      EXPECT_NE(e.problems()[0].find("'Door'"), std::string::npos) << e.problems()[0];
      EXPECT_NE(e.problems()[0].find(c.problem), std::string::npos) << e.problems()[0];
    }
  }
  SceneData ok = ParseSceneData(OneObject(R"({"art": "rooms/here.svg"})"), source, none);
  EXPECT_EQ(ok.objects.at(0).look.art, "rooms/here.svg");
}

// A one-object scene over the whole canvas, drawn from its file's data.
struct ArtScene {
  SceneData data;
  Scene scene;
  explicit ArtScene(SceneData d) : data(std::move(d)) {
    Node n;
    n.def = &data.objects.at(0);
    n.rect = n.def->rect;
    scene.data = &data;
    scene.nodes.push_back(n);
    scene.roots.push_back(0);
    scene.byName.emplace(data.objects[0].name, 0);
  }
};

// Where art is drawn its see-through parts show what lies under the object, not the fill; art
// that cannot be read leaves the fill.
TEST(Art, DrawnInPlaceOfTheFillAndTheFillStaysWhenItCannotBeRead) {
  const auto dir = kakera::testing::FreshDir("art");
  // The left half blue, the right half empty.
  WriteText(dir / "art" / "half.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" preserveAspectRatio="none">)"
            R"(<rect x="0" y="0" width="50" height="100" fill="#2040e0"/></svg>)");
  WriteText(dir / "art" / "broken.svg", "not an svg at all");
  const std::string source = (dir / "scenes" / "S.json").string();
  WriteText(source, "{}");
  ComponentRegistry none;
  Offscreen out(540, 960, [](std::string_view, std::string_view) {});
  ASSERT_TRUE(out.ok()) << out.error();

  ArtScene drawn(ParseSceneData(OneObject(R"({"art": "half.svg", "color": "#e03020"})"), source, none));
  out.Draw(drawn.scene);
  EXPECT_EQ(out.Pixel(100, 480), 0x2040e0u) << "the art's left half";
  EXPECT_EQ(out.Pixel(440, 480), 0x000000u) << "under the art's empty half: no fill";

  // A flash adds white over the drawing's own shape, and only there.
  FrameExtras flash;
  flash.overrides[0].flash = 1;
  out.Draw(drawn.scene, false, &flash);
  EXPECT_EQ(out.Pixel(100, 480), 0xffffffu) << "the art's left half, flashing";
  EXPECT_EQ(out.Pixel(440, 480), 0x000000u) << "its empty half stays empty";
  flash.overrides[0].flash = 0.5f;
  out.Draw(drawn.scene, false, &flash);
  EXPECT_EQ(out.Pixel(100, 480), 0xa0c0ffu) << "half a flash: half of white added";

  ArtScene broken(ParseSceneData(OneObject(R"({"art": "broken.svg", "color": "#e03020"})"), source, none));
  out.Draw(broken.scene);
  EXPECT_EQ(out.Pixel(100, 480), 0xe03020u);
  EXPECT_EQ(out.Pixel(440, 480), 0xe03020u);
  out.Draw(broken.scene, false, &flash);
  EXPECT_EQ(out.Pixel(100, 480), 0xf09890u) << "a flashing fill mixes towards white";
}

// A big drawing is rasterised in bands of rows at once: the same picture as in one piece, no
// seams where the bands meet, its aspect kept in a box of another shape.
TEST(Art, ABigDrawingInBandsIsTheSamePicture) {
  const auto dir = kakera::testing::FreshDir("art");
  const auto file = dir / "big.svg";
  WriteText(file,
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-50 -20 400 300" width="400" height="300">)svg"
            R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#204080"/>)svg"
            R"svg(<stop offset="1" stop-color="#e0c040"/></linearGradient></defs>)svg"
            R"svg(<rect x="-50" y="-20" width="400" height="300" fill="url(#g)"/>)svg"
            R"svg(<circle cx="150" cy="130" r="110" fill="#c03020" stroke="#ffffff" stroke-width="7"/>)svg"
            R"svg(<path d="M -40 270 L 150 -10 L 340 270" fill="none" stroke="#102030" stroke-width="3"/></svg>)svg");
  for (auto [w, h] : {std::pair{800, 600}, std::pair{700, 900}}) {
    std::string error;
    SDL_Surface* whole = RasteriseSvg(file, w, h, error, false);
    SDL_Surface* banded = RasteriseSvg(file, w, h, error, true);
    ASSERT_TRUE(whole && banded) << error;
    ASSERT_EQ(banded->w, w);
    ASSERT_EQ(banded->h, h);
    // Long slanted edges may land a fraction of a pixel apart (the rasteriser steps along an
    // edge from where it enters, and a band enters it anew): a few pixels, nothing more.
    int differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint32_t a = 0, b = 0;
        std::memcpy(&a, static_cast<char*>(whole->pixels) + y * whole->pitch + 4 * x, 4);
        std::memcpy(&b, static_cast<char*>(banded->pixels) + y * banded->pitch + 4 * x, 4);
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8)
          worst = std::max(worst,
                           std::abs(static_cast<int>((a >> shift) & 0xffu) - static_cast<int>((b >> shift) & 0xffu)));
        differ += worst > 8;
      }
    EXPECT_LT(differ, w * h / 50) << w << "x" << h;
    SDL_FreeSurface(whole);
    SDL_FreeSurface(banded);
  }
}

// Room 1's backdrop rasterises fully opaque, so it covers what lies under it: the room view's
// black is not drawn, and the backdrop is copied without blending.
TEST(Art, AnOpaqueBackdropCoversWhatIsUnderIt) {
  kakera::testing::Harness h;
  h.Settle();
  h.Call("PushButton_TutorialSkip01");
  h.Idle(10);
  Offscreen out(540, 960, [](std::string_view, std::string_view) {});
  ASSERT_TRUE(out.ok()) << out.error();
  out.Draw(h.scene());
  const int room = h.Id("area_Room01"), view = h.Id("roomView");
  int backdrop = 0;
  for (const DrawItem& d : out.drawn().items) {
    EXPECT_NE(d.id, view) << "the room view's fill is drawn under the backdrop";
    if (d.id == room && d.kind == DrawKind::Art) {
      EXPECT_TRUE(d.opaque) << d.what;
      ++backdrop;
    }
  }
  EXPECT_GT(backdrop, 0);
}

// ---------------------------------------------------------------- shapes

// Round shapes have smooth edges on the software renderer: along the diagonal into a corner some
// pixels are partly covered (grey between the black ground and the white shape); straight edges
// stay crisp.
TEST(RenderShapes, RoundEdgesArePartlyCoveredAndStraightEdgesStayCrisp) {
  Offscreen out(540, 960, [](std::string_view, std::string_view) {});
  ASSERT_TRUE(out.ok()) << out.error();
  struct Case {
    const char* what;
    bool filled;
  } cases[] = {{"a round box", true}, {"a round outline", false}};
  for (const Case& c : cases) {
    ObjectDef def;
    def.name = "shape";
    def.rect = Rect{0, 0, kCanvasWidth, kCanvasHeight};
    def.look.shape = "round";
    if (c.filled) def.look.color = 0xffffffffu;
    else def.look.outline = 0xffffffffu;
    Scene scene;
    Node n;
    n.def = &def;
    n.rect = def.rect;
    scene.nodes.push_back(n);
    scene.roots.push_back(0);
    out.Draw(scene);
    int partial = 0;
    for (int i = 0; i < 120; ++i) partial += out.Pixel(i, i) != 0 && out.Pixel(i, i) != 0xffffffu;
    EXPECT_GE(partial, 1) << c.what;
    EXPECT_LE(partial, 3) << c.what << ": a pixel or two of blend per edge, not a blur";
    EXPECT_EQ(out.Pixel(270, 0), 0xffffffu) << c.what << ": the top edge";
    EXPECT_EQ(out.Pixel(0, 480), 0xffffffu) << c.what << ": the left edge";
    EXPECT_EQ(out.Pixel(270, 480), c.filled ? 0xffffffu : 0u) << c.what << ": the middle";
  }
}

}  // namespace
}  // namespace kakera::window

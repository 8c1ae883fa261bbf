#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/window/Layout.h"

namespace kakera::window {
namespace {

// A hand-built scene: each object is {name, parent, rect, handler or ""}.
struct Obj {
  const char* name;
  int parent;
  Rect rect;
  const char* handler;
};

class TreeScene {
 public:
  explicit TreeScene(const std::vector<Obj>& objs) {
    defs_.reserve(objs.size());
    for (const Obj& o : objs) {
      ObjectDef d;
      d.name = o.name;
      d.parent = o.parent;
      d.rect = o.rect;
      if (*o.handler) d.calls.push_back(CallDef{"GameManager", o.handler, "", nullptr});
      defs_.push_back(std::move(d));
    }
    for (std::size_t i = 0; i < defs_.size(); ++i) {
      Node n;
      n.def = &defs_[i];
      n.parent = defs_[i].parent;
      n.rect = defs_[i].rect;
      scene.nodes.push_back(n);
      scene.byName.emplace(defs_[i].name, static_cast<int>(i));
      if (n.parent < 0)
        scene.roots.push_back(static_cast<int>(i));
      else
        scene.nodes[n.parent].children.push_back(static_cast<int>(i));
    }
  }
  Node& operator[](const char* name) { return scene.nodes[scene.Find(name)]; }
  std::string Escape() const {
    int id = EscapeTarget(scene);
    return id < 0 ? "none" : scene.nodes[id].name();
  }
  Scene scene;

 private:
  std::vector<ObjectDef> defs_;
};

TEST(WindowLayout, EscapePressesTheTopmostVisibleCloseLikeButton) {
  TreeScene t({
      {"room", -1, {}, "PushButton_BackRoom"},
      {"dialog", -1, {}, "PushButton_CloseDialog"},
      {"dialogInner", 1, {}, "PushButton_ClearAnswer"},  // a child draws above its parent
      {"dialogOk", 1, {}, "PushButton_Ok"},              // later, but closes nothing
      {"popup", -1, {}, ""},
      {"popupCancel", 4, {}, "PushButton_Cancel"},
      {"overlay", -1, {}, "PushButton_OpenMenu"},  // topmost of all, not close-like
  });
  t["popup"].activeSelf = false;  // hides its child's button too
  EXPECT_EQ(t.Escape(), "dialogInner");
  t["popup"].activeSelf = true;
  EXPECT_EQ(t.Escape(), "popupCancel");  // a later root is above
  t["popup"].activeSelf = false;
  t["dialogInner"].activeSelf = false;
  EXPECT_EQ(t.Escape(), "dialog");
  t["dialog"].activeSelf = false;
  EXPECT_EQ(t.Escape(), "room");
  t["room"].activeSelf = false;
  EXPECT_EQ(t.Escape(), "none");
}

TEST(WindowLayout, PlacementAddsParentOffsetsAndMultipliesAlphaAndScale) {
  TreeScene t({
      {"panel", -1, {100, 100, 400, 200}, ""},
      {"item", 0, {50, 20, 100, 40}, ""},
      {"hidden", 0, {0, 0, 10, 10}, ""},
      {"underHidden", 2, {0, 0, 5, 5}, ""},
      {"last", -1, {0, 0, 1080, 1920}, ""},
  });
  t["panel"].visual = Visual{10, -20, 0.5f, 2.0f};  // scale 2 about the panel's centre (310, 180)
  t["item"].visual.alpha = 0.5f;
  t["hidden"].activeSelf = false;
  std::vector<Placed> p = PlaceVisible(t.scene);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(t.scene.nodes[p[0].id].name(), "panel");
  EXPECT_EQ(t.scene.nodes[p[1].id].name(), "item");
  EXPECT_EQ(t.scene.nodes[p[2].id].name(), "last");
  const Rect& panel = p[0].rect;
  EXPECT_FLOAT_EQ(panel.x, -90);
  EXPECT_FLOAT_EQ(panel.y, -20);
  EXPECT_FLOAT_EQ(panel.w, 800);
  EXPECT_FLOAT_EQ(panel.h, 400);
  const Rect& item = p[1].rect;  // offsets of the parent, then the parent's scale
  EXPECT_FLOAT_EQ(item.x, -90 + 2 * 50);
  EXPECT_FLOAT_EQ(item.y, -20 + 2 * 20);
  EXPECT_FLOAT_EQ(item.w, 200);
  EXPECT_FLOAT_EQ(item.h, 80);
  EXPECT_FLOAT_EQ(p[1].alpha, 0.25f);
  EXPECT_FLOAT_EQ(p[1].scale, 2);
  EXPECT_FLOAT_EQ(p[2].alpha, 1);
}

TEST(WindowLayout, LetterboxKeepsTheAspectAndDropsTapsInTheBars) {
  struct Case {
    float outW, outH, x, y, scale;
  } cases[] = {
      {540, 960, 0, 0, 0.5f},           // exact portrait
      {800, 600, 231.25f, 0, 0.3125f},  // bars left and right
      {540, 1200, 0, 120, 0.5f},        // bars above and below
  };
  for (const Case& c : cases) {
    Letterbox b = FitCanvas(c.outW, c.outH);
    EXPECT_FLOAT_EQ(b.x, c.x) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(b.y, c.y) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(b.scale, c.scale) << c.outW << "x" << c.outH;
    auto centre = ToCanvas(b, c.outW / 2, c.outH / 2);
    ASSERT_TRUE(centre);
    EXPECT_FLOAT_EQ(centre->first, 540);
    EXPECT_FLOAT_EQ(centre->second, 960);
    EXPECT_FALSE(ToCanvas(b, c.x - 1, c.outH / 2));
    EXPECT_FALSE(ToCanvas(b, c.outW / 2, c.y + kCanvasHeight * c.scale + 1));
  }
}

// 24-bit BMP as SDL_SaveBMP writes it (bottom-up rows padded to four bytes).
struct Bitmap {
  int w = 0, h = 0;
  std::vector<unsigned char> data;
  unsigned Pixel(int x, int y) const {  // 0xRRGGBB
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
    const unsigned char* px =
        data.data() + 54 + stride * static_cast<std::size_t>(h - 1 - y) + 3 * static_cast<std::size_t>(x);
    return unsigned{px[2]} << 16 | unsigned{px[1]} << 8 | px[0];
  }
};

bool ReadBitmap(const std::string& path, Bitmap& b) {
  std::ifstream in(path, std::ios::binary);
  b.data.assign(std::istreambuf_iterator<char>(in), {});
  auto u32 = [&](std::size_t at) {
    return static_cast<int>(b.data[at] | b.data[at + 1] << 8 | b.data[at + 2] << 16 | b.data[at + 3] << 24);
  };
  if (b.data.size() < 54 || b.data[0] != 'B' || b.data[1] != 'M' || u32(10) != 54 || b.data[28] != 24) return false;
  b.w = u32(18);
  b.h = u32(22);
  return b.w > 0 && b.h > 0 && b.data.size() >= 54 + ((static_cast<std::size_t>(b.w) * 3 + 3) & ~std::size_t{3}) * b.h;
}

TEST(WindowScreenshot, ShowsTheCanvasLetterboxedWithItsObjects) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "kakera_window_test";
  fs::remove_all(dir);
  fs::create_directories(dir / "data/scenes");
  std::ofstream(dir / "data/scenes/TitleScene.json") << R"({"scene": "TitleScene", "objects": [
      {"name": "Canvas", "look": {"color": "#1d2540"}},
      {"name": "Box", "parent": "Canvas", "rect": [0, 0, 540, 480], "look": {"color": "#e03020"}},
      {"name": "Gone", "parent": "Canvas", "rect": [0, 960, 1080, 960], "shown": false, "look": {"color": "#ffffff"}}]})";
  const std::string shot = (dir / "shot.bmp").string();
  // An 800x600 window: the canvas shows at 0.3125 from x = 231.25, with black bars beside it.
  std::string cmd =
      "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KAKERA_WINDOW_SIZE=800x600 KAKERA_SCREENSHOT=" + shot +
      " KAKERA_SCREENSHOT_AFTER=0.1 " KAKERA_BINARY " --data " + (dir / "data").string() + " --save-dir " +
      dir.string() + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int st = pclose(p);
  for (const char* noWindow : {"cannot open a window", "this build has no window", "no display found"})
    if (out.find(noWindow) != std::string::npos) GTEST_SKIP() << "no video driver here: " << out;
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;

  Bitmap b;
  ASSERT_TRUE(ReadBitmap(shot, b)) << "no readable screenshot at " << shot << "\n" << out;
  EXPECT_EQ(b.w, 800);
  EXPECT_EQ(b.h, 600);
  EXPECT_EQ(b.Pixel(400, 300), 0x1d2540u) << "centre: the canvas colour";
  EXPECT_EQ(b.Pixel(450, 450), 0x1d2540u) << "the hidden object is not drawn";
  EXPECT_EQ(b.Pixel(300, 75), 0xe03020u) << "the box at the canvas's top left";
  EXPECT_EQ(b.Pixel(100, 300), 0x000000u) << "left bar";
  EXPECT_EQ(b.Pixel(700, 300), 0x000000u) << "right bar";
}

}  // namespace
}  // namespace kakera::window

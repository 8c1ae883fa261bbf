// SPDX-License-Identifier: GPL-3.0-or-later
// The save file: GameManager's 125 entries, the service end to end on a small scene of its own,
// bad files, and saves killed half-way.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game/GameManager.h"
#include "services/SaveArrays.h"
#include "services/SaveManager.h"
#include "services/SaveService.h"
#include "settings/SoundManager.h"

namespace fs = std::filesystem;
using namespace kakera;

namespace {

// --- a small component with its own save list ---

class SaveProbe : public ComponentOf<SaveProbe> {
 public:
  static constexpr std::string_view kName = "SaveProbe";
  static const HandlerRegistry& Handlers() {
    static const HandlerRegistry none;
    return none;
  }
  // Starts at 0, so a non-zero count after a start can only have come from the save file. The
  // tests use it as the sign that a restore took place.
  int count = 0;
  bool lit = false;
  std::string note = "authored";
  int mirrors = 0;  // extra copies of count, to make a save long and checkable

  // The tests get these values written and restored through this one list, so a field left out of
  // it would be neither stored nor put back. The order of the calls is the order of the entries in
  // the file, which the exact-text checks and the crash test's index 3 rely on.
  void VisitSaved(SaveVisitor& v) override {
    v.Int32("count", count);
    v.Bool("lit", lit);
    v.String("note", note);
    // Each copy carries the same key and the same count, so entries from two different saves in
    // one file would show as unequal values. A Rig restores during its constructor, while mirrors
    // is still 0; stored mirror entries are then unknown keys and are skipped.
    for (int i = 0; i < mirrors; ++i) v.Int32("mirror", count);
  }
};

// Takes part in the save with nothing to keep.
class QuietProbe : public ComponentOf<QuietProbe> {
 public:
  static constexpr std::string_view kName = "QuietProbe";
  static const HandlerRegistry& Handlers() {
    static const HandlerRegistry none;
    return none;
  }
  void VisitSaved(SaveVisitor&) override {}
};

// Each object covers one case. The two SaveProbes on one object need separate names in the file.
// "hatch" starts hidden, so a restored true is a visible change. "cover" is absent from keepShown,
// so its state must not be stored. SoundManager is listed for saving but not placed, which must
// pass without a log line.
constexpr const char* kScene = R"({"scene": "SaveScene", "objects": [
  {"name": "room"},
  {"name": "door", "parent": "room"},
  {"name": "pickup", "parent": "room"},
  {"name": "hatch", "parent": "room", "shown": false},
  {"name": "cover", "parent": "room"},
  {"name": "managers", "components": [
    {"class": "SaveProbe"}, {"class": "SaveProbe"}, {"class": "SaveManager"},
    {"class": "SaveService", "bind": {"components": ["SaveProbe", "SoundManager"],
                                      "keepShown": ["door", "pickup", "hatch"]}}]}
]})";
// No SaveService here: SaveService::InScene gives null on this scene, so Rig::service() must not
// be called with it.
constexpr const char* kBareScene = R"({"scene": "BareScene", "objects": [
  {"name": "managers", "components": [{"class": "SaveProbe"}]}]})";

// The process id keeps parallel test runs apart and the counter keeps folders within one run
// apart. A folder left by an earlier process with the same id is cleared first. Forked children
// leave through _exit, which skips destructors, so a child does not delete the folder its parent
// still checks.
struct TempDir {
  fs::path path;
  TempDir() {
    static int n = 0;
    path = fs::path(::testing::TempDir()) / ("kakera-save-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  // The error_code form of remove_all reports failure without throwing, since an exception leaving
  // a destructor would end the test program.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path save() const { return path / "AutoSave.es3"; }
};

// An engine on the save scene, with its log and trace kept.
struct Rig {
  // The log sink and the trace are attached before Start because the restore happens inside Start;
  // attached later, they would miss its warnings, errors and Restore line. Both point into this
  // object, so a Rig must stay where it was built. Once the constructor returns, saved values are
  // already in place.
  explicit Rig(const fs::path& saveDir, const char* sceneText = kScene) {
    registry.Add<SaveProbe>();
    registry.Add<QuietProbe>();
    registry.Add<SaveService>();
    registry.Add<SaveManager>();
    registry.Add<SoundManager>();  // named by the scene's save list, not placed in it
    EngineOptions options;
    options.saveDir = saveDir;
    // The scene is handed over as text below, so the engine needs no data folder.
    options.dataDir = "/nonexistent";
    engine = std::make_unique<Engine>(registry, options);
    engine->SetLogSink([this](std::string_view level, std::string_view text) {
      logs.push_back(std::string(level) + ": " + std::string(text));
    });
    engine->trace().Attach(&trace);
    const SceneData& data = engine->library().AddText(sceneText, "test scene");
    engine->Start(data.name);
  }
  // Gives the k-th SaveProbe in component order, from 0. The count goes down only when the cast
  // succeeds, because && stops before k-- for other classes. With k = 1 in the save scene, the
  // first probe lowers k to 0 and the second is returned.
  SaveProbe& probe(int k = 0) {
    for (auto& c : engine->scene().components)
      if (auto* p = dynamic_cast<SaveProbe*>(c.get()); p && k-- == 0) return *p;
    throw std::runtime_error("no probe");
  }
  SaveService& service() { return *SaveService::InScene(*engine); }
  // Reads the object's own flag, not whether its parents are shown too. The id from Find indexes
  // the nodes directly, so the name must exist in the scene.
  bool shown(const char* name) { return engine->scene().nodes[engine->scene().Find(name)].activeSelf; }
  void Show(const char* name, bool v) { engine->SetShown(SceneObject{engine->scene().Find(name)}, v); }
  // Returns the trace lines of one operation with time, scene and operation name removed, so that
  // tests can compare the rest as plain text. A save thus becomes {"file":"AutoSave.es3"}. The
  // ordered JSON type keeps the fields as they were written; the plain type would sort them and
  // change the text.
  std::vector<std::string> Ops(const std::string& op) {
    std::vector<std::string> out;
    std::istringstream in(trace.str());
    for (std::string l; std::getline(in, l);) {
      auto j = nlohmann::ordered_json::parse(l);
      if (j["op"] != op) continue;
      j.erase("t");
      j.erase("scene");
      j.erase("op");
      out.push_back(j.dump());
    }
    return out;
  }
  int Count(const std::string& level) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so a line that merely
    // mentions the level further on is not counted.
    for (const auto& l : logs) n += l.rfind(level + ": ", 0) == 0;
    return n;
  }

  ComponentRegistry registry;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> logs;
  std::ostringstream trace;
};

// Binary mode keeps the bytes exact for comparison with what was written. A file that cannot be
// opened gives an empty string rather than an error.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
// Writes by length, not up to a terminator, so the garbage case keeps its leading zero byte.
void WriteAll(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
std::vector<std::string> Files(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  // Directory order is unspecified. Sorted, "AutoSave.es3" comes before
  // "AutoSave.es3.corrupt-...", which the tests that index files[0] and files[1] depend on.
  std::sort(out.begin(), out.end());
  return out;
}

// A save file whose scene group is given as JSON text.
std::string FileWith(const std::string& scenes) {
  return R"({"format": "kakera-save", "version": 1, "scenes": )" + scenes + "}";
}
// The entries belong to the first SaveProbe of "managers"; the second one is stored as
// "SaveProbe#2" and keeps its authored values when read from these files.
std::string ProbeFile(const std::string& entries, const std::string& shown = "{}") {
  return FileWith(R"({"SaveScene": {"objects": {"managers": {"SaveProbe": )" + entries + R"(}}, "shown": )" + shown +
                  "}}");
}

// --- GameManager's entries ---

int SavedFlagCount() {
  int n = 0;
// The included list expands this macro once per flag, and saved counts as 1 or 0, so the sum is
// the number of flags marked for saving. The tests define GM_FLAG differently before each include
// with no #undef here, which relies on the list undefining it at its end.
#define GM_FLAG(name, saved) n += (saved);
#include "game/GameFlags.def"
  return n;
}

TEST(SaveGameManager, WritesKScoreThenTheSavedFlagsInFileOrder) {
  GameManager gm;
  SaveWriter w;
  WriteSaved(gm, w);
  const auto& e = w.entries();
  // An assertion that stops the test, because the table below reads up to position 125 and a
  // shorter list would be read past its end.
  ASSERT_EQ(e.size(), 125u);
  ASSERT_EQ(SavedFlagCount(), 124);
  struct Row {
    std::size_t position;
    const char* key;
  } rows[] = {{1, "KScore"},          {2, "Flog_Room01"},          {13, "Flog_Room12"},      {14, "Flog_OutSideR1"},
              {19, "Flog_OutSideL3"}, {21, "Flog_Endding"},        {22, "Flog_Character01"}, {27, "Flog_Item01"},
              {36, "Flog_Kakera01"},  {56, "Flog_KakeraEscapeOK"}, {59, "Flog_Tutorial02"},  {63, "Flog_Ev2_1"},
              {70, "Flog_Event04_1"}, {81, "Flog_Use01"},          {93, "Flog_Use09"},       {94, "Flog_Ans01"},
              {116, "Flog_Ans23_1"},  {117, "Flog_Ans23_2"},       {118, "Flog_Ans24"},      {125, "Flog_Ans31"}};
  // Positions in the table count from 1 and the vector from 0: position 125 is e[124], the last
  // entry.
  for (const auto& r : rows) EXPECT_EQ(e[r.position - 1].key, r.key) << "position " << r.position;
  EXPECT_EQ(SaveTypeName(e[0]), "int32");
  std::set<std::string> keys;
  for (std::size_t i = 1; i < e.size(); ++i) {
    EXPECT_EQ(SaveTypeName(e[i]), "bool") << e[i].key;
    keys.insert(e[i].key);
  }
  // 124 flags and 124 different keys mean that no key is written twice; a repeat would let the
  // later entry overwrite the earlier one on reading.
  EXPECT_EQ(keys.size(), 124u);
  EXPECT_FALSE(keys.count("Flog_PerfectEnd"));
}

// Every value through the file text and into a fresh GameManager, with a pattern and its
// complement so that each flag is seen both true and false.
TEST(SaveGameManager, AllValuesSurviveTheFile) {
  for (bool invert : {false, true}) {
    GameManager before;
    before.KScore = invert ? 7 : 20;
    // The room number is not part of the save. It is set to 12 here and to 1 in the receiving
    // object, which must still hold 1 after the read.
    before.RoomNo = 12;
    int i = 0;
// In the first pass the flags numbered 0, 3, 6 and so on are true; in the second exactly those are
// false and the others true. Two flags swapped between writing and reading would be missed if they
// always held equal values.
#define GM_FLAG(name, saved) before.name = ((i++ % 3 == 0) != invert);
#include "game/GameFlags.def"
    SaveWriter w;
    WriteSaved(before, w);
    SaveFileData data{{SavedScene{"GameScene", {SavedComponent{"Managers", "GameManager", w.Take()}}, {}}}};
    std::string error;
    std::vector<std::string> warnings;
    auto parsed = ParseSaveFile(FormatSaveFile(data), error, [&](const std::string& t) { warnings.push_back(t); });
    ASSERT_TRUE(parsed) << error;

    GameManager after;
    after.RoomNo = 1;
    SaveReader reader(parsed->scenes.at(0).components.at(0).entries, "GameScene", {});
    ReadSaved(after, reader);
    EXPECT_EQ(reader.applied(), 125);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(after.KScore, before.KScore);
    EXPECT_EQ(after.RoomNo, 1);
// An unsaved flag may be true in the source object, yet must stay false in the fresh one, because
// it never reaches the file.
#define GM_FLAG(name, saved) EXPECT_EQ(after.name, (saved) ? before.name : false) << #name << " invert " << invert;
#include "game/GameFlags.def"
  }
}

// Texts reach the file from scenes and languages: whatever their bytes, the file parses again,
// good UTF-8 and escapes come back as they were and broken sequences as U+FFFD.
TEST(SaveFile, TextsOfAnyBytesComeBack) {
  // An empty "read" means that the text must come back exactly as written. In the broken sequences
  // each rejected byte becomes its own U+FFFD: the two bytes of the cut sequence give two, the
  // three bytes of the surrogate give three.
  const struct {
    std::string written, read;
  } cases[] = {
      {"plain", "plain"},
      {"quote \" backslash \\ tab \t newline \n nul " + std::string(1, '\0') + " bell \x07", ""},
      {"日本語 한국어 Русский 🧸", "日本語 한국어 Русский 🧸"},
      {"cut \xE6\x97", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},            // a sequence cut short
      {"lone \xFF end", "lone \xEF\xBF\xBD end"},                  // never a lead byte
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},  // '/' spelt in two bytes
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    const std::string expected = c.read.empty() ? c.written : c.read;
    // The same text stands in four places at once: scene name, entry key, string value and the
    // name of a shown object. Each of them must come through the file in the same way.
    SaveFileData data{{SavedScene{
        c.written, {SavedComponent{"Managers", "Lang", {SaveEntry{c.written, c.written}}}}, {{c.written, true}}}}};
    std::string error;
    auto parsed = ParseSaveFile(FormatSaveFile(data), error, {});
    ASSERT_TRUE(parsed) << error << " for " << c.written;
    const SavedScene& back = parsed->scenes.at(0);
    EXPECT_EQ(back.name, expected);
    EXPECT_EQ(back.components.at(0).entries.at(0).key, expected);
    EXPECT_EQ(std::get<std::string>(back.components.at(0).entries.at(0).value), expected);
    EXPECT_EQ(back.shown.at(0).first, expected);
  }
}

TEST(SaveGameManager, AnArrayKeepsEachElementApart) {
  GameManager a, b, x, y, z;
  a.KScore = 3;
  a.Flog_Item05 = true;
  b.KScore = 11;
  b.Flog_Ans31 = true;
  SaveWriter w;
  Component* two[] = {&a, &b};
  WriteSavedArray(two, w);
  std::vector<SaveEntry> entries = w.Take();
  // One Length entry, then 125 entries for each of the two elements: 251 in all. The index prefix,
  // as in "[0]KScore", is what keeps equal field names of different elements apart.
  EXPECT_EQ(entries.size(), 1u + 2 * 125);
  EXPECT_EQ(entries[0].key, "Length");
  EXPECT_EQ(entries[1].key, "[0]KScore");
  std::vector<std::string> warnings;
  SaveReader reader(entries, "GameScene", [&](const std::string& t) { warnings.push_back(t); });
  Component* three[] = {&x, &y, &z};  // one more element than was stored: it keeps its values
  ReadSavedArray(three, reader);
  EXPECT_EQ(x.KScore, 3);
  EXPECT_TRUE(x.Flog_Item05);
  EXPECT_FALSE(x.Flog_Ans31);
  EXPECT_EQ(y.KScore, 11);
  EXPECT_TRUE(y.Flog_Ans31);
  EXPECT_FALSE(y.Flog_Item05);
  EXPECT_EQ(z.KScore, 0);
  EXPECT_TRUE(warnings.empty());
}

TEST(SaveGameManager, ReadsByKeyAndSkipsWhatItCannotUse) {
  struct Case {
    const char* name;
    const char* entries;
    int kscore;
    std::vector<const char*> trueFlags;  // every other saved flag false, Flog_Room01 kept true
    int warnings;
  } cases[] = {
      {"unknown key, later entries still read",
       R"([{"key":"Bogus","type":"int32","value":1},{"key":"Flog_Room02","type":"bool","value":true}])",
       0,
       {"Flog_Room02"},
       1},
      {"duplicate key, later wins",
       R"([{"key":"KScore","type":"int32","value":3},{"key":"Flog_Item01","type":"bool","value":true},
           {"key":"KScore","type":"int32","value":9},{"key":"Flog_Item01","type":"bool","value":false}])",
       9,
       {},
       0},
      {"no KScore: it stays 0", R"([{"key":"Flog_Item09","type":"bool","value":true}])", 0, {"Flog_Item09"}, 0},
      {"stored under the other type",
       R"([{"key":"KScore","type":"bool","value":true},{"key":"Flog_Room03","type":"int32","value":1},
           {"key":"Flog_Room04","type":"bool","value":true}])",
       0,
       {"Flog_Room04"},
       2},
      {"value not of its declared type, or out of range",
       R"([{"key":"KScore","type":"int32","value":"7"},{"key":"KScore","type":"int32","value":3000000000},
           {"key":"Flog_Ans01","type":"bool","value":1},{"key":"Flog_Ans02","type":"bool","value":true}])",
       0,
       {"Flog_Ans02"},
       3},
      {"malformed entries",
       R"([5,{"key":"KScore","type":"float","value":1.5},{"key":"KScore","type":"int32"},{"type":"bool","value":true},
           {"key":"KScore","type":"int32","value":4}])",
       4,
       {},
       4},
      {"a flag that is never saved is not read",
       R"([{"key":"Flog_PerfectEnd","type":"bool","value":true},{"key":"RoomNo","type":"int32","value":5}])",
       0,
       {},
       2},
      // One more fragment on top of the largest int would overflow: no count outside 0..20 is taken.
      {"a score above 20 is skipped", R"([{"key":"KScore","type":"int32","value":2147483647}])", 0, {}, 1},
      {"a negative score is skipped", R"([{"key":"KScore","type":"int32","value":-2147483648}])", 0, {}, 1},
      {"21 is one too many, 20 is all of them",
       R"([{"key":"KScore","type":"int32","value":20},{"key":"KScore","type":"int32","value":21}])",
       20,
       {},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    int warnings = 0;
    // The parser and the reader share this counter, so a case's number is the sum of both stages.
    // Among the malformed entries, the bare 5, the float type, the missing value and the missing
    // key give four warnings, and the last entry still sets KScore to 4.
    SaveWarn warn = [&](const std::string&) { ++warnings; };
    auto parsed = ParseSaveFile(
        FileWith(std::string(R"({"GameScene": {"objects": {"M": {"GameManager": )") + c.entries + "}}}}"), error, warn);
    ASSERT_TRUE(parsed) << error;
    GameManager gm;
    gm.Flog_Room01 = true;  // set by the scene start before the restore
    SaveReader reader(parsed->scenes.at(0).components.at(0).entries, "GameScene/M/GameManager", warn);
    ReadSaved(gm, reader);
    EXPECT_EQ(gm.KScore, c.kscore);
    EXPECT_EQ(warnings, c.warnings);
    std::set<std::string> want(c.trueFlags.begin(), c.trueFlags.end());
    // No case's entries mention this flag, so it shows that a key absent from the file leaves the
    // current value alone instead of resetting it to false.
    want.insert("Flog_Room01");
#define GM_FLAG(name, saved) EXPECT_EQ(gm.name, want.count(#name) > 0) << #name;
#include "game/GameFlags.def"
  }
}

// --- the service end to end ---

TEST(SaveService, SaveThenRestore_PutsBackEntriesAndKeptShownStates) {
  TempDir dir;
  {
    Rig r(dir.path);
    r.probe(0).count = 7;
    r.probe(0).lit = true;
    r.probe(0).note = "sp\u00e9cial \"quoted\"\n";
    r.probe(1).count = -3;
    r.Show("door", false);
    r.Show("hatch", true);
    r.Show("cover", false);  // not kept: comes back as authored
    ASSERT_TRUE(r.service().SaveProgressNow());
    EXPECT_EQ(r.Ops("Save"), std::vector<std::string>{R"({"file":"AutoSave.es3"})"});
    EXPECT_EQ(r.logs, std::vector<std::string>{});
  }
  // The file is grouped scene -> object -> component, entries in write order.
  auto j = nlohmann::ordered_json::parse(ReadAll(dir.save()));
  EXPECT_EQ(j["version"], 1);
  const auto& scene = j["scenes"]["SaveScene"];
  EXPECT_EQ(scene["objects"]["managers"]["SaveProbe"][0].dump(), R"({"key":"count","type":"int32","value":7})");
  // A second component of the same class on one object is stored under the class name with "#2";
  // without the suffix the two would share a key and one would be lost.
  EXPECT_EQ(scene["objects"]["managers"]["SaveProbe#2"][0]["value"], -3);
  // "pickup" was never changed but is stored all the same: the file holds the state of each
  // keepShown object in list order, not just the differences from the authored scene.
  EXPECT_EQ(scene["shown"].dump(), R"({"door":false,"pickup":true,"hatch":true})");

  Rig r(dir.path);
  EXPECT_EQ(r.probe(0).count, 7);
  EXPECT_TRUE(r.probe(0).lit);
  EXPECT_EQ(r.probe(0).note, "sp\u00e9cial \"quoted\"\n");
  EXPECT_EQ(r.probe(1).count, -3);
  EXPECT_FALSE(r.shown("door"));
  EXPECT_TRUE(r.shown("pickup"));
  EXPECT_TRUE(r.shown("hatch"));
  EXPECT_TRUE(r.shown("cover"));
  // The restore sets each stored object, even "pickup", which is already shown. "cover" does not
  // appear because it was not stored.
  EXPECT_EQ(r.Ops("SetShown"),
            (std::vector<std::string>{R"({"obj":"door","shown":false})", R"({"obj":"pickup","shown":true})",
                                      R"({"obj":"hatch","shown":true})"}));
  // Six entries are two probes with count, lit and note each. The three shown states are not part
  // of this number.
  EXPECT_EQ(r.Ops("Restore"), std::vector<std::string>{R"({"file":"AutoSave.es3","entries":6})"});
  EXPECT_EQ(r.logs, std::vector<std::string>{});
}

std::string ValidProbeFile() {
  return ProbeFile(R"([{"key":"count","type":"int32","value":5},{"key":"lit","type":"bool","value":true}])",
                   R"({"door":false,"hatch":true})");
}

TEST(SaveService, BadFiles_NeverCrashNorLoseTheFile) {
  // Read means that the file was accepted and stays in place with one Restore traced, even if
  // parts of it were skipped. MovedAside means that it was refused whole, nothing was applied, and
  // it was renamed with its bytes unchanged.
  enum class Then { Fresh, Read, MovedAside };
  struct Case {
    const char* name;
    std::string bytes;
    Then then;
    int count;  // the probe's count afterwards (authored 0)
    bool doorShown;
    int warnings;
  } cases[] = {
      {"valid", ValidProbeFile(), Then::Read, 5, false, 0},
      {"only some kept objects in the file", ProbeFile("[]", R"({"door":false})"), Then::Read, 0, false, 0},
      {"unknown key, wrong type, strangers: all skipped, the rest read",
       ProbeFile(R"([{"key":"colour","type":"string","value":"red"},{"key":"lit","type":"int32","value":1},
                     {"key":"count","type":"int32","value":8}])",
                 R"({"door":false,"ghost":true,"pickup":"yes"})"),
       Then::Read, 8, false, 4},
      {"component not in the scene",
       FileWith(R"({"SaveScene": {"objects": {"elsewhere": {"SaveProbe": []}, "managers": {"Nope": []}}}})"),
       Then::Read, 0, true, 2},
      {"a flood of unknown keys is logged in brief",
       ProbeFile("[" +
                 [] {
                   // Builds 100 entries with the same unknown key. The case expects 21 warning
                   // lines instead of 100, so a damaged file cannot flood the log.
                   std::string s;
                   for (int i = 0; i < 100; ++i)
                     s += std::string(i ? "," : "") + R"({"key":"x","type":"bool","value":true})";
                   return s;
                 }() +
                 "]"),
       Then::Read, 0, true, 21},
      {"truncated", ValidProbeFile().substr(0, ValidProbeFile().size() / 2), Then::MovedAside, 0, true, 0},
      {"garbage", std::string("\x00\xff\x13garbage{", 11), Then::MovedAside, 0, true, 0},
      {"empty", "", Then::MovedAside, 0, true, 0},
      {"JSON of another shape", "[1, 2, 3]", Then::MovedAside, 0, true, 0},
      {"another format", R"({"scenes": {}})", Then::MovedAside, 0, true, 0},
      {"a newer version", R"({"format": "kakera-save", "version": 2, "scenes": {}})", Then::MovedAside, 0, true, 0},
      {"entries not a list", ProbeFile("{}"), Then::MovedAside, 0, true, 0},
      {"nested without end", std::string(100000, '['), Then::MovedAside, 0, true, 0},
      {"over 16 MiB: refused, and kept aside so the next save cannot overwrite it",
       ValidProbeFile() + std::string(16u << 20, ' '), Then::MovedAside, 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The file must be there before the Rig is built, since the constructor already reads it.
    WriteAll(dir.save(), c.bytes);
    Rig r(dir.path);
    EXPECT_EQ(r.probe().count, c.count);
    EXPECT_EQ(r.shown("door"), c.doorShown);
    EXPECT_EQ(r.Count("warning"), c.warnings);
    EXPECT_EQ(r.Ops("Restore").size(), c.then == Then::Read ? 1u : 0u);
    auto files = Files(dir.path);
    switch (c.then) {
      case Then::Fresh:
      case Then::Read:
        EXPECT_EQ(r.Count("error"), 0);
        EXPECT_EQ(files, std::vector<std::string>{"AutoSave.es3"});
        break;
      case Then::MovedAside:
        ASSERT_EQ(files.size(), 1u);
        // The end of the name varies from run to run, so just the fixed beginning is compared.
        EXPECT_EQ(files[0].rfind("AutoSave.es3.corrupt-", 0), 0u) << files[0];
        EXPECT_EQ(ReadAll(dir.path / files[0]), c.bytes);
        ASSERT_EQ(r.Count("error"), 1);
        EXPECT_NE(r.logs.back().find("kept as " + files[0]), std::string::npos) << r.logs.back();
        break;
    }
    // This holds for the last case alone. Its content is the valid file followed by 16 MiB of
    // spaces, which JSON permits, so the size is the one reason to refuse it.
    if (c.bytes.size() > (16u << 20)) {
      EXPECT_NE(r.logs.back().find("over the 16 MiB limit"), std::string::npos);
    }
  }
}

TEST(SaveService, NoFile_StartsFreshSilently) {
  TempDir dir;
  Rig r(dir.path);
  EXPECT_EQ(r.probe().count, 0);
  EXPECT_EQ(r.probe().note, "authored");
  EXPECT_FALSE(r.shown("hatch"));
  EXPECT_TRUE(r.logs.empty());
  EXPECT_TRUE(r.Ops("Restore").empty());
  EXPECT_TRUE(r.Ops("SetShown").empty());
}

// Each Rig moves its junk aside while it starts, and three starts normally fall within one second.
// Comparing contents rather than names shows that no file replaced another, whatever names were
// chosen.
TEST(SaveService, CorruptFilesOfTheSameSecondAreAllKept) {
  TempDir dir;
  for (const char* junk : {"junk one", "junk two", "junk three"}) {
    WriteAll(dir.save(), junk);
    Rig r(dir.path);
  }
  std::set<std::string> kept;
  for (const auto& f : Files(dir.path)) kept.insert(ReadAll(dir.path / f));
  EXPECT_EQ(kept, (std::set<std::string>{"junk one", "junk two", "junk three"}));
}

TEST(SaveService, UnwritableFolder_OneErrorAndTheGameGoesOn) {
  TempDir dir;
  WriteAll(dir.path / "plain", "a file, not a folder");
  fs::create_directories(dir.path / "occupied");
  // A path under a regular file cannot be created, nor a file renamed over a full folder, even by root.
  const struct {
    fs::path saveDir;
    const char* notice;
  } cases[] = {{dir.path / "plain" / "saves", "Progress could not be saved: Not a directory"},
               {dir.path / "occupied", "Progress could not be saved: Is a directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saveDir.string());
    Rig r(c.saveDir);
    std::vector<std::string> notices;
    r.engine->SetNoticeSink([&](std::string_view text) { notices.emplace_back(text); });
    // The blocking folder is made after the start, so that the start does not meet it as a save
    // file. It contains another folder, which makes it impossible to rename a file over it. In the
    // first case the path lies under a regular file, so it does not exist and this step is
    // skipped.
    if (fs::exists(c.saveDir)) fs::create_directories(c.saveDir / "AutoSave.es3" / "inside");
    // Drops what the start logged, so the single line expected below belongs to the save.
    r.logs.clear();
    EXPECT_FALSE(r.service().SaveProgressNow());
    ASSERT_EQ(r.logs.size(), 1u);
    EXPECT_EQ(r.logs[0].rfind("error: SaveService: progress not saved", 0), 0u) << r.logs[0];
    EXPECT_EQ(notices, std::vector<std::string>{c.notice});
    EXPECT_TRUE(r.Ops("Save").empty());
    r.engine->FixedFrame();
  }
  EXPECT_EQ(Files(dir.path / "occupied"), std::vector<std::string>{"AutoSave.es3"});  // no temp file left
}

// Root reads any file: the save is made unreadable for the game by running it as nobody.
TEST(SaveService, ASaveThatCannotBeReadIsKeptAsideNotOverwritten) {
  TempDir dir;
  const std::string progress = ProbeFile(R"([{"key":"count","type":"int32","value":7}])");
  WriteAll(dir.save(), progress);
  ASSERT_EQ(::chmod(dir.save().c_str(), 0), 0);
  constexpr uid_t kNobody = 65534;
  if (::geteuid() == 0) {
    // The folder changes owner too: renaming the old save and creating a new one need write
    // permission on the folder, not on the file.
    ASSERT_EQ(::chown(dir.path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(dir.save().c_str(), kNobody, kNobody), 0);
  }
  // Giving up root cannot be undone, so it happens in a child process. The child reports through
  // exit codes because a failed assertion there would not reach the parent's test result.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Groups are dropped before the user id; once the process is no longer root it may not change
    // them.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                             ::setresuid(kNobody, kNobody, kNobody) != 0))
      ::_exit(10);
    if (::access(dir.save().c_str(), R_OK) == 0) ::_exit(11);  // it must really be unreadable
    Rig r(dir.path);
    if (r.probe().count != 0) ::_exit(12);
    const bool logged = r.logs.size() == 1 && r.logs[0].find("cannot read " + dir.save().string() +
                                                             ": Permission denied; kept as ") != std::string::npos;
    // A different count is saved over the old name, to show that play goes on with a new file
    // while the old progress of 7 stays in the file set aside.
    r.probe().count = 1;
    const bool saved = r.service().SaveProgressNow();
    ::_exit(!logged ? 13 : saved ? 0 : 14);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // Codes 10 to 12 mean that the test could not set up its situation or that the save was read
  // after all, so it stops here. Codes 13 and 14 go on to the next check, which explains them.
  ASSERT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) >= 13)
      << WEXITSTATUS(status) << ": 10 not run as nobody, 11 still readable, 12 read anyway";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "13 no line saying it is kept, 14 not saved";
  std::vector<std::string> files = Files(dir.path);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "AutoSave.es3");
  EXPECT_EQ(files[1].rfind("AutoSave.es3.corrupt-", 0), 0u) << files[1];
  EXPECT_EQ(ReadAll(dir.path / files[1]), progress) << "the seven fragments are still there";
}

// Whatever stands at the save's temporary name is left alone; nothing is written through a link.
TEST(SaveService, APlantedTempLinkIsNeverWrittenThrough) {
  TempDir dir, outside;
  const fs::path victim = outside.path / "victim.txt";
  WriteAll(victim, "not the game's");
  fs::create_directories(dir.path);
  // The link sits at the name that a save by this process would use for its temporary file. The
  // crash test looks for the same pattern, so both must follow if that name changes.
  const fs::path planted = dir.path / ("AutoSave.es3.tmp-" + std::to_string(::getpid()));
  fs::create_symlink(victim, planted);
  {
    Rig r(dir.path);
    r.probe().count = 6;
    ASSERT_TRUE(r.service().SaveProgressNow());
  }
  EXPECT_EQ(ReadAll(victim), "not the game's");
  ASSERT_TRUE(fs::is_symlink(fs::symlink_status(planted)));
  EXPECT_EQ(fs::read_symlink(planted), victim);
  // The finished save must be a regular file. Had the link been renamed into place, later saves
  // would lead out of the folder.
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir.save())));
  Rig r(dir.path);
  EXPECT_EQ(r.probe().count, 6);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(planted))) << "nor removed as a stale temp file";
}

TEST(SaveService, WarningsAreBriefWhateverTheFileHolds) {
  TempDir dir;
  // The 4 MiB name is used twice, as an entry's key and as a class name. That makes about 8 MiB,
  // below the 16 MiB limit, so the file is accepted and both names reach a warning. The total
  // under 1000 bytes shows that they are shortened there.
  const std::string huge(4u << 20, 'k');
  WriteAll(dir.save(), FileWith(R"({"SaveScene": {"objects": {"managers": {"SaveProbe": [{"key":")" + huge +
                                R"(","type":"bool","value":true}], ")" + huge + R"(": []}}}})"));
  Rig r(dir.path);
  std::size_t bytes = 0;
  for (const auto& l : r.logs) bytes += l.size();
  EXPECT_EQ(r.Count("warning"), 2);
  EXPECT_LT(bytes, 1000u) << r.logs.front().substr(0, 200);
}

// JSON allows a key twice in an object; the reader takes the later one everywhere.
TEST(SaveService, AKeyGivenTwiceTakesTheLaterOne) {
  // The first list sets lit and the second does not mention it. A result of 5 with lit false
  // therefore proves that the later group replaces the earlier one whole; merging the two would
  // give 5 with lit true.
  const std::string three = R"([{"key":"count","type":"int32","value":3},{"key":"lit","type":"bool","value":true}])";
  const std::string five = R"([{"key":"count","type":"int32","value":5}])";
  const struct {
    const char* name;
    std::string file;
    int count;
    bool lit;
  } cases[] = {
      {"a component's entries",
       FileWith(R"({"SaveScene": {"objects": {"managers": {"SaveProbe": )" + three + R"(, "SaveProbe": )" + five +
                "}}}}"),
       5, false},
      {"an object",
       FileWith(R"({"SaveScene": {"objects": {"managers": {"SaveProbe": )" + three +
                R"(}, "managers": {"SaveProbe": )" + five + "}}}}"),
       5, false},
      {"a scene",
       FileWith(R"({"SaveScene": {"objects": {"managers": {"SaveProbe": )" + three +
                R"(}}}, "SaveScene": {"objects": {"managers": {"SaveProbe": )" + five + "}}}}"),
       5, false},
      {"an entry's value", ProbeFile(R"([{"key":"count","type":"int32","value":1,"value":9}])"), 9, false},
      {"the format",
       R"({"format": "other", "format": "kakera-save", "version": 1, "scenes": {"SaveScene": {"objects":
                        {"managers": {"SaveProbe": )" +
           five + "}}}}}",
       5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteAll(dir.save(), c.file);
    Rig r(dir.path);
    EXPECT_EQ(r.probe().count, c.count);
    EXPECT_EQ(r.probe().lit, c.lit);
    EXPECT_EQ(r.Count("error"), 0);
  }
}

TEST(SaveService, DeleteSaveFile_RemovesTheFile_AndWithoutOneDoesNothing) {
  TempDir dir;
  {
    Rig r(dir.path);
    r.probe().count = 4;
    ASSERT_TRUE(r.service().SaveProgressNow());
    EXPECT_TRUE(r.service().DeleteSaveFile());
    // The return value says whether there was a file to remove. Finding none is not an error: the
    // call is still traced, with existed false, and nothing is logged.
    EXPECT_FALSE(r.service().DeleteSaveFile());
    EXPECT_FALSE(r.service().DeleteSaveFile());
    EXPECT_EQ(r.Ops("DeleteSave"), (std::vector<std::string>{R"({"file":"AutoSave.es3","existed":true})",
                                                             R"({"file":"AutoSave.es3","existed":false})",
                                                             R"({"file":"AutoSave.es3","existed":false})"}));
    EXPECT_TRUE(r.logs.empty());
    EXPECT_TRUE(Files(dir.path).empty());
  }
  Rig r(dir.path);
  EXPECT_EQ(r.probe().count, 0);
}

TEST(SaveService, OtherScenesGroupsSurviveASave_ButNotADelete) {
  TempDir dir;
  const std::string other =
      R"("OtherScene": {"objects": {"o": {"SaveProbe": [{"key":"count","type":"int32","value":42}]}}})";
  WriteAll(dir.save(), FileWith("{" + other + R"(, "SaveScene": {}})"));
  Rig r(dir.path);
  ASSERT_TRUE(r.service().SaveProgressNow());
  auto j = nlohmann::json::parse(ReadAll(dir.save()));
  // The running scene knows nothing of this group, so a save has to carry it over from the file
  // instead of writing just its own scene.
  EXPECT_EQ(j["scenes"]["OtherScene"]["objects"]["o"]["SaveProbe"][0]["value"], 42);
  EXPECT_TRUE(j["scenes"].contains("SaveScene"));
  r.service().DeleteSaveFile();
  ASSERT_TRUE(r.service().SaveProgressNow());
  // After the delete, a new save must not bring the other scene back, so groups remembered from
  // the old file have to be forgotten along with it.
  EXPECT_FALSE(nlohmann::json::parse(ReadAll(dir.save()))["scenes"].contains("OtherScene"));
}

TEST(SaveService, FoundFromAnyComponent_AbsentInASceneWithoutOne) {
  TempDir dir;
  Rig with(dir.path);
  EXPECT_EQ(SaveService::InScene(*with.engine), with.engine->scene().FindComponent("SaveService"));
  EXPECT_NE(SaveService::InScene(*with.engine), nullptr);
  Rig without(dir.path, kBareScene);
  EXPECT_EQ(SaveService::InScene(*without.engine), nullptr);
}

// A class is saved when it declares a save list of its own, an empty one too; any other named
// class is reported and left out.
TEST(SaveService, OnlyClassesWithTheirOwnSaveListAreSaved) {
  constexpr const char* scene = R"({"scene": "SaveScene", "objects": [
    {"name": "managers", "components": [
      {"class": "SaveProbe"}, {"class": "QuietProbe"}, {"class": "SaveManager"},
      {"class": "SaveService", "bind": {"components": ["SaveProbe", "QuietProbe", "SaveManager", "Nobody"]}}]}]})";
  TempDir dir;
  Rig r(dir.path, scene);
  // What matters is whether the class has a save list, not whether it is placed: SoundManager is
  // absent from the main test scene too, yet causes no error there. SaveManager is placed but has
  // no list, and "Nobody" is no registered class. The errors come in the order of the names, and
  // the two good classes are still saved.
  EXPECT_EQ(r.logs, (std::vector<std::string>{"error: SaveService: 'SaveManager' has no save list; it is not saved",
                                              "error: SaveService: 'Nobody' has no save list; it is not saved"}));
  ASSERT_TRUE(r.service().SaveProgressNow());
  auto j = nlohmann::ordered_json::parse(ReadAll(dir.save()));
  EXPECT_EQ(j["scenes"]["SaveScene"]["objects"].dump(),
            R"({"managers":{"SaveProbe":[{"key":"count","type":"int32","value":0},)"
            R"({"key":"lit","type":"bool","value":false},{"key":"note","type":"string","value":"authored"}],)"
            R"("QuietProbe":[]}})");
}

TEST(SaveManager, LogsQuitWhenTheApplicationQuits) {
  TempDir dir;
  Rig r(dir.path);
  r.engine->Quit();
  EXPECT_EQ(r.logs, std::vector<std::string>{"info: Quit"});
}

// A child saves new values in a loop and is killed at random moments; after every kill the
// file must parse and hold one whole save, never older than the one seen before.
TEST(SaveCrash, KilledWhileSaving_TheFileHoldsOneCompleteSave) {
  TempDir dir;
  constexpr int kMirrors = 1000;  // ~50 KB a save, so that kills land inside writes
  {
    Rig r(dir.path);
    r.probe().mirrors = kMirrors;
    // A complete file exists before the first kill, so the parse after each round has something to
    // read.
    ASSERT_TRUE(r.service().SaveProgressNow());
  }
  std::mt19937 rng(12345);
  // A fixed number of kills, not a time limit: a busy machine must not fail it.
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kKills = 60;  // sanitizer builds fork slowly
#else
  constexpr int kKills = 300;
#endif
  int kills = 0, midWrite = 0;
  long last = -1;
  for (int i = 1; i <= kKills; ++i) {
    // The child sends the duration of its first save through this pipe. The parent thereby knows
    // that one save has finished and can aim its kill at the ones that follow.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      Rig r(dir.path);
      r.probe().mirrors = kMirrors;
      // Ends the child by itself after five seconds, should the parent stop before killing it.
      const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // Each child counts from its own base: child 3 starts at 300000, child 4 at 400000. A count
      // below the base therefore comes from an earlier child. This holds while a child makes fewer
      // than 100000 saves in its five seconds; the largest base, 300 times 100000, still fits an
      // int.
      for (int n = i * 100000; std::chrono::steady_clock::now() < stop; ++n) {
        auto t0 = std::chrono::steady_clock::now();
        r.probe().count = n;
        r.service().SaveProgressNow();
        if (n == i * 100000) {  // one save done: tell the parent how long it took
          long us =
              std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
          (void)!::write(ready[1], &us, sizeof us);
          ::close(ready[1]);
        }
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    long saveUs = 0;
    // A signal can interrupt the read before any data arrives, so it is tried again. If the child
    // ends without writing, the read returns 0, the duration stays 0, and the delay below falls
    // back to a range of 0 to 200 microseconds.
    while (::read(ready[0], &saveUs, sizeof saveUs) < 0 && errno == EINTR) {}
    ::close(ready[0]);
    // Anywhere within the next two saves, however fast this build saves.
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, 2 * std::max(saveUs, 100L))(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++kills;
    // A temporary file bearing the child's id is left behind only if the kill came after its
    // creation and before the rename. Counting these shows that the test really hits unfinished
    // writes.
    midWrite += fs::exists(dir.path / ("AutoSave.es3.tmp-" + std::to_string(pid)));

    std::string error;
    auto data = ParseSaveFile(ReadAll(dir.save()), error, {});
    ASSERT_TRUE(data) << "after kill " << i << ": " << error;
    const auto& entries = data->scenes.at(0).components.at(0).entries;
    // Three named entries and 1000 mirrors make 1003; fewer would mean that part of a save was
    // taken for a whole one.
    ASSERT_EQ(entries.size(), 3u + kMirrors) << "after kill " << i;
    long count = std::get<std::int32_t>(entries[0].value);
    // The mirrors start at index 3, after count, lit and note. Each must equal the first entry, or
    // the file holds pieces of two saves.
    for (std::size_t k = 3; k < entries.size(); ++k)
      ASSERT_EQ(std::get<std::int32_t>(entries[k].value), count) << "mixed saves after kill " << i;
    // This child's first save had finished: nothing older may come back.
    ASSERT_GE(count, i * 100000L) << "an older save came back after kill " << i;
    // Kept for the check after the loop, where a normal start must restore exactly the count found
    // after the last kill.
    last = count;
  }
  EXPECT_EQ(kills, kKills);
  EXPECT_GT(midWrite, 0) << "no kill landed inside a write";
  // The next start clears what the killed writers left behind.
  Rig r(dir.path);
  EXPECT_EQ(Files(dir.path), std::vector<std::string>{"AutoSave.es3"});
  EXPECT_EQ(r.probe().count, last);
}

}  // namespace

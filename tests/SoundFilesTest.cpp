// SPDX-License-Identifier: GPL-3.0-or-later
// The effect files: every clip a scene binds, and the window's refusal clip, has an Ogg Vorbis
// file at 44100 Hz in data/sounds/, and the tool's check (rows, levels, lengths) catches a file
// or a row gone missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "Harness.h"

namespace kakera::testing {
namespace {

namespace fs = std::filesystem;

// Sounds.def is included with both row macros defined here, so each GM_SE_UI row becomes one `if`
// that compares its role and returns its clip. The names are string literals, so the returned view
// stays valid after the call.
std::string_view RefuseClip() {
#define GM_SE_UI(role, clip) \
  if (std::string_view(#role) == "Refuse") return #clip;
// Expands to nothing, so the object rows add no code to this function.
#define GM_SE_OBJ(role, clip)
#include "game/Sounds.def"
  // Reached when no UI row has the role Refuse. PlayedClips then holds an empty name, and the file
  // test looks for ".ogg".
  return {};
}

// Walks the whole JSON tree and takes the strings of each array whose key starts with "SE_", at
// whatever depth. A clip bound in several places goes into the set once.
void CollectClips(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key.rfind("SE_", 0) == 0 && value.is_array())
        for (const auto& clip : value)
          if (clip.is_string()) out.insert(clip.get<std::string>());
      CollectClips(value, out);
    }
  } else if (node.is_array()) {
    for (const auto& value : node) CollectClips(value, out);
  }
}

// The refusal clip comes from Sounds.def and not from a scene binding, so it is put in by hand
// before the scenes are walked. A scene file that is not valid JSON throws and fails the calling
// test.
std::set<std::string> PlayedClips() {
  std::set<std::string> clips{std::string(RefuseClip())};
  for (const auto& entry : fs::directory_iterator(GameData() / "scenes"))
    if (entry.path().extension() == ".json") CollectClips(nlohmann::json::parse(std::ifstream(entry.path())), clips);
  return clips;
}

// "" for a file whose first Ogg page holds a Vorbis identification header at 44100 Hz, else why not.
std::string VorbisFault(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "missing";
  std::string page(4096, '\0');
  in.read(page.data(), static_cast<std::streamsize>(page.size()));
  // A file shorter than 4096 bytes ends the read early. Cutting the page to what was read makes
  // the size checks below tell the truth.
  page.resize(static_cast<std::size_t>(in.gcount()));
  if (page.size() < 28 || page.compare(0, 4, "OggS") != 0) return "not an Ogg file";
  // Byte 26 counts the entries of the segment table, one byte each, that follows the 27-byte page
  // header. With one entry the packet starts at 28. The cast keeps counts above 127 from turning
  // negative.
  const std::size_t packet = 27 + static_cast<unsigned char>(page[26]);
  // The last byte read below is packet + 15, hence the 16.
  if (page.size() < packet + 16 || page.compare(packet, 7, "\x01vorbis") != 0) return "no Vorbis header";
  const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(page[i])); };
  const unsigned channels = byte(packet + 11);
  // The rate is stored lowest byte first: 44100 is 0xAC44, so the bytes are 44 AC 00 00.
  const unsigned rate = byte(packet + 12) | byte(packet + 13) << 8 | byte(packet + 14) << 16 | byte(packet + 15) << 24;
  if (channels < 1 || channels > 2) return std::to_string(channels) + " channels";
  if (rate != 44100) return std::to_string(rate) + " Hz";
  return "";
}

struct CheckRun {
  // The tool's exit code, or -1 when it did not exit normally, which matches neither the 0 nor the
  // 1 the tests expect.
  int status;
  std::string out;
};

CheckRun RunCheck(const std::string& args) {
  // The tool's error stream is joined to its output, so the tests can search both in one string.
  const std::string cmd = "python3 " KAKERA_SOURCE_DIR "/tools/sounds/sfx.py --check " + args + " 2>&1";
  CheckRun r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) r.out += buf;
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SoundFiles, EveryPlayedClipHasAVorbisFileAt44100Hz) {
  const auto clips = PlayedClips();
  // Without these known names an empty scan of the scenes would let the loop below pass with
  // nearly nothing checked.
  ASSERT_TRUE(clips.count("obj_00") && clips.count("logo_chime") && clips.count("firework_thump"));
  for (const auto& clip : clips)
    EXPECT_EQ(VorbisFault(GameData() / "sounds" / (clip + ".ogg")), "") << "data/sounds/" << clip << ".ogg";
}

TEST(SoundFiles, TheToolsCheckPassesOnTheGamesFiles) {
  const CheckRun r = RunCheck("");
  EXPECT_EQ(r.status, 0) << r.out;
}

// The check run on a copy of the data and table with one fault each.
TEST(SoundFiles, TheToolsCheckNamesEachFault) {
  const fs::path table = fs::path(KAKERA_SOURCE_DIR) / "tools/sounds/effects.tsv";
  const std::string rows = ReadText(table);
  // Drops one whole row. For "a\t1\nb\t2\nc\t3\n" and clip b, `at` is 3, the first part is
  // "a\t1\n" and the second "c\t3\n". The clip must have a row, and not the first one, since the
  // search needs a line break before it.
  const auto without = [&](const std::string& clip) {
    const auto at = rows.find("\n" + clip + "\t");
    return rows.substr(0, at + 1) + rows.substr(rows.find('\n', at + 1) + 1);
  };
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = rows;
    // If the table no longer holds `from`, replace throws, so a changed recipe cannot pass
    // unnoticed as a case without its fault.
    return s.replace(s.find(from), from.size(), to);
  };
  const struct {
    const char* name;
    std::string table;
    std::string dropFile, extraFile;
    std::string line;
  } cases[] = {
      {"a bound clip without its file", rows, "obj_10", "",
       "obj_10 (GameScene.json SE_Obj): no file sounds/obj_10.ogg"},
      {"a bound clip without its row", without("end_text"), "", "",
       "end_text (EndScene.json SE_End): no row in effects.tsv"},
      {"a row for no clip", rows + "no_such_clip\tclick\tnoise dur=0.01\n", "", "",
       "row 'no_such_clip' is no clip the game plays"},
      {"a file without a row", rows, "", "old_clip", "sounds/old_clip.ogg: no row in effects.tsv"},
      {"an unknown recipe word", replaced("ui_tick\ttick\tnoise dur=0.008", "ui_tick\ttick\tnoise dur=0.008 loud=1"),
       "", "", "ui_tick layer 1: unknown noise parameter 'loud=1'"},
  };
  for (const auto& c : cases) {
    const fs::path dir = FreshDir("sounds");
    // No case alters the scenes, so one link serves. The sounds get a real folder with a link per
    // file, so that one can be left out or added.
    fs::create_directory_symlink(GameData() / "scenes", dir / "scenes");
    fs::create_directories(dir / "sounds");
    for (const auto& f : fs::directory_iterator(GameData() / "sounds"))
      if (f.path().stem() != c.dropFile) fs::create_symlink(f.path(), dir / "sounds" / f.path().filename());
    // The extra file links to real audio, which leaves its missing row as the only fault.
    if (!c.extraFile.empty())
      fs::create_symlink(GameData() / "sounds/ui_tick.ogg", dir / "sounds" / (c.extraFile + ".ogg"));
    WriteFile(dir / "effects.tsv", c.table);
    const CheckRun r = RunCheck("--data " + dir.string() + " --table " + (dir / "effects.tsv").string());
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out;
    // A Python script that dies of an uncaught exception also exits with 1, so the status alone
    // would not show that the right fault was found.
    EXPECT_NE(r.out.find(c.line), std::string::npos) << c.name << "\n" << r.out;
    // Removes the links themselves; the game's files they point to stay.
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace kakera::testing

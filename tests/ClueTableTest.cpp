// SPDX-License-Identifier: GPL-3.0-or-later
// The spoiler table of docs/clues.md against the game: every lock has a row with its real answer,
// and every row's script still plays from a new game to its clue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RunKakera.h"

namespace {

const std::string kSource = KAKERA_SOURCE_DIR;

struct ClueRow {
  std::string answer;
  std::vector<std::string> objects;  // the clue objects, in backticks in the table
  std::string script;                // relative to docs/
  int line = 0;
};

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  const auto e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Words separated by blanks, so "2 5 4" and "2  5 4" compare equal.
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

std::vector<std::string> Backticked(const std::string& cell) {
  std::vector<std::string> out;
  static const std::regex tick("`([^`]+)`");
  for (std::sregex_iterator it(cell.begin(), cell.end(), tick), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

// The rows of the table under "## The table": Row | Where | Shows | Reads | Answer | Objects | Script | Shot.
std::map<std::string, ClueRow> ReadTable(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::map<std::string, ClueRow> rows;
  bool inTable = false;
  int n = 0;
  for (std::string l; std::getline(in, l);) {
    ++n;
    if (l.rfind("## ", 0) == 0) inTable = l == "## The table";
    if (!inTable || l.rfind("| ", 0) != 0 || l.rfind("| Row ", 0) == 0) continue;
    std::vector<std::string> cells;
    std::istringstream cs(l.substr(1));
    for (std::string c; std::getline(cs, c, '|');) cells.push_back(Trim(c));
    if (cells.size() != 8) {
      ADD_FAILURE() << path << ":" << n << ": a row needs 8 cells, it has " << cells.size();
      continue;
    }
    const auto script = Backticked(cells[6]);
    ClueRow r{cells[4], Backticked(cells[5]), script.size() == 1 ? script[0] : "", n};
    EXPECT_TRUE(rows.emplace(cells[0], r).second) << path << ":" << n << ": row " << cells[0] << " twice";
  }
  return rows;
}

struct Lock {
  std::vector<std::string> answer;  // empty for the switch panel, which has no dials
  std::vector<std::string> solved;  // its solved flags (lock 23 has one per case)
};

// Every lock with a solved flag, and the answers of the dial locks in dials.tsv.
std::map<int, Lock> Locks() {
  std::map<int, Lock> locks;
  std::ifstream flags(kSource + "/src/game/GameFlags.def");
  static const std::regex solved(R"(GM_FLAG\((Flog_Ans(\d\d)(_\d)?),)");
  std::smatch m;
  for (std::string l; std::getline(flags, l);)
    if (std::regex_search(l, m, solved)) locks[std::stoi(m[2])].solved.push_back(m[1]);
  std::ifstream dials(kSource + "/tools/gamescene/dials.tsv");
  for (std::string l; std::getline(dials, l);) {
    if (l.empty() || l[0] == '#' || l.rfind("lock\t", 0) == 0) continue;
    std::istringstream ls(l);
    std::string nn, pictures, answer;
    std::getline(ls, nn, '\t');
    std::getline(ls, pictures, '\t');
    std::getline(ls, answer, '\t');
    locks[std::stoi(nn)].answer = Words(answer);
  }
  return locks;
}

std::string LockRow(int n) { return (n < 10 ? "lock0" : "lock") + std::to_string(n); }

TEST(ClueTable, EveryLockHasARowWithItsAnswer) {
  const auto rows = ReadTable(kSource + "/docs/clues.md");
  const auto locks = Locks();
  ASSERT_FALSE(locks.empty()) << "no locks read from GameFlags.def and dials.tsv";
  for (const auto& [n, lock] : locks) {
    const auto it = rows.find(LockRow(n));
    if (it == rows.end()) {
      ADD_FAILURE() << "docs/clues.md: no row " << LockRow(n);
      continue;
    }
    if (!lock.answer.empty()) {
      EXPECT_EQ(Words(it->second.answer), lock.answer)
          << "docs/clues.md:" << it->second.line << ": answer of " << it->first;
    }
  }
  for (const auto& [name, r] : rows) {
    if (name.rfind("lock", 0) == 0) {
      EXPECT_TRUE(locks.count(std::stoi(name.substr(4)))) << "docs/clues.md:" << r.line << ": no lock " << name;
    }
  }
}

TEST(ClueTable, EveryScriptReachesItsClue) {
  const auto rows = ReadTable(kSource + "/docs/clues.md");
  const auto locks = Locks();
  ASSERT_FALSE(rows.empty()) << "docs/clues.md: no rows under \"## The table\"";
  for (const auto& [name, r] : rows) {
    SCOPED_TRACE("docs/clues.md:" + std::to_string(r.line) + ": row " + name);
    ASSERT_FALSE(r.script.empty()) << "the script cell names no script";
    ASSERT_FALSE(r.objects.empty()) << "the row names no clue object";
    const std::string path = kSource + "/docs/" + r.script;
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::string last, text;
    std::set<std::string> expected;
    for (std::string l; std::getline(in, l);) {
      text += l + "\n";
      l = Trim(l);
      if (l.empty() || l[0] == '#') continue;
      last = l;
      if (l.rfind("expect shown ", 0) == 0) expected.insert(l.substr(13));
    }
    ASSERT_EQ(last.rfind("expect shown ", 0), 0u) << r.script << " must end with `expect shown` on its clue";
    const std::string shown = last.substr(13);
    EXPECT_NE(std::find(r.objects.begin(), r.objects.end(), shown), r.objects.end())
        << r.script << " ends on " << shown << ", which is not one of the row's clue objects";
    for (const auto& o : r.objects) EXPECT_TRUE(expected.count(o)) << r.script << " never expects " << o << " shown";
    // An empty save folder: the script plays a new game, not one an earlier run left behind.
    const std::string save = ::testing::TempDir() + "kakera-clue-" + name;
    std::filesystem::remove_all(save);
    // A lock's clue must be there while the lock is still shut: the copy run adds that check after
    // the last line, so its line numbers are those of the script.
    std::string run_path = path;
    if (name.rfind("lock", 0) == 0) {
      const auto lock = locks.find(std::stoi(name.substr(4)));
      ASSERT_NE(lock, locks.end()) << "no lock " << name;
      run_path = ::testing::TempDir() + "kakera-clue-" + name + ".script";
      std::ofstream copy(run_path);
      copy << text;
      for (const auto& f : lock->second.solved) copy << "expect GameManager." << f << " false\n";
    }
    const auto run = kakera::testing::RunKakera("--headless --strict --start-scene GameScene --save-dir " + save +
                                                " --script " + run_path);
    EXPECT_EQ(run.status, 0) << r.script << ": " << kakera::testing::FirstLine(run.out);
  }
}

}  // namespace

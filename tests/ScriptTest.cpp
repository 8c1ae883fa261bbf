// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>

#include "Harness.h"
#include "app/Headless.h"
#include "app/Script.h"

namespace {

// Runs short command scripts against fixture scenes and compares what comes back: exit status,
// error text, trace and a dump of the final state. Play takes a script through the whole headless
// path, from a script file to output files that it reads back into an Outcome. The test of `use`
// targets instead gives single lines to ScriptRunner on a Harness, because it needs a scene of its
// own. Runs within one process share the same file paths, so they have to follow one another.
struct Outcome {
  // 0 when the script ran through, 1 when a line failed.
  int status;
  std::string err;
  std::string trace;
  // Stays null when there is no dump to parse.
  nlohmann::json dump;
};

// The process id keeps test processes running side by side apart. Within one process a name always
// gives the same path, which lets a test work out the path Play will use.
std::filesystem::path Temp(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("kakera-script-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

Outcome Play(const std::string& script, bool strict = false) {
  auto file = Temp("t.script");
  // The unnamed stream is closed at the end of this statement, so the script is complete on disk
  // before the run opens it.
  std::ofstream(file) << script;
  kakera::RunOptions run;
  run.headless = true;
  run.script = file.string();
  run.strict = strict;
  run.startScene = "FixtureA";
  run.tracePath = Temp("t.jsonl").string();
  run.dumpPath = Temp("t.dump.json").string();
  kakera::EngineOptions o;
  o.dataDir = kakera::testing::FixtureData();
  // The same directory for each run in this process, and Play does not empty it between runs.
  o.saveDir = Temp("save");
  kakera::ComponentRegistry reg;
  kakera::fixture::RegisterFixtures(reg);
  std::ostringstream err;
  Outcome r;
  r.status = kakera::RunHeadless(run, o, reg, err);
  r.err = err.str();
  std::ifstream t(run.tracePath);
  // A trace that cannot be opened reads as an empty string rather than failing here.
  r.trace.assign(std::istreambuf_iterator<char>(t), {});
  std::ifstream d(run.dumpPath);
  // peek gives EOF for a missing file as well as an empty one; parsing either would throw and hide
  // the status and error text the test wants to see.
  if (d.peek() != EOF) r.dump = nlohmann::json::parse(d);
  return r;
}

TEST(Script, BadLinesStopWithFileLineAndReason) {
  const std::string f = Temp("t.script").string() + ":";
  struct Case {
    const char* script;
    int status;
    std::string message;
  } cases[] = {
      {"wait 0.1\njump door\n", 1, f + "2: unknown command 'jump'"},
      {"tap\n", 1, f + "1: 'tap' takes 1 argument, got 0"},
      {"wait soon\n", 1, f + "1: 'soon' is not a number of seconds"},
      {"idle soon\n", 1, f + "1: 'soon' is not a number of seconds"},
      {"idle 1 2\n", 1, f + "1: 'idle' takes 0 to 1 argument, got 2"},
      {"quit now\n", 1, f + "1: 'quit' takes 0 arguments, got 1"},
      {"expect shown\n", 1, f + "1: 'expect' takes 2 arguments, got 1"},
      {"expect maybe door\n", 1, f + "1: expect takes shown, hidden, scene or COMPONENT.FIELD, not 'maybe'"},
      {"tap window\n", 1, f + "1: no object 'window' in scene FixtureA"},
      {"tap ghostCover\n", 1, f + "1: cannot tap 'ghostCover': it is hidden"},
      {"press lamp1\n", 1, f + "1: cannot press 'lamp1': it has no button"},
      {"use Alpha.StepC\n", 1, f + "1: no visible button that a tap reaches calls Alpha.StepC"},
      {"use Alpha.Press\n", 1,
       f + "1: no visible button that a tap reaches calls Alpha.Press; covered: door (under cover)"},
      {"use Alpha.StepB\n", 1, f + "1: several buttons call Alpha.StepB: twin1 twin2"},
      // A bare handler is GameManager's, also when its argument holds a dot.
      {"use StepC\n", 1, f + "1: no visible button that a tap reaches calls GameManager.StepC"},
      {"use Say(a.b)\n", 1, f + "1: no visible button that a tap reaches calls GameManager.Say(a.b)"},
      {"expect shown ghostCover\n", 1, f + "1: expected 'ghostCover' shown, but it is hidden"},
      {"expect scene FixtureB\n", 1, f + "1: expected scene FixtureB, but the scene is FixtureA"},
      {"expect Alpha.count 3\n", 1, f + "1: expected Alpha.count 3, but it is 0"},
      {"expect Alpha.colour 3\n", 1, f + "1: Alpha has no field 'colour'"},
      {"set Alpha.count many\n", 1, f + "1: expected an integer, got 'many'"},
      {"set Alpha.mode Turbo\n", 1, f + "1: 'Turbo' is not a value of 'mode'"},
      {"call Alpha.Nope\n", 1, f + "1: Alpha has no handler 'Nope'"},
      {"call Alpha\n", 1, f + "1: expected COMPONENT.HANDLER, got 'Alpha'"},
      {"call Alpha.Say\n", 1, f + "1: Alpha.Say needs an argument"},
      {"call Alpha.Press(1)\n", 1, f + "1: Alpha.Press takes no argument"},
      {"set Alpha.count(1) 2\n", 1, f + "1: expected COMPONENT.FIELD, got 'Alpha.count(1)'"},
      {"call Alpha.BadSchedule\n", 1, f + "1: Alpha: Schedule of unknown handler 'Nope'"},
      {"call Gamma.X\n", 1, f + "1: no component Gamma in scene FixtureA"},
      {"dump /dev/full\n", 1, f + "1: cannot write dump '/dev/full': No space left on device"},
  };
  // Each case is a run of its own, so nothing a script changed carries over to the next.
  for (const auto& c : cases) {
    Outcome r = Play(c.script);
    EXPECT_EQ(r.status, c.status) << c.script;
    // The whole error output is compared, so a second message after the first would fail the case
    // too.
    EXPECT_EQ(r.err, c.message + "\n") << c.script;
  }
}

// The same tap on a covered door passes by default and fails in strict mode, where the object that
// gets the tap must be the one named. Once the cover is hidden the strict tap passes, and a count
// of 1 shows that the door's handler ran.
TEST(Script, StrictTapMustLandOnItsObject) {
  EXPECT_EQ(Play("tap door\n").status, 0);
  Outcome r = Play("tap door\n", true);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("tap 'door' lands on 'cover'"), std::string::npos) << r.err;
  EXPECT_EQ(Play("call Alpha.HideCover\ntap door\nexpect Alpha.count 1\n", true).status, 0);
  EXPECT_EQ(Play("call Alpha.HideCover\ntap doorKnob\n", true).status, 1) << "the knob is no button: the door gets it";
}

TEST(Script, EveryCommandWorks_AndTheDumpHoldsTheState) {
  // The order matters: the cover must go before the door can be tapped, and GoB comes while steps
  // from Ties are still pending, to show that they go with their scene. Dial indices start at 0,
  // so setting `dials[1]` to 7 gives `[0,7,0]`. The closing `wait 5` must never play.
  Outcome r = Play(R"(# comments and blank lines are skipped

call Alpha.HideCover
tap door            # reaches the door now
use Beta.Ping
press both
set Alpha.mode Fast
set Alpha.dials[1] 7
expect Alpha.dials [0,7,0]
expect Alpha.dials[1] 7
expect Alpha.count 1
expect hidden cover
expect shown door
call Alpha.Ties
wait 0.3
expect Alpha.mode Fast
call Alpha.GoB
wait 0.01
expect scene FixtureB
call Keeper.Plan
idle
quit
wait 5
)");
  // Stops here on failure, since the lookups below need a dump.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.dump["scene"], "FixtureB");
  EXPECT_TRUE(r.dump["pending"].empty());
  // A missing field would read as null, which is not equal to false, so this also proves that the
  // field is in the dump.
  EXPECT_EQ(r.dump["components"]["Beta"]["chatty"], false);
  EXPECT_TRUE(r.dump["objects"]["bRoot"]);
  EXPECT_FALSE(r.dump["saveFile"]["exists"]);
  // Ties left StepA/StepB pending at 0.5 s when FixtureA went away: they never ran.
  EXPECT_EQ(r.trace.find("\"handler\":\"StepB\"}\n{\"t\":0.500"), std::string::npos);
  EXPECT_NE(r.trace.find(R"("op":"Invoke","comp":"Keeper","handler":"Survive")"), std::string::npos);
  // One press runs both of the button's calls, listed in the order they are written.
  EXPECT_NE(r.trace.find(R"("op":"Press","obj":"both","calls":["Alpha.StepA","Beta.Ping"])"), std::string::npos);
  // quit stops the script: no frames after it.
  EXPECT_EQ(r.trace.rfind("\"op\":\"Log\",\"level\":\"info\",\"text\":\"Beta quit\"}\n"),
            r.trace.size() - std::string("\"op\":\"Log\",\"level\":\"info\",\"text\":\"Beta quit\"}\n").size());
}

// `use` reads its target as scenes write calls: without an argument it matches a call with any,
// with one only that one.
TEST(Script, UseMatchesTheWrittenArgumentOrAny) {
  kakera::testing::Harness h(kakera::testing::Setup::Fixtures());
  // The two buttons lie side by side without overlapping, so neither covers the other and only the
  // argument can tell them apart.
  h.engine->library().AddText(R"j({"scene": "Say", "objects": [
      {"name": "lamp1"}, {"name": "lamp2"}, {"name": "cover"}, {"name": "door"},
      {"name": "m", "components": [{"class": "Alpha", "bind": {"lamps": ["lamp1", "lamp2"], "SE": ["a", "b"]}}]},
      {"name": "hi", "rect": [0, 0, 100, 100], "button": ["Alpha.Say(hi)"]},
      {"name": "ho", "rect": [200, 0, 100, 100], "button": ["Alpha.Say(h.o(1))"]}]})j",
                              "say.json");
  h.engine->LoadScene("Say");
  h.Frames(1);
  struct Case {
    const char* target;
    std::string error;  // empty: the tap is taken
  } cases[] = {
      {"Alpha.Say(h.o(1))", ""},
      {"Alpha.Say(hi)", ""},
      {"Alpha.Say", "several buttons call Alpha.Say: hi ho"},
      {"Alpha.Say(ho)", "no visible button that a tap reaches calls Alpha.Say(ho)"},
      {"Alpha.Say()", "no visible button that a tap reaches calls Alpha.Say()"},
      {"Alpha.Say(hi", "no visible button that a tap reaches calls Alpha.Say(hi"},
  };
  for (const auto& c : cases) {
    // Drops the output of earlier cases, so that the text found below comes from this tap.
    h.out.str("");
    kakera::ScriptResult r = kakera::ScriptRunner(*h.engine, true).Run({{1, "use", {c.target}}}, "say");
    h.Frames(1);
    EXPECT_EQ(r.message, c.error.empty() ? "" : "say:1: " + c.error) << c.target;
    if (c.error.empty()) {
      // Cuts the argument out of the target: `Alpha.Say(` is 10 characters, so `Alpha.Say(h.o(1))`
      // leaves `h.o(1))`, and dropping the last bracket gives `h.o(1)`. The inner dot and brackets
      // must survive.
      std::string said = std::string(c.target).substr(10);
      said.pop_back();
      EXPECT_NE(h.out.str().find("\"text\":\"Alpha says " + said + "\""), std::string::npos) << c.target << "\n"
                                                                                             << h.out.str();
    }
  }
}

TEST(Script, DumpListsPendingStepsInDueOrder) {
  // Waiting 0.25 s stops short of the step due at 0.5 s, so there is still something pending to
  // list.
  Outcome r = Play("call Alpha.Ties\nwait 0.25\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Must hold before the entries are read by index.
  ASSERT_EQ(r.dump["pending"].size(), 3u);
  EXPECT_EQ(r.dump["pending"][0]["handler"], "StepA");
  EXPECT_EQ(r.dump["pending"][1]["handler"], "StepB");
  EXPECT_DOUBLE_EQ(r.dump["pending"][2]["due"].get<double>(), 0.5);
  // Bound objects are dumped by name, in the order of the list.
  EXPECT_EQ(r.dump["components"]["Alpha"]["lamps"], nlohmann::json({"lamp1", "lamp2"}));
  EXPECT_EQ(r.dump["components"]["Alpha"]["mode"], "Off");
}

}  // namespace

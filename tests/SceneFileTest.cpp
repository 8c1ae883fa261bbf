// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/CallText.h"
#include "engine/Errors.h"
#include "engine/SceneData.h"

namespace {

using kakera::DataError;

// Loads one scene text on the fixture classes and returns every problem reported.
std::vector<std::string> Problems(const std::string& text) {
  // Locals are destroyed in reverse order, so the registry outlives the engine that was
  // constructed with it. A fresh pair is built on each call, so no table row sees scenes added by
  // an earlier one.
  kakera::ComponentRegistry reg;
  kakera::fixture::RegisterFixtures(reg);
  kakera::EngineOptions o;
  o.dataDir = kakera::testing::FixtureData();
  kakera::Engine engine(reg, o);
  // Adding the text and starting the scene share one try block, so a DataError from either step
  // comes back the same way and a row need not say which step found the problem.
  try {
    // The second argument is the source name that starts the expected messages, as in "bad.json:
    // object 'b': ...".
    engine.library().AddText(text, "bad.json");
    // The name must match the "scene" value that Scene() writes into the text.
    engine.Start("Bad");
  } catch (const DataError& e) {
    return e.problems();
  }
  // An empty result means that no DataError was thrown. Any other exception type isn't caught here
  // and fails the running test instead of being returned as a problem.
  return {};
}

// Five comma-separated objects without the enclosing brackets, so a row can append its own object
// with a leading comma. Alpha's bind list names lamps and SE but not door, yet leaving out the
// "door" object is reported as "Alpha.door: no object named 'door'". Rows that need such a gap
// therefore spell out their own objects.
const char* kManagers =
    R"({"name": "lamp1"}, {"name": "lamp2"}, {"name": "cover"}, {"name": "door"},
       {"name": "m", "components": [{"class": "Alpha", "bind": {"lamps": ["lamp1", "lamp2"], "SE": ["a", "b"]}}]})";

// Joins the fragment into a whole document: the objects end up inside the "objects" array of a
// scene named "Bad".
std::string Scene(const std::string& objects) { return R"({"scene": "Bad", "objects": [)" + objects + "]}"; }

// Each faulty text holds a single mistake and must give exactly one problem, so a follow-on error
// caused by the same mistake fails the test too.
TEST(SceneFile, EachProblemHasOneClearMessage) {
  struct Case {
    const char* what;
    // Texts with a call such as "Alpha.Say(a.b(c))" use the raw string delimiter j, because a
    // parenthesis followed by a quote would end a plain raw string early.
    std::string text;
    // The expected start of the problem, or empty when the text must load. Positions inside it
    // follow from the text: the appended object is objects[5] because kManagers fills indexes 0 to
    // 4, and column 25 of the malformed row is the closing brace where a value should stand,
    // counted from 1.
    const char* message;
  } cases[] = {
      {"good", Scene(kManagers), ""},
      {"malformed", "{\"scene\": \"Bad\",\n  \"objects\": [ {\"name\": } ]}",
       "bad.json: line 2, column 25: malformed JSON"},
      {"unknown handler", Scene(std::string(kManagers) + R"(, {"name": "b", "button": ["Alpha.Nope"]})"),
       "bad.json: object 'b': unknown handler 'Alpha.Nope'"},
      {"unknown class in a call", Scene(std::string(kManagers) + R"(, {"name": "b", "button": ["Gamma.X"]})"),
       "bad.json: object 'b': unknown component 'Gamma' in call 'Gamma.X'"},
      {"malformed call", Scene(std::string(kManagers) + R"(, {"name": "b", "button": ["Press"]})"),
       "bad.json: object 'b': malformed call 'Press' (expected Component.Handler)"},
      {"unclosed argument", Scene(std::string(kManagers) + R"j(, {"name": "b", "button": ["Alpha.Say(hi"]})j"),
       "bad.json: object 'b': malformed call 'Alpha.Say(hi'"},
      {"no handler", Scene(std::string(kManagers) + R"(, {"name": "b", "button": ["Alpha."]})"),
       "bad.json: object 'b': malformed call 'Alpha.' (expected Component.Handler)"},
      {"argument holding the grammar",
       Scene(std::string(kManagers) + R"j(, {"name": "b", "button": ["Alpha.Say(a.b(c))"]})j"), ""},
      {"argument to a plain handler",
       Scene(std::string(kManagers) + R"j(, {"name": "b", "button": ["Alpha.Press(1)"]})j"),
       "bad.json: object 'b': handler 'Alpha.Press' takes no argument"},
      {"missing argument", Scene(std::string(kManagers) + R"(, {"name": "b", "button": ["Alpha.Say"]})"),
       "bad.json: object 'b': handler 'Alpha.Say' needs an argument"},
      {"duplicate object", Scene(std::string(kManagers) + R"(, {"name": "door"})"),
       "bad.json: object 'door': duplicate object name"},
      {"missing parent", Scene(std::string(kManagers) + R"(, {"name": "x", "parent": "nowhere"})"),
       "bad.json: object 'x': parent 'nowhere' not found (a parent must come before its children)"},
      {"unknown object for a field", Scene(R"({"name": "lamp1"}, {"name": "lamp2"}, {"name": "cover"},
         {"name": "m", "components": [{"class": "Alpha", "bind": {"lamps": ["lamp1", "lamp2"], "SE": ["a", "b"]}}]})"),
       "bad.json: Alpha.door: no object named 'door'"},
      {"unknown object in a list", Scene(R"({"name": "lamp1"}, {"name": "cover"}, {"name": "door"},
         {"name": "m", "components": [{"class": "Alpha", "bind": {"lamps": ["lamp1", "lamp9"], "SE": ["a", "b"]}}]})"),
       "bad.json: Alpha.lamps: no object named 'lamp9'"},
      {"array too short", Scene(R"({"name": "lamp1"}, {"name": "cover"}, {"name": "door"},
         {"name": "m", "components": [{"class": "Alpha", "bind": {"lamps": ["lamp1"], "SE": ["a", "b"]}}]})"),
       "bad.json: Alpha.lamps: array too short: 1 entries, the code uses 2"},
      {"unknown field",
       Scene(std::string(kManagers) + R"(, {"name": "n", "components": [{"class": "Beta", "bind": {"colour": "x"}}]})"),
       "bad.json: Beta.colour: the component has no such field"},
      {"unknown class", Scene(std::string(kManagers) + R"(, {"name": "n", "components": [{"class": "Gamma"}]})"),
       "bad.json: component Gamma on 'n': unknown component class 'Gamma'"},
      {"misspelt key", Scene(std::string(kManagers) + R"(, {"name": "n", "buton": ["Alpha.Press"]})"),
       "bad.json: object 'n': unknown key 'buton'"},
      {"bad rect", Scene(std::string(kManagers) + R"(, {"name": "n", "rect": [0, 0, -5, 1]})"),
       "bad.json: object 'n': 'rect' must be [x, y, width, height] with width and height not negative"},
      {"close button for an unknown view",
       Scene(std::string(kManagers) + R"(, {"name": "x", "look": {"closes": "pnael"}})"),
       "bad.json: object 'x': look 'closes' names an unknown object 'pnael'"},
      {"spent by an unknown object", Scene(std::string(kManagers) + R"(, {"name": "x", "look": {"spent": "pice"}})"),
       "bad.json: object 'x': look 'spent' names an unknown object 'pice'"},
      {"dial range", Scene(std::string(kManagers) + R"(, {"name": "d", "look": {"range": ["0", "1", "🔴"]}})"), ""},
      {"range not a list", Scene(std::string(kManagers) + R"(, {"name": "d", "look": {"range": "0 1 2"}})"),
       "bad.json: object 'd': look 'range' must be a non-empty list of symbols"},
      {"empty range", Scene(std::string(kManagers) + R"(, {"name": "d", "look": {"range": []}})"),
       "bad.json: object 'd': look 'range' must be a non-empty list of symbols"},
      {"number in a range", Scene(std::string(kManagers) + R"(, {"name": "d", "look": {"range": ["0", 1]}})"),
       "bad.json: object 'd': look 'range' entry 1 must be a non-empty string, not 1"},
      {"empty symbol", Scene(std::string(kManagers) + R"(, {"name": "d", "look": {"range": ["", "1"]}})"),
       "bad.json: object 'd': look 'range' entry 0 must be a non-empty string"},
      {"symbol twice", Scene(std::string(kManagers) + R"(, {"name": "d", "look": {"range": ["1", "2", "1"]}})"),
       "bad.json: object 'd': look 'range' lists '1' twice"},
      {"no name", Scene(std::string(kManagers) + R"(, {"rect": [0, 0, 5, 1]})"),
       "bad.json: objects[5]: an object needs a \"name\""},
      {"no scene name", R"({"objects": []})", "bad.json: top level: missing \"scene\" name"},
  };
  for (const auto& c : cases) {
    auto problems = Problems(c.text);
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
      continue;
    }
    // A fatal assertion, since the next line reads problems[0]. It leaves the whole test, so later
    // rows don't run after a wrong count.
    ASSERT_EQ(problems.size(), 1u) << c.what << (problems.empty() ? "" : ": " + problems[0]);
    // Compares just the leading part, so a row may leave out the tail of a long message, as the
    // "unclosed argument" row does. A message shorter than expected simply compares unequal,
    // because substr clamps the length.
    EXPECT_EQ(problems[0].substr(0, std::string(c.message).size()), c.message) << c.what;
  }
}

// Scenes and scripts read calls through this one grammar.
TEST(SceneFile, OneGrammarForCalls) {
  using Fault = kakera::CallText::Fault;
  struct Case {
    const char* text;
    // ArgList covers an opened argument that isn't closed at the very end of the text, as in
    // "Alpha.Say(hi" and "Alpha.Say(hi)x". Name covers a missing component or handler.
    // "Alpha(x.y)" is a Name fault because its one dot lies inside the parentheses. With either
    // fault the parts stay empty.
    Fault fault;
    const char *comp, *handler, *arg;
    // Tells "Alpha.Say()" from "Alpha.Press": both have an empty arg, but the first wrote an
    // argument list.
    bool argList;
  } cases[] = {
      {"Alpha.Press", Fault::None, "Alpha", "Press", "", false},
      {"Alpha.Say(hi)", Fault::None, "Alpha", "Say", "hi", true},
      {"Alpha.Say()", Fault::None, "Alpha", "Say", "", true},
      {"Alpha.Say(a.b(c))", Fault::None, "Alpha", "Say", "a.b(c)", true},
      {"Alpha.Say(hi", Fault::ArgList, "", "", "", false},
      {"Alpha.Say(hi)x", Fault::ArgList, "", "", "", false},
      {"Press", Fault::Name, "", "", "", false},
      {".Press", Fault::Name, "", "", "", false},
      {"Alpha.", Fault::Name, "", "", "", false},
      {"Alpha(x.y)", Fault::Name, "", "", "", false},
      {"", Fault::Name, "", "", "", false},
  };
  for (const auto& c : cases) {
    const kakera::CallText t = kakera::ReadCallText(c.text);
    EXPECT_EQ(t.fault, c.fault) << c.text;
    EXPECT_EQ(t.comp, c.comp) << c.text;
    EXPECT_EQ(t.handler, c.handler) << c.text;
    EXPECT_EQ(t.arg, c.arg) << c.text;
    EXPECT_EQ(t.argList, c.argList) << c.text;
  }
  // A bare handler gets the given component, while a call that already names one keeps it.
  EXPECT_EQ(kakera::WithComponent("Press", "Alpha"), "Alpha.Press");
  EXPECT_EQ(kakera::WithComponent("Beta.Press", "Alpha"), "Beta.Press");
  // The dot in the argument must not count as a component separator, or this call would be left
  // without its component.
  EXPECT_EQ(kakera::WithComponent("Say(a.b)", "Alpha"), "Alpha.Say(a.b)");
}

// A dial's range keeps its symbols as written, in order; a look without one has none.
TEST(SceneFile, ADialRangeIsReadInOrder) {
  kakera::ComponentRegistry reg;
  kakera::fixture::RegisterFixtures(reg);
  // Parses directly, without an engine, so the test looks at the data as read and needs no
  // startable scene.
  const kakera::SceneData data = kakera::ParseSceneData(
      Scene(R"({"name": "d", "look": {"range": ["III", "🔴", "0"]}}, {"name": "e", "look": {"shape": "round"}})"),
      "range.json", reg);
  // Fatal, because the checks below index both objects.
  ASSERT_EQ(data.objects.size(), 2u);
  EXPECT_EQ(data.objects[0].look.range, (std::vector<std::string>{"III", "🔴", "0"}));
  EXPECT_TRUE(data.objects[1].look.range.empty());
}

TEST(SceneFile, AllProblemsAreReportedTogether) {
  auto problems =
      Problems(Scene(R"({"name": "a"}, {"name": "a"}, {"name": "b", "parent": "zz", "button": ["Alpha.Nope"]})"));
  // The repeated "a" gives one problem and "b" gives two, for its parent and its button call, so
  // checking goes on after the first fault, even within one object.
  EXPECT_EQ(problems.size(), 3u);
}

TEST(SceneFile, ABadNextSceneLeavesTheRunningOneWhole) {
  kakera::testing::Harness h(kakera::testing::Setup::Fixtures());
  // This Alpha has none of the objects its fields need. Adding the text must still succeed, as the
  // fault is expected later.
  h.engine->library().AddText(Scene(R"({"name": "m", "components": [{"class": "Alpha"}]})"), "bad.json");
  // Only requests the change: an exception here would fail the test, and the error is expected
  // from the next frame.
  h.engine->LoadScene("Bad");
  EXPECT_THROW(h.Frames(1), DataError);
  EXPECT_EQ(h.engine->scene().name, "FixtureA");
  // The name check alone could pass with the old components already torn down, so a press must
  // still reach the running Alpha and raise its count to 1.
  h.Call("Alpha", "Press");
  EXPECT_EQ(h.alpha().count, 1);
}

}  // namespace

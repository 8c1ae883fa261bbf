// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Harness.h"
#include "engine/Errors.h"
#include "engine/SceneData.h"

using kakera::testing::Harness;
using kakera::testing::Setup;
using Lines = std::vector<std::string>;

// Each phase runs through all components before the next one begins. Beta's start therefore comes
// before Alpha's restore, and a restore step can rely on the other component having started.
TEST(Lifecycle, StartSteps_RunInOrderAcrossComponents) {
  Harness h(Setup::Fixtures());
  EXPECT_EQ(h.Take(), (Lines{"0.000 SceneStart FixtureA", "0.000 Log info Alpha start", "0.000 Log info Beta start",
                             "0.000 Log info Alpha restore", "0.000 Log info Beta restore",
                             "0.000 Log info Alpha started", "0.000 Log info Beta started"}));
}

TEST(FrameOrder, InputThenPerFrameThenDueStepsThenLoad) {
  Harness h(Setup::Fixtures());
  h.alpha().chatty = true;
  h.Call("Alpha", "Zero");  // due in the next frame
  h.Call("Alpha", "GoB");   // deferred to the end of the next frame
  // The cover lies over the door and would take the tap itself, so it has to go before the door
  // can be pressed.
  h.SetShown(h.alpha().cover, false);
  float x, y;
  h.Centre("door", x, y);
  // A queued tap waits for the next frame, so its Press line reads 0.017. Engine::Tap would act at
  // once, at 0.000.
  h.engine->QueueTap(x, y);
  h.Take();
  h.Frames(1);
  // The request for FixtureB was made before the frame, yet Alpha still gets its press, its update
  // and its due step, because the load comes last. The new scene counts its own time, so the
  // stamps fall back to 0.000.
  EXPECT_EQ(h.Take({"Press", "Log", "Invoke", "SceneStart"}),
            (Lines{"0.017 Press door", "0.017 Log info Alpha.Press", "0.017 Log info Alpha update",
                   "0.017 Invoke Alpha.StepA", "0.017 Log info Alpha.StepA", "0.000 SceneStart FixtureB",
                   "0.000 Log info Beta start", "0.000 Log info Beta restore", "0.000 Log info Beta started"}));
  EXPECT_EQ(h.engine->scene().name, "FixtureB");
}

TEST(Scheduler, DueTimeThenSchedulingOrder_SameNameStepsEachRun) {
  Harness h(Setup::Fixtures());
  h.Call("Alpha", "Ties");
  h.Take();
  // Sixty frames are one second, well past the last due time of 0.5 s.
  h.Frames(60);
  // StepC is due first. The three steps due at 0.5 s keep the order in which they were scheduled,
  // and the second StepA neither replaces the first nor merges with it.
  EXPECT_EQ(h.Take({"Invoke"}), (Lines{"0.200 Invoke Alpha.StepC", "0.500 Invoke Alpha.StepA",
                                       "0.500 Invoke Alpha.StepB", "0.500 Invoke Alpha.StepA"}));
}

TEST(Scheduler, DelayZeroRunsNextFrame_EvenWhenScheduledByAStep) {
  Harness h(Setup::Fixtures());
  h.Call("Alpha", "ZeroChain");
  h.Take();
  h.Frames(3);
  // Zero runs in frame one and schedules StepA with no delay, and StepA waits for frame two at
  // 0.033. If it ran in the same frame, a step that kept rescheduling itself with no delay would
  // never let the frame end.
  EXPECT_EQ(h.Take({"Invoke"}), (Lines{"0.017 Invoke Alpha.Zero", "0.033 Invoke Alpha.StepA"}));
}

TEST(Scheduler, UnknownHandlerNameFailsAtSchedule) {
  Harness h(Setup::Fixtures());
  try {
    // No frame is run here, so the error must come from the Schedule call itself and not from the
    // later moment when the step falls due.
    h.Call("Alpha", "BadSchedule");
    FAIL() << "no error";
  } catch (const kakera::LogicError& e) {
    EXPECT_NE(std::string(e.what()).find("Alpha: Schedule of unknown handler 'Nope'"), std::string::npos);
  }
}

TEST(SceneLoad, PendingStepsDieWithTheirScene_SurvivorsKeepTheirs) {
  Harness h(Setup::Fixtures());
  h.Call("Alpha", "LaterA");  // 1.0 s, dies with FixtureA
  h.Call("Keeper", "Plan");   // 2.0 s, survives
  h.Frames(30);               // t = 0.5
  h.Call("Alpha", "GoB");
  // The load happens at the end of this frame, so the old scene stops at 0.517 s, not at 0.5 s.
  h.Frames(1);
  ASSERT_EQ(h.engine->scene().name, "FixtureB");
  EXPECT_NE(h.engine->scene().FindComponent("Keeper"), nullptr);
  EXPECT_EQ(h.engine->scene().Find("keeper") >= 0, true);
  h.Take();
  // Two seconds also cover the 0.483 s that LaterA had left, so its absence from the trace shows
  // that it was dropped and is not merely late.
  h.Frames(120);
  // 2.0 - 0.517 s of the old scene's time remain.
  EXPECT_EQ(h.Take({"Invoke"}), (Lines{"1.483 Invoke Keeper.Survive"}));
}

TEST(SceneLoad, TwoRequestsInOneFrameLoadOnceTheLast) {
  Harness h(Setup::Fixtures());
  h.Take();
  h.Call("Alpha", "GoTwice");
  h.Frames(1);
  // Both requests are traced when they are made, but only one scene starts. The SceneStart line
  // matters because the name alone would also be FixtureA if nothing had been loaded.
  EXPECT_EQ(h.Take({"LoadScene", "SceneStart"}),
            (Lines{"0.000 LoadScene FixtureB", "0.000 LoadScene FixtureA", "0.000 SceneStart FixtureA"}));
  EXPECT_EQ(h.engine->scene().name, "FixtureA");
}

TEST(SceneLoad, UnknownSceneFailsAtTheRequest) {
  Harness h(Setup::Fixtures());
  EXPECT_THROW(h.Call("Alpha", "GoNowhere"), kakera::LogicError);
}

TEST(HitTest, CoverBlocksUntilHidden_HiddenCoverBlocksNothing) {
  Harness h(Setup::Fixtures());
  float x, y;
  h.Centre("door", x, y);
  int cover = h.engine->scene().Find("cover");
  // Tap returns the id of the object that took the tap. The cover takes it, so the count for the
  // door's handler stays at 0.
  EXPECT_EQ(h.engine->Tap(x, y), cover);
  EXPECT_EQ(h.alpha().count, 0);
  h.Call("Alpha", "HideCover");
  EXPECT_EQ(h.engine->Tap(x, y), h.engine->scene().Find("door"));
  EXPECT_EQ(h.alpha().count, 1);
  // "both" lies under the hidden ghostCover; both of its calls run in order.
  h.Take();
  h.Centre("both", x, y);
  h.engine->Tap(x, y);
  EXPECT_EQ(h.Take({"Press", "Log"}),
            (Lines{"0.000 Press both", "0.000 Log info Alpha.StepA", "0.000 Log info Beta.Ping"}));
}

TEST(HitTest, HiddenParentHidesChildren) {
  Harness h(Setup::Fixtures());
  h.Call("Alpha", "HideCover");
  float x, y;
  h.Centre("door", x, y);
  h.SetShown("root", false);
  EXPECT_EQ(h.engine->Tap(x, y), -1);
  // Only root was switched off. Visible looks at the ancestors too, so the knob counts as hidden
  // without being changed itself.
  EXPECT_FALSE(h.engine->scene().Visible(h.engine->scene().Find("doorKnob")));
}

// A window onto a wider strip (the rooms panel in its view): only the part shown takes taps.
TEST(HitTest, AClippingObjectTakesNoTapsForWhatItCutsOff) {
  kakera::ObjectDef defs[4];
  const struct {
    const char* name;
    int parent;
    kakera::Rect rect;
    const char* handler;
  } rows[] = {{"view", -1, {100, 100, 200, 200}, nullptr},
              {"strip", 0, {0, 0, 600, 200}, nullptr},
              {"here", 1, {50, 50, 100, 100}, "StepA"},
              {"next", 1, {250, 50, 100, 100}, "StepB"}};
  for (int i = 0; i < 4; ++i) {
    defs[i].name = rows[i].name;
    defs[i].parent = rows[i].parent;
    defs[i].rect = rows[i].rect;
    if (rows[i].handler) defs[i].calls.push_back({"Alpha", rows[i].handler, "", nullptr});
  }
  defs[0].look.clip = true;
  kakera::Scene s;
  // The loop variable must be a reference: each node keeps a pointer to its def, and a copy would
  // be gone after its round.
  for (const auto& d : defs) {
    kakera::Node n;
    n.def = &d;
    n.parent = d.parent;
    n.rect = d.rect;
    // The size before push_back is the index this node is about to get. Parents must stand before
    // their children in the rows, or nodes[n.parent] would not exist yet.
    if (n.parent >= 0) s.nodes[n.parent].children.push_back(static_cast<int>(s.nodes.size()));
    s.nodes.push_back(n);
  }
  s.roots = {0};
  // Rects are relative to the parent: "here" starts at 100 + 0 + 50 = 150 and reaches 250 on both
  // axes.
  EXPECT_EQ(s.HitTest(200, 200), 2);   // "here" lies inside the view
  // "next" spans x 350 to 450, so the point is inside its own rect, but the view ends at 300.
  EXPECT_EQ(s.HitTest(400, 200), -1);  // "next" lies beyond its right edge
  // The node's own rect is moved, not the def's. "next" now starts at 100 - 200 + 250 = 150, where
  // "here" was before.
  s.nodes[1].rect.x = -200;            // the strip moved on: now "next" is in view
  EXPECT_EQ(s.HitTest(200, 200), 3);
}

TEST(Operations, SoundSlotsTraceTheirNameAndUnboundSlotsAreLogged) {
  Harness h(Setup::Fixtures());
  h.Take();
  h.Call("Alpha", "Chime");
  h.Call("Alpha", "Unbound");
  // An unbound slot gives an error line and no PlaySe, and the call returns normally.
  EXPECT_EQ(h.Take({"PlaySe", "Log"}),
            (Lines{"0.000 PlaySe SE[1] chime", "0.000 Log error Alpha: SE[7] is not bound"}));
}

TEST(Operations, AnimationClipFiresItsEventOnSceneTime) {
  Harness h(Setup::Fixtures());
  h.engine->PlayClip(kakera::AnimationHandle{kakera::SceneObject{h.engine->scene().Find("lamp2")}});
  h.Take();
  h.Frames(40);
  EXPECT_EQ(h.Take({"Invoke"}), (Lines{"0.250 Invoke Alpha.StepC"}));
  EXPECT_FLOAT_EQ(h.engine->VisualOf(h.engine->scene().Find("lamp2")).alpha, 1.0f);
}

// A wall faded out on one visit is shown again on the next: it must be seen, not stay at alpha 0.
TEST(Operations, ShownAgainAnObjectDropsAFinishedTweensLookButNotARunningOne) {
  Harness h(Setup::Fixtures());
  kakera::Engine& e = *h.engine;
  const kakera::SceneObject lamp{e.scene().Find("lamp2")};
  e.FireTrigger(kakera::AnimatorHandle{lamp}, "Out");
  h.Frames(40);
  ASSERT_FLOAT_EQ(e.VisualOf(lamp.id).alpha, 0.0f);
  e.SetShown(lamp, true);  // already shown: nothing starts over
  // A finished tween leaves its last look in place. Only the change from hidden to shown clears
  // it, so showing an object that is already shown keeps alpha at 0.
  EXPECT_FLOAT_EQ(e.VisualOf(lamp.id).alpha, 0.0f);
  e.SetShown(lamp, false);
  e.SetShown(lamp, true);
  EXPECT_FLOAT_EQ(e.VisualOf(lamp.id).alpha, 1.0f);

  e.FireTrigger(kakera::AnimatorHandle{lamp}, "Out");
  // Fifteen frames are 0.25 s, half of the fade. A dropped tween would give alpha 1 and a finished
  // one 0, so a value strictly between them shows that the fade is still running.
  h.Frames(15);
  e.SetShown(lamp, false);
  e.SetShown(lamp, true);
  const float mid = e.VisualOf(lamp.id).alpha;
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 1.0f);
}

TEST(Operations, OpenUrlTakesOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.org/kakera", true}, {"HTTP://example.org", true}, {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},       {"https://", false},          {"https://-x.org", false},
      {"https://a.org/ b", false},          {"https://a.org/\n", false},  {"mailto:a@b.c", false},
  };
  // The scheme may be in either case, but a host must follow it, must not begin with a dash, and
  // no space or line break may appear.
  for (const auto& c : cases) EXPECT_EQ(kakera::IsOpenableUrl(c.url), c.ok) << c.url;
  Harness h(Setup::Fixtures());
  std::vector<std::string> opened;
  h.engine->SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
  h.alpha().url = "file:///etc/passwd";
  h.Call("Alpha", "Open");
  h.alpha().url = "https://example.org/kakera";
  h.Call("Alpha", "Open");
  // The first address never reached the opener, so the check also applies on the way through a
  // component and not just in IsOpenableUrl.
  EXPECT_EQ(opened, (Lines{"https://example.org/kakera"}));
}

TEST(Operations, QuitRunsEveryQuitStep) {
  Harness h(Setup::Fixtures());
  h.Take();
  h.engine->Quit();
  EXPECT_EQ(h.Take({"Log"}), (Lines{"0.000 Log info Alpha quit", "0.000 Log info Beta quit"}));
}

TEST(Easing, EachCurveKeepsItsEndsAndBendsItsMiddle) {
  using kakera::Ease;
  struct Case {
    Ease ease;
    double k, want;
  } cases[] = {
      {Ease::Linear, 0, 0},    {Ease::Linear, 0.5, 0.5},    {Ease::Linear, 1, 1}, {Ease::Out, 0, 0},
      {Ease::Out, 0.5, 0.875}, {Ease::Out, 1, 1},           {Ease::InOut, 0, 0},  {Ease::InOut, 0.25, 0.0625},
      {Ease::InOut, 0.5, 0.5}, {Ease::InOut, 0.75, 0.9375}, {Ease::InOut, 1, 1},
  };
  // Exact comparison works because these values are binary fractions. Out at 0.5 gives 1 - 0.5^3 =
  // 0.875, and InOut at 0.25 gives 4 * 0.25^3 = 0.0625.
  for (const Case& c : cases) EXPECT_EQ(kakera::Eased(c.ease, c.k), c.want) << c.k;
  // Never backwards and never beyond the ends, or a fade would flicker past its target.
  for (const auto& row : kakera::kEases) {
    EXPECT_EQ(kakera::FindEase(row.name), &row);
    double last = 0;
    for (int i = 0; i <= 100; ++i) {
      const double v = row.curve(i / 100.0);
      EXPECT_GE(v, last) << row.name << " at " << i;
      EXPECT_LE(v, 1.0) << row.name << " at " << i;
      last = v;
    }
  }
  EXPECT_EQ(kakera::FindEase("easeOut"), nullptr);
}

// The fixture scene with three more tweening objects, from a data folder of the test's own.
static Setup EasingScene() {
  std::ifstream in(kakera::testing::FixtureData() / "scenes/FixtureA.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string root = R"({"name": "root"},)";
  // The fixture must contain the root text exactly as written above, since the new objects go in
  // right behind it, after the parent they name.
  text.insert(text.find(root) + root.size(), R"(
    {"name": "mover", "parent": "root", "rect": [100, 100, 100, 100],
     "animator": {"Go": {"to": [500, 300], "duration": 0.5, "events": [{"at": 0.25, "call": "Alpha.StepC"}]}}},
    {"name": "grower", "parent": "root", "rect": [100, 400, 100, 100], "clip": {"scale": [0.2, 1], "duration": 0.5}},
    {"name": "steady", "parent": "root", "rect": [100, 700, 100, 100],
     "clip": {"fade": [0, 1], "duration": 0.5, "ease": "linear"}},)");
  const auto dir = kakera::testing::FreshDir("easing");
  kakera::testing::WriteFile(dir / "scenes/FixtureA.json", text);
  Setup s = Setup::Fixtures();
  s.engine.dataDir = dir;
  return s;
}

// Halfway through, each tween shows its curve's value; its events keep their times and its end is
// the authored value itself.
TEST(Easing, TweensEaseTheirLookButKeepTheirEventsAndEnds) {
  Harness h(EasingScene());
  kakera::Engine& e = *h.engine;
  const kakera::SceneObject mover{h.Id("mover")}, grower{h.Id("grower")}, steady{h.Id("steady")}, lamp{h.Id("lamp2")};
  h.Take();
  const kakera::Micros start = h.scene().now;
  e.FireTrigger(kakera::AnimatorHandle{mover}, "Go");
  e.PlayClip(kakera::AnimationHandle{grower});
  e.PlayClip(kakera::AnimationHandle{steady});
  e.PlayClip(kakera::AnimationHandle{lamp});
  h.Frames(12);
  // Progress is taken from the scene clock, not from the frame count, so rounding in the frame
  // times cannot upset the comparison. Twelve frames give 0.2 / 0.5 = 0.4.
  const double k = static_cast<double>(h.scene().now - start) / kakera::ToMicros(0.5);
  // Near 0.4 the curves are far apart: Out gives 0.784, InOut 0.256 and linear 0.4. A tween on the
  // wrong curve cannot pass, while at 0.5 InOut and linear would agree.
  ASSERT_GT(k, 0.3);
  ASSERT_LT(k, 0.5);
  using kakera::Ease;
  // dx is an offset from the authored x of 100, so the way to 500 is 400.
  EXPECT_FLOAT_EQ(100 + e.VisualOf(mover.id).dx, 100 + 400 * kakera::Eased(Ease::InOut, k));  // a move
  EXPECT_FLOAT_EQ(100 + e.VisualOf(mover.id).dy, 100 + 200 * kakera::Eased(Ease::InOut, k));
  EXPECT_FLOAT_EQ(e.VisualOf(grower.id).scale, 0.2 + 0.8 * kakera::Eased(Ease::Out, k));  // grows into view
  EXPECT_FLOAT_EQ(e.VisualOf(lamp.id).alpha, kakera::Eased(Ease::Out, k));                // fades into view
  EXPECT_FLOAT_EQ(e.VisualOf(steady.id).alpha, k);                                        // named linear
  // At 0.2 s the clip's event at 0.25 s has not fired yet. The fade away starts from alpha 1, not
  // from the value the clip had reached.
  e.FireTrigger(kakera::AnimatorHandle{lamp}, "Out");  // drops the clip and its event
  const kakera::Micros out = h.scene().now;
  h.Frames(6);
  const double kOut = static_cast<double>(h.scene().now - out) / kakera::ToMicros(0.5);
  EXPECT_FLOAT_EQ(e.VisualOf(lamp.id).alpha, 1 - kakera::Eased(Ease::InOut, kOut));  // fades away

  h.Frames(40);
  // The mover's event fires at 0.25 s by the clock although its look is eased. A second StepC
  // would mean that the lamp's dropped clip had kept its event.
  EXPECT_EQ(h.Take({"Invoke"}), (Lines{"0.250 Invoke Alpha.StepC"}));
  EXPECT_EQ(e.VisualOf(mover.id).dx, 400.0f);
  EXPECT_EQ(e.VisualOf(mover.id).dy, 200.0f);
  EXPECT_EQ(e.VisualOf(grower.id).scale, 1.0f);
  EXPECT_EQ(e.VisualOf(steady.id).alpha, 1.0f);
  EXPECT_EQ(e.VisualOf(lamp.id).alpha, 0.0f);
  // Finished tweens leave the list, yet the looks checked above remain.
  EXPECT_TRUE(e.scene().tweens.empty());
}

TEST(Easing, AnUnknownEaseIsNamedWithItsObject) {
  kakera::ComponentRegistry none;
  try {
    kakera::ParseSceneData(
        R"({"scene": "S", "objects": [{"name": "lid", "clip": {"fade": [0, 1], "ease": "bounce"}}]})", "S.json", none);
    ADD_FAILURE() << "loaded";
  } catch (const kakera::DataError& e) {
    // An assertion, because the lines below read the first problem and need it to exist.
    ASSERT_EQ(e.problems().size(), 1u);
    EXPECT_NE(e.problems()[0].find("'lid'"), std::string::npos) << e.problems()[0];
    EXPECT_NE(e.problems()[0].find("'ease' must be \"out\", \"inOut\" or \"linear\", not \"bounce\""),
              std::string::npos)
        << e.problems()[0];
  }
}

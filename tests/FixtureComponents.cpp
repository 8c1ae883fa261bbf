// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixtureComponents.h"

namespace kakera::fixture {

// Builds, for each of the three fixture components, a table that ties handler names to code, so
// that a scheduled or requested name can reach a method. Each table is a function-local static,
// filled by a lambda on first use and returned by reference afterwards, so the instances of a
// class share it. RegisterFixtures adds the three classes to the registry its caller passes in.
const HandlerRegistry& Alpha::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.Add("Press", &Alpha::Press);
    // The lambda keeps the pointer s, not a copy of the text; this works because string literals
    // live for the whole run.
    for (const char* s : {"StepA", "StepB", "StepC"}) h.AddFn<Alpha>(s, [s](Alpha& a) { a.Step(s); });
    h.AddFn<Alpha>("Ties", [](Alpha& a) {
      // Three steps tie at 0.5 s, StepA twice among them, while StepC is scheduled last but due
      // first, at 0.2 s.
      a.Schedule("StepA", 0.5);
      a.Schedule("StepB", 0.5);
      a.Schedule("StepA", 0.5);
      a.Schedule("StepC", 0.2);
    });
    h.AddFn<Alpha>("Zero", [](Alpha& a) { a.Schedule("StepA", 0); });
    h.AddFn<Alpha>("ZeroChain", [](Alpha& a) { a.Schedule("Zero", 0); });
    h.AddFn<Alpha>("LaterA", [](Alpha& a) { a.Schedule("StepA", 1.0); });
    h.AddFn<Alpha>("GoB", [](Alpha& a) { a.LoadScene("FixtureB"); });
    h.AddFn<Alpha>("GoTwice", [](Alpha& a) {
      a.LoadScene("FixtureB");
      a.LoadScene("FixtureA");
    });
    h.AddFn<Alpha>("GoNowhere", [](Alpha& a) { a.LoadScene("NoSuchScene"); });
    h.AddFn<Alpha>("HideCover", [](Alpha& a) { a.SetShown(a.cover, false); });
    h.AddFn<Alpha>("BadSchedule", [](Alpha& a) { a.Schedule("Nope", 1); });
    h.AddFn<Alpha>("Chime", [](Alpha& a) { a.PlaySe(a.SE, 1); });
    h.AddFn<Alpha>("Unbound", [](Alpha& a) { a.PlaySe(a.SE, 7); });
    h.AddFn<Alpha>("Open", [](Alpha& a) { a.OpenUrl(a.url); });
    h.Add("Say", &Alpha::LogInfo2);
    return h;
  }();
  return r;
}

const HandlerRegistry& Beta::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.AddFn<Beta>("Ping", [](Beta& b) { b.LogInfo("Beta.Ping"); });
    return h;
  }();
  return r;
}

const HandlerRegistry& Keeper::Handlers() {
  static const HandlerRegistry r = [] {
    HandlerRegistry h;
    h.AddFn<Keeper>("Survive", [](Keeper& k) { k.LogInfo("Keeper.Survive"); });
    h.AddFn<Keeper>("Plan", [](Keeper& k) { k.Schedule("Survive", 2.0); });
    return h;
  }();
  return r;
}

void RegisterFixtures(ComponentRegistry& registry) {
  registry.Add<Alpha>();
  registry.Add<Beta>();
  registry.Add<Keeper>();
}

}  // namespace kakera::fixture

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Table-shaped behaviour: a consequence, an opener or a pickup is a fixed list of steps that
// one routine (GameManager::Run) plays in order.
#include <span>

#include "game/GameManager.h"
#include "game/Sounds.h"

namespace kakera {

struct Step {
  enum class Op : unsigned char { Show, Hide, Set, Clear, SeUI, SeObj, After, Clip, Fire, Log, StopIfSet, StopIfClear };
  Op op;
  SceneObject GameManager::*obj = nullptr;
  bool GameManager::*flag = nullptr;
  int n = -1;                  // clip slot; for StopIfSet the refusal slot of SE_UI, or -1 for none
  const char* name = nullptr;  // scheduled handler, trigger of Fire, or the line of Log
  double delay = 0;
  AnimationHandle GameManager::*clip = nullptr;
  AnimatorHandle GameManager::*animator = nullptr;
};

namespace steps {
using G = GameManager;
constexpr Step Show(SceneObject G::*o) { return {Step::Op::Show, o}; }
constexpr Step Hide(SceneObject G::*o) { return {Step::Op::Hide, o}; }
constexpr Step Set(bool G::*f) { return {Step::Op::Set, nullptr, f}; }
constexpr Step Clear(bool G::*f) { return {Step::Op::Clear, nullptr, f}; }
constexpr Step SeUI(int k) { return {Step::Op::SeUI, nullptr, nullptr, k}; }
constexpr Step SeObj(int k) { return {Step::Op::SeObj, nullptr, nullptr, k}; }
constexpr Step After(const char* handler, double s) { return {Step::Op::After, nullptr, nullptr, -1, handler, s}; }
constexpr Step Clip(AnimationHandle G::*a) { return {Step::Op::Clip, nullptr, nullptr, -1, nullptr, 0, a}; }
constexpr Step Fire(AnimatorHandle G::*a, const char* trigger) {
  return {Step::Op::Fire, nullptr, nullptr, -1, trigger, 0, nullptr, a};
}
// A fixed line in the console log.
constexpr Step Log(const char* line) { return {Step::Op::Log, nullptr, nullptr, -1, line}; }
// Ends the list when the flag is set, playing SE_UI[refusal] first if one is given.
constexpr Step StopIfSet(bool G::*f, int refusal = -1) { return {Step::Op::StopIfSet, nullptr, f, refusal}; }
constexpr Step StopIfClear(bool G::*f) { return {Step::Op::StopIfClear, nullptr, f}; }
}  // namespace steps

}  // namespace kakera

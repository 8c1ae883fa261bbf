// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace kakera {

// How a tween runs between its start and end. Only the drawn in-between changes: a tween's
// length and the times of its events never depend on it.
enum class Ease { Linear, Out, InOut };

struct EaseRow {
  std::string_view name;  // as written in scene data
  Ease ease;
  double (*curve)(double k);  // k in [0, 1]; 0 and 1 map to themselves exactly
};

inline constexpr EaseRow kEases[] = {
    {"linear", Ease::Linear, [](double k) { return k; }},
    // Cubic: quick to arrive, soft to settle, so a thing that appears is seen at once.
    {"out", Ease::Out,
     [](double k) {
       const double u = 1 - k;
       return 1 - u * u * u;
     }},
    // Cubic both ways: a move starts and stops without a jolt.
    {"inOut", Ease::InOut,
     [](double k) {
       if (k < 0.5) return 4 * k * k * k;
       const double u = 2 - 2 * k;
       return 1 - u * u * u / 2;
     }},
};

inline const EaseRow* FindEase(std::string_view name) {
  for (const EaseRow& row : kEases)
    if (row.name == name) return &row;
  return nullptr;
}

inline double Eased(Ease ease, double k) {
  for (const EaseRow& row : kEases)
    if (row.ease == ease) return row.curve(k);
  return k;
}

}  // namespace kakera

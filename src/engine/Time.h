// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cmath>
#include <cstdint>

namespace kakera {

// Scene time is counted in whole microseconds so that due-time ties are exact.
using Micros = std::int64_t;

inline Micros ToMicros(double seconds) { return static_cast<Micros>(std::llround(seconds * 1e6)); }
inline double ToSeconds(Micros us) { return static_cast<double>(us) / 1e6; }

}  // namespace kakera

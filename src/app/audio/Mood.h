// SPDX-License-Identifier: GPL-3.0-or-later
// Which music goes with what the player sees.
#pragma once
#include <string_view>

namespace kakera::audio {

// The moods, one music file each (music/<mood>.ogg).
inline constexpr std::string_view kMoods[] = {"title", "house", "roof", "ending"};

// The mood of a scene and the view in it (ViewName: "GameScene-OutSideT01-..."); empty while
// the game scene shows no location (its room view hidden or between two), which keeps the mood. A scene without music
// of its own (a test's) has the mood "none".
std::string_view MoodFor(std::string_view scene, std::string_view view);

}  // namespace kakera::audio

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/audio/Mood.h"

#include <algorithm>

namespace kakera::audio {

namespace {

struct SceneMood {
  std::string_view scene, mood;
};
constexpr SceneMood kSceneMoods[] = {
    {"TitleScene", "title"}, {"GameScene", "house"}, {"EndScene", "ending"}, {"PerfectEndScene", "ending"}};

// The roof's locations; its walk and its ending play under their own music.
constexpr std::string_view kRoofLocations[] = {"OutSideT01", "OutSideT02"};

}  // namespace

std::string_view MoodFor(std::string_view scene, std::string_view view) {
  std::string_view mood = "none";
  for (const SceneMood& s : kSceneMoods)
    if (s.scene == scene) mood = s.mood;
  if (mood != "house") return mood;
  // "GameScene-LOCATION" then perhaps "-closeup" or "+overlay"; without a location (the room
  // view hidden or between two) the music stays as it is.
  std::string_view location = view.substr(std::min(view.size(), scene.size() + 1));
  location = location.substr(0, location.find_first_of("-+"));
  if (location.empty()) return {};
  for (std::string_view roof : kRoofLocations)
    if (location == roof) return "roof";
  return mood;
}

}  // namespace kakera::audio

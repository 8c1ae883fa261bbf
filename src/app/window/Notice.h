// SPDX-License-Identifier: GPL-3.0-or-later
// A short message for the player over the game (a save that failed): it shows at once, stays a
// few seconds and goes by itself; the game plays on under it. No SDL here.
#pragma once
#include <string>
#include <string_view>

#include "engine/Time.h"

namespace kakera::window {

class NoticeBoard {
 public:
  static constexpr Micros kShownFor = 6000000;

  // A newer message replaces the one showing and starts its time again.
  void Show(std::string_view text, Micros now) {
    text_ = text;
    until_ = now + kShownFor;
  }
  // Whether the message is still up at `now`; one that has run out is dropped.
  bool Showing(Micros now) {
    if (!text_.empty() && now >= until_) text_.clear();
    return !text_.empty();
  }
  const std::string& text() const { return text_; }
  // When the picture changes next by itself, for the loop's sleep.
  Micros until() const { return until_; }

 private:
  std::string text_;
  Micros until_ = 0;
};

}  // namespace kakera::window

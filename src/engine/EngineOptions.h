// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a front end hands the engine: its options, and the outlets for sound, links and log lines.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kakera {

// Sound output behind PlaySe and the mixer; the window plugs in a real one.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  virtual void PlayClip(std::string_view clip) = 0;
  virtual void SetParam(std::string_view param, double db) = 0;
};

struct EngineOptions {
  std::filesystem::path dataDir = "data";
  std::filesystem::path saveDir = ".";
  std::string systemLocale;        // a locale tag such as "ja_JP" or "zh-Hant"
  std::string adsMode = "reward";  // reward | skip | nofill | showfail
  std::string consentMode;
  bool headless = true;
  double dt = 1.0 / 60.0;  // fixed frame length of the headless runner
};

using UrlOpener = std::function<void(const std::string& url)>;
using LogSink = std::function<void(std::string_view level, std::string_view text)>;

}  // namespace kakera

// A small hand-written parser: the option set is fixed and small, and every mistake needs a
// one-line message of our own.
#include "app/Args.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "services/AdService.h"
#include "services/ConsentService.h"

namespace kakera {

std::string UsageText() {
  return "usage: kakera [--fullscreen] [--save-dir DIR] [--data DIR] [--system-language TAG]\n"
         "       kakera --headless --script FILE [--trace FILE] [--dump FILE] [--save-dir DIR]\n"
         "              [--data DIR] [--start-scene NAME] [--system-language TAG] [--dt SECONDS]\n"
         "              [--audio-out FILE.wav]\n"
         "              [--ads " +
         AdsModeNames("|", "|") +
         "] [--consent eea|other[:ANSWER]] [--strict] [--verbose]\n"
         "       kakera --screenshot FILE.png [--script FILE] [--screenshot-size WxH] and the options above\n"
         "       kakera --screenshot-views DIR --script FILE [--screenshot-size WxH]: each view as it first shows\n"
         "  --consent ANSWER: accept, decline, dismiss, loadfail, showfail or offline\n";
}

ParsedArgs ParseArgs(const std::vector<std::string>& args) {
  ParsedArgs r;
  RunOptions& o = r.options;
  auto fail = [&](std::string msg) {
    if (r.error.empty()) r.error = std::move(msg);
  };
  for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        fail("option " + a + " needs a value");
        return std::nullopt;
      }
      return args[++i];
    };
    // An empty path would quietly mean the current folder, or no file at all.
    auto path = [&]() -> std::optional<std::string> {
      auto v = value();
      if (v && v->empty()) {
        fail("option " + a + " needs a path, not ''");
        return std::nullopt;
      }
      return v;
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--strict") o.strict = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--list-handlers") o.listHandlers = true;
    else if (a == "--script") {
      if (auto v = path()) o.script = *v;
    } else if (a == "--screenshot") {
      if (auto v = path()) o.screenshot = *v;
    } else if (a == "--screenshot-views") {
      if (auto v = path()) o.screenshotViews = *v;
    } else if (a == "--screenshot-size") {
      if (auto v = value()) {
        int w = 0, h = 0;
        const char* end = v->data() + v->size();
        auto x = v->find('x');
        bool ok = x != std::string::npos;
        if (ok) {
          auto [pw, ew] = std::from_chars(v->data(), v->data() + x, w);
          auto [ph, eh] = std::from_chars(v->data() + x + 1, end, h);
          ok = ew == std::errc() && eh == std::errc() && pw == v->data() + x && ph == end;
        }
        if (!ok || w < 16 || h < 16 || w > 8192 || h > 8192)
          fail("--screenshot-size takes WIDTHxHEIGHT between 16 and 8192, not '" + *v + "'");
        o.screenshotW = w;
        o.screenshotH = h;
      }
    } else if (a == "--trace") {
      if (auto v = path()) o.tracePath = *v;
    } else if (a == "--audio-out") {
      if (auto v = path()) o.audioOut = *v;
    } else if (a == "--dump") {
      if (auto v = path()) o.dumpPath = *v;
    } else if (a == "--save-dir") {
      if (auto v = path()) o.saveDir = *v;
    } else if (a == "--data") {
      if (auto v = path()) o.dataDir = *v;
    } else if (a == "--start-scene") {
      if (auto v = value()) o.startScene = *v;
    } else if (a == "--system-language") {
      if (auto v = value()) o.systemLanguage = *v;
    } else if (a == "--consent") {
      if (auto v = value()) {
        std::string why;
        if (!ConsentMode::Parse(*v, why)) fail(why);
        o.consent = *v;
      }
    } else if (a == "--ads") {
      if (auto v = value()) {
        std::string why;
        if (!ParseAdsMode(*v, why)) fail(why);
        o.ads = *v;
      }
    } else if (a == "--dt") {
      if (auto v = value()) {
        double d = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), d);
        if (ec != std::errc() || p != v->data() + v->size() || !std::isfinite(d) || d < 0.0001 || d > 1.0)
          fail("--dt takes seconds between 0.0001 and 1, not '" + *v + "'");
        o.dt = d;
      }
    } else {
      fail("unknown option '" + a + "'");
    }
  }
  if (r.error.empty() && o.headless && o.script.empty() && !o.help) fail("--headless needs --script FILE");
  if (r.error.empty() && !o.headless && !o.drawsScreenshots() &&
      (!o.script.empty() || !o.tracePath.empty() || !o.dumpPath.empty()))
    fail("--script, --trace and --dump work only with --headless or --screenshot");
  if (r.error.empty() && !o.audioOut.empty() && !o.headless) fail("--audio-out works only with --headless");
  if (r.error.empty() && !o.drawsScreenshots() &&
      std::find(args.begin(), args.end(), "--screenshot-size") != args.end())
    fail("--screenshot-size works only with --screenshot");
  if (r.error.empty() && !o.screenshot.empty() && !o.screenshotViews.empty())
    fail("--screenshot and --screenshot-views draw different things: give one");
  if (r.error.empty() && !o.screenshotViews.empty() && o.script.empty()) fail("--screenshot-views needs --script FILE");
  return r;
}

}  // namespace kakera

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <ostream>

#include "app/Args.h"
#include "engine/EngineOptions.h"

namespace kakera {

class ComponentRegistry;

// Engine options from the command line: data and save folders resolved, locale read.
// Returns an error message for a missing data folder.
std::string MakeEngineOptions(const RunOptions& run, const std::filesystem::path& installData, EngineOptions& out);

class Engine;
namespace audio {
class Capture;
}

// Plays a script (none: only the start of the scene). Exit status: 0 done, 1 a script line
// failed, 2 bad command line or data. When the script went through, `finish` (if given) gets the
// engine in its final state and its status is the result; --screenshot draws it this way.
// `eachLine` (if given) sees the engine after every script line that went through, and the
// line's command. With --audio-out, or `heard` given, the run loads the sounds and renders what
// the script plays in game time: to the WAV file, and to `heard` at the end. Without either it
// loads no sound at all.
int RunHeadless(const RunOptions& run, const EngineOptions& engineOptions, const ComponentRegistry& registry,
                std::ostream& err, const std::function<int(Engine&)>& finish = {},
                const std::function<void(Engine&, const std::string&)>& eachLine = {},
                const std::function<void(const audio::Capture&)>& heard = {});

}  // namespace kakera

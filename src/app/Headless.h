#pragma once
#include <ostream>

#include "app/Args.h"
#include "platform/Services.h"

namespace kakera {

class ComponentRegistry;

// Engine options from the command line: data and save folders resolved, locale read.
// Returns an error message for a missing data folder.
std::string MakeEngineOptions(const RunOptions& run, const std::filesystem::path& installData, EngineOptions& out);

// Plays a script. Exit status: 0 done, 1 a script line failed, 2 bad command line or data.
int RunHeadless(const RunOptions& run, const EngineOptions& engineOptions, const ComponentRegistry& registry,
                std::ostream& err);

}  // namespace kakera

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/SceneData.h"

namespace kakera {

class ComponentRegistry;

// Reads data/scenes/<Name>.json on first use and keeps the parsed data for the process.
class SceneLibrary {
 public:
  SceneLibrary(std::filesystem::path scenesDir, const ComponentRegistry& registry)
      : dir_(std::move(scenesDir)), registry_(registry) {}
  bool Has(std::string_view name) const;
  const SceneData& Get(std::string_view name);  // throws DataError
  // Adds a scene from text (tests and benchmarks).
  const SceneData& AddText(std::string_view text, const std::string& source);
  std::filesystem::path PathOf(std::string_view name) const;

 private:
  std::filesystem::path dir_;
  const ComponentRegistry& registry_;
  std::map<std::string, std::unique_ptr<SceneData>, std::less<>> cache_;
};

}  // namespace kakera

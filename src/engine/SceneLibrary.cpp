// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SceneLibrary.h"

#include "engine/Errors.h"
#include "engine/Files.h"

namespace kakera {

std::filesystem::path SceneLibrary::PathOf(std::string_view name) const { return dir_ / (std::string(name) + ".json"); }

static bool PlainName(std::string_view name) {
  // Scene names come from data and code; never let one walk out of the scenes folder.
  if (name.empty()) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

bool SceneLibrary::Has(std::string_view name) const {
  if (cache_.count(name)) return true;
  // Anything there counts, so that a folder or a FIFO in a scene's place gets its own message.
  std::error_code ec;
  return PlainName(name) && std::filesystem::exists(PathOf(name), ec);
}

const SceneData& SceneLibrary::Get(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return *it->second;
  if (!PlainName(name)) throw DataError({"bad scene name '" + std::string(name) + "'"});
  auto path = PathOf(name);
  FileRead file = ReadFile(path, FileKind::Scene);
  if (!file.ok()) throw DataError({path.string() + ": cannot read scene '" + std::string(name) + "': " + file.why});
  auto data = std::make_unique<SceneData>(ParseSceneData(file.bytes, path.string(), registry_));
  if (data->name != name)
    throw DataError({path.string() + ": holds scene '" + data->name + "', expected '" + std::string(name) + "'"});
  auto& ref = *data;
  cache_.emplace(std::string(name), std::move(data));
  return ref;
}

const SceneData& SceneLibrary::AddText(std::string_view text, const std::string& source) {
  auto data = std::make_unique<SceneData>(ParseSceneData(text, source, registry_));
  auto& ref = *data;
  if (cache_.count(data->name)) throw DataError({source + ": scene '" + data->name + "' already loaded"});
  cache_.emplace(data->name, std::move(data));
  return ref;
}

}  // namespace kakera

/*
 * Sizes the buffer from the end position of the opened file, then fills it with one read from the
 * start; a short read yields nothing.
 */
#include "platform/Files.h"

#include <algorithm>
#include <fstream>

namespace kakera {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
  in.seekg(0);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return std::nullopt;
  return text;
}

}  // namespace kakera

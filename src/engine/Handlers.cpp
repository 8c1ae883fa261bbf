// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Handlers.h"

#include <charconv>

#include "engine/Errors.h"

namespace kakera {

// Keeps named handlers in a hash map for lookup and in a list for registration order, and parses
// their integer arguments strictly.
HandlerRegistry& HandlerRegistry::Put(std::string name, ArgKind arg,
                                      std::function<void(Component&, std::string_view)> fn) {
  auto [it, fresh] = map_.try_emplace(name, HandlerEntry{name, arg, std::move(fn)});
  if (!fresh) throw LogicError("handler registered twice: " + name);
  // Map nodes keep their address when the table grows, so the pointer stays valid.
  order_.push_back(&it->second);
  return *this;
}

const HandlerEntry* HandlerRegistry::Find(std::string_view name) const {
  auto it = map_.find(name);
  return it == map_.end() ? nullptr : &it->second;
}

int HandlerRegistry::ParseIntArg(std::string_view a) {
  int v = 0;
  auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
  // Stopping early is an error too: "12x" is refused, not read as 12.
  if (ec != std::errc() || p != a.data() + a.size())
    throw LogicError("handler argument is not an integer: '" + std::string(a) + "'");
  return v;
}

}  // namespace kakera

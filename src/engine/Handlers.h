// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kakera {

class Component;

enum class ArgKind { None, Int, Text };

struct HandlerEntry {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, std::string_view arg)> fn;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Name -> handler table of one component class. Built once per class; entries never move.
class HandlerRegistry {
 public:
  template <class T>
  HandlerRegistry& Add(std::string name, void (T::*m)()) {
    return Put(std::move(name), ArgKind::None, [m](Component& c, std::string_view) { (static_cast<T&>(c).*m)(); });
  }
  template <class T>
  HandlerRegistry& Add(std::string name, void (T::*m)(int)) {
    return Put(std::move(name), ArgKind::Int,
               [m](Component& c, std::string_view a) { (static_cast<T&>(c).*m)(ParseIntArg(a)); });
  }
  template <class T>
  HandlerRegistry& Add(std::string name, void (T::*m)(const std::string&)) {
    return Put(std::move(name), ArgKind::Text,
               [m](Component& c, std::string_view a) { (static_cast<T&>(c).*m)(std::string(a)); });
  }
  // For table-driven handlers: one routine, one registered name per row.
  template <class T, class F>
  HandlerRegistry& AddFn(std::string name, F f) {
    return Put(std::move(name), ArgKind::None, [f](Component& c, std::string_view) { f(static_cast<T&>(c)); });
  }

  // A table row taking an integer argument.
  template <class T, class F>
  HandlerRegistry& AddInt(std::string name, F f) {
    return Put(std::move(name), ArgKind::Int,
               [f](Component& c, std::string_view a) { f(static_cast<T&>(c), ParseIntArg(a)); });
  }
  // A table row taking a text argument (trigger names from animation events and buttons).
  template <class T, class F>
  HandlerRegistry& AddText(std::string name, F f) {
    return Put(std::move(name), ArgKind::Text,
               [f](Component& c, std::string_view a) { f(static_cast<T&>(c), std::string(a)); });
  }

  const HandlerEntry* Find(std::string_view name) const;
  const std::vector<const HandlerEntry*>& All() const { return order_; }

  static int ParseIntArg(std::string_view a);

 private:
  HandlerRegistry& Put(std::string name, ArgKind arg, std::function<void(Component&, std::string_view)> fn);
  std::unordered_map<std::string, HandlerEntry, StringHash, std::equal_to<>> map_;
  std::vector<const HandlerEntry*> order_;
};

}  // namespace kakera

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a call is written, in scenes and in scripts: "Component.Handler", or
// "Component.Handler(arg)" for a handler that takes an argument. CallDef::Text writes it back.
#include <string>
#include <string_view>

namespace kakera {

struct CallText {
  enum class Fault { None, ArgList, Name };
  // ArgList: a '(' whose ')' does not end the text; Name: no "Component.Handler" before it.
  Fault fault = Fault::None;
  std::string_view comp, handler, arg;
  bool argList = false;  // "(...)" was written, even empty
  explicit operator bool() const { return fault == Fault::None; }
};

// The argument runs from the first '(' to the ')' that ends the text; the component ends at the
// first '.' before it. The views point into `text`.
CallText ReadCallText(std::string_view text);

// A text that names no component before its argument list, with "comp." put in front.
std::string WithComponent(std::string_view text, std::string_view comp);

}  // namespace kakera

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CallText.h"

namespace kakera {

namespace {
CallText Faulty(CallText::Fault f) {
  CallText c;
  c.fault = f;
  return c;
}
}  // namespace

CallText ReadCallText(std::string_view text) {
  CallText c;
  std::string_view body = text;
  if (auto open = text.find('('); open != std::string_view::npos) {
    // Finding a '(' means the text is not empty, so back() is valid here.
    if (text.back() != ')') return Faulty(CallText::Fault::ArgList);
    c.argList = true;
    // For "A.B(x)", open is 3 and the size 6, so one character is taken; "A.B()" gives an empty
    // arg with argList still true.
    c.arg = text.substr(open + 1, text.size() - open - 2);
    body = text.substr(0, open);
  }
  auto dot = body.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == body.size()) return Faulty(CallText::Fault::Name);
  c.comp = body.substr(0, dot);
  c.handler = body.substr(dot + 1);
  return c;
}

std::string WithComponent(std::string_view text, std::string_view comp) {
  // Only the part before '(' is searched, so the dot in "Play(1.5)" does not count as a component.
  std::string_view body = text.substr(0, text.find('('));
  if (body.find('.') != std::string_view::npos) return std::string(text);
  return std::string(comp) + "." + std::string(text);
}

}  // namespace kakera

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Time.h"

namespace kakera {

// Records engine operations as JSON Lines: Op opens a Line, chained calls add its fields, and
// destroying the Line writes it out. SetContext supplies the time and scene, so it must run before
// the Op they belong to.
void AppendJsonString(std::string& out, std::string_view s);

// JSON Lines trace of engine operations. Lines are built only while a sink is attached.
class Trace {
 public:
  class Line {
   public:
    Line(Trace* t, std::string_view op);
    // A copy's destructor would write the line a second time.
    Line(const Line&) = delete;
    ~Line();
    Line& Str(std::string_view key, std::string_view value);
    Line& Num(std::string_view key, double value);
    Line& Int(std::string_view key, long long value);
    Line& Bool(std::string_view key, bool value);
    Line& StrList(std::string_view key, const std::vector<std::string>& values);

   private:
    void Key(std::string_view key);
    Trace* t_;
  };

  // The stream is not owned and must outlive its use here; null turns tracing off.
  void Attach(std::ostream* out) { out_ = out; }
  bool on() const { return out_ != nullptr; }
  void SetContext(Micros now, std::string_view scene) {
    now_ = now;
    scene_ = scene;
  }
  Line Op(std::string_view op) { return Line(on() ? this : nullptr, op); }

 private:
  std::ostream* out_ = nullptr;
  Micros now_ = 0;
  std::string scene_;
  std::string buf_;
};

}  // namespace kakera

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/Utf8.h"

namespace kakera {

// Builds one JSON object per trace line in a buffer that belongs to the Trace. The Line
// constructor clears it and writes time, scene and op, the chained field methods append to it, and
// the destructor closes the object and sends it to the sink in one write. As the buffer is shared,
// one Line must end before the next begins.
void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // Broken UTF-8 becomes U+FFFD, so whatever we write parses again.
      int n = 0;
      DecodeUtf8(s, i, n);
      if (n) out.append(s.substr(i, static_cast<std::size_t>(n)));
      else out += "\xEF\xBF\xBD";
      // Skipping a single byte after a bad one lets decoding pick up at the next valid sequence.
      i += n ? static_cast<std::size_t>(n) : 1;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

Trace::Line::Line(Trace* t, std::string_view op) : t_(t) {
  // With no trace attached t_ is null, and the field methods and destructor then do nothing.
  if (!t_) return;
  auto& b = t_->buf_;
  b.clear();
  char time[48];
  // Time is rounded to milliseconds: 1234567 microseconds prints as 1.235.
  std::snprintf(time, sizeof time, "{\"t\":%.3f,\"scene\":", ToSeconds(t_->now_));
  b += time;
  AppendJsonString(b, t_->scene_);
  b += ",\"op\":";
  AppendJsonString(b, op);
}

Trace::Line::~Line() {
  if (!t_) return;
  t_->buf_ += "}\n";
  t_->out_->write(t_->buf_.data(), static_cast<std::streamsize>(t_->buf_.size()));
}

// Callers check t_ first. The leading comma is always right because the constructor has already
// written fields.
void Trace::Line::Key(std::string_view key) {
  t_->buf_ += ',';
  AppendJsonString(t_->buf_, key);
  t_->buf_ += ':';
}

Trace::Line& Trace::Line::Str(std::string_view key, std::string_view value) {
  if (t_) {
    Key(key);
    AppendJsonString(t_->buf_, value);
  }
  return *this;
}

Trace::Line& Trace::Line::Num(std::string_view key, double value) {
  if (t_) {
    Key(key);
    char n[48];
    // Shortest form that reads back the same: delays and decibels are short decimals.
    if (std::isfinite(value)) {
      std::snprintf(n, sizeof n, "%.6g", value);
    } else {
      // JSON has no NaN or infinity.
      std::snprintf(n, sizeof n, "null");
    }
    t_->buf_ += n;
  }
  return *this;
}

Trace::Line& Trace::Line::Int(std::string_view key, long long value) {
  if (t_) {
    Key(key);
    t_->buf_ += std::to_string(value);
  }
  return *this;
}

Trace::Line& Trace::Line::Bool(std::string_view key, bool value) {
  if (t_) {
    Key(key);
    t_->buf_ += value ? "true" : "false";
  }
  return *this;
}

Trace::Line& Trace::Line::StrList(std::string_view key, const std::vector<std::string>& values) {
  if (t_) {
    Key(key);
    t_->buf_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) t_->buf_ += ',';
      AppendJsonString(t_->buf_, values[i]);
    }
    t_->buf_ += ']';
  }
  return *this;
}

}  // namespace kakera

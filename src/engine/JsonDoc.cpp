// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/JsonDoc.h"

#include <charconv>
#include <cmath>

namespace kakera {

// Parses JSON text by recursive descent into flat tables that Ref then reads by index. Parse calls
// Value, which calls Object and Array, which call Value again for their children. Containers
// gather child indices on the shared stack, and Close moves them into items_ as one unbroken run.
// Strings without escapes are kept as offsets into the text, others are decoded into chars_. A
// false result goes straight up to Parse, with the first message in error and p where reading
// stopped.
struct JsonParser {
  std::string_view t;
  std::size_t p = 0;
  JsonDoc& d;
  std::string error;
  std::vector<std::uint32_t> stack;  // children gathered until their container closes
  int depth = 0;

  // The first message wins, so a caller such as the surrogate check may call Fail again without
  // hiding what Hex4 reported.
  bool Fail(const char* what) {
    if (error.empty()) error = what;
    return false;
  }
  void Ws() {
    while (p < t.size() && (t[p] == ' ' || t[p] == '\n' || t[p] == '\r' || t[p] == '\t')) ++p;
  }
  // Returns an index, not a reference, because parsing children grows nodes_ and may move it. p is
  // kept as the place where the node starts.
  std::uint32_t NewNode(JsonDoc::Type type) {
    d.nodes_.push_back(JsonDoc::Node{type, false, 0, 0, 0, p});
    return static_cast<std::uint32_t>(d.nodes_.size() - 1);
  }
  // Each higher range of code points takes one more byte: 0xE9 becomes C3 A9, and 0x20AC becomes
  // E2 82 AC.
  static void Utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  bool Hex4(std::uint32_t& v) {
    if (p + 4 > t.size()) return Fail("truncated \\u escape");
    v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = t[p++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return Fail("bad \\u escape");
    }
    return true;
  }
  // Characters a string may hold as they stand.
  static const bool* Plain() {
    static const auto table = [] {
      static bool t[256];
      // Bytes from 0x80 up are plain, so UTF-8 in the text passes through as it stands.
      for (int c = 0; c < 256; ++c) t[c] = c >= 0x20 && c != '"' && c != '\\';
      return t;
    }();
    return table;
  }
  // Reads a string at t[p] == '"'. Without escapes it stays in the text (inText); otherwise it
  // is decoded into chars_. Returns its (first, count).
  bool String(std::uint32_t& first, std::uint32_t& count, bool& inText) {
    ++p;
    const bool* plain = Plain();
    std::size_t start = p;
    while (p < t.size() && plain[static_cast<unsigned char>(t[p])]) ++p;
    if (p < t.size() && t[p] == '"') {
      first = static_cast<std::uint32_t>(start);
      count = static_cast<std::uint32_t>(p - start);
      inText = true;
      ++p;
      return true;
    }
    inText = false;
    first = static_cast<std::uint32_t>(d.chars_.size());
    d.chars_.append(t.data() + start, p - start);
    while (true) {
      std::size_t run = p;
      while (p < t.size() && plain[static_cast<unsigned char>(t[p])]) ++p;
      d.chars_.append(t.data() + run, p - run);
      if (p >= t.size()) return Fail("unterminated string");
      char c = t[p];
      if (c == '"') {
        ++p;
        break;
      }
      // A run ends only at a quote, a backslash or a control character, so past this check c is
      // the backslash.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
      ++p;  // backslash
      if (p >= t.size()) return Fail("unterminated string");
      char e = t[p++];
      switch (e) {
        case '"': d.chars_ += '"'; break;
        case '\\': d.chars_ += '\\'; break;
        case '/': d.chars_ += '/'; break;
        case 'b': d.chars_ += '\b'; break;
        case 'f': d.chars_ += '\f'; break;
        case 'n': d.chars_ += '\n'; break;
        case 'r': d.chars_ += '\r'; break;
        case 't': d.chars_ += '\t'; break;
        case 'u': {
          std::uint32_t cp;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00) {
            std::uint32_t lo;
            if (p + 2 > t.size() || t[p] != '\\' || t[p + 1] != 'u') return Fail("lone surrogate in \\u escape");
            p += 2;
            if (!Hex4(lo) || lo < 0xDC00 || lo >= 0xE000) return Fail("lone surrogate in \\u escape");
            // Joins a high and a low half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            return Fail("lone surrogate in \\u escape");
          }
          Utf8(d.chars_, cp);
          break;
        }
        default: --p; return Fail("bad escape in string");
      }
    }
    count = static_cast<std::uint32_t>(d.chars_.size() - first);
    return true;
  }
  bool Literal(std::string_view word) {
    if (t.substr(p, word.size()) != word) return Fail("unexpected character");
    p += word.size();
    return true;
  }
  bool Value(std::uint32_t& out) {
    Ws();
    if (p >= t.size()) return Fail("unexpected end of input");
    // Bounds the recursion, so deep nesting cannot exhaust the call stack. Failing returns skip
    // the decrement below, which does no harm as they end the parse.
    if (++depth > 200) return Fail("nested too deeply");
    char c = t[p];
    bool ok = true;
    if (c == '{') ok = Object(out);
    else if (c == '[') ok = Array(out);
    else if (c == '"') {
      out = NewNode(JsonDoc::Type::String);
      std::uint32_t f, n;
      bool inText = false;
      ok = String(f, n, inText);
      d.nodes_[out].first = f;
      d.nodes_[out].count = n;
      d.nodes_[out].flag = inText;
    } else if (c == 't' || c == 'f') {
      out = NewNode(JsonDoc::Type::Bool);
      d.nodes_[out].flag = c == 't';
      ok = Literal(c == 't' ? "true" : "false");
    } else if (c == 'n') {
      out = NewNode(JsonDoc::Type::Null);
      ok = Literal("null");
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      out = NewNode(JsonDoc::Type::Number);
      std::size_t s = p;
      if (t[p] == '-') ++p;
      // A leading zero stands alone: "012" stops after the 0, and the 1 is refused by whoever
      // reads on.
      if (p < t.size() && t[p] == '0') ++p;
      else if (p < t.size() && t[p] >= '1' && t[p] <= '9')
        while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) ++p;
      else return Fail("bad number");
      bool fraction = false;
      if (p < t.size() && t[p] == '.') {
        fraction = true;
        ++p;
        if (p >= t.size() || !std::isdigit(static_cast<unsigned char>(t[p]))) return Fail("bad number");
        while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) ++p;
      }
      if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
        fraction = true;
        ++p;
        if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
        if (p >= t.size() || !std::isdigit(static_cast<unsigned char>(t[p]))) return Fail("bad number");
        while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) ++p;
      }
      double v = 0;
      std::size_t digits = p - s - (t[s] == '-' ? 1 : 0);
      // Up to 15 digits stay below 2^53, so the double is exact: "-120" has three digits, whole is
      // 120 and v is -120.
      if (!fraction && digits <= 15) {
        // Whole numbers (nearly all of a scene: rects) are exact without the general parser.
        long long whole = 0;
        for (std::size_t k = s + (t[s] == '-' ? 1 : 0); k < p; ++k) whole = whole * 10 + (t[k] - '0');
        v = static_cast<double>(t[s] == '-' ? -whole : whole);
      } else {
        auto r = std::from_chars(t.data() + s, t.data() + p, v);
        // The syntax is already checked, so a failure here means a value outside double's range,
        // such as 1e999.
        if (r.ec != std::errc() || !std::isfinite(v)) return Fail("bad number");
      }
      d.nodes_[out].num = v;
    } else {
      return Fail("unexpected character");
    }
    --depth;
    return ok;
  }
  bool Array(std::uint32_t& out) {
    out = NewNode(JsonDoc::Type::Array);
    ++p;
    // Entries below base belong to containers still open and must stay untouched.
    std::size_t base = stack.size();
    Ws();
    if (p < t.size() && t[p] == ']') {
      ++p;
    } else {
      while (true) {
        std::uint32_t v;
        if (!Value(v)) return false;
        stack.push_back(v);
        Ws();
        if (p >= t.size()) return Fail("unterminated list");
        if (t[p] == ',') {
          ++p;
          continue;
        }
        if (t[p] == ']') {
          ++p;
          break;
        }
        return Fail("expected ',' or ']'");
      }
    }
    Close(out, base);
    return true;
  }
  bool Object(std::uint32_t& out) {
    out = NewNode(JsonDoc::Type::Object);
    ++p;
    std::size_t base = stack.size();
    Ws();
    if (p < t.size() && t[p] == '}') {
      ++p;
    } else {
      while (true) {
        Ws();
        if (p >= t.size() || t[p] != '"') return Fail("expected a member name");
        std::uint32_t key = NewNode(JsonDoc::Type::String), f, n;
        bool inText = false;
        if (!String(f, n, inText)) return false;
        d.nodes_[key].first = f;
        d.nodes_[key].count = n;
        d.nodes_[key].flag = inText;
        Ws();
        if (p >= t.size() || t[p] != ':') return Fail("expected ':'");
        ++p;
        std::uint32_t v;
        if (!Value(v)) return false;
        // Pushed in this order because KeyAt and ValueAt expect each key directly before its
        // value. Repeated names are all kept.
        stack.push_back(key);
        stack.push_back(v);
        Ws();
        if (p >= t.size()) return Fail("unterminated object");
        if (t[p] == ',') {
          ++p;
          continue;
        }
        if (t[p] == '}') {
          ++p;
          break;
        }
        return Fail("expected ',' or '}'");
      }
    }
    Close(out, base);
    // Close counted keys and values alike: {"a":1,"b":2} pushed four entries, which makes two
    // members.
    d.nodes_[out].count /= 2;
    return true;
  }
  // Inner containers close first, so their runs come earlier in items_. For [1,[2,3]] the nodes
  // are 0 to 4 in reading order: the inner list writes 3, 4 at first 0, the outer then writes 1, 2
  // at first 2. Cutting the stack back to base leaves the parent's children on top.
  void Close(std::uint32_t node, std::size_t base) {
    d.nodes_[node].first = static_cast<std::uint32_t>(d.items_.size());
    d.nodes_[node].count = static_cast<std::uint32_t>(stack.size() - base);
    d.items_.insert(d.items_.end(), stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end());
    stack.resize(base);
  }
};

// Starts from empty tables, so a document can be parsed into again, but a Ref from before then
// points at other nodes or none. error and errorOffset are written only on failure.
bool JsonDoc::Parse(std::string_view text, std::string& error, std::size_t& errorOffset) {
  nodes_.clear();
  items_.clear();
  chars_.clear();
  text_ = text;
  nodes_.reserve(text.size() / 8);
  chars_.reserve(text.size() / 2);
  JsonParser jp{text, 0, *this, {}, {}, 0};
  std::uint32_t root;
  bool ok = jp.Value(root);
  if (ok) {
    jp.Ws();
    if (jp.p != text.size()) ok = jp.Fail("unexpected text after the end");
  }
  if (!ok) {
    error = jp.error;
    errorOffset = jp.p;
    // Drops the half-built tree, whose open containers have no children recorded yet.
    nodes_.clear();
  }
  return ok;
}

// Meant for String nodes, where flag tells which buffer first and count refer to; in a Bool node
// flag is the value itself.
std::string_view JsonDoc::Ref::str() const {
  const Node& n = d_->nodes_[i_];
  return (n.flag ? d_->text_ : std::string_view(d_->chars_)).substr(n.first, n.count);
}

JsonDoc::Ref JsonDoc::Ref::operator[](std::size_t k) const {
  if (!is_array() || k >= size()) return {};
  return Ref(d_, d_->items_[d_->nodes_[i_].first + k]);
}

// Members lie in items_ as key, value pairs, so member k has its key at 2k and its value at 2k +
// 1. Neither this nor ValueAt checks k, which must be below size().
std::string_view JsonDoc::Ref::KeyAt(std::size_t k) const {
  return Ref(d_, d_->items_[d_->nodes_[i_].first + 2 * k]).str();
}

JsonDoc::Ref JsonDoc::Ref::ValueAt(std::size_t k) const {
  return Ref(d_, d_->items_[d_->nodes_[i_].first + 2 * k + 1]);
}

// When a name is repeated the first member wins. Not being an object and lacking the key both give
// an empty Ref.
JsonDoc::Ref JsonDoc::Ref::Get(std::string_view key) const {
  if (!is_object()) return {};
  // Objects in scene files are small: a linear scan beats building an index.
  for (std::size_t k = 0, n = size(); k < n; ++k)
    if (KeyAt(k) == key) return ValueAt(k);
  return {};
}

std::string JsonDoc::Ref::Describe() const {
  switch (type()) {
    case Type::Null: return "null";
    case Type::Bool: return boolean() ? "true" : "false";
    case Type::Number: {
      char b[32];
      // %g keeps six significant digits, so 1234567 reads "1.23457e+06"; 32 characters hold any
      // such result.
      std::snprintf(b, sizeof b, "%g", number());
      return b;
    }
    case Type::String: {
      std::string quoted(1, '"');
      quoted.append(str());
      quoted += '"';
      return quoted;
    }
    case Type::Array: return "a list";
    case Type::Object: return "an object";
  }
  return "?";
}

}  // namespace kakera

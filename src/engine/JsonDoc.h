// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kakera {

// A small, fast read-only JSON document for scene files: one pass, flat storage, byte
// offsets for messages. (The general-purpose library is several times slower on big scenes.)
class JsonDoc {
 public:
  enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };

  class Ref {
   public:
    Ref() = default;
    Ref(const JsonDoc* d, std::uint32_t i) : d_(d), i_(i) {}
    bool valid() const { return d_ != nullptr; }
    Type type() const { return valid() ? d_->nodes_[i_].type : Type::Null; }
    bool is_null() const { return type() == Type::Null; }
    bool is_boolean() const { return type() == Type::Bool; }
    bool is_number() const { return type() == Type::Number; }
    bool is_string() const { return type() == Type::String; }
    bool is_array() const { return type() == Type::Array; }
    bool is_object() const { return type() == Type::Object; }
    bool boolean() const { return d_->nodes_[i_].flag; }
    double number() const { return d_->nodes_[i_].num; }
    std::string_view str() const;
    std::size_t size() const { return (is_array() || is_object()) ? d_->nodes_[i_].count : 0; }
    bool empty() const { return size() == 0; }
    Ref operator[](std::size_t k) const;  // array element
    Ref Get(std::string_view key) const;  // object member, or an invalid Ref
    bool contains(std::string_view key) const { return Get(key).valid(); }
    std::string_view KeyAt(std::size_t k) const;  // object member name
    Ref ValueAt(std::size_t k) const;             // object member value
    std::size_t offset() const { return d_->nodes_[i_].offset; }
    std::string Describe() const;  // short text for messages

   private:
    const JsonDoc* d_ = nullptr;
    std::uint32_t i_ = 0;
  };

  // Returns false with a message and the byte offset of the fault. Strings without escapes
  // point into the text, so the text must outlive the document.
  bool Parse(std::string_view text, std::string& error, std::size_t& errorOffset);
  Ref root() const { return nodes_.empty() ? Ref() : Ref(this, 0); }

 private:
  struct Node {
    Type type = Type::Null;
    bool flag = false;  // a bool's value; for a string: it lies in the text, not in chars_
    double num = 0;
    std::uint32_t first = 0;  // strings: into chars_; arrays: into items_; objects: into items_ (key, value)
    std::uint32_t count = 0;
    std::size_t offset = 0;
  };
  friend class Ref;
  friend struct JsonParser;
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> items_;
  std::string chars_;
  std::string_view text_;
};

}  // namespace kakera

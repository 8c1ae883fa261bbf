// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/JsonDoc.h"

using kakera::JsonDoc;

TEST(JsonDoc, ReadsValuesEscapesAndNesting) {
  JsonDoc d;
  std::string err;
  std::size_t at = 0;
  ASSERT_TRUE(d.Parse(R"( {"a": [1, -2.5e1, true, null], "s": "x\"\\\n\u00e9\ud83d\udeaa", "o": {}} )", err, at))
      << err;
  auto r = d.root();
  EXPECT_EQ(r.size(), 3u);
  EXPECT_EQ(r.Get("a").size(), 4u);
  EXPECT_DOUBLE_EQ(r.Get("a")[1].number(), -25.0);
  EXPECT_TRUE(r.Get("a")[2].boolean());
  EXPECT_TRUE(r.Get("a")[3].is_null());
  // Escapes come out as UTF-8. The surrogate pair joins into one code point, 0x10000 + (0x3d <<
  // 10) + 0x2aa = 0x1f6aa, which takes four bytes.
  EXPECT_EQ(r.Get("s").str(), "x\"\\\n\xc3\xa9\xf0\x9f\x9a\xaa");
  EXPECT_TRUE(r.Get("o").is_object());
  EXPECT_FALSE(r.Get("missing").valid());
}

// The offset counts bytes from 0. Text that breaks off reports its length, as "{" gives 1; a
// misspelt word reports its start, as "tru" gives 0.
TEST(JsonDoc, RejectsMalformedTextWithTheOffsetOfTheFault) {
  struct Case {
    const char* text;
    std::size_t at;
  } cases[] = {
      {"", 0},    {"{", 1},    {"[1,]", 3},    {"{\"a\" 1}", 5},   {"\"abc", 4},      {"[01]", 2}, {"[1.]", 3},
      {"tru", 0}, {"{} x", 3}, {"\"\\q\"", 2}, {"\"\\ud800\"", 7}, {"[\"a\nb\"]", 3}, {"-", 1},    {"[1e]", 3},
  };
  for (const auto& c : cases) {
    JsonDoc d;
    std::string err;
    // A value that no case expects, so a Parse that leaves the offset untouched fails even where 0
    // is wanted.
    std::size_t at = 99;
    EXPECT_FALSE(d.Parse(c.text, err, at)) << c.text;
    EXPECT_EQ(at, c.at) << c.text << ": " << err;
    EXPECT_FALSE(err.empty());
  }
}

// Parse has to give up at a depth limit, before 100000 open brackets can exhaust the stack.
TEST(JsonDoc, DeepNestingIsRefusedNotACrash) {
  std::string deep(100000, '[');
  JsonDoc d;
  std::string err;
  std::size_t at;
  EXPECT_FALSE(d.Parse(deep, err, at));
  EXPECT_EQ(err, "nested too deeply");
}

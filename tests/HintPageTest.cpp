// SPDX-License-Identifier: GPL-3.0-or-later
// The upper bar's hint page: it says where the hints are and leads on to the fragments' own.
#include <gtest/gtest.h>

#include "Harness.h"

namespace {

using kakera::testing::Harness;

TEST(HintPage, TheBarsHintButtonOpensItsOwnPageThatLeadsToTheFragmentHints) {
  Harness h("GameScene");
  h.Settle();
  h.Force("tutorial01", false);
  h.Force("upperUI", true);
  ASSERT_EQ(h.Tap("upperHintButton01"), "upperHintButton01");
  h.Frames(1);
  EXPECT_TRUE(h.Shown("hintPage01"));
  EXPECT_FALSE(h.Shown("UI_kakeraBase01")) << "the hint page is not the fragment panel";

  EXPECT_EQ(h.Tap("hintPageClose01"), "hintPageClose01");
  h.Frames(1);
  EXPECT_FALSE(h.Shown("hintPage01"));

  h.Tap("upperHintButton01");
  h.Frames(1);
  EXPECT_EQ(h.Tap("hintPageFragments01"), "hintPageFragments01");
  h.Frames(1);
  EXPECT_FALSE(h.Shown("hintPage01"));
  EXPECT_TRUE(h.Shown("UI_kakeraBase01")) << "the fragments' hints are in their panel";
}

}  // namespace

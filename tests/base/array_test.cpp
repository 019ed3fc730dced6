/*
 * Checks the growable array: how its capacity moves, how elements survive inserts, removals and
 * buffer moves, and what misuse does. Strings longer than fourteen bytes are used beside short
 * ones so that both kinds of element get moved. Misuse is expected to be logged and to leave the
 * array as it was, so the last test counts the log lines.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <vector>

#include "base/array.h"
#include "base/bx_string.h"

using namespace swfcore;

TEST(Array, GrowsByHalfAgainAndKeepsItsBuffer) {
  array<int> a;
  std::vector<int> capacities;
  for (int n = 1; n <= 6; ++n) {
    a.resize(n);
    capacities.push_back(a.capacity());
  }
  // Growing to n reserves n + n / 2 in whole numbers: 1 gives 1, 2 gives 3, 4 gives 6 and, below,
  // 7 gives 10. Sizes that still fit leave the capacity alone.
  EXPECT_EQ(capacities, (std::vector<int>{1, 3, 3, 6, 6, 6}));
  a.resize(7);
  EXPECT_EQ(a.capacity(), 10);
  a.resize(0);
  EXPECT_EQ(a.capacity(), 10);
  // Resizing to 0 keeps the buffer; reserving 0 on an empty array is what gives it back.
  a.reserve(0);
  EXPECT_EQ(a.capacity(), 0);
  EXPECT_EQ(a.data(), nullptr);
  a.resize(2);
  EXPECT_EQ(a[0], 0);  // new elements are default-constructed
  EXPECT_EQ(a[1], 0);
}

TEST(Array, AReserveBelowTheSizeKeepsTheElementsAndTheirStorage) {
  array<bx_string> a;
  a.push_back("one");
  a.push_back("two");
  a.reserve(0);
  ASSERT_EQ(a.size(), 2);
  EXPECT_GE(a.capacity(), 2);
  EXPECT_STREQ(a[1].c_str(), "two");
  a.resize(0);
  a.reserve(0);
  EXPECT_EQ(a.data(), nullptr);
}

TEST(Array, InsertRemoveAndStringElementsMoveByBytes) {
  array<bx_string> a;
  for (const char* s : {"one", "a string longer than fourteen bytes", "three"}) a.push_back(bx_string(s));
  a.insert(1, bx_string("inserted"));
  a.insert(4, bx_string("last"));
  // The argument refers to storage that the insert itself shifts, so its value must be secured
  // before the elements move.
  a.insert(0, a[2]);  // an element of the array itself
  ASSERT_EQ(a.size(), 6);
  const char* expected[] = {"a string longer than fourteen bytes", "one", "inserted",
                            "a string longer than fourteen bytes", "three", "last"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], expected[i]);
  // Removing index 0 and then index 4 takes off the long copy in front and "last"; pop_back then
  // drops "three".
  a.remove(0);
  a.remove(4);
  a.pop_back();
  ASSERT_EQ(a.size(), 3);
  EXPECT_EQ(a[0], "one");
  EXPECT_EQ(a.back(), "a string longer than fourteen bytes");
  array<bx_string> copy;
  copy = a;
  EXPECT_EQ(copy.size(), 3);
  EXPECT_EQ(copy[2], a[2]);
}

TEST(Array, PushingItsOwnElementWhenFullCopiesItBeforeTheBufferMoves) {
  array<bx_string> a;
  a.push_back(bx_string("a string longer than fourteen bytes"));
  for (int round = 0; round < 4; ++round) {
    while (a.size() < a.capacity()) a.push_back(a[0]);
    const bx_string* before = a.data();
    a.push_back(a[a.size() - 1]);  // full: the buffer moves under the element pushed
    EXPECT_NE(a.data(), before);
  }
  for (int i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], "a string longer than fourteen bytes") << i;
  // A cut destroys the elements past the new size and keeps the buffer for the next push.
  const bx_string* buffer = a.data();
  a.resize(1);
  a.push_back(bx_string("two"));
  EXPECT_EQ(a.data(), buffer);
  EXPECT_EQ(a[1], "two");
}

TEST(Array, OutOfRangeAndFixedBuffersStayInsideTheStorage) {
  kestrhost::LogCapture capture;
  array<int> a;
  a.resize(2);
  a[0] = 5;
  a[2] = 7;   // goes nowhere
  a[-1] = 7;  // goes nowhere
  // The 7 written through this index was not kept: reading out of range gives a default value
  // again.
  EXPECT_EQ(a[2], 0);
  EXPECT_EQ(a[0], 5);
  a.remove(5);
  a.insert(9, 1);
  a.resize(-3);
  EXPECT_EQ(a.size(), 2);
  array<int> empty;
  empty.pop_back();
  EXPECT_EQ(empty.back(), 0);

  int storage[4];
  array<int> fixed(storage, 4);
  fixed.resize(3);
  EXPECT_EQ(fixed.data(), storage);
  // A refused resize is not clamped to the 4 that would fit; the size stays 3.
  fixed.resize(8);  // the fixed buffer cannot grow
  EXPECT_EQ(fixed.size(), 3);
  EXPECT_EQ(fixed.data(), storage);
  // Nine misuses: three bad indexes, then remove, insert, the negative resize, two calls on the
  // empty array and the fixed resize.
  EXPECT_GE(capture.lines().size(), 9u);
}

/*
 * Checks the game's allocation functions and the hooks that components call with their own hint
 * types and argument lists. Blocks must be writable, keep their contents across a resize and go
 * back through the matching free function. A request that cannot be met returns null and prints a
 * message, so those tests capture standard output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/memory/CustomAlloc.h"

namespace wum { enum WumMemHint : int { WUM_TEST_NONE = 0 }; }
namespace strova { namespace memory { enum E_MEMORY_HINT : int; } }

TEST(CustomAlloc, ReallocKeepsTheSmallerPrefix) {
  char* b = static_cast<char*>(CustomAlloc(10));
  std::memcpy(b, "0123456789", 10);
  char* shrunk = static_cast<char*>(CustomRealloc(b, 4));
  ASSERT_NE(shrunk, nullptr);
  EXPECT_EQ(std::string(shrunk, 4), "0123");
  // Only the four bytes that survived the shrink are defined here, so only those are compared.
  char* grown = static_cast<char*>(CustomRealloc(shrunk, 20));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::string(grown, 4), "0123");
  CustomFree(grown);

  char* ten = static_cast<char*>(CustomAlloc(10));
  std::memcpy(ten, "abcdefghij", 10);
  char* twenty = static_cast<char*>(CustomRealloc(ten, 20));
  EXPECT_EQ(std::string(twenty, 10), "abcdefghij");
  CustomFree(twenty);
}

TEST(CustomAlloc, FailedReallocLeavesTheOldBlockUsable) {
  char* b = static_cast<char*>(CustomAlloc(8));
  // Seven letters and the terminator fill the eight bytes, so the block can be compared as a
  // string.
  std::memcpy(b, "keepme!", 8);
  testing::internal::CaptureStdout();
  // An impossible size: the heap refuses it, the old block must survive.
  void* r = CustomRealloc(b, 0xFFFFFFF0u);
  std::string out = testing::internal::GetCapturedStdout();
  // Both outcomes are accepted because the heap decides. After a failure b is still owned here and
  // must be freed; after a success only r may be.
  if (r == nullptr) {
    EXPECT_STREQ(b, "keepme!");
    EXPECT_EQ(out, "Out of memory:");
    CustomFree(b);
  } else {
    CustomFree(r);  // the heap had it after all; nothing to check
  }
}

TEST(CustomAlloc, HooksReturnOrdinaryBlocks) {
  // Whatever a zero-sized request returns, null or a block, it must be accepted by CustomFree.
  void* zero = CustomAlloc(0);
  CustomFree(zero);
  CustomFree(nullptr);
  for (int hint : {16, 0}) {
    void* w = WumAlloc(100, static_cast<wum::WumMemHint>(hint));
    ASSERT_NE(w, nullptr);
    std::memset(w, 1, 100);
    WumFree(w);
  }
  void* w2 = WumAlloc(100, static_cast<wum::WumMemHint>(0), "f", "fn", 1);
  WumFree(w2);
  void* w3 = WumAlloc(100, "f", "fn", 1);
  WumFree(w3);
  void* s = SwfAlloc(50, static_cast<swf::MemHint>(3));
  SwfFree(s);
  void* e = StrovaAlloc(50, static_cast<strova::memory::E_MEMORY_HINT>(0), 8, "f", 1);
  StrovaFree(e);
  void* u = AllocateMem(64, 16, "f", 1);
  ASSERT_NE(u, nullptr);
  FreeMem(u);
  FreeMem(nullptr);
  int* p = new (MEMORY_HINT_STATE_DEFAULT) int;
  // A delete expression would not choose the overload that takes a hint, so it is called by name;
  // an int needs no destructor.
  operator delete(p, MEMORY_HINT_STATE_DEFAULT);
}

// The component hooks take 64-bit sizes; a request past 32 bits must fail, never come
// back as a block of its low 32 bits.
TEST(CustomAlloc, HooksRefuseSizesPast32Bits) {
  // The low 32 bits are 16, so a size cut to 32 bits would succeed with a 16-byte block instead of
  // failing.
  const size_t tooBig = (size_t{1} << 32) + 16;
  testing::internal::CaptureStdout();
  EXPECT_EQ(StrovaAlloc(tooBig, static_cast<strova::memory::E_MEMORY_HINT>(0)), nullptr);
  EXPECT_EQ(StrovaAlloc(tooBig, static_cast<strova::memory::E_MEMORY_HINT>(0), 8, "f", 1), nullptr);
  EXPECT_EQ(SwfAlloc(tooBig, static_cast<swf::MemHint>(3)), nullptr);
  EXPECT_EQ(WumAlloc(tooBig), nullptr);
  EXPECT_EQ(WumAlloc(tooBig, static_cast<wum::WumMemHint>(16)), nullptr);
  EXPECT_EQ(WumAlloc(tooBig, "f", "fn", 1), nullptr);
  EXPECT_EQ(operator new(tooBig, MEMORY_HINT_STATE_DEFAULT), nullptr);
  std::string out = testing::internal::GetCapturedStdout();
  // Position 0 means the output begins with the message; how often it is printed is not checked.
  EXPECT_EQ(out.find("Out of memory:"), 0u);
}

/*
 * Checks that the system version text is widened byte by byte and that unsupported queries fail
 * cleanly.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "COSOperator.h"

TEST(OSOperator, WidensEachByteAsSigned8Bit) {
  // The t is no hex digit, so it ends the \xe9 escape. Seven plain characters and three more make
  // 10.
  strova::COSOperator* op = new strova::COSOperator("#1 SMP \xe9t\x7f");
  EXPECT_EQ(op->getReferenceCount(), 1);
  const wchar_t* version = op->getOperationSystemVersion();
  ASSERT_EQ(std::wcslen(version), 10u);
  EXPECT_EQ(version[0], L'#');
  EXPECT_EQ(version[7], static_cast<wchar_t>(-23));  // 0xe9 as a signed byte
  EXPECT_EQ(version[8], L't');
  op->drop();
}

TEST(OSOperator, NullVersionAndUnsupportedQueries) {
  strova::COSOperator* op = new strova::COSOperator(nullptr);
  EXPECT_STREQ(op->getOperationSystemVersion(), L"");
  // Distinct starting values show that a failed query leaves its outputs untouched.
  unsigned speed = 77, total = 88, available = 99;
  EXPECT_FALSE(op->getProcessorSpeedMHz(&speed));
  EXPECT_FALSE(op->getSystemMemory(&total, &available));
  EXPECT_EQ(speed, 77u);
  EXPECT_EQ(total, 88u);
  EXPECT_EQ(available, 99u);
  op->copyToClipboard("x");
  EXPECT_EQ(op->getTextFromClipboard(), nullptr);
  op->drop();
}

/*
 * Checks interned strings: equal texts share one reference-counted record, found through a table
 * that initSharedStringHeap(true) builds and initSharedStringHeap(false) takes down. Handles count
 * references, while SData::get looks a record up and returns a plain pointer. The fixture builds a
 * table before each test and takes it down afterwards, with a logger in place to catch the report
 * about strings still alive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ILogger.h"
#include "core/SSharedString.h"
#include "os/Printer.h"

using strova::core::SSharedString;
using strova::core::initSharedStringHeap;
typedef SSharedString::SData SData;

namespace {

class RecordingLogger : public strova::ILogger {
 public:
  struct Line {
    std::string text;
    strova::ELOG_LEVEL level;
  };
  std::vector<Line> lines;

  strova::ELOG_LEVEL getLogLevel() const override { return strova::ELOG_DEBUG; }
  void setLogLevel(strova::ELOG_LEVEL) override {}
  void log(const char* text, strova::ELOG_LEVEL level) override { lines.push_back({text, level}); }
  void log(const char* text, const char*, strova::ELOG_LEVEL level) override { log(text, level); }
  void log(const wchar_t*, const wchar_t*, strova::ELOG_LEVEL) override {}
  void log(const wchar_t*, strova::ELOG_LEVEL) override {}
  void vlogf(strova::ELOG_LEVEL, const char*, va_list) override {}
};

class SharedStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::os::Printer::setLogger(&logger);
    initSharedStringHeap(true);
  }
  // The table goes first, while the logger can still take its report. The logger is a member of
  // the fixture, so the printer must let go of it before the fixture is destroyed.
  void TearDown() override {
    initSharedStringHeap(false);
    strova::os::Printer::setLogger(nullptr);
  }
  RecordingLogger logger;
};

}  // namespace

TEST_F(SharedStrings, SameTextSameRecord) {
  const SSharedString a("DiffuseColor", true);
  // The temporary std::string is gone after this line, so the handle can only stay valid if the
  // record has its own copy of the text.
  const SSharedString b(std::string("DiffuseColor").c_str(), true);
  const SSharedString c("SpecularColor", true);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.getData(), b.getData());
  EXPECT_NE(a, c);
  EXPECT_STREQ(a.get(), "DiffuseColor");
  // Two handles make the count 2: the table's own entry is not counted, or the last handle could
  // never free the record.
  EXPECT_EQ(a.getData()->RefCount, 2);
  EXPECT_EQ(SData::get("DiffuseColor", false), a.getData());
}

TEST_F(SharedStrings, LookupWithoutAddFindsOnlyInternedTexts) {
  EXPECT_EQ(SData::get("Missing", false), nullptr);
  EXPECT_EQ(SData::get("Missing", false), nullptr);  // the first lookup added nothing
  const SSharedString none("Missing", false);
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(SData::get(nullptr, true), nullptr);
}

TEST_F(SharedStrings, EmptyTextIsTheStaticRecord) {
  SData* empty = SData::get("", true);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SData::get("", false), empty);
  EXPECT_STREQ(empty->text(), "");
  {
    const SSharedString e1("", false), e2("", true);
    EXPECT_EQ(e1, e2);
  }
  // The last handle going does not free the static record.
  EXPECT_EQ(SData::get("", false), empty);
  initSharedStringHeap(false);
  EXPECT_EQ(SData::get("", false), empty);  // even without a table
  EXPECT_TRUE(logger.lines.empty());  // the empty string is never counted as left over
  // TearDown takes the table down again, so one has to exist by then.
  initSharedStringHeap(true);
}

TEST_F(SharedStrings, LastHandleFreesTheText) {
  {
    SSharedString a("Transient", true);
    SSharedString copy = a;
    SSharedString moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());
    // Moving passes the reference on without counting: a and moved hold one each, and copy holds
    // none.
    EXPECT_EQ(a.getData()->RefCount, 2);
    moved = SSharedString();
    EXPECT_EQ(a.getData()->RefCount, 1);
  }
  EXPECT_EQ(SData::get("Transient", false), nullptr);
  const SSharedString again("Transient", true);
  EXPECT_EQ(again.getData()->RefCount, 1);  // a fresh record
  EXPECT_STREQ(again.get(), "Transient");
}

TEST_F(SharedStrings, ManyTextsGrowTheTable) {
  std::vector<SSharedString> held;
  for (int i = 0; i < 500; ++i) held.emplace_back(("name" + std::to_string(i)).c_str(), true);
  // The records keep their addresses while the table grows. These lookups take no reference
  // either, otherwise the texts would still be found after held is cleared.
  for (int i = 0; i < 500; ++i) EXPECT_EQ(SData::get(("name" + std::to_string(i)).c_str(), false), held[i].getData());
  held.clear();
  for (int i = 0; i < 500; ++i) ASSERT_EQ(SData::get(("name" + std::to_string(i)).c_str(), false), nullptr);
}

TEST_F(SharedStrings, OrderingIsByText) {
  // The text b is interned before a, so ordering by creation would fail the first check. Null
  // sorts before any text and is not less than itself, as a strict ordering requires.
  const SSharedString b("beta", true), a("alpha", true), null;
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_FALSE(a < a);
  EXPECT_TRUE(null < a);
  EXPECT_FALSE(a < null);
  EXPECT_FALSE(null < null);
}

TEST_F(SharedStrings, ExitWithAHandleAliveLogsOnce) {
  SSharedString survivor("Survivor", true);
  const SSharedString second("Second", true);
  initSharedStringHeap(false);
  // Two handles are alive, yet one line is logged: the report is made once for the table, not per
  // string.
  ASSERT_EQ(logger.lines.size(), 1u);
  EXPECT_EQ(logger.lines[0].text, "Shared string objects not properly cleaned up");
  EXPECT_EQ(logger.lines[0].level, strova::ELOG_ERROR);
  EXPECT_STREQ(survivor.get(), "Survivor");  // the record outlives the table

  // A new table, the same text interned anew: releasing the old handle leaves the new
  // record alone.
  initSharedStringHeap(true);
  const SSharedString fresh("Survivor", true);
  EXPECT_NE(fresh, survivor);
  // Drops the last reference to the old record. Removing it from the table by text alone would
  // take out the new record instead.
  survivor = SSharedString();
  EXPECT_EQ(SData::get("Survivor", false), fresh.getData());
}

/*
 * Exercises a stack-like heap of temporary buffers directly, then through its per-thread free
 * functions, the scoped and shared array holders and the engine's init and exit steps. The first
 * test runs tables of steps on a new heap per case and compares the available memory after each
 * step, which shows whether a buffer came from the heap or overflowed. Later tests on the main
 * thread share that thread's heap, so a test that gives it storage sets the size back to 0 at its
 * end. Log output is caught by a logger installed in the printer for the time of the check.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "CLogger.h"
#include "EngineInit.h"
#include "core/CProcessBufferHeap.h"
#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "core/SScopedProcessArray.h"
#include "core/SSharedProcessArray.h"
#include "os/Printer.h"
#include "thread/CThread.h"
#include "thread/this_thread.h"

using strova::core::CProcessBufferHeap;

namespace {

// Keeps every text it is given.
class RecordingLogger : public strova::ILogger {
 public:
  strova::ELOG_LEVEL getLogLevel() const override { return strova::ELOG_DEBUG; }
  void setLogLevel(strova::ELOG_LEVEL) override {}
  void log(const char* text, strova::ELOG_LEVEL level) override {
    texts.push_back(text);
    levels.push_back(level);
  }
  void log(const char* text, const char*, strova::ELOG_LEVEL level) override { log(text, level); }
  void log(const wchar_t*, const wchar_t*, strova::ELOG_LEVEL) override {}
  void log(const wchar_t*, strova::ELOG_LEVEL) override {}
  // Formats into 256 bytes, so a longer message is kept cut to 255 characters.
  void vlogf(strova::ELOG_LEVEL level, const char* format, va_list args) override {
    char buffer[256];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    log(buffer, level);
  }
  std::vector<std::string> texts;
  std::vector<int> levels;
};

// Writes at least eight hex digits, zero-padded, as the heap's dump does: 0x1234 becomes
// 0x00001234.
std::string addressText(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p)));
  return text;
}

// ALLOC runs with excess on and ALLOC_NO_EXCESS with it off. FOREIGN takes a block straight from
// new char[], which the heap under test has never handed out.
enum Op { ALLOC, ALLOC_NO_EXCESS, RELEASE, FOREIGN, SET_SIZE };

// One step on a heap. An allocation's source shows in the available memory: a buffer
// of the heap lowers it, an overflow block leaves it.
struct Step {
  Op op;
  int slot;       // which buffer the step concerns
  int bytes;      // request size, or the new heap size
  // Reaches -8, not 0, when the heap is full, since the 8 bytes of header and footer for the next
  // block are already taken off.
  int available;  // getAvailableMemory() afterwards
  // The runner reads 1 as null expected for ALLOC too, which the rows with negative sizes rely on.
  int result;     // SET_SIZE: the result; ALLOC_NO_EXCESS: 1 when null is expected
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

// A multiple of 16, so padded blocks can fill it to the last byte: a request of H - 8 plus 8 bytes
// of header and footer is exactly H.
const int H = 131072;  // heap size used by every case
const int A = H - 8;   // available in an empty heap

}  // namespace

// Allocation sizes, LIFO and out-of-order release, the exact fit, overflow with and
// without excess, a block that never came from the heap, and resizing.
TEST(ProcessBufferHeap, EdgeCases) {
  // Every payload is aligned for any object, so each block below top takes its length
  // rounded up to 16 bytes: the available memory counts what the next request can have.
  const Case cases[] = {
      {"zero and one byte take two and three words, each padded to 16 bytes",
       {{ALLOC, 0, 0, A - 16, 0}, {ALLOC, 1, 1, A - 32, 0}, {RELEASE, 1, 0, A - 16, 0}, {RELEASE, 0, 0, A, 0}}},
      {"a hole below top is passed once the top comes down",
       {{ALLOC, 0, 10, A - 32, 0}, {ALLOC, 1, 16, A - 64, 0}, {ALLOC, 2, 4, A - 80, 0},
        {RELEASE, 1, 0, A - 80, 0}, {RELEASE, 2, 0, A - 32, 0}, {RELEASE, 0, 0, A, 0}}},
      {"neighbouring holes merge",
       {{ALLOC, 0, 8, A - 16, 0}, {ALLOC, 1, 8, A - 32, 0}, {ALLOC, 2, 8, A - 48, 0},
        {ALLOC, 3, 8, A - 64, 0}, {RELEASE, 2, 0, A - 64, 0}, {RELEASE, 1, 0, A - 64, 0},
        {RELEASE, 3, 0, A - 16, 0}, {RELEASE, 0, 0, A, 0}}},
      {"holes merge with the padding around them",
       {{ALLOC, 0, 4, A - 16, 0}, {ALLOC, 1, 4, A - 32, 0}, {ALLOC, 2, 4, A - 48, 0},
        {RELEASE, 1, 0, A - 48, 0}, {RELEASE, 0, 0, A - 48, 0}, {RELEASE, 2, 0, A, 0}}},
      {"the bottom block released first",
       {{ALLOC, 0, 8, A - 16, 0}, {ALLOC, 1, 8, A - 32, 0}, {RELEASE, 0, 0, A - 32, 0}, {RELEASE, 1, 0, A, 0}}},
      {"the heap size minus 8 fits exactly; then everything overflows",
       {{ALLOC, 0, H - 8, -8, 0}, {ALLOC, 1, 0, -8, 0}, {ALLOC_NO_EXCESS, 2, 0, -8, 1},
        {RELEASE, 1, 0, -8, 0}, {RELEASE, 2, 0, -8, 0}, {RELEASE, 0, 0, A, 0}}},
      {"one byte more than fits overflows, or fails without excess",
       {{ALLOC, 0, H - 7, A, 0}, {ALLOC_NO_EXCESS, 1, H - 7, A, 1}, {RELEASE, 0, 0, A, 0}}},
      {"what is left after padding fits exactly",
       {{ALLOC, 0, 0, A - 16, 0}, {ALLOC_NO_EXCESS, 1, A - 16, -8, 0}, {ALLOC_NO_EXCESS, 2, 0, -8, 1},
        {RELEASE, 1, 0, A - 16, 0}, {ALLOC_NO_EXCESS, 1, A - 15, A - 16, 1}, {RELEASE, 0, 0, A, 0}}},
      {"negative sizes give null, excess or not",
       {{ALLOC, 0, -1, A, 1}, {ALLOC, 1, -3, A, 1}, {ALLOC, 2, -4, A, 1}, {ALLOC, 3, -2147483647 - 1, A, 1}}},
      {"a block of the process heap is freed, not taken in",
       {{ALLOC, 0, 8, A - 16, 0}, {FOREIGN, 1, 64, A - 16, 0}, {RELEASE, 1, 0, A - 16, 0},
        {RELEASE, 0, 0, A, 0}}},
      {"resizing: the same size keeps buffers, another is refused while in use",
       {{ALLOC, 0, 100, A - 112, 0}, {SET_SIZE, 0, H, A - 112, 0}, {SET_SIZE, 0, 2 * H, A - 112, 1},
        {SET_SIZE, 0, H + 1, A - 112, 1}, {RELEASE, 0, 0, A, 0}, {SET_SIZE, 0, 2 * H, 2 * H - 8, 0},
        {SET_SIZE, 0, H - 3, A, 0}}},
  };
  // Worked through for the second case: 10 bytes round up to 12, plus 8 make 20, padded to 32; 16
  // plus 8 make 24, also 32; 4 plus 8 make 12, padded to 16. That leaves A - 80. Releasing slot 1
  // opens a hole under slot 2, so nothing is gained until slot 2 goes and top drops past both, to
  // A - 32.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProcessBufferHeap heap(H);
    ASSERT_EQ(heap.getSize(), H);
    ASSERT_EQ(heap.getAvailableMemory(), A);
    // A slot whose allocation gave null is kept here as well, so a later RELEASE row hands null to
    // the heap and expects no change.
    std::map<int, std::pair<char*, int>> held;  // slot -> buffer, size
    int index = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(index++);
      switch (s.op) {
        case ALLOC:
        case ALLOC_NO_EXCESS: {
          heap.setExcessEnabled(s.op == ALLOC);
          char* p = static_cast<char*>(heap.alloc(s.bytes));
          heap.setExcessEnabled(true);
          if (s.result == 1) {
            EXPECT_EQ(p, nullptr);
          } else {
            ASSERT_NE(p, nullptr);
          }
          if (p) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
            // Each slot has its own letter, so a block that overlaps another, or a header written
            // into a payload, shows up in the comparison after the step.
            std::memset(p, 'a' + s.slot, static_cast<std::size_t>(s.bytes));
          }
          held[s.slot] = std::make_pair(p, s.bytes);
          break;
        }
        case FOREIGN:
          held[s.slot] = std::make_pair(new char[s.bytes], s.bytes);
          std::memset(held[s.slot].first, 'a' + s.slot, static_cast<std::size_t>(s.bytes));
          break;
        case RELEASE:
          ASSERT_TRUE(held.count(s.slot));
          heap.release(held[s.slot].first);
          held.erase(s.slot);
          break;
        case SET_SIZE:
          // With false, a change of size is refused with 1 while buffers are in use. Sizes are
          // rounded up: after H - 3 the available memory is the same as for H.
          EXPECT_EQ(heap.setSize(s.bytes, false), s.result);
          break;
      }
      EXPECT_EQ(heap.getAvailableMemory(), s.available);
      // Buffers still held keep their contents whatever happens around them.
      for (const auto& entry : held) {
        const char* p = entry.second.first;
        // The test of p skips slots holding null, whose recorded size can still be positive, as
        // for the H - 7 request that fails without excess.
        for (int i = 0; p && i < entry.second.second; ++i) ASSERT_EQ(p[i], 'a' + entry.first) << "slot " << entry.first;
      }
    }
    EXPECT_EQ(heap.dump(nullptr, strova::ELOG_ERROR), 0);
  }
}

// After blocks of every length in words, each buffer still takes records holding
// pointers and doubles: built in place and read back (UBSan checks the alignment).
TEST(ProcessBufferHeap, EveryBufferIsAlignedForAnyObject) {
  // On common 64-bit platforms long double needs 16-byte alignment, so a payload aligned to just 4
  // or 8 bytes would be caught.
  struct SRecord {
    const char* name;
    void* target;
    long double weight;
  };
  // Large enough that nothing overflows: the longest request of the loop, 47 bytes, rounds up to
  // 48, plus 8 makes 56, padded to 64, and 96 blocks of that length need 6144 bytes.
  CProcessBufferHeap heap(16384);
  std::vector<void*> held;
  for (int bytes = 0; bytes < 48; ++bytes) {
    void* p = heap.alloc(bytes);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << bytes;
    held.push_back(p);
    SRecord* record = static_cast<SRecord*>(heap.alloc(static_cast<int>(sizeof(SRecord))));
    ASSERT_NE(record, nullptr);
    new (record) SRecord{"r", p, 1.5L * bytes};
    EXPECT_EQ(record->target, p);
    EXPECT_EQ(record->weight, 1.5L * bytes);
    held.push_back(record);
  }
  EXPECT_EQ(heap.dump(nullptr, strova::ELOG_ERROR), 96);
  for (size_t i = held.size(); i-- > 0;) heap.release(held[i]);
  EXPECT_EQ(heap.getAvailableMemory(), 16384 - 8);
}

// The dump goes from the bottom of the heap upwards, passes over the hole and gives payload sizes
// in whole words, so the request for 10 bytes is listed as 12. The padding to 16 bytes is not part
// of the listed size.
TEST(ProcessBufferHeap, DumpListsBuffersInUse) {
  CProcessBufferHeap heap(1024);
  void* a = heap.alloc(10);
  void* hole = heap.alloc(4);
  void* b = heap.alloc(16);
  heap.release(hole);
  RecordingLogger logger;
  EXPECT_EQ(heap.dump(&logger, strova::ELOG_WARNING), 2);
  ASSERT_EQ(logger.texts.size(), 2u);
  EXPECT_EQ(logger.texts[0], addressText(a) + ":       12");
  EXPECT_EQ(logger.texts[1], addressText(b) + ":       16");
  EXPECT_EQ(logger.levels[0], strova::ELOG_WARNING);
  heap.release(b);
  heap.release(a);
}

// A heap built with size 0 has no size to go back to, so its requests overflow or fail. One built
// with 64 and emptied by setSize(0) takes its storage again at the next alloc: 4 + 8 bytes pad to
// 16, and 64 - 16 - 8 leaves 40.
TEST(ProcessBufferHeap, StorageComesBackAtTheDefaultSizeAfterBeingFreed) {
  CProcessBufferHeap empty(0);
  EXPECT_EQ(empty.getSize(), 0);
  EXPECT_EQ(empty.getAvailableMemory(), -8);
  void* overflow = empty.alloc(4);  // no storage: served by the process heap
  ASSERT_NE(overflow, nullptr);
  empty.release(overflow);
  empty.setExcessEnabled(false);
  EXPECT_EQ(empty.alloc(4), nullptr);

  CProcessBufferHeap heap(64);
  EXPECT_EQ(heap.setSize(0, false), 0);
  EXPECT_EQ(heap.getSize(), 0);
  void* p = heap.alloc(4);
  EXPECT_EQ(heap.getSize(), 64);
  EXPECT_EQ(heap.getAvailableMemory(), 64 - 16 - 8);
  heap.release(p);
}

// The logger has to be in place before the inner scope closes, because the heap's destructor does
// the logging. The test holds its own reference, so it can read the texts after the printer has
// let go, and drops it last.
TEST(ProcessBufferHeap, DestroyingWithBuffersInUseLogsThemAndFreesAnyway) {
  RecordingLogger* logger = new RecordingLogger;
  strova::os::Printer::setLogger(logger);
  {
    CProcessBufferHeap heap(256);
    heap.alloc(20);
  }
  strova::os::Printer::setLogger(nullptr);
  ASSERT_EQ(logger->texts.size(), 2u);
  EXPECT_EQ(logger->texts[0], "Destroying process buffer heap with allocated blocks:");
  EXPECT_NE(logger->texts[1].find(":       20"), std::string::npos);
  EXPECT_EQ(logger->levels[1], strova::ELOG_ERROR);
  logger->drop();
}

// The free functions act on the calling thread's heap; each thread has its own.
TEST(ProcessBuffer, EachThreadHasItsOwnHeap) {
  using namespace strova::core;
  ASSERT_EQ(setProcessBufferHeapSize(4096), 0);
  void* mine = allocProcessBuffer(100);
  // Both start at -1, which neither check below accepts, so a worker that never ran cannot pass.
  // They are read after join.
  int otherSize = -1, otherAfter = -1;
  bool otherInOwnHeap = false;
  strova::thread::CThread<> worker([&] {
    otherSize = getProcessBufferHeapSize();
    setProcessBufferHeapSize(1024);
    void* p = allocProcessBuffer(100);
    otherInOwnHeap = getProcessBufferHeapAvailableMemory() == 1024 - 112 - 8;
    releaseProcessBuffer(p);
    otherAfter = getProcessBufferHeapAvailableMemory();
    setProcessBufferHeapSize(0);
  });
  worker.run();
  worker.join(0);
  EXPECT_EQ(otherSize, 0);  // a new thread's heap has no storage
  EXPECT_TRUE(otherInOwnHeap);
  EXPECT_EQ(otherAfter, 1024 - 8);
  EXPECT_EQ(getProcessBufferHeapAvailableMemory(), 4096 - 112 - 8);
  EXPECT_EQ(dumpProcessBufferAllocations(nullptr, strova::ELOG_ERROR), 1);
  releaseProcessBuffer(mine);
  EXPECT_EQ(setProcessBufferHeapSize(0), 0);
}

TEST(ProcessBuffer, ScopedExcessGuardRestoresTheSetting) {
  using namespace strova::core;
  setProcessBufferHeapExcessEnabled(false);
  {
    SScopedEnableProcessBufferHeapExcess guard;
    EXPECT_TRUE(isProcessBufferHeapExcessEnabled());
    void* p = allocProcessBuffer(64);  // no storage on this thread: overflows
    EXPECT_NE(p, nullptr);
    releaseProcessBuffer(p);
  }
  EXPECT_FALSE(isProcessBufferHeapExcessEnabled());
  EXPECT_EQ(allocProcessBuffer(64), nullptr);
  // The setting stays with this thread's heap, so it is turned back on for the tests that follow.
  setProcessBufferHeapExcessEnabled(true);
}

TEST(ProcessBuffer, ScopedArrayReleasesWhenReplacedOrGone) {
  using namespace strova::core;
  ASSERT_EQ(setProcessBufferHeapSize(1024), 0);
  const int empty = 1024 - 8;
  {
    SScopedProcessArray<char> scratch;
    EXPECT_FALSE(scratch);
    scratch.reset(static_cast<char*>(allocProcessBuffer(40)));
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), empty - 48);
    // The argument is evaluated before reset runs, so both buffers exist for a moment and the new
    // one lies above the old. Releasing the old one then leaves a 48-byte hole below it.
    scratch.reset(static_cast<char*>(allocProcessBuffer(40)));  // the first is released; a hole stays
    scratch[39] = 'x';
    EXPECT_EQ(scratch.get()[39], 'x');
    // Locals go in reverse order: numbers first, then scratch, whose release lets top fall past
    // the hole and empties the heap.
    SScopedProcessArray<int> numbers = SScopedProcessArray<int>::allocate(4);
    ASSERT_TRUE(numbers);
  }
  EXPECT_EQ(getProcessBufferHeapAvailableMemory(), empty);
  EXPECT_EQ(setProcessBufferHeapSize(0), 0);
}

TEST(ProcessBuffer, SharedArrayLivesUntilItsLastCopy) {
  using namespace strova::core;
  ASSERT_EQ(setProcessBufferHeapSize(1024), 0);
  const int empty = 1024 - 8;
  {
    std::map<int, SSharedProcessArray<unsigned char>> tables;
    {
      SSharedProcessArray<unsigned char> table(10);
      ASSERT_TRUE(table);
      EXPECT_EQ(table.size(), 10);
      for (int i = 0; i < 10; ++i) EXPECT_EQ(table[i], 0);
      for (int i = 0; i < 10; ++i) table[i] = static_cast<unsigned char>(i);
      tables[1] = table;
      tables[2] = table;
      EXPECT_EQ(table.getReferenceCount(), 3);
      // 4 count bytes and 10 elements: 4 payload words, 6 with header and footer, and
      // 2 words of padding before the next block.
      EXPECT_EQ(getProcessBufferHeapAvailableMemory(), empty - 32);
    }
    EXPECT_EQ(tables[1].getReferenceCount(), 2);
    EXPECT_EQ(tables[2][9], 9);
    tables.erase(1);
    EXPECT_EQ(getProcessBufferHeapAvailableMemory(), empty - 32);
    // With a single reference left, an assignment that released the old value before taking the
    // new one would free the array here.
    tables[2] = tables[2];  // self-assignment keeps it
    EXPECT_EQ(tables[2].getReferenceCount(), 1);
  }
  EXPECT_EQ(getProcessBufferHeapAvailableMemory(), empty);
  SSharedProcessArray<unsigned char> none;
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(none.size(), 0);
  EXPECT_EQ(setProcessBufferHeapSize(0), 0);
}

namespace {
std::vector<std::string> g_stepCalls;
void recordA(bool starting) { g_stepCalls.push_back(std::string("A") + (starting ? "+" : "-")); }
void recordB(bool starting) { g_stepCalls.push_back(std::string("B") + (starting ? "+" : "-")); }
}  // namespace

// Runs on a thread of its own so the heap step sizes that thread's heap, not ours.
TEST(EngineInit, StepsRunAtFirstInitAndLastExit) {
  std::thread device([] {
    // A function-local static is initialised once, so repeating the test in one process does not
    // register the two steps again.
    static const int registered = strova::registerInitStep(&recordA) + strova::registerInitStep(&recordB);
    (void)registered;
    // Earlier tests may have left a count, and the steps run only when init raises it from zero.
    strova::detail::resetInitCount();
    g_stepCalls.clear();
    EXPECT_TRUE(strova::init());
    EXPECT_EQ(strova::core::getProcessBufferHeapSize(), 131072);  // the heap step ran first
    EXPECT_FALSE(strova::init());
    EXPECT_EQ(g_stepCalls, (std::vector<std::string>{"A+", "B+"}));
    void* leftOver = strova::core::allocProcessBuffer(16);
    (void)leftOver;  // still allocated at exit: logged and freed anyway
    // Undoes the second init: the count goes from 2 to 1, and no step runs until the exit that
    // brings it to 0.
    EXPECT_FALSE(strova::exit());
    EXPECT_EQ(g_stepCalls.size(), 2u);

    RecordingLogger* logger = new RecordingLogger;
    strova::os::Printer::setLogger(logger);
    EXPECT_TRUE(strova::exit());
    strova::os::Printer::setLogger(nullptr);
    // Exit calls the steps in reverse order, so B, started last, is ended before A.
    EXPECT_EQ(g_stepCalls, (std::vector<std::string>{"A+", "B+", "B-", "A-"}));
    EXPECT_EQ(strova::core::getProcessBufferHeapSize(), 0);
    ASSERT_EQ(logger->texts.size(), 3u);
    EXPECT_EQ(logger->texts[0], "Freeing process buffer heap would fail due to the following allocated blocks:");
    EXPECT_NE(logger->texts[1].find(":       16"), std::string::npos);
    EXPECT_EQ(logger->texts[2], "Freeing anyways (at Strova exit)");
    logger->drop();
  });
  device.join();
}

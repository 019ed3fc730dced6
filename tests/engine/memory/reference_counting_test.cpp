/*
 * Exercises object lifetime by reference count and the engine's own memory functions. Tracked
 * reports its end into a Counters that the test owns, so the outcome can still be read once the
 * object is gone. The count tests differ in where the count starts: at 1 the creator already holds
 * a reference, at 0 the first holder must take one. The memory tests then go through the various
 * forms of operator new, the hinted operators and the engine's containers, pairing each allocation
 * with its matching release.
 */
#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "IReferenceCounted.h"
#include "ISharedMemoryBlockHeader.h"
#include "core/SAllocator.h"
#include "memory/Memory.h"

namespace {

struct Counters {
  int onDelete = 0;
  int destroyed = 0;
  std::vector<std::string> order;
};

class Tracked : public strova::IReferenceCounted {
 public:
  Tracked(Counters& c, int initial) : strova::IReferenceCounted(initial), m_c(c) {}
  ~Tracked() override {
    ++m_c.destroyed;
    m_c.order.push_back("destructor");
  }
  void onDelete() override {
    ++m_c.onDelete;
    m_c.order.push_back("onDelete:" + name());  // virtual call while still whole
  }
  virtual std::string name() const { return "tracked"; }

 private:
  Counters& m_c;
};

}  // namespace

TEST(ReferenceCounting, CreatorReturnedObjectDiesOnSingleDrop) {
  Counters c;
  // With a starting count of 1 the creator's own reference is the last one, so a single drop()
  // deletes the object and returns true. From then on only c may be read, not t.
  Tracked* t = new Tracked(c, 1);
  EXPECT_EQ(t->getReferenceCount(), 1);
  EXPECT_TRUE(t->drop());
  EXPECT_EQ(c.onDelete, 1);
  EXPECT_EQ(c.destroyed, 1);
  EXPECT_EQ(c.order, (std::vector<std::string>{"onDelete:tracked", "destructor"}));
}

TEST(ReferenceCounting, SecondReferenceKeepsObjectAlive) {
  Counters c;
  Tracked* t = new Tracked(c, 1);
  // The count goes 1, 2, 1, 0: only the drop that reaches 0 returns true and destroys the object.
  t->grab();
  EXPECT_FALSE(t->drop());
  EXPECT_EQ(c.destroyed, 0);
  EXPECT_TRUE(t->drop());
  EXPECT_EQ(c.destroyed, 1);
}

TEST(ReferenceCounting, ZeroStartObjectOwnedByIntrusivePointer) {
  Counters c;
  // intrusive_ptr takes a reference of its own, so 0 becomes 1 and reset() brings it back to 0.
  // Starting at 1 here would leave one reference that nobody gives back.
  boost::intrusive_ptr<Tracked> p(new Tracked(c, 0));
  EXPECT_EQ(p->getReferenceCount(), 1);
  p.reset();
  EXPECT_EQ(c.onDelete, 1);
  EXPECT_EQ(c.destroyed, 1);
}

TEST(ReferenceCounting, SharedMemoryBlockFreesObjectAndHeaderTogether) {
  // Static because member functions of a local struct cannot use the enclosing function's
  // automatic variables.
  static int alive = 0;
  struct Payload {
    int v;
    explicit Payload(int x) : v(x) { ++alive; }
    ~Payload() { --alive; }
  };
  auto* h = strova::ISharedMemoryBlockHeader<Payload>::create(42);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->object()->v, 42);
  EXPECT_EQ(strova::ISharedMemoryBlockHeader<Payload>::fromObject(h->object()), h);
  // The block starts with no reference: two grabs give 2, the first drop leaves 1 with the payload
  // alive, the second reaches 0 and runs its destructor.
  h->grab();
  h->grab();
  EXPECT_FALSE(h->drop());
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(h->drop());
  EXPECT_EQ(alive, 0);
}

namespace {

template <typename Alloc>
bool allZero(Alloc alloc, std::size_t n) {
  unsigned char* p = static_cast<unsigned char*>(alloc(n));
  bool zero = true;
  for (std::size_t i = 0; i < n; ++i) zero = zero && p[i] == 0;
  return zero;
}

}  // namespace

TEST(EngineMemory, EveryPlainNewFormReturnsZeroedBlocks) {
  // Dirty the heap first so a reused block would show old bytes.
  for (int round = 0; round < 8; ++round) {
    std::vector<unsigned char*> dirty;
    for (std::size_t n : {16u, 64u, 256u, 4096u}) {
      unsigned char* d = static_cast<unsigned char*>(std::malloc(n));
      std::memset(d, 0xAB, n);
      dirty.push_back(d);
    }
    for (unsigned char* d : dirty) std::free(d);

    for (std::size_t n : {16u, 64u, 256u, 4096u}) {
      // Without trailing parentheses the language leaves these bytes uninitialised, so zeros can
      // only come from the allocation itself.
      unsigned char* a = new unsigned char[n];
      unsigned char* b = static_cast<unsigned char*>(::operator new(n));
      unsigned char* c = static_cast<unsigned char*>(::operator new(n, std::nothrow));
      unsigned char* d = static_cast<unsigned char*>(::operator new[](n, std::nothrow));
      unsigned char* e = static_cast<unsigned char*>(::operator new(n, std::align_val_t(64)));
      unsigned char* f = static_cast<unsigned char*>(::operator new[](n, std::align_val_t(128)));
      for (std::size_t i = 0; i < n; ++i) {
        // The OR of the six bytes is 0 only if every one of them is 0.
        ASSERT_EQ(a[i] | b[i] | c[i] | d[i] | e[i] | f[i], 0) << "size " << n << " byte " << i;
      }
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e) % 64, 0u);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(f) % 128, 0u);
      // Every block goes back through the delete form that matches its new, alignment included;
      // mixing the forms is undefined behaviour.
      delete[] a;
      ::operator delete(b);
      ::operator delete(c, std::nothrow);
      ::operator delete[](d, std::nothrow);
      ::operator delete(e, std::align_val_t(64));
      ::operator delete[](f, std::align_val_t(128));
    }
  }
  struct Pod {
    int a;
    double b;
    char c[13];
  };
  Pod* pod = new Pod;  // default-initialised: the zero comes from operator new
  EXPECT_EQ(pod->a, 0);
  EXPECT_EQ(pod->b, 0.0);
  for (char ch : pod->c) EXPECT_EQ(ch, 0);
  delete pod;
}

TEST(EngineMemory, HintedOperatorsAndPlainFunctionsRoundTrip) {
  using strova::memory::EMH_SCENE_FILE;
  // A delete expression would pick the ordinary operator delete, so the hinted one is called by
  // name below. That skips no destructor, as int has none.
  int* a = new (EMH_SCENE_FILE) int(7);
  EXPECT_EQ(*a, 7);
  operator delete(a, EMH_SCENE_FILE);
  char* b = new (strova::memory::EMH_DEFAULT, 16, __FILE__, __LINE__) char[10];
  operator delete[](b, strova::memory::EMH_DEFAULT, 16, __FILE__, __LINE__);
  void* c = sv_malloc(32);
  EXPECT_NE(c, nullptr);
  EXPECT_EQ(sv_free(c), 0);
  void* d = strova_malloc(32);
  EXPECT_NE(d, nullptr);
  strova_free(d);
}

TEST(EngineMemory, EngineStringsAndVectorsUseTheEngineAllocator) {
  strova::core::stringc s("a longer engine string than the small buffer holds");
  s += " and more";
  EXPECT_EQ(s.substr(0, 8), "a longer");
  strova::core::vector<int> v;
  for (int i = 0; i < 1000; ++i) v.push_back(i);
  EXPECT_EQ(v[999], 999);
}

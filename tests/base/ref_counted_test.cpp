/*
 * Pins down when counted objects and their weak proxies die and when their memory is freed. The
 * test type's destructor bumps a shared counter, which a test zeroes before relying on it. The
 * allocator's free count is not zeroed here, so tests save it first and compare the difference.
 */
#include <gtest/gtest.h>

#include "base/ref_counted.h"
#include "alloc_count.h"

using namespace swfcore;

namespace {

int g_destroyed = 0;

struct thing : ref_counted {
  smart_ptr<thing> m_keep;
  ~thing() override { ++g_destroyed; }
};

thing* make() { return new (swf::MEMHINT_DEFAULT) thing; }

}  // namespace

TEST(RefCounted, FreshObjectsAreOwnedByNobodyAndDieWithTheirLastOwner) {
  g_destroyed = 0;
  thing* loose = make();
  EXPECT_EQ(loose->get_ref_count(), 0);
  {
    smart_ptr<thing> a(loose);
    smart_ptr<thing> b = a;
    EXPECT_EQ(loose->get_ref_count(), 2);
    b = a;  // the same object: no count changes
    b = loose;
    EXPECT_EQ(loose->get_ref_count(), 2);
  }
  EXPECT_EQ(g_destroyed, 1);
}

TEST(RefCounted, AssigningToAnObjectOnlyTheOldTargetKeepsIsSafe) {
  g_destroyed = 0;
  int frees = swfFreeCount();
  smart_ptr<thing> p(make());
  thing* b = make();
  p->m_keep = b;
  EXPECT_EQ(b->get_ref_count(), 1);
  // The only reference to b sits in A's m_keep, so the assignment must count b for p before it
  // releases A. In the other order A's destructor would destroy b first. The count of b ends at 1
  // again, now held by p.
  p = b;  // A dies, B lives on through p
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(b->get_ref_count(), 1);
  p = nullptr;
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_EQ(swfFreeCount() - frees, 2);  // both went back to the player allocator
}

TEST(WeakPtr, ReadsNullAfterDeathAndFreesTheProxyWithTheLastHolder) {
  g_destroyed = 0;
  int frees = swfFreeCount();
  weak_ptr<thing> w;
  {
    smart_ptr<thing> owner(make());
    w = owner;
    weak_ptr<thing> twice(owner.get_ptr());
    twice = owner.get_ptr();  // the same object twice: one proxy reference
    EXPECT_EQ(owner->get_weak_proxy()->get_ref_count(), 3);  // the object, w, twice
    EXPECT_EQ(w.get_ptr(), owner.get_ptr());
  }
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(swfFreeCount() - frees, 1);  // the object; the proxy waits for w
  // Reading through w once the object is dead also gives up its reference to the proxy, the last
  // one left, so the next free count is 2 although w is still in scope.
  EXPECT_EQ(w.get_ptr(), nullptr);
  EXPECT_EQ(swfFreeCount() - frees, 2);
}

TEST(WeakPtr, DetachedProxyLeavesOldWeakPointersNullWhileTheObjectLives) {
  smart_ptr<thing> owner(make());
  weak_ptr<thing> old = owner;
  weak_proxy* first = owner->get_weak_proxy();
  owner->detach_weak_proxy();
  EXPECT_EQ(old.get_ptr(), nullptr);
  weak_ptr<thing> fresh = owner;
  EXPECT_EQ(fresh.get_ptr(), owner.get_ptr());
  smart_ptr_proxy keep;
  // A counted hold on the proxy in use after the detach, so it can still be asked once the object
  // is gone.
  keep = owner->get_weak_proxy();
  EXPECT_TRUE(keep->is_alive());
  (void)first;
  owner = nullptr;
  EXPECT_FALSE(keep->is_alive());
  EXPECT_EQ(fresh.get_ptr(), nullptr);
}

TEST(WeakPtr, AssigningNullReleasesTheProxy) {
  smart_ptr<thing> owner(make());
  weak_ptr<thing> w = owner;
  weak_proxy* proxy = owner->get_weak_proxy();
  EXPECT_EQ(proxy->get_ref_count(), 2);
  w = static_cast<thing*>(nullptr);
  EXPECT_EQ(proxy->get_ref_count(), 1);
  EXPECT_EQ(w.get_ptr(), nullptr);
}

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cstring>
#include <string>
#include <vector>

#include "IReferenceCounted.h"
#include "core/SIDedCollection.h"

using strova::core::detail::SIDedCollection;

namespace {

int g_destroyed = 0;

class CResource : public strova::IReferenceCounted {
 public:
  CResource() : strova::IReferenceCounted(0) {}
  ~CResource() override { ++g_destroyed; }
};
typedef boost::intrusive_ptr<CResource> ResourcePtr;

struct SRemoval {
  const void* collection;
  unsigned short id;
};
std::vector<SRemoval> g_removals;
int g_propertiesDestroyed = 0;

// Properties with an onRemove hook, counting their own destruction.
struct SHookedProperties {
  int Tag = 0;
  ~SHookedProperties() { ++g_propertiesDestroyed; }
  template <typename TCollection>
  void onRemove(TCollection& collection, unsigned short id) {
    g_removals.push_back({&collection, id});
  }
};

typedef SIDedCollection<ResourcePtr> Plain;
typedef SIDedCollection<ResourcePtr, unsigned short, false, SHookedProperties> Hooked;

char* managedText(const char* text) {
  char* copy = new char[std::strlen(text) + 1];
  std::strcpy(copy, text);
  return copy;
}

class IDedCollection : public ::testing::Test {
 protected:
  void SetUp() override {
    g_destroyed = 0;
    g_removals.clear();
    g_propertiesDestroyed = 0;
  }
};

}  // namespace

TEST_F(IDedCollection, EmptyCollection) {
  Plain c;
  EXPECT_EQ(c.getId("anything"), 0xffff);
  EXPECT_EQ(c.getMaxID(), 0xffff);
  EXPECT_EQ(c.getNextId(), 0);
  EXPECT_EQ(c.size(), 0);
  EXPECT_EQ(&c.get(0), &Plain::getInvalidValue());
  EXPECT_EQ(c.get(0), nullptr);
  EXPECT_FALSE(c.remove(0, true));
  EXPECT_FALSE(c.rename(0, "x", false));
  EXPECT_EQ(c.idBegin(), c.idEnd());
}

TEST_F(IDedCollection, LowestFreeIdIsReused) {
  Plain c;
  // Each step: an action, then the expected id, next id, max id and size.
  struct Step {
    const char* action;  // "+name" inserts, "-name" removes that name's entry
    int id, next, maxId, size;
  } steps[] = {
      {"+a", 0, 1, 0, 1},  {"+b", 1, 2, 1, 2},     {"+c", 2, 3, 2, 3},  {"-b", -1, 1, 2, 2},
      {"+d", 1, 3, 2, 3},  {"+e", 3, 4, 3, 4},     {"-e", -1, 3, 2, 3},  // the highest id trims
      {"-a", -1, 0, 2, 2}, {"+f", 0, 3, 2, 3},     {"-f", -1, 0, 2, 2},  {"-d", -1, 0, 2, 1},
      {"-c", -1, 0, 2, 0},  // the last live entry: the table keeps its length
      {"+g", 0, 1, 2, 1},  {"+h", 1, 2, 2, 2},
  };
  for (const Step& s : steps) {
    const char* name = s.action + 1;
    if (s.action[0] == '+') {
      EXPECT_EQ(c.insert(name, ResourcePtr(new CResource), false), s.id) << s.action;
      EXPECT_EQ(c.getId(name), s.id) << s.action;
    } else {
      const unsigned short id = c.getId(name);
      ASSERT_NE(id, 0xffff) << s.action;
      EXPECT_TRUE(c.remove(id)) << s.action;
      EXPECT_EQ(c.getId(name), 0xffff) << s.action;
      EXPECT_EQ(c.get(id), nullptr) << s.action;
    }
    EXPECT_EQ(c.getNextId(), s.next) << s.action;
    EXPECT_EQ(c.getMaxID(), s.maxId) << s.action;
    EXPECT_EQ(c.size(), s.size) << s.action;
  }
  EXPECT_EQ(g_destroyed, 6);  // every removed resource went with its last reference
}

TEST_F(IDedCollection, LookupByNameAndIdAndOrder) {
  Plain c;
  ResourcePtr r1(new CResource), r2(new CResource), r3(new CResource);
  c.insert("zeta", r1, false);
  c.insert("Alpha", r2, false);
  c.insert("alpha", r3, false);
  EXPECT_EQ(c.get(c.getId("zeta")), r1);
  EXPECT_EQ(c.get(c.getId("Alpha")), r2);
  EXPECT_EQ(c.get(c.getId("alpha")), r3);
  EXPECT_EQ(c.getId("ALPHA"), 0xffff);  // case-sensitive
  EXPECT_EQ(c.get(3), nullptr);
  EXPECT_EQ(c.get(0xfffe), nullptr);
  std::vector<std::string> order;
  for (Plain::const_iterator it = c.idBegin(); it != c.idEnd(); ++it) order.push_back(it->first.get());
  EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "alpha", "zeta"}));  // byte order
  EXPECT_EQ(r1->getReferenceCount(), 2);  // ours and the registry's
}

TEST_F(IDedCollection, RemovalIsRefusedWhileSharedUnlessForced) {
  Hooked c;
  ResourcePtr shared(new CResource);
  const unsigned short id = c.insert("shared", shared, false);
  c.getProperties(id).Tag = 7;
  EXPECT_FALSE(c.remove(id));
  EXPECT_FALSE(c.remove(id, false));
  EXPECT_TRUE(g_removals.empty());
  EXPECT_EQ(c.get(id), shared);

  shared.reset();  // now only the registry holds it
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_TRUE(c.remove(id));
  EXPECT_EQ(g_destroyed, 1);
  ASSERT_EQ(g_removals.size(), 1u);
  EXPECT_EQ(g_removals[0].collection, &c);
  EXPECT_EQ(g_removals[0].id, id);
  EXPECT_FALSE(c.remove(id, true));  // already empty

  ResourcePtr held(new CResource);
  const unsigned short forced = c.insert("forced", held, false);
  EXPECT_TRUE(c.remove(forced, true));
  EXPECT_EQ(g_removals.size(), 2u);
  EXPECT_EQ(held->getReferenceCount(), 1);  // the registry's reference went, ours stays
  EXPECT_EQ(c.size(), 0);
}

TEST_F(IDedCollection, RemoveAllLeavesWhatIsHeldElsewhere) {
  Plain c;
  ResourcePtr kept(new CResource);
  c.insert("a", ResourcePtr(new CResource), false);
  c.insert("b", kept, false);
  c.insert("c", ResourcePtr(new CResource), false);
  c.insert("d", ResourcePtr(new CResource), false);
  EXPECT_EQ(c.removeUnused(), 3);
  EXPECT_EQ(c.size(), 1);
  EXPECT_EQ(c.getId("b"), 1);
  EXPECT_EQ(c.removeAll(), 0);
  EXPECT_EQ(c.removeAll(true), 1);
  EXPECT_EQ(c.size(), 0);
  EXPECT_EQ(c.getNextId(), 0);
}

TEST_F(IDedCollection, Rename) {
  Hooked c;
  const unsigned short a = c.insert("a", ResourcePtr(new CResource), false);
  const unsigned short b = c.insert("b", ResourcePtr(new CResource), false);
  c.getProperties(a).Tag = 5;
  EXPECT_FALSE(c.rename(a, "b", false));  // taken by another entry
  EXPECT_FALSE(c.rename(a, "a", false));  // its own name
  EXPECT_EQ(c.getProperties(a).Tag, 5);
  const int destroyedBefore = g_propertiesDestroyed;
  EXPECT_TRUE(c.rename(a, managedText("renamed"), true));
  EXPECT_EQ(c.getId("a"), 0xffff);
  EXPECT_EQ(c.getId("renamed"), a);
  EXPECT_EQ(c.getProperties(a).Tag, 0);  // fresh properties
  EXPECT_GT(g_propertiesDestroyed, destroyedBefore);
  EXPECT_TRUE(g_removals.empty());  // no onRemove for a rename
  EXPECT_TRUE(c.rename(a, managedText("again"), true));  // the managed "renamed" is freed
  EXPECT_EQ(c.getId("b"), b);
  EXPECT_EQ(c.size(), 2);
}

TEST_F(IDedCollection, ManagedNamesAreOwnedBorrowedNamesAreNot) {
  // LeakSanitizer catches a managed text that is never freed, AddressSanitizer a
  // borrowed one that is.
  static const char borrowed[] = "borrowed";
  {
    Hooked c;
    const unsigned short m = c.insert(managedText("managed"), ResourcePtr(new CResource), true);
    c.insert(borrowed, ResourcePtr(new CResource), false);
    c.insert(managedText("kept until destruction"), ResourcePtr(new CResource), true);
    EXPECT_TRUE(c.remove(m));
    EXPECT_EQ(g_removals.size(), 1u);
    // A name that is already present is refused; its managed copy is freed.
    EXPECT_EQ(c.insert(managedText("borrowed"), ResourcePtr(new CResource), true), 0xffff);
    EXPECT_EQ(c.insert(nullptr, ResourcePtr(new CResource), false), 0xffff);
    EXPECT_EQ(c.insert("null value", ResourcePtr(), false), 0xffff);
    EXPECT_EQ(c.size(), 2);
  }
  EXPECT_EQ(g_removals.size(), 1u);  // destruction runs no hook
  EXPECT_EQ(g_destroyed, 5);
  EXPECT_STREQ(borrowed, "borrowed");
}

namespace {

// A registry of values held by value, like the global shader parameters: an empty slot
// holds an invalid record, and the properties' use count tells whether others use it.
struct SParameter {
  const char* Name;
  int Size;
};
struct SUseCount {
  int Uses = 1;
};
struct SParameterTraits {
  static SParameter invalidValue() { return SParameter{nullptr, -1}; }
  static bool isValid(const SParameter& p) { return p.Name != nullptr; }
  static bool isHeldByCollectionOnly(const SParameter&, const SUseCount& u) { return u.Uses == 1; }
};
typedef SIDedCollection<SParameter, unsigned short, false, SUseCount, SParameterTraits> Parameters;

}  // namespace

TEST_F(IDedCollection, ValueRegistryWithItsOwnTraits) {
  Parameters c;
  EXPECT_EQ(c.get(0).Size, -1);
  const unsigned short id = c.insert("Fog", SParameter{"Fog", 4}, false);
  EXPECT_EQ(c.get(id).Size, 4);
  c.getProperties(id).Uses = 2;
  EXPECT_FALSE(c.remove(id));
  c.getProperties(id).Uses = 1;
  EXPECT_TRUE(c.remove(id));
  EXPECT_EQ(c.get(id).Size, -1);  // the slot holds the invalid record again
  EXPECT_EQ(c.get(id).Name, nullptr);
}

#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <map>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include "base/bx_string.h"
#include "base/hash.h"

using namespace swfcore;

namespace {

// Keys that hash to themselves, so tests can place entries in chosen slots.
struct key {
  int value;
  bool operator==(const key& other) const { return value == other.value; }
};
struct identity_hash {
  int operator()(const key& k) const { return k.value; }
};
typedef hash<key, int, identity_hash> table;

}  // namespace

TEST(Hash, GrowsWhenTwoThirdsFull) {
  hash<int, int> h;
  EXPECT_EQ(h.slot_count(), 0);
  for (int i = 0; i < 6; ++i) h.add(i * 77, i);
  EXPECT_EQ(h.slot_count(), 8);
  h.add(7 * 77, 7);
  EXPECT_EQ(h.slot_count(), 16);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(h[i * 77], i);
  EXPECT_EQ(h[7 * 77], 7);
  EXPECT_EQ(h.size(), 7);

  // A rebuild re-adds every entry, growing again when the request is too small for them.
  h.set_raw_capacity(1);
  EXPECT_EQ(h.slot_count(), 16);
  EXPECT_EQ(h[7 * 77], 7);
  h.set_raw_capacity(0);
  EXPECT_EQ(h.size(), 0);
  EXPECT_EQ(h.slot_count(), 0);

  hash<int, int> e;
  struct Case { int request, slots; };
  for (Case c : {Case{9, 16}, Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{0, 0}}) {
    e.set_raw_capacity(c.request);
    EXPECT_EQ(e.slot_count(), c.slots) << c.request;
  }
}

TEST(Hash, NewEntryTakesTheHeadAndForeignEntriesMoveAway) {
  table t;
  t.add(key{1}, 10);   // slot 1
  t.add(key{9}, 90);   // natural slot 1 too: becomes the head, 1 moves to slot 2
  EXPECT_EQ(t.find_index(key{9}), 1);
  EXPECT_EQ(t.find_index(key{1}), 2);
  EXPECT_EQ(t.E(1).next_in_chain, 2);
  t.add(key{2}, 20);   // slot 2 holds a foreign entry: it moves on, 2 takes its own slot
  EXPECT_EQ(t.find_index(key{2}), 2);
  EXPECT_EQ(t.find_index(key{1}), 3);
  EXPECT_EQ(t.E(1).next_in_chain, 3);
  EXPECT_EQ(t.E(2).next_in_chain, -1);
  for (int k : {1, 9, 2}) {
    int v = 0;
    EXPECT_TRUE(t.get(key{k}, &v));
    EXPECT_EQ(v, k * 10);
  }
  EXPECT_FALSE(t.get(key{17}, nullptr));
}

TEST(Hash, ErasedHeadStaysAsADeadHeadUntilTheRebuild) {
  table t;
  t.add(key{1}, 10);
  t.add(key{9}, 90);  // head at 1, key 1 at slot 2
  t.erase(t.find(key{9}));
  EXPECT_TRUE(t.E(1).is_dead());
  EXPECT_EQ(t.find_index(key{1}), 2);  // still found through the dead head
  EXPECT_EQ(t.size(), 1);
  int visited = 0;
  for (auto it = t.begin(); it != t.end(); ++it) {
    EXPECT_EQ(it->first.value, 1);
    ++visited;
  }
  EXPECT_EQ(visited, 1);
  t.add(key{17}, 170);  // natural slot 1: reuses the dead head
  EXPECT_EQ(t.find_index(key{17}), 1);
  EXPECT_EQ(t.find_index(key{1}), 2);
  t.erase(t.find(key{17}));
  t.set_raw_capacity(16);  // rebuild: the dead head disappears
  EXPECT_FALSE(t.E(1).is_dead());
  EXPECT_EQ(t.find_index(key{1}), 1);  // key 1 is its own chain's head again
  EXPECT_EQ(t.E(1).next_in_chain, -1);
  // Erasing a tail entry unlinks it; other tables' iterators and the end are ignored.
  t.add(key{33}, 330);
  table other;
  other.add(key{1}, 1);
  t.erase(other.begin());
  t.erase(t.end());
  EXPECT_EQ(t.size(), 2);
  t.erase(t.find(key{1}));
  EXPECT_EQ(t.find_index(key{33}), 1);
  EXPECT_EQ(t.size(), 1);
}

// for_each_live walks the entries the iterators walk, in their order, and stops at the
// last live one: over chains moved from their natural slots, dead heads and emptied slots.
TEST(Hash, ForEachLiveVisitsWhatTheIteratorsVisitInTheirOrder) {
  struct step {
    int add;    // key to add, or 0
    int erase;  // key to erase, or 0
  };
  const step steps[] = {{1, 0}, {9, 0}, {17, 0}, {4, 0}, {0, 9}, {12, 0}, {0, 4}, {0, 1}, {0, 17}, {0, 12}};
  table t;
  int calls_on_empty = 0;
  t.for_each_live([&](table::entry&) { ++calls_on_empty; });
  EXPECT_EQ(calls_on_empty, 0);
  for (const step& st : steps) {
    if (st.add) t.add(key{st.add}, st.add * 10);
    if (st.erase) t.erase(t.find(key{st.erase}));
    std::vector<int> by_iterator, by_walk;
    for (auto it = t.begin(); it != t.end(); ++it) by_iterator.push_back(it->first.value);
    t.for_each_live([&](table::entry& e) {
      by_walk.push_back(e.first.value);
      e.second += 1;  // values may change on the way
    });
    EXPECT_EQ(by_walk, by_iterator) << "after adding " << st.add << ", erasing " << st.erase;
    EXPECT_EQ(static_cast<int>(by_walk.size()), t.size());
  }
  t.add(key{5}, 50);
  t.for_each_live([](table::entry& e) { e.second = 7; });
  EXPECT_EQ(t[key{5}], 7);
}

// The same over random steps that grow a table past the size that keeps a mask of its
// live slots, with moved chains, dead heads and sets on the way.
TEST(Hash, ForEachLiveAgreesWithTheIteratorsAsTheTableGrows) {
  std::mt19937 rng(20261230);
  table t;
  std::set<int> present;
  for (int step = 0; step < 4000; ++step) {
    const int k = static_cast<int>(rng() % 160) + 1;
    if (present.count(k) && rng() % 3 == 0) {
      t.erase(t.find(key{k}));
      present.erase(k);
    } else if (present.count(k)) {
      t.set(key{k}, step);
    } else if (present.size() < 100) {
      t.add(key{k}, step);
      present.insert(k);
    }
    std::vector<int> by_iterator, by_walk;
    for (auto it = t.begin(); it != t.end(); ++it) by_iterator.push_back(it->first.value);
    t.for_each_live([&](table::entry& e) { by_walk.push_back(e.first.value); });
    ASSERT_EQ(by_walk, by_iterator) << "step " << step << ", " << t.slot_count() << " slots";
  }
  EXPECT_GT(t.slot_count(), 64);
  table copy(t);
  std::vector<int> copied, walked;
  for (auto it = copy.begin(); it != copy.end(); ++it) copied.push_back(it->first.value);
  copy.for_each_live([&](table::entry& e) { walked.push_back(e.first.value); });
  EXPECT_EQ(walked, copied);
}

TEST(Hash, MinusOneHashIsStoredAs0xFFFF7FFF) {
  table t;
  t.add(key{-1}, 5);
  int index = t.find_index(key{-1});
  ASSERT_GE(index, 0);
  EXPECT_EQ(static_cast<unsigned>(t.E(index).hash_value), 0xFFFF7FFFu);
  EXPECT_EQ(t[key{-1}], 5);
}

TEST(Hash, DuplicateAddLogsAndLookupsFindTheNewest) {
  kestrhost::LogCapture capture;
  hash<int, int> h;
  h.add(3, 1);
  h.add(3, 2);
  EXPECT_TRUE(capture.contains("ASSERT", "add"));
  EXPECT_EQ(h[3], 2);
  int seen = 0;
  for (auto it = h.begin(); it != h.end(); ++it) seen += it->first == 3;
  EXPECT_EQ(seen, 2);
}

TEST(Hash, FunctorsHashAsSpecified) {
  unsigned h = 5381;
  int v = 0x01020304;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&v);
  for (int i = 3; i >= 0; --i) h = h * 65599 + b[i];
  EXPECT_EQ(static_cast<unsigned>(fixed_size_hash<int>()(v)), h);
  unsigned s = 5381;
  for (char c : std::string("aB")) s = (s * 33) ^ static_cast<unsigned char>(c);  // "Ba" from the last byte
  EXPECT_EQ(static_cast<unsigned>(string_hash_functor()(bx_string("Ba"))), s);
  EXPECT_EQ(stringi_hash_functor()(bx_string("Ba")), bx_string("bA").get_hashi());
  bx_string name("Name");
  bx_string other("NAME");
  EXPECT_EQ(string_pointer_hash_functor()(string_pointer(&name)), name.get_hashi());
  EXPECT_FALSE(string_pointer(&name) == string_pointer(&other));
  EXPECT_TRUE(stringi_pointer(&name) == stringi_pointer(&other));
}

TEST(Hash, StringTablesCompareByTheirCase) {
  stringi_hash<int> members;
  members.add(bx_stringi("onPress"), 1);
  EXPECT_EQ(members[bx_stringi("ONPRESS")], 1);
  string_hash<int> exact;
  exact.add(bx_string("onPress"), 1);
  EXPECT_EQ(exact.find_index(bx_string("ONPRESS")), -1);
  EXPECT_GE(exact.find_index(bx_string("onPress")), 0);
}

TEST(Hash, AgreesWithUnorderedMapOverRandomSteps) {
  std::mt19937 rng(20261227);
  hash<int, int> h;
  std::unordered_map<int, int> reference;
  for (int step = 0; step < 100000; ++step) {
    int k = static_cast<int>(rng() % 2000) - 1000;
    int v = static_cast<int>(rng());
    switch (rng() % 4) {
      case 0:
        if (!reference.count(k)) {
          h.add(k, v);
          reference[k] = v;
        }
        break;
      case 1:
        h.set(k, v);
        reference[k] = v;
        break;
      case 2: {
        auto it = h.find(k);
        if (!it.at_end()) h.erase(it);
        reference.erase(k);
        break;
      }
      default: {
        int got = 0;
        bool found = h.get(k, &got);
        ASSERT_EQ(found, reference.count(k) == 1) << "step " << step;
        if (found) {
          ASSERT_EQ(got, reference[k]);
        }
      }
    }
    ASSERT_EQ(h.size(), static_cast<int>(reference.size()));
  }
  std::map<int, int> visited;
  for (auto it = h.begin(); it != h.end(); ++it) ++visited[it->first];
  EXPECT_EQ(visited.size(), reference.size());
  for (const auto& kv : visited) {
    EXPECT_EQ(kv.second, 1);
    EXPECT_EQ(h[kv.first], reference[kv.first]);
  }
}

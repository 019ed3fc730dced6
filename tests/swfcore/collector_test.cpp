#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_fixture.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_s_function.h"

using namespace swfcore;
using scripttest::ScriptFixture;

namespace {

class Collector : public ScriptFixture {
 protected:
  // One collection as the root runs it, without a root.
  void collect() {
    p->set_as_garbage();
    p->clear_garbage();
  }
  as_s_function* script_function() {
    action_buffer block;
    with_stack none;
    return new (swf::MEMHINT_DEFAULT) as_s_function(p.get_ptr(), &block, 0, none);
  }
  as_value native() { return as_value(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), nullptr)); }
};

}  // namespace

TEST_F(Collector, CyclesReachableFromNothingAreReleasedAndTheGlobalsSurvive) {
  weak_ptr<as_object> a, b, kept;
  {
    smart_ptr<as_object> x(object()), y(object()), z(object());
    x->set_member("other", as_value(y.get_ptr()));
    y->set_member("other", as_value(x.get_ptr()));
    p->get_global()->set_member("kept", as_value(z.get_ptr()));
    a = x.get_ptr();
    b = y.get_ptr();
    kept = z.get_ptr();
  }
  collect();
  EXPECT_EQ(a.get_ptr(), nullptr);
  EXPECT_EQ(b.get_ptr(), nullptr);
  ASSERT_NE(kept.get_ptr(), nullptr);
  EXPECT_EQ(kept->get_alive_stamp(), p->get_current_stamp());
  EXPECT_NE(p->get_global(), nullptr);
}

TEST_F(Collector, CyclesThroughFunctionsPrototypesPropertiesWatchesAndArrays) {
  weak_ptr<as_object> watched;
  weak_ptr<as_object> through_property;
  weak_ptr<as_object> through_proto;
  weak_ptr<as_object> through_array;
  weak_ptr<as_object> through_with;
  weak_ptr<as_object> survivor;
  {
    // A function whose prototype holds the function.
    smart_ptr<as_s_function> f(script_function());
    f->m_prototype->set_member("constructor", as_value(f.get_ptr()));
    through_proto = f.get_ptr();

    // An object watched by a function that holds the object in its members.
    smart_ptr<as_object> o(object());
    as_value cb = native();
    cb.to_object()->set_member("target", as_value(o.get_ptr()));
    o->watch("x", cb.to_function(), as_value(o.get_ptr()));
    watched = o.get_ptr();

    // An object whose property getter holds the object.
    smart_ptr<as_object> q(object());
    as_value getter = native();
    getter.to_object()->set_member("owner", as_value(q.get_ptr()));
    smart_ptr<as_property> prop(new (swf::MEMHINT_DEFAULT) as_property(getter, as_value()));
    as_value pv;
    pv.set_property(prop.get_ptr());
    q->builtin_member("p", pv);
    through_property = q.get_ptr();

    // An array holding itself.
    smart_ptr<as_array> arr(new (swf::MEMHINT_DEFAULT) as_array(p.get_ptr()));
    arr->push(as_value(arr.get_ptr()));
    through_array = arr.get_ptr();

    // A function defined inside a with-block on an object that holds the function.
    smart_ptr<as_object> scope(object());
    with_stack with;
    with.push_back(with_stack_entry(scope.get_ptr(), 10));
    action_buffer block;
    smart_ptr<as_s_function> inner(new (swf::MEMHINT_DEFAULT) as_s_function(p.get_ptr(), &block, 0, with));
    scope->set_member("f", as_value(inner.get_ptr()));
    through_with = scope.get_ptr();

    // Reachable from the global object through a property's setter alone.
    smart_ptr<as_object> s(object());
    as_value setter = native();
    setter.to_object()->set_member("keep", as_value(s.get_ptr()));
    smart_ptr<as_property> held(new (swf::MEMHINT_DEFAULT) as_property(as_value(), setter));
    as_value hv;
    hv.set_property(held.get_ptr());
    p->get_global()->builtin_member("held", hv);
    survivor = s.get_ptr();
  }
  collect();
  EXPECT_EQ(through_proto.get_ptr(), nullptr);
  EXPECT_EQ(watched.get_ptr(), nullptr);
  EXPECT_EQ(through_property.get_ptr(), nullptr);
  EXPECT_EQ(through_array.get_ptr(), nullptr);
  EXPECT_EQ(through_with.get_ptr(), nullptr);
  EXPECT_NE(survivor.get_ptr(), nullptr);
}

TEST_F(Collector, AHundredThousandObjectChainIsMarkedAndClearedWithoutDeepRecursion) {
  const int kLength = 100000;
  weak_ptr<as_object> head_link, tail_link;
  {
    smart_ptr<as_object> head(object());
    as_object* last = head.get_ptr();
    for (int i = 1; i < kLength; ++i) {
      as_object* next = object();
      last->set_member("next", as_value(next));
      last = next;
    }
    last->set_member("next", as_value(head.get_ptr()));  // closes the ring
    p->get_global()->set_member("chain", as_value(head.get_ptr()));
    head_link = head.get_ptr();
    tail_link = last;
  }
  const int heap_before = p->m_heap.size();
  collect();
  EXPECT_EQ(p->m_heap.size(), heap_before - 1);  // the Stage object, held only by the player, leaves
  EXPECT_EQ(tail_link->get_alive_stamp(), p->get_current_stamp());

  p->get_global()->set_member("chain", as_value());
  collect();
  EXPECT_EQ(head_link.get_ptr(), nullptr);
  EXPECT_EQ(tail_link.get_ptr(), nullptr);
  EXPECT_LT(p->m_heap.size(), 12);  // the global object's own objects stay (Key and Selection among them)
}

// A search leaves each object it walked its place in that search; the next collection
// must not take such a place for one of its own. x is walked first by the first
// collection (the last made, held from outside) and keeps place 0; y, walked first by the
// second, takes place 0 there and reaches x, which must still be walked for their cycle.
TEST_F(Collector, APlaceLeftByTheLastCollectionIsNotTakenForOneOfTheNext) {
  weak_ptr<as_object> x_link, y_link;
  {
    smart_ptr<as_object> x(object());
    x_link = x.get_ptr();
    collect();
    ASSERT_NE(x_link.get_ptr(), nullptr);
    as_object* y = object();
    y_link = y;
    y->set_member("x", as_value(x.get_ptr()));
    x->set_member("y", as_value(y));
  }
  collect();
  EXPECT_EQ(y_link.get_ptr(), nullptr);
  EXPECT_EQ(x_link.get_ptr(), nullptr);
}

// Cycles are cut as the search closes each one, while later objects are still to be
// walked: a property object that a closed cycle and a later one share keeps what the
// later one's search needs, and every object of both goes.
TEST_F(Collector, CyclesSharingAPropertyObjectAreAllReleased) {
  weak_ptr<as_object> links[4];
  {
    smart_ptr<as_object> a(object()), b(object());
    as_value getter = native(), setter = native();
    // a and the getter hold each other; b and the setter too; both hold the property.
    getter.to_object()->set_member("a", as_value(a.get_ptr()));
    setter.to_object()->set_member("b", as_value(b.get_ptr()));
    a->set_member("getter", getter);
    b->set_member("setter", setter);
    smart_ptr<as_property> shared(new (swf::MEMHINT_DEFAULT) as_property(getter, setter));
    as_value pv;
    pv.set_property(shared.get_ptr());
    a->builtin_member("p", pv);
    b->builtin_member("p", pv);
    links[0] = a.get_ptr();
    links[1] = b.get_ptr();
    links[2] = getter.to_object();
    links[3] = setter.to_object();
  }
  collect();
  for (const weak_ptr<as_object>& link : links) EXPECT_EQ(link.get_ptr(), nullptr);
}

// Garbage leaves the heap from the last entry to the first, each slot taken by the last
// entry, and the dropped objects are released first taken out last: with a cycle among
// them and survivors between them.
TEST_F(Collector, GarbageLeavesTheHeapLastTakesTheSlotAndIsReleasedInReverse) {
  collect();  // what the fixture made and nothing holds goes first
  std::vector<int> released;
  struct logged : as_object {
    logged(player* owner, std::vector<int>* log, int id) : as_object(owner), m_log(log), m_id(id) {}
    ~logged() override { m_log->push_back(m_id); }
    std::vector<int>* m_log;
    int m_id;
  };
  const int base = p->m_heap.size();
  as_object* made[5];
  for (int i = 0; i < 5; ++i) made[i] = new (swf::MEMHINT_DEFAULT) logged(p.get_ptr(), &released, i);
  made[2]->set_member("other", as_value(made[4]));
  made[4]->set_member("other", as_value(made[2]));
  p->get_global()->set_member("one", as_value(made[1]));
  p->get_global()->set_member("three", as_value(made[3]));
  collect();
  EXPECT_EQ(released, (std::vector<int>{0, 2, 4}));
  ASSERT_EQ(p->m_heap.size(), base + 2);
  EXPECT_EQ(p->m_heap[base].get_ptr(), made[3]);
  EXPECT_EQ(p->m_heap[base + 1].get_ptr(), made[1]);
  p->get_global()->set_member("one", as_value());
  p->get_global()->set_member("three", as_value());
  collect();
  EXPECT_EQ(released, (std::vector<int>{0, 2, 4, 3, 1}));
}

// Cycles with one object outside the heap: plain pairs (each holding only the other,
// through a member, a prototype link or a constructor) and pairs whose outside object is
// of a derived class. The outside objects die when the collection lets go of them, in the
// order the scan closed their cycles (from the last heap entry down), and the heap's
// garbage after them, first made first. Each derived object's destructor notes which
// plain outside objects are already gone.
TEST_F(Collector, OutsideObjectsOfCutCyclesDieInTheOrderTheScanClosedThem) {
  collect();
  std::vector<std::string> log;
  std::vector<weak_ptr<as_object> > plain;
  struct noting : as_object {
    noting(player* owner, std::vector<std::string>* log, const std::vector<weak_ptr<as_object> >* plain,
           const std::string& name)
        : as_object(owner), m_log(log), m_plain(plain), m_name(name) {}
    ~noting() override {
      std::string note = m_name + ":";
      for (const weak_ptr<as_object>& link : *m_plain) note += link.get_ptr() ? "+" : "-";
      m_log->push_back(note);
    }
    std::vector<std::string>* m_log;
    const std::vector<weak_ptr<as_object> >* m_plain;
    std::string m_name;
  };
  const int base = p->m_heap.size();
  new (swf::MEMHINT_DEFAULT) noting(p.get_ptr(), &log, &plain, "first");
  for (int k = 0; k < 6; ++k) {
    smart_ptr<as_object> inside(object());
    if (k % 2) {
      smart_ptr<as_object> outside(new (swf::MEMHINT_DEFAULT) noting(nullptr, &log, &plain, "n" + std::to_string(k)));
      inside->set_member("out", as_value(outside.get_ptr()));
      outside->set_member("in", as_value(inside.get_ptr()));
      continue;
    }
    smart_ptr<as_object> outside(new (swf::MEMHINT_DEFAULT) as_object(nullptr));
    plain.push_back(outside.get_ptr());
    if (k == 0) {
      inside->set_member("out", as_value(outside.get_ptr()));
      outside->set_member("in", as_value(inside.get_ptr()));
    } else if (k == 2) {
      inside->m_proto = outside;
      outside->m_proto = inside;
    } else {
      inside->set_ctor(as_value(outside.get_ptr()));
      outside->set_ctor(as_value(inside.get_ptr()));
    }
  }
  new (swf::MEMHINT_DEFAULT) noting(p.get_ptr(), &log, &plain, "last");
  collect();
  EXPECT_EQ(log, (std::vector<std::string>{"n5:+++", "n3:++-", "n1:+--", "first:---", "last:---"}));
  EXPECT_EQ(p->m_heap.size(), base);
}

// An object outside the heap on a garbage cycle dies when the collection lets go of it;
// what its destructor makes in the heap is swept with the rest of the garbage.
TEST_F(Collector, WhatADestructorMakesWhileTheCyclesGoIsSweptToo) {
  collect();
  weak_ptr<as_object> made_late;
  struct maker : as_object {
    maker(player* owner, weak_ptr<as_object>* made) : as_object(nullptr), m_owner(owner), m_made(made) {}
    ~maker() override { *m_made = new (swf::MEMHINT_DEFAULT) as_object(m_owner); }
    player* m_owner;
    weak_ptr<as_object>* m_made;
  };
  const int base = p->m_heap.size();
  weak_ptr<as_object> outside_link, inside_link;
  {
    smart_ptr<as_object> outside(new (swf::MEMHINT_DEFAULT) maker(p.get_ptr(), &made_late));
    smart_ptr<as_object> inside(object());
    outside->set_member("in", as_value(inside.get_ptr()));
    inside->set_member("out", as_value(outside.get_ptr()));
    outside_link = outside.get_ptr();
    inside_link = inside.get_ptr();
  }
  collect();
  EXPECT_EQ(outside_link.get_ptr(), nullptr);
  EXPECT_EQ(inside_link.get_ptr(), nullptr);
  EXPECT_EQ(made_late.get_ptr(), nullptr);
  EXPECT_EQ(p->m_heap.size(), base);
}

TEST_F(Collector, ClearHeapBreaksEveryCycleWhenThePlayerGoes) {
  weak_ptr<as_object> x_link;
  {
    smart_ptr<as_object> x(object()), y(object());
    x->set_member("y", as_value(y.get_ptr()));
    y->set_member("x", as_value(x.get_ptr()));
    p->get_global()->set_member("x", as_value(x.get_ptr()));
    x_link = x.get_ptr();
  }
  p = nullptr;  // the destructor clears the heap
  EXPECT_EQ(x_link.get_ptr(), nullptr);
}

TEST_F(Collector, ObjectsWithoutAPlayerAreNeverStampedOrListed) {
  smart_ptr<as_object> loose(new (swf::MEMHINT_DEFAULT) as_object(nullptr));
  const int before = p->m_heap.size();
  loose->this_alive();
  EXPECT_EQ(loose->get_alive_stamp(), 0);
  EXPECT_EQ(p->m_heap.size(), before);
}

TEST_F(Collector, ClearRefsCutsEveryReferenceToTheObjectReachableFromIt) {
  smart_ptr<as_object> a(object()), b(object()), c(object());
  a->set_member("b", as_value(b.get_ptr()));
  b->set_member("c", as_value(c.get_ptr()));
  as_value flagged(a.get_ptr());
  flagged.set_flags(as_value::DONT_ENUM);
  c->set_member("a", flagged);
  c->m_proto = a.get_ptr();
  c->set_ctor(as_value(a.get_ptr()));
  smart_ptr<as_property> prop(new (swf::MEMHINT_DEFAULT) as_property(as_value(), as_value()));
  as_value unbound;
  unbound.set_property(prop.get_ptr());
  b->m_members.add(stringi_pointer(p->get_const_string("bound")), unbound);
  // Bound in place: copying a bound property would read it instead.
  b->m_members.find(stringi_pointer(p->get_const_string("bound")))->second.set_property_target(a.get_ptr());
  flagged.set_undefined();
  const int before = a->get_ref_count();
  gc_visited_set visited;
  a->clear_refs(&visited, a.get_ptr());
  EXPECT_EQ(visited.size(), 3);
  as_value v;
  ASSERT_TRUE(c->get_member("a", &v));
  EXPECT_TRUE(v.is_undefined());
  EXPECT_EQ(c->m_members.find(stringi_pointer(p->get_const_string("a")))->second.get_flags(), as_value::DONT_ENUM);
  EXPECT_EQ(c->get_proto(), nullptr);
  EXPECT_TRUE(c->m_ctor.is_undefined());
  const as_value& still = b->m_members.find(stringi_pointer(p->get_const_string("bound")))->second;
  EXPECT_TRUE(still.is_property());
  EXPECT_EQ(still.get_property_target(), nullptr);
  EXPECT_EQ(a->get_ref_count(), before - 4);
  EXPECT_TRUE(a->get_member("b", nullptr));  // references to others stay
}

// The cycle search cuts a reference exactly when both its ends lie on one cycle: random
// graphs (self references, tails into cycles and references between cycles among them),
// walked from their objects in a shuffled order, against a reachability closure.
TEST_F(Collector, TheSearchCutsExactlyTheReferencesOnCycles) {
  const int kObjects = 24;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::vector<smart_ptr<as_object> > objects;
    for (int i = 0; i < kObjects; ++i) objects.push_back(object());
    unsigned state = seed;
    auto next = [&state](int below) {
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 16) % below);
    };
    struct edge {
      int from, to;
    };
    std::vector<edge> edges;
    std::vector<std::vector<bool> > reach(kObjects, std::vector<bool>(kObjects, false));
    for (int k = 0; k < kObjects * 3 / 2; ++k) {
      const edge e{next(kObjects), next(kObjects)};
      char name[16];
      snprintf(name, sizeof name, "e%d", k);
      objects[e.from]->set_member(name, as_value(objects[e.to].get_ptr()));
      edges.push_back(e);
      reach[e.from][e.to] = true;
    }
    for (int m = 0; m < kObjects; ++m)
      for (int i = 0; i < kObjects; ++i)
        for (int j = 0; j < kObjects; ++j)
          if (reach[i][m] && reach[m][j]) reach[i][j] = true;

    array<as_object*> roots;
    for (int i = 0; i < kObjects; ++i) roots.push_back(objects[i].get_ptr());
    for (int i = kObjects - 1; i > 0; --i) {
      const int j = next(i + 1);
      as_object* t = roots[i];
      roots[i] = roots[j];
      roots[j] = t;
    }
    gc_break_cycles(roots, nullptr);

    for (size_t k = 0; k < edges.size(); ++k) {
      char name[16];
      snprintf(name, sizeof name, "e%d", static_cast<int>(k));
      as_value v;
      ASSERT_TRUE(objects[edges[k].from]->get_member(name, &v));
      const bool on_cycle = reach[edges[k].to][edges[k].from];
      EXPECT_EQ(v.is_undefined(), on_cycle) << "seed " << seed << " " << edges[k].from << "->" << edges[k].to;
    }
    // The search let go of every hold: the heap, this list and the references kept.
    std::vector<int> kept(kObjects, 2);
    for (const edge& e : edges)
      if (!reach[e.to][e.from]) ++kept[e.to];
    for (int i = 0; i < kObjects; ++i) EXPECT_EQ(objects[i]->get_ref_count(), kept[i]) << "seed " << seed;
  }
}

// A prototype link and a constructor on a cycle are cut like members (the link becomes
// null, the constructor undefined with its flags kept), ones off the cycle stay, and an
// array on the same cycle cuts its own elements.
TEST_F(Collector, TheSearchCutsPrototypesAndConstructorsOnCyclesOnly) {
  smart_ptr<as_object> x(object()), y(object()), z(object());
  smart_ptr<as_array> arr(new (swf::MEMHINT_DEFAULT) as_array(p.get_ptr()));
  x->m_proto = y.get_ptr();
  as_value ctor(x.get_ptr());
  ctor.set_flags(as_value::DONT_ENUM);
  y->set_ctor(ctor);
  ctor.set_undefined();
  y->m_proto = z.get_ptr();            // z leads nowhere: both are off the cycle
  x->set_ctor(as_value(z.get_ptr()));
  y->set_member("a", as_value(arr.get_ptr()));
  arr->push(as_value(x.get_ptr()));
  array<as_object*> roots;
  roots.push_back(y.get_ptr());
  gc_break_cycles(roots, nullptr);
  EXPECT_EQ(x->m_proto.get_ptr(), nullptr);
  EXPECT_TRUE(y->m_ctor.is_undefined());
  EXPECT_EQ(y->m_ctor.get_flags(), as_value::DONT_ENUM);
  EXPECT_EQ(y->m_proto.get_ptr(), z.get_ptr());
  EXPECT_EQ(x->m_ctor.to_object(), z.get_ptr());
  as_value v;
  ASSERT_TRUE(y->get_member("a", &v));
  EXPECT_TRUE(v.is_undefined());
  EXPECT_TRUE(arr->m_values[0].is_undefined());
}

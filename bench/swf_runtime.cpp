// The player's runtime against plain tools on the same work: reads of the classic property
// names through an object's get_member (stored members, and a display instance's computed
// standard properties) against a std::unordered_map lookup, and a
// collection of 10,000 unreachable objects (cycles included) against releasing the same
// objects directly (the two timed in turns inside every iteration; the release's time as
// reference_ms). Prints each ratio (player / reference).
#include <benchmark/benchmark.h>
#include <strings.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "BenchPairedTurns.h"
#include "swfcore/as/as_object.h"
#include "swfcore/display/character.h"
#include "swfcore/as/player.h"
#include "swfcore/as/property_numbers.h"

using namespace swfcore;

namespace {

const int kObjects = 10000;

struct LowerHash {
  size_t operator()(const std::string& s) const {
    size_t h = 5381;
    for (char c : s) h = h * 33 ^ static_cast<unsigned char>(c | 0x20);
    return h;
  }
};
struct CaseEqual {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) == 0; }
};

void BM_PropertyReadThroughGetMember(benchmark::State& state) {
  smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(nullptr));
  smart_ptr<as_object> o(new (swf::MEMHINT_DEFAULT) as_object(p.get_ptr()));
  for (int i = 0; i < PROPERTY_NUMBER_COUNT; ++i) o->set_member(*get_property_name(i), as_value(double(i)));
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < PROPERTY_NUMBER_COUNT; ++i) {
      as_value v;
      o->get_member(*get_property_name(i), &v);
      sum += v.to_number();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PropertyReadThroughGetMember);

// The names a plain instance answers without asking its definition or the stage.
bool answered_alone(int i) { return i != 8 && i != 9 && i != 20 && i != 21; }

// The same names on a display instance: the member-code table, then the computed value.
void BM_CharacterPropertyReadThroughGetMember(benchmark::State& state) {
  smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(nullptr));
  smart_ptr<character> parent(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), nullptr, -1, character::KIND_SPRITE));
  smart_ptr<character> ch(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), parent.get_ptr(), 1, character::KIND_SPRITE));
  ch->set_member("_x", as_value(12.5));
  ch->set_member("_name", as_value("menu"));
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < PROPERTY_NUMBER_COUNT; ++i) {
      if (!answered_alone(i)) continue;
      as_value v;
      ch->get_member(*get_property_name(i), &v);
      sum += v.is_number() ? v.to_number() : 1;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CharacterPropertyReadThroughGetMember);

void BM_PropertyReadUnorderedMap(benchmark::State& state) {
  std::unordered_map<std::string, double, LowerHash, CaseEqual> table;
  std::vector<std::string> names;
  for (int i = 0; i < PROPERTY_NUMBER_COUNT; ++i) {
    names.push_back(get_property_name(i)->c_str());
    table[names.back()] = i;
  }
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& name : names) sum += table.find(name)->second;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PropertyReadUnorderedMap);

void BM_CharacterPropertyReadUnorderedMap(benchmark::State& state) {
  std::unordered_map<std::string, double, LowerHash, CaseEqual> table;
  std::vector<std::string> names;
  for (int i = 0; i < PROPERTY_NUMBER_COUNT; ++i) {
    if (!answered_alone(i)) continue;
    names.push_back(get_property_name(i)->c_str());
    table[names.back()] = i;
  }
  for (auto _ : state) {
    double sum = 0;
    for (const std::string& name : names) sum += table.find(name)->second;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CharacterPropertyReadUnorderedMap);

// Pairs of objects pointing at each other, held only by the heap. With keep, the same
// pairs are made for a direct release: each object gets its member table as the collected
// ones do, and the second object's link is then cut by hand (to a number, so the table
// stays) while making them, off the clock.
void make_garbage(player* p, int objects, std::vector<smart_ptr<as_object> >* keep) {
  for (int i = 0; i < objects; i += 2) {
    as_object* a = new (swf::MEMHINT_DEFAULT) as_object(p);
    as_object* b = new (swf::MEMHINT_DEFAULT) as_object(p);
    a->set_member("next", as_value(b));
    b->set_member("next", as_value(a));
    if (keep) {
      b->set_member("next", as_value(0.0));
      keep->push_back(a);
      keep->push_back(b);
    }
  }
}

// The collection and the direct release take turns inside every iteration, each timed
// from the moment its garbage is made, which is off the clock.
void collectAgainstRelease(benchmark::State& state, const char* name, int objects) {
  smart_ptr<player> collecting(new (swf::MEMHINT_DEFAULT) player(nullptr));
  smart_ptr<player> releasing(new (swf::MEMHINT_DEFAULT) player(nullptr));
  std::vector<smart_ptr<as_object> > held;
  held.reserve(objects);
  kestrbench::pairedTurns(state, name,
                          {nullptr, [&] { make_garbage(collecting.get_ptr(), objects, nullptr); },
                           [&] {
                             collecting->set_as_garbage();
                             collecting->clear_garbage();
                           }},
                          {nullptr,
                           [&] {
                             make_garbage(releasing.get_ptr(), objects, &held);
                             // Only this vector holds them: the heap lets go before the clock runs.
                             releasing->m_heap.resize(1);
                           },
                           [&] { held.clear(); }});
}

void BM_CollectTenThousand(benchmark::State& state) { collectAgainstRelease(state, "BM_CollectTenThousand", kObjects); }
BENCHMARK(BM_CollectTenThousand)->UseManualTime()->Iterations(kestrbench::PairedIterations);

void BM_CollectHundredThousand(benchmark::State& state) {
  collectAgainstRelease(state, "BM_CollectHundredThousand", 10 * kObjects);
}
BENCHMARK(BM_CollectHundredThousand)->UseManualTime()->Iterations(kestrbench::PairedIterations);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                   {{"BM_PropertyReadThroughGetMember", "BM_PropertyReadUnorderedMap", 1.5},
                                    {"BM_CharacterPropertyReadThroughGetMember", "BM_CharacterPropertyReadUnorderedMap", 1.25},
                                    {"BM_CollectTenThousand", "BM_ReleaseTenThousandDirectly", 1.35},
                                    {"BM_CollectHundredThousand", "BM_ReleaseHundredThousandDirectly", 2.0}});
}

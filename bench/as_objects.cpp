// Script objects against the standard tools on the same work: member reads and writes of an
// as_object against a case-insensitive std::unordered_map of values, and a native function
// called through call_method against a direct call. Prints each ratio (player / reference).
#include <benchmark/benchmark.h>
#include <strings.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRatio.h"
#include "CaseInsensitiveKey.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/player.h"

using namespace swfcore;

namespace {

using kestrbench::CaseEqual;
using kestrbench::LowerHash;

// Two pairs are compared: member access on an object against a hash map, and a native function
// called through call_method against a direct C++ call. In both, each result feeds the next step,
// so the work forms a chain that cannot be dropped or reordered. Names, keys and tables are
// prepared before the timed loops.
const int kMembers = 64;

// The names are distinct because 1009 is prime and larger than kMembers. They begin _member0,
// _member856, _member703, so their numbers are not in rising order.
std::vector<std::string> memberNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kMembers; ++i) names.push_back("_member" + std::to_string(i * 7919 % 1009));
  return names;
}

void BM_ObjectMemberReadWrite(benchmark::State& state) {
  smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(nullptr));
  smart_ptr<as_object> o(new (swf::MEMHINT_DEFAULT) as_object(p.get_ptr()));
  std::vector<std::string> names = memberNames();
  std::vector<bx_stringi> keys;
  for (const std::string& n : names) keys.emplace_back(n.c_str());
  for (bx_stringi& k : keys) k.get_hashi();  // names carry their hash, as the interpreter's do
  for (int i = 0; i < kMembers; ++i) o->set_member(keys[static_cast<size_t>(i)], as_value(i));
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kMembers; ++i) {
      const bx_stringi& name = keys[static_cast<size_t>(i)];
      as_value v;
      o->get_member(name, &v);
      // Each value read joins the running sum, which is written back to the same member. On the
      // first pass 0, 1, 2, 3 become 0, 1, 3, 6; later passes start from what the last one left.
      sum += v.to_number();
      o->set_member(name, as_value(sum));
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ObjectMemberReadWrite);

void BM_UnorderedMapReadWrite(benchmark::State& state) {
  std::vector<std::string> names = memberNames();
  // The hash and the equality have to agree: names that compare equal must hash alike, or find
  // would miss them.
  std::unordered_map<std::string, double, LowerHash, CaseEqual> table;
  for (int i = 0; i < kMembers; ++i) table[names[static_cast<size_t>(i)]] = i;
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kMembers; ++i) {
      const std::string& name = names[static_cast<size_t>(i)];
      // Dereferenced without a check because every name was inserted above. The write below looks
      // the name up again, so the map pays for two lookups per member.
      sum += table.find(name)->second;
      table[name] = sum;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_UnorderedMapReadWrite);

// Reads two arguments without looking at the count, so callers must pass at least two.
void add_args(const fn_call& fn) { fn.result->set_double(fn.arg(0).to_number() + fn.arg(1).to_number()); }

// Kept out of line so that the reference still makes a real call.
__attribute__((noinline)) double add_direct(double a, double b) { return a + b; }

void BM_NativeCallThroughCallMethod(benchmark::State& state) {
  smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(nullptr));
  as_value fn(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), &add_args));
  as_environment env(p.get_ptr());
  as_value this_value;
  this_value.set_as_object(p->get_global());
  double sum = 0;
  for (auto _ : state) {
    env.push(as_value(1.0));
    env.push(as_value(sum));
    // Halving keeps the chained sum bounded: it goes 0.5, 0.75, 0.875 and approaches 1.
    sum = call_method(fn, &env, this_value, 2, env.get_top_index(), "add").to_number() * 0.5;
    // Takes the two arguments off again; otherwise the stack would grow by two values per
    // iteration.
    env.m_stack.resize(env.stack_size() - 2);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_NativeCallThroughCallMethod);

void BM_DirectCall(benchmark::State& state) {
  double sum = 0;
  for (auto _ : state) {
    sum = add_direct(sum, 1.0) * 0.5;
    // Forces each iteration's value to be produced, so the loop cannot be folded away.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DirectCall);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                   {{"BM_ObjectMemberReadWrite", "BM_UnorderedMapReadWrite", 1.15},
                                    {"BM_NativeCallThroughCallMethod", "BM_DirectCall", 3}});
}

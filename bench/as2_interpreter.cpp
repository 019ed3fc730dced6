// The ActionScript 1/2 interpreter on a loop of arithmetic, member reads and calls written in
// action bytes, against the same work in a plain C++ loop over the same values:
//
//   o = new Object(); o.x = 3; function f(a) { return a + 1; }
//   for (i = 0; i < 1000; i++) s = f(s + o.x * 2);
//
// Prints the ratio (interpreter / C++) and the actions the interpreter runs per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "base/bx_file.h"
#include "support/SwfWriter.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;

namespace {

const int kLoops = 1000;

// Action records: code, then a length and the body for codes of 0x80 and above.
class actions {
 public:
  std::vector<unsigned char> bytes;
  void op(unsigned char code) { bytes.push_back(code); }
  void record(unsigned char code, const std::vector<unsigned char>& body) {
    bytes.push_back(code);
    bytes.push_back(static_cast<unsigned char>(body.size() & 0xFF));
    bytes.push_back(static_cast<unsigned char>(body.size() >> 8));
    bytes.insert(bytes.end(), body.begin(), body.end());
  }
  // Push of strings and 32-bit integers, in order.
  struct item {
    std::string text;
    int32_t number;
    bool is_text;
  };
  static item str(const char* s) { return {s, 0, true}; }
  static item num(int32_t n) { return {"", n, false}; }
  void push(const std::vector<item>& items) {
    std::vector<unsigned char> body;
    for (const item& i : items) {
      if (i.is_text) {
        body.push_back(0);
        body.insert(body.end(), i.text.begin(), i.text.end());
        body.push_back(0);
      } else {
        body.push_back(7);
        for (int b = 0; b < 4; ++b) body.push_back(static_cast<unsigned char>((static_cast<uint32_t>(i.number) >> (8 * b)) & 0xFF));
      }
    }
    record(0x96, body);
  }
  // A jump record (If or Jump) whose offset is filled in by land().
  size_t branch(unsigned char code) {
    record(code, {0, 0});
    return bytes.size();
  }
  void land(size_t after_branch, size_t target) {
    const int16_t offset = static_cast<int16_t>(static_cast<long>(target) - static_cast<long>(after_branch));
    bytes[after_branch - 2] = static_cast<unsigned char>(offset & 0xFF);
    bytes[after_branch - 1] = static_cast<unsigned char>((offset >> 8) & 0xFF);
  }
};

// The loop's bytes; actions_per_loop counts the actions one turn runs (the function's
// body included).
std::vector<unsigned char> loop_bytes(int* actions_per_loop) {
  actions a;
  // o = new Object(); o.x = 3;
  a.push({actions::str("o"), actions::num(0), actions::str("Object")});
  a.op(0x40);  // NewObject
  a.op(0x1D);  // SetVariable
  a.push({actions::str("o")});
  a.op(0x1C);
  a.push({actions::str("x"), actions::num(3)});
  a.op(0x4F);  // SetMember
  // function f(a) { return a + 1; }
  actions body;
  body.push({actions::str("a")});
  body.op(0x1C);
  body.push({actions::num(1)});
  body.op(0x47);  // Add2
  body.op(0x3E);  // Return
  std::vector<unsigned char> header = {'f', 0, 1, 0, 'a', 0};
  header.push_back(static_cast<unsigned char>(body.bytes.size() & 0xFF));
  header.push_back(static_cast<unsigned char>(body.bytes.size() >> 8));
  a.record(0x9B, header);  // DefineFunction
  a.bytes.insert(a.bytes.end(), body.bytes.begin(), body.bytes.end());
  // i = 0; s = 0;
  a.push({actions::str("i"), actions::num(0)});
  a.op(0x1D);
  a.push({actions::str("s"), actions::num(0)});
  a.op(0x1D);
  // loop: if (!(i < kLoops)) goto end;
  const size_t loop = a.bytes.size();
  a.push({actions::str("i")});
  a.op(0x1C);
  a.push({actions::num(kLoops)});
  a.op(0x48);  // Less2
  a.op(0x12);  // Not
  const size_t exit_branch = a.branch(0x9D);
  // s = f(s + o.x * 2);
  a.push({actions::str("s"), actions::str("s")});
  a.op(0x1C);
  a.push({actions::str("o")});
  a.op(0x1C);
  a.push({actions::str("x")});
  a.op(0x4E);  // GetMember
  a.push({actions::num(2)});
  a.op(0x0C);  // Multiply
  a.op(0x47);
  a.push({actions::num(1), actions::str("f")});
  a.op(0x3D);  // CallFunction
  a.op(0x1D);
  // i = i + 1;
  a.push({actions::str("i"), actions::str("i")});
  a.op(0x1C);
  a.op(0x50);  // Increment
  a.op(0x1D);
  const size_t back = a.branch(0x99);
  a.land(back, loop);
  a.land(exit_branch, a.bytes.size());
  a.op(0);
  // The test: 6; the sum and its call: 12, and 5 in f; the increment: 4; the jump: 1.
  *actions_per_loop = 6 + 12 + 5 + 4 + 1;
  return a.bytes;
}

// A one-frame movie on a stage: the loop runs in its root clip's environment.
struct script_stage {
  script_stage() {
    standard_method_map_init();
    ensure_loaders_registered();
    owner = new (swf::MEMHINT_DEFAULT) player(nullptr);
    kestrtest::SwfHeader header;
    header.frameCount = 1;
    bytes = kestrtest::writeSwfFile(header, {{1, {}}, {0, {}}}, false);
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(owner.get_ptr(), 0, 1);
    movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    stage = movie->create_instance();
    clip = stage ? cast_to<sprite_instance>(stage->get_root_movie()) : nullptr;
  }
  ~script_stage() {
    if (clip) clip->clear_display_objects();
    clip = nullptr;
    stage = nullptr;
    movie = nullptr;
    owner = nullptr;
    clears_tag_loaders();
  }
  std::vector<unsigned char> bytes;
  smart_ptr<player> owner;
  smart_ptr<movie_def_impl> movie;
  smart_ptr<root> stage;
  sprite_instance* clip = nullptr;
};

void BM_InterpreterLoop(benchmark::State& state) {
  script_stage s;
  if (!s.clip) {
    state.SkipWithError("no stage");
    return;
  }
  int per_loop = 0;
  action_buffer block;
  for (unsigned char b : loop_bytes(&per_loop)) block.bytes().append(b);
  as_environment* env = s.clip->get_environment();
  double result = 0;
  for (auto _ : state) {
    block.execute(env);
    result = env->get_variable(bx_string("s"), with_stack()).to_number();
  }
  if (result != 7.0 * kLoops) state.SkipWithError("the loop computed another sum");
  state.counters["actions/s"] = benchmark::Counter(static_cast<double>(per_loop) * kLoops * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InterpreterLoop);

// The object's member as the C++ loop reads it: from memory each turn.
struct plain_object {
  volatile double x;
};

__attribute__((noinline)) double add_one(double a) { return a + 1; }

void BM_NativeLoop(benchmark::State& state) {
  plain_object o;
  o.x = 3;
  double result = 0;
  for (auto _ : state) {
    double s = 0;
    for (int i = 0; i < kLoops; ++i) {
      s = add_one(s + o.x * 2);
      benchmark::DoNotOptimize(s);
    }
    result = s;
  }
  if (result != 7.0 * kLoops) {
    static char message[64];
    std::snprintf(message, sizeof message, "the loop computed %g, not %g", result, 7.0 * kLoops);
    state.SkipWithError(message);
  }
}
BENCHMARK(BM_NativeLoop);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_InterpreterLoop", "BM_NativeLoop"}});
}

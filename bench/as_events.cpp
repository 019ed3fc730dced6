// Event delivery against direct calls of the same handlers: broadcastMessage to 1,000
// listeners of an AsBroadcaster list against 1,000 call_method calls of each listener's
// handler (looked up by name, as the broadcast does), and one root advance of 1,000
// interval timers that all fire against 1,000 call_method calls of their function.
// Prints each ratio.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchRatio.h"
#include "support/SwfWriter.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/classes/as_broadcaster.h"
#include "swfcore/as/classes/as_timer.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/movie_def_impl.h"
#include "base/bx_file.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;

namespace {

// Every benchmark builds its own Fixture, a player with a stage and 1,000 objects that share one
// native handler. The broadcast and timer benchmarks make a single call into the player per
// iteration and let it reach the handlers, while their counterparts loop over call_method. All of
// them pass the handler the argument 7. The tag loaders and method map are set up in main, before
// any Fixture reads its movie.
const int kListeners = 1000;
long g_calls = 0;
// Adds one more than the argument count, so a call without arguments still counts; a call with one
// argument adds 2.
void handler(const fn_call& fn) {
  g_calls += fn.nargs + 1;
  fn.result->set_double(1);
}

// A player with a stage (timers and broadcasts need a root) and its listener objects.
struct Fixture {
  // Members are destroyed in reverse order: the stage and movie release their references before
  // the bytes go, and the player reference goes last.
  smart_ptr<player> p;
  std::vector<unsigned char> bytes;
  smart_ptr<movie_def_impl> movie;
  smart_ptr<root> stage;
  std::vector<smart_ptr<as_object> > listeners;
  as_value handler_value;

  Fixture() : p(new (swf::MEMHINT_DEFAULT) player(nullptr)) {
    kestrtest::SwfHeader header;
    bytes = kestrtest::writeSwfFile(header, {{1, {}}, {0, {}}}, false);
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1);
    movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    // The instance is created only after the movie has been read from the bytes.
    stage = movie->create_instance();
    handler_value.set_as_c_function(&handler);
    for (int i = 0; i < kListeners; ++i) {
      smart_ptr<as_object> o(new (swf::MEMHINT_DEFAULT) as_object(p.get_ptr()));
      o->set_member(bx_stringi("onTick"), handler_value);
      listeners.push_back(o);
    }
  }
};

void BM_BroadcastMessage(benchmark::State& state) {
  Fixture f;
  smart_ptr<as_listener> list(new (swf::MEMHINT_DEFAULT) as_listener(f.p.get_ptr()));
  // The Fixture's listeners hold a reference to each object for the whole run, so these raw
  // pointers stay valid while the list is in use.
  for (auto& o : f.listeners) list->add(o.get_ptr());
  as_environment env(f.p.get_ptr());
  // Arguments are pushed last to first: the message name ends up on top, at the index given to
  // fn_call as the first argument, with 7 below it.
  env.push(as_value(7));
  env.push(as_value("onTick"));
  for (auto _ : state) {
    as_value result;
    fn_call fn(&result, list.get_ptr(), nullptr, &env, 2, env.get_top_index(), "broadcastMessage");
    list->broadcast(fn);
  }
  benchmark::DoNotOptimize(g_calls);
}
BENCHMARK(BM_BroadcastMessage);

void BM_DirectHandlerCalls(benchmark::State& state) {
  Fixture f;
  as_environment env(f.p.get_ptr());
  env.push(as_value(7));
  // Built once, so the loop times the lookup and the call but not the making of the name.
  const bx_stringi name("onTick");
  for (auto _ : state) {
    for (auto& o : f.listeners) {
      as_value method;
      if (o->get_member(name, &method))
        call_method(method, &env, as_value(o.get_ptr()), 1, env.get_top_index(), "onTick");
    }
  }
  benchmark::DoNotOptimize(g_calls);
}
BENCHMARK(BM_DirectHandlerCalls);

void BM_TimerAdvance(benchmark::State& state) {
  Fixture f;
  array<as_value> args;
  args.push_back(as_value(7));
  // Keeps a reference to every timer for the whole loop. The vector is declared after the Fixture,
  // so the timers are released before the stage and player.
  std::vector<smart_ptr<as_timer> > timers;
  for (int i = 0; i < kListeners; ++i)
    timers.push_back(new (swf::MEMHINT_DEFAULT) as_timer(f.p.get_ptr(), as_value(), f.handler_value, 0, args));
  // No timer is passed in here: the stage's listener can reach them only through what their
  // constructors set up from the player.
  for (auto _ : state) f.stage->m_listener.advance(0.01f);
  benchmark::DoNotOptimize(g_calls);
}
BENCHMARK(BM_TimerAdvance);

void BM_DirectTimerCalls(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    for (int i = 0; i < kListeners; ++i) {
      // Each call gets a fresh environment with its own argument, so that setup is part of the
      // measured cost, unlike in the direct handler benchmark, where one environment serves all
      // calls.
      as_environment env(f.p.get_ptr());
      env.push(as_value(7));
      call_method(f.handler_value, &env, as_value(), 1, env.get_top_index(), "timer");
    }
  }
  benchmark::DoNotOptimize(g_calls);
}
BENCHMARK(BM_DirectTimerCalls);

}  // namespace

int main(int argc, char** argv) {
  standard_method_map_init();
  ensure_loaders_registered();
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_BroadcastMessage", "BM_DirectHandlerCalls", 1.5},
                                          {"BM_TimerAdvance", "BM_DirectTimerCalls", 1.5}});
}

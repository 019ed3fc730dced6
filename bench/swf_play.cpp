// A menu of 2,000 idle children (stopped one-frame clips that have done their first
// advance) advanced through its movie clip, which skips every child whose need-advance
// flag is clear, against a plain walk calling every child's advance. Prints the ratio
// (clip / walk).
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/sprite_definition.h"
#include "swfcore/display/sprite_instance.h"

using namespace swfcore;

namespace {

const int kChildren = 2000;

struct Menu {
  Menu() {
    owner = new (swf::MEMHINT_DEFAULT) player(nullptr);
    stage = new (swf::MEMHINT_DEFAULT) root(owner.get_ptr());
    def = new (swf::MEMHINT_DEFAULT) sprite_definition(owner.get_ptr(), nullptr);
    menu = owner->create_sprite_instance(def.get_ptr(), stage.get_ptr(), nullptr, -1);
    stage->set_root_movie(menu.get_ptr());
    for (int i = 0; i < kChildren; ++i) {
      smart_ptr<sprite_instance> child(owner->create_sprite_instance(def.get_ptr(), stage.get_ptr(), menu.get_ptr(), i));
      child->set_play_state(character::STOP);
      menu->get_display_list().add_display_object(child.get_ptr(), i + 1, false, nullptr, nullptr, nullptr, 0, 0);
    }
    menu->advance(1.0f / 30);  // first advances: construction and "onLoad" for every child
  }
  smart_ptr<player> owner;
  smart_ptr<root> stage;
  smart_ptr<sprite_definition> def;
  smart_ptr<sprite_instance> menu;
};

Menu& menu() {
  static Menu* m = new Menu();
  return *m;
}

void BM_MenuAdvanceSkipsIdleChildren(benchmark::State& state) {
  Menu& m = menu();
  for (auto _ : state) {
    m.menu->set_need_advance(true);
    m.menu->advance(1.0f / 30);
    benchmark::DoNotOptimize(m.menu->get_need_advance());
  }
}
BENCHMARK(BM_MenuAdvanceSkipsIdleChildren);

void BM_PlainWalkAdvancesEveryChild(benchmark::State& state) {
  Menu& m = menu();
  display_list& list = m.menu->get_display_list();
  for (auto _ : state) {
    for (int i = 0; i < list.size(); ++i) list.get_character(i)->advance(1.0f / 30);
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_PlainWalkAdvancesEveryChild);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_MenuAdvanceSkipsIdleChildren", "BM_PlainWalkAdvancesEveryChild", 1.0}});
}

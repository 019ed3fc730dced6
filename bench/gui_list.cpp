// GUI lists: a 10,000-item list box drawn, scrolled to its middle, against a 20-item one of
// the same size, on the null driver: only the rows in view cost. Prints the ratio.
#include <string>

#include "BenchRatio.h"
#include "IDevice.h"
#include "createDevice.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIListBox.h"

using namespace strova;

namespace {

struct SScene {
  IDevice* Device = createDevice(video::EDT_NULL, core::dimension2d<int>(640, 480), 16, false, true, false, nullptr);
  gui::IGUIEnvironment* Gui = Device ? Device->getGUIEnvironment() : nullptr;
  ~SScene() {
    if (Device) Device->drop();
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

void drawList(benchmark::State& state, int items) {
  SScene& s = scene();
  if (!s.Gui) return state.SkipWithError("no GUI");
  gui::IGUIListBox* list = s.Gui->addListBox(core::rect<int>(10, 10, 210, 330), nullptr, -1, true);
  for (int i = 0; i < items; ++i) list->addItem((L"item number " + std::to_wstring(i)).c_str());
  list->setSelected(items / 2);
  for (auto _ : state) list->draw();
  list->remove();
}

void List10000(benchmark::State& state) { drawList(state, 10000); }
BENCHMARK(List10000);

void List20(benchmark::State& state) { drawList(state, 20); }
BENCHMARK(List20);

}  // namespace

int main(int argc, char** argv) { return kestrbench::runWithMedianRatios(argc, argv, {{"List10000", "List20", 1.5}}); }

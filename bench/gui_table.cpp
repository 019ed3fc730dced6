// GUI tables on the null driver: a 10,000-row table drawn, scrolled to its middle, against
// a 20-row one of the same size, which overflows it too (both draw the rows in view and a
// scroll bar: only those should cost), and 5,000 rows sorted
// by their first column, ascending then descending, against std::stable_sort of the same
// texts the same two ways. Prints the ratios.
#include <algorithm>
#include <cwchar>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "IDevice.h"
#include "createDevice.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUITable.h"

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

// Five digits, so that tables of every size draw texts of one length.
std::wstring padded(uint32_t n) {
  wchar_t digits[8];
  std::swprintf(digits, 8, L"%05u", n % 100000u);
  return digits;
}

// Texts in a fixed shuffled order, some equal, so that the sort's stability matters.
std::vector<std::wstring> texts(int count) {
  std::vector<std::wstring> out;
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    out.push_back(L"row " + padded((state >> 8) % static_cast<uint32_t>(count / 2 + 1)));
  }
  return out;
}

gui::IGUITable* makeTable(gui::IGUIEnvironment* g, const std::vector<std::wstring>& cells) {
  gui::IGUITable* table = g->addTable(core::rect<int>(10, 10, 310, 170), nullptr, -1, true);
  table->addColumn(L"Name");
  table->addColumn(L"Index");
  for (size_t i = 0; i < cells.size(); ++i) {
    const unsigned row = table->addRow(static_cast<unsigned>(i));
    table->setCellText(row, 0, cells[i].c_str());
    table->setCellText(row, 1, padded(static_cast<uint32_t>(i)).c_str());
  }
  return table;
}

void drawTable(benchmark::State& state, int rows) {
  SScene& s = scene();
  if (!s.Gui) return state.SkipWithError("no GUI");
  gui::IGUITable* table = makeTable(s.Gui, texts(rows));
  for (gui::IGUIElement* child : table->getChildren()) {
    if (child->getType() == gui::EGUIET_SCROLL_BAR) {
      gui::IGUIScrollBar* bar = static_cast<gui::IGUIScrollBar*>(child);
      bar->setPos(bar->getMax() / 2);
    }
  }
  for (auto _ : state) table->draw();
  table->remove();
}

void Table10000(benchmark::State& state) { drawTable(state, 10000); }
BENCHMARK(Table10000);

void Table20(benchmark::State& state) { drawTable(state, 20); }
BENCHMARK(Table20);

const int SortRows = 5000;

void TableSort5000(benchmark::State& state) {
  SScene& s = scene();
  if (!s.Gui) return state.SkipWithError("no GUI");
  gui::IGUITable* table = makeTable(s.Gui, texts(SortRows));
  for (auto _ : state) {
    table->orderRows(0, gui::EORD_ASCENDING);
    table->orderRows(0, gui::EORD_DESCENDING);
  }
  benchmark::DoNotOptimize(table->getCellText(0, 0));
  table->remove();
}
BENCHMARK(TableSort5000);

void StableSort5000(benchmark::State& state) {
  std::vector<std::wstring> cells = texts(SortRows);
  for (auto _ : state) {
    std::stable_sort(cells.begin(), cells.end());
    std::stable_sort(cells.begin(), cells.end(), std::greater<std::wstring>());
    benchmark::DoNotOptimize(cells.data());
  }
}
BENCHMARK(StableSort5000);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"Table10000", "Table20", 1.5}, {"TableSort5000", "StableSort5000", 0}});
}

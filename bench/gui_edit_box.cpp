// Typing into a word-wrapped edit box that holds 5,000 characters (each key breaks the
// whole text into lines again and keeps the cursor in view) against one measuring pass of
// the built-in font over the same text, on the null driver. Prints the ratio.
#include <string>

#include "BenchRatio.h"
#include "IDevice.h"
#include "SEvent.h"
#include "createDevice.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"

using namespace strova;

namespace {

const int Characters = 5000;

struct SScene {
  IDevice* Device = createDevice(video::EDT_NULL, core::dimension2d<int>(640, 480), 16, false, true, false, nullptr);
  gui::IGUIEnvironment* Gui = Device ? Device->getGUIEnvironment() : nullptr;
  gui::IGUIFont* Font = Gui ? Gui->getBuiltInFont() : nullptr;
  std::wstring Text;
  SScene() {
    const std::wstring words = L"The quick brown fox jumps over the lazy dog - again and again. ";
    while (Text.size() < static_cast<std::size_t>(Characters)) Text += words;
    Text.resize(Characters);
  }
  ~SScene() {
    if (Device) Device->drop();
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

SEvent keyEvent(int key, wchar_t character) {
  SEvent e = SEvent();
  e.Kind = EEK_KEY_INPUT;
  e.KeyEvent.Key = key;
  e.KeyEvent.Char = character;
  e.KeyEvent.PressedDown = true;
  return e;
}

// One edit per iteration in the middle of the text: a character typed, then taken out
// again by the next iteration.
void TypeIntoWrappedEditBox(benchmark::State& state) {
  SScene& s = scene();
  if (!s.Gui) return state.SkipWithError("no GUI");
  gui::IGUIEditBox* box = s.Gui->addEditBox(s.Text.c_str(), core::rect<int>(0, 0, 300, 400));
  box->setWordWrap(true);
  s.Gui->setFocus(box);
  for (int i = 0; i < Characters / 2; ++i) s.Gui->postEventFromUser(keyEvent(0x27, 0));  // Right
  const SEvent x = keyEvent('X', L'x');
  const SEvent back = keyEvent(8, 0);
  bool typed = false;
  for (auto _ : state) {
    s.Gui->postEventFromUser(typed ? back : x);
    typed = !typed;
  }
  box->remove();
}
BENCHMARK(TypeIntoWrappedEditBox);

// The reference: the font measuring the whole text once.
void OneDimensionPass(benchmark::State& state) {
  SScene& s = scene();
  if (!s.Font) return state.SkipWithError("no built-in font");
  for (auto _ : state) benchmark::DoNotOptimize(s.Font->getDimension(s.Text.c_str()));
}
BENCHMARK(OneDimensionPass);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"TypeIntoWrappedEditBox", "OneDimensionPass"}});
}

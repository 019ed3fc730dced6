// GUI text: 2,000 glyphs a frame drawn through the built-in bitmap font against the same
// draw2DImage calls made directly, and word wrapping of 10,000 characters against one
// measuring pass over them, on the null driver. Prints both ratios.
#include <string>
#include <vector>

#include "IDevice.h"
#include "BenchRatio.h"
#include "createDevice.h"
#include "gui/CGUIFont.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISpriteBank.h"
#include "gui/IGUIStaticText.h"
#include "video/driver/C2DDriver.h"
#include "video/ITexture.h"

using namespace strova;

namespace {

// Times two pieces of GUI text work, each next to a simpler reference. The four benchmarks share
// one scene, made on first use, which holds the device, its font and a fixed text. FontDraw and
// DirectDraw2DImage issue the same number of characters and images a pass, while BreakText and
// OneDimensionPass go over the same whole text. A benchmark whose font or GUI is missing skips
// itself with an error.
const int Glyphs = 2000;
const int WrapCharacters = 10000;

// Members are initialised in declaration order, so Device must stay above Gui, and Gui above Font.
// A null device leaves the other two null.
struct SScene {
  IDevice* Device = createDevice(video::EDT_NULL, core::dimension2d<int>(640, 480), 16, false, true, false, nullptr);
  gui::IGUIEnvironment* Gui = Device ? Device->getGUIEnvironment() : nullptr;
  gui::CGUIFont* Font = Gui ? static_cast<gui::CGUIFont*>(Gui->getBuiltInFont()) : nullptr;
  std::wstring Text;
  ~SScene() {
    if (Device) Device->drop();
  }
  SScene() {
    const std::wstring words = L"The quick brown fox jumps over the lazy dog - again and again. ";
    while (Text.size() < static_cast<std::size_t>(WrapCharacters)) Text += words;
    // Whole sentences overshoot: 159 copies of 63 characters make 10,017, cut here to 10,000.
    Text.resize(WrapCharacters);
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

void FontDraw(benchmark::State& state) {
  SScene& s = scene();
  if (!s.Font) return state.SkipWithError("no built-in font");
  const std::wstring line = s.Text.substr(0, 100);
  for (auto _ : state) {
    // 20 lines of 100 characters make the 2,000, at y = 0 to 190 in steps of 10.
    for (int i = 0; i < Glyphs / 100; ++i)
      s.Font->draw(line.c_str(), core::rect<int>(0, i * 10, 640, i * 10 + 10), video::SColor(255, 255, 255, 255),
                   false, false, nullptr);
  }
}
BENCHMARK(FontDraw);

void DirectDraw2DImage(benchmark::State& state) {
  SScene& s = scene();
  if (!s.Font) return state.SkipWithError("no built-in font");
  gui::IGUISpriteBank* bank = s.Font->getSpriteBank();
  const boost::intrusive_ptr<video::ITexture> texture = bank->getTexture(0);
  // One sprite's rectangle serves for every image, so the bank must hold at least 41 positions.
  const core::rect<int> source = bank->getPositions()[40];
  video::IVideoDriver* driver = s.Device->getVideoDriver();
  for (auto _ : state) {
    for (int i = 0; i < Glyphs; ++i)
      video::C2DDriver::draw2DImage(driver, texture, core::position2d<int>(i % 640, i / 64), source, nullptr,
                                    video::SColor(255, 255, 255, 255), true);
  }
}
BENCHMARK(DirectDraw2DImage);

void BreakText(benchmark::State& state) {
  SScene& s = scene();
  if (!s.Gui) return state.SkipWithError("no GUI");
  gui::IGUIStaticText* text =
      s.Gui->addStaticText(L"", core::rect<int>(0, 0, 300, 400), false, false, nullptr, -1, false);
  for (auto _ : state) {
    // Turned off first, so that the call below switches wrapping from off to on in each iteration.
    text->setWordWrap(false);
    text->setText(s.Text.c_str());
    text->setWordWrap(true);  // breaks the text
  }
  text->remove();
}
BENCHMARK(BreakText);

void OneDimensionPass(benchmark::State& state) {
  SScene& s = scene();
  if (!s.Font) return state.SkipWithError("no built-in font");
  for (auto _ : state) benchmark::DoNotOptimize(s.Font->getDimension(s.Text.c_str()));
}
BENCHMARK(OneDimensionPass);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the registered benchmarks, measured one first and its reference second.
  return kestrbench::runWithMedianRatios(argc, argv, {{"FontDraw", "DirectDraw2DImage"}, {"BreakText", "OneDimensionPass"}});
}

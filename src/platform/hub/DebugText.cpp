#include "platform/hub/DebugText.h"

#include <deque>

#include "core/SAllocator.h"

#include "IDevice.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "platform/hub/Game.h"
#include "video/driver/IVideoDriver.h"

namespace {

struct sPrintScreenDebug {
  int x;
  int y;
  ePrintColor colour;
  // The engine's own string type: a standard string grows inside the C++ runtime's
  // allocator, which the library's own operator delete must not free.
  strova::core::stringw text;
};

// The overlay's own queue of lines.
std::deque<sPrintScreenDebug>& PrintScreenMsg() {
  static std::deque<sPrintScreenDebug> queue;
  return queue;
}

// Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
const uint32_t kPrintColours[] = {
    0xff000000u,  // black
    0xffffffffu,  // white
    0xffff0000u,  // blue
    0xff00ff00u,  // green
    0xff0000ffu,  // red
    0xffffff00u,  // cyan
};

}  // namespace

void PrintScreen(const wchar_t* text, int x, int y, ePrintColor colour) {
  PrintScreenMsg().push_back(sPrintScreenDebug{x, y, colour, text ? strova::core::stringw(text) : strova::core::stringw()});
}

void PrintScreen(const char* text, int x, int y, ePrintColor colour) {
  strova::core::stringw wide;
  if (text) {
    for (const char* c = text; *c; ++c) wide.push_back(static_cast<wchar_t>(static_cast<signed char>(*c)));
  }
  PrintScreenMsg().push_back(sPrintScreenDebug{x, y, colour, wide});
}

void PrintScreenDraw() {
  std::deque<sPrintScreenDebug>& queue = PrintScreenMsg();
  if (queue.empty()) return;
  strova::video::IVideoDriver* driver = GetGameDriver();
  if (driver) driver->beginScene2D();
  // The lines are drawn with the GUI skin's default font; without one they are dropped.
  strova::IDevice* device = GetGameDevice();
  strova::gui::IGUIEnvironment* gui = device ? device->getGUIEnvironment() : nullptr;
  strova::gui::IGUISkin* skin = gui ? gui->getSkin() : nullptr;
  strova::gui::IGUIFont* font = skin ? skin->getFont(strova::gui::EGDF_DEFAULT) : nullptr;
  uint32_t colour = kPrintColours[PRINT_COLOR_BLACK];
  while (!queue.empty()) {
    sPrintScreenDebug line = queue.front();
    queue.pop_front();
    // An unknown colour keeps the colour of the line before.
    if (line.colour >= PRINT_COLOR_BLACK && line.colour <= PRINT_COLOR_CYAN) colour = kPrintColours[line.colour];
    if (font)
      font->draw(line.text.c_str(), strova::core::rect<int>(line.x, line.y, 0, 0), strova::video::SColor(colour), false,
                 false, nullptr);
  }
  if (driver) driver->endScene2D();
}

int PrintScreenPending() { return static_cast<int>(PrintScreenMsg().size()); }

// Bitmap font descriptions from outside bytes: read by a bitmap font, then measured.
#include <cstddef>
#include <cstdint>

#include "GuiFuzzEnvironment.h"
#include "gui/CGUIFont.h"
#include "io/CMemoryReadFile.h"

using namespace strova;

// Parses the input as font XML and measures text with the resulting font, all inside a GUI
// environment made anew for each run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFuzzGuiEnvironment scope;
  gui::IGUIEnvironment* environment = scope.get();
  if (!environment) return 0;
  io::IReadFile* file = io::createMemoryReadFile(data, static_cast<long>(size), "fuzz.xml", false);
  io::IXMLReader* reader = io::createIXMLReader(file);
  gui::CGUIFont* font = new gui::CGUIFont(environment, "fuzz font");
  // Without a reader the font stays unloaded, yet the measuring calls below still run on it.
  if (reader) {
    font->load(reader);
    reader->drop();
  }
  font->getDimension(L"AB\r\nc ");
  font->getCharacterFromPos(L"AB", 3);
  font->drop();
  file->drop();
  return 0;
}

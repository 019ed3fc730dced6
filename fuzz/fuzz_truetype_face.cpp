// TrueType faces from outside bytes: a memory face read by FreeType through the GUI
// environment, then measured and drawn (glyphs are rendered as they are first needed).
#include <cstddef>
#include <cstdint>

#include "GuiFuzzEnvironment.h"
#include "gui/IGUIFont.h"
#include "io/CMemoryReadFile.h"

using namespace strova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFuzzGuiEnvironment scope;
  gui::IGUIEnvironment* environment = scope.get();
  if (!environment) return 0;
  // The face keeps the file; the input outlives the environment, which drops the face.
  io::IReadFile* file = environment->getFileSystem()->createMemoryReadFile(data, static_cast<int>(size), "fuzz.ttf", false);
  if (!file) return 0;
  gui::IGUIFont* font = environment->getTTFont(file, 12);
  file->drop();
  if (!font) return 0;
  const wchar_t* const text = L"Ag \x00e9\x20ac\r\nW";
  font->getDimension(text);
  font->getCharacterFromPos(text, 9);
  font->draw(text, core::rect<int>(0, 0, 200, 40), video::SColor(255, 255, 255, 255), false, false, nullptr);
  environment->removeTTFont("fuzz.ttf", 12);
  return 0;
}

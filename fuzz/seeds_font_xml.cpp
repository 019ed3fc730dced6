// Seed corpus for fuzz_font_xml: font descriptions from the test-support writer.
#include <string>

#include "support/BitmapFontWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// Writes two font descriptions into the folder named by the first argument, one with glyphs alone
// and one that also names a texture, and returns 1 without that argument.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const std::string glyphs = fontDescription({}, {{L'A', 0, 0, 8, 10, 1, 2, 0}, {L'B', 8, 0, 16, 10, 0, 0, 0},
                                                  {L' ', 16, 0, 20, 10, 0, 0, 0}});
  // Copying the string's range leaves out the terminator, so the file ends with the text.
  writeWholeFile(dir + "glyphs.xml", std::vector<unsigned char>(glyphs.begin(), glyphs.end()));
  const std::string texture = fontDescription({{"none.png", 2, false}}, {{L'A', 0, 0, 8, 10, 0, 0, 2}});
  writeWholeFile(dir + "texture.xml", std::vector<unsigned char>(texture.begin(), texture.end()));
  return 0;
}

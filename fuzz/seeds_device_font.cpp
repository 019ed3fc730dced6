// Seed corpus for fuzz_device_font: four parameter bytes (pixel size, glow, blur x, blur y)
// before Debian's DejaVu fonts, whole, cut short and with flipped bits.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDataFolder.h"

using namespace kestrtest;

namespace {

// Reads a font whole, puts four parameter bytes in front and writes the result, five times with
// different fonts, parameters and damage. A file that cannot be opened comes back as an empty
// vector, and main relies on that to detect a missing font.
std::vector<unsigned char> readFont(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The font is taken by value, so the insertion changes a copy and main can use the same font
// again.
std::vector<unsigned char> withParams(std::vector<unsigned char> font, unsigned char size, unsigned char glow,
                                      unsigned char bx, unsigned char by) {
  font.insert(font.begin(), {size, glow, bx, by});
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const std::vector<unsigned char> sans = readFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  const std::vector<unsigned char> mono = readFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  if (sans.empty() || mono.empty()) return 1;
  writeWholeFile(dir + "sans_plain.bin", withParams(sans, 24, 0, 0, 0));
  writeWholeFile(dir + "mono_glow.bin", withParams(mono, 12, 2, 0, 0));
  writeWholeFile(dir + "sans_blur.bin", withParams(sans, 16, 0, 3, 1));
  // Keeps the first eighth of the font, so the data stops early.
  writeWholeFile(dir + "sans_cut.bin", withParams(std::vector<unsigned char>(sans.begin(), sans.begin() + sans.size() / 8), 20, 0, 0, 0));
  std::vector<unsigned char> flipped = sans;
  // Leaves the first 64 bytes alone, then flips one bit at evenly spaced offsets. The offset picks
  // the bit: 64 gives bit 0, 67 would give bit 3.
  for (size_t i = 64; i < flipped.size(); i += flipped.size() / 97) flipped[i] ^= static_cast<unsigned char>(1u << (i % 8));
  writeWholeFile(dir + "sans_flipped.bin", withParams(flipped, 30, 0x81, 0, 0));
  return 0;
}

// Seed corpus for fuzz_truetype_face: Debian's DejaVu Sans, whole and cut short.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDataFolder.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  // The extra parentheses around the first argument are needed: without them the line would
  // declare a function.
  const std::vector<unsigned char> face((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A font that is not installed also ends here, as reading from an unopened stream gives no
  // bytes.
  if (face.empty()) return 1;
  writeWholeFile(dir + "dejavu.ttf", face);
  // The first sixteenth of the file, rounded down.
  writeWholeFile(dir + "head.ttf", std::vector<unsigned char>(face.begin(), face.begin() + face.size() / 16));
  return 0;
}

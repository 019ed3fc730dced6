// Seed corpus for fuzz_glsl_config: configurations with '^' line breaks, an empty one and
// one of plain lines.
#include <string>
#include <vector>

#include "support/TempDataFolder.h"

namespace {

void put(const std::string& dir, const std::string& name, const std::string& text) {
  kestrtest::writeWholeFile(dir + name, std::vector<unsigned char>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  put(dir, "carets", "#define A 1^#define B 2^precision mediump float;^");
  put(dir, "empty", "");
  put(dir, "lines", "#define STROVA_QUALITY 2\n#define STROVA_FOG\n");
  return 0;
}

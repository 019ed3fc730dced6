// Seed corpus for fuzz_flash_manager: the sample menu movies, each behind a few touches and
// pad keys, with menu picks in their last bytes.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/MenuSamples.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const std::vector<unsigned char> events = {6,  0, 50, 40, 0, 0, 0,  1, 60, 45, 0, 0, 0, 2, 60, 45, 0, 0, 0,
                                             3,  0, 0,  0,  1, 0, 0,  0, 250, 10, 1, 0, 0, 2, 250, 10, 1, 0, 0};
  for (int row : {6, 2, 8, 21}) {
    std::unique_ptr<kestrtest::MenuMovieWriter> movie = kestrtest::menuSample(row);
    if (!movie) continue;
    std::vector<unsigned char> bytes = events;
    const std::vector<unsigned char> swf = movie->write(row != 2);
    bytes.insert(bytes.end(), swf.begin(), swf.end());
    std::ofstream out(dir + "menu" + std::to_string(row), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}

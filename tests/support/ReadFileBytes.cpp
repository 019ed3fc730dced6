/*
 * Sizes a buffer from the length the file reports, fills it with a single read and trims it to the
 * count that came back.
 */
#include "ReadFileBytes.h"

#include "io/IReadFile.h"

namespace kestrtest {

std::vector<unsigned char> readAll(strova::io::IReadFile* file) {
  std::vector<unsigned char> bytes(static_cast<size_t>(file->getSize()));
  int got = file->read(bytes.data(), static_cast<unsigned>(bytes.size()));
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

}  // namespace kestrtest

// The scrambled asset-name map from outside bytes: registered through the file system
// from a file of a temporary data folder, then every mapped name is opened.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "io/CFileSystem.h"
#include "io/SObfuscationScheme.h"
#include "kestrbase/file/DataFolder.h"

using namespace strova::io;

namespace {
std::string s_folder;

// The files go first, because a folder can be removed only when it is empty.
void removeFolder() {
  std::remove((s_folder + "map.dat").c_str());
  std::remove((s_folder + "target.bin").c_str());
  std::remove(s_folder.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A writable array, since mkdtemp puts the chosen name over the X characters.
  char pattern[] = "/tmp/kestr_fuzz_map_XXXXXX";
  if (mkdtemp(pattern)) s_folder = std::string(pattern) + "/";
  SetDataFolderOverride(s_folder.c_str());
  std::atexit(removeFolder);
  // Gives a mapped name something real to open when an entry points at target.bin.
  FILE* target = std::fopen((s_folder + "target.bin").c_str(), "wb");
  if (target) {
    std::fwrite("0123456789", 1, 10, target);
    std::fclose(target);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* out = std::fopen((s_folder + "map.dat").c_str(), "wb");
  if (!out) return 0;
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
  // The map is static and would otherwise still hold entries of the previous input.
  CFileSystem::resetProcessState();
  CFileSystem* fs = new CFileSystem();
  fs->grab();
  // Setting the lowest bit keeps the key from being zero: 0x40 becomes 0x41. An empty input uses
  // the scheme's own key in both rounds.
  unsigned char key = size ? static_cast<unsigned char>(data[0] | 1) : SObfuscationScheme::Key;
  for (unsigned char k : {SObfuscationScheme::Key, key}) {
    if (!fs->addObfuscationFileMap("map.dat", k, "")) continue;
    // Walks the static map itself, so opening a file must not add or remove entries during the
    // loop.
    for (const auto& entry : CFileSystem::getObfuscationMap()) {
      IReadFile* file = fs->createAndOpenFile(entry.first.c_str());
      if (!file) continue;
      unsigned char buffer[16];
      file->read(buffer, sizeof(buffer));
      file->drop();
    }
  }
  fs->drop();
  CFileSystem::resetProcessState();
  return 0;
}

// Loading writer-made bytes into a res::File without the resource file manager.
#pragma once

#include <memory>
#include <vector>

#include "collada/file/CResFileReader.h"
#include "collada/file/ResFile.h"
#include "io/CMemoryReadFile.h"

namespace strova {
namespace res {
namespace test {

inline std::unique_ptr<File> readFile(const std::vector<unsigned char>& bytes, int* result = nullptr) {
  io::IReadFile* memory = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "sample.bdae", false);
  collada::CResFileReader reader(memory);
  std::unique_ptr<File> file(new File());
  file->setName("sample.bdae");
  const int r = file->Init(&reader);
  if (result) *result = r;
  memory->drop();
  return file;
}

}  // namespace test
}  // namespace res
}  // namespace strova

// GUI files from outside bytes: loaded into the environment's tree, drawn, then the tree
// saved.
#include <cstddef>
#include <cstdint>

#include "GuiFuzzEnvironment.h"
#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"

using namespace strova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFuzzGuiEnvironment scope;
  gui::IGUIEnvironment* environment = scope.get();
  if (!environment) return 0;
  io::IReadFile* file = io::createMemoryReadFile(data, static_cast<long>(size), "fuzz.xml", false);
  environment->loadGUI(file, nullptr);
  file->drop();
  // The widgets lay out and draw whatever their attributes say.
  environment->drawAll();
  io::CMemoryWriteFile* out = new io::CMemoryWriteFile(1024);
  environment->saveGUI(out, nullptr);
  out->drop();
  return 0;
}

// Shader description files (".shd", an attribute tree in XML) from outside bytes, loaded
// through the file system by a shader manager whose shaders read the whole tree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/SSharedString.h"
#include "io/IFileSystem.h"
#include "support/TempDataFolder.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"

using namespace strova;

namespace {

struct SEnvironment {
  SEnvironment() {
    core::initSharedStringHeap(true);
    // The input is a file of the data folder, found through the manager's search path
    // (the fuzzer's working directory stays where its corpus is).
    fileSystem = io::createFileSystem();
    driver.fileSystem = fileSystem.get();
    driver.shaderManager = &manager;
    manager.init(&driver, false);
    manager.addShaderSearchPath(folder.path().c_str(), true);
  }
  kestrtest::TempDataFolder folder;
  boost::intrusive_ptr<io::IFileSystem> fileSystem;
  kestrtest::CRecordingVideoDriver driver;
  kestrtest::CTestShaderManager manager;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SEnvironment environment;  // its folder goes when the process ends
  environment.folder.write("fuzz.shd", std::vector<unsigned char>(data, data + size));
  environment.manager.loadShader("fuzz.shd");
  // Each input starts from an empty registry.
  environment.manager.getShaderCollection().removeAll(true);
  return 0;
}

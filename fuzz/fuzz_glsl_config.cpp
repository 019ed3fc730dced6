// The "glsl.config" text that every GLSL program gets in front of its code, from outside
// bytes: read once by a fresh shader manager and joined into shader code names.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ProcessBuffer.h"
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
    // The input is a file of the data folder, opened by its full name (the fuzzer's working
    // directory stays where its corpus is).
    fileSystem = io::createFileSystem();
    driver.fileSystem = fileSystem.get();
  }
  kestrtest::TempDataFolder folder;
  boost::intrusive_ptr<io::IFileSystem> fileSystem;
  kestrtest::CRecordingVideoDriver driver;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SEnvironment environment;  // its folder goes when the process ends
  environment.folder.write("glsl.config", std::vector<unsigned char>(data, data + size));
  // The configuration is read once per manager: a fresh one reads this input.
  kestrtest::CTestShaderManager manager;
  environment.driver.shaderManager = &manager;
  manager.init(&environment.driver, false);
  manager.initAdditionalConfig(environment.folder.file("glsl.config").c_str());
  unsigned int length = 0;
  char* name = manager.makeShaderCodeName("water.vsh", nullptr, "#define FOG\n", &length);
  core::releaseProcessBuffer(name);
  environment.driver.shaderManager = nullptr;
  return 0;
}

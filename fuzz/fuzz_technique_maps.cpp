// Technique-map files from outside bytes, loaded into a renderer manager that holds a few
// renderers with named techniques.
#include <cstddef>
#include <cstdint>

#include "core/SSharedString.h"
#include "io/CMemoryReadFile.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/null/CNullShaderManager.h"

using namespace strova;
using namespace strova::video;

namespace {

struct SEnvironment {
  // The driver and shader manager members are already constructed when this body starts. The
  // shader manager is then initialised and hung on the driver before the renderer manager is built
  // from that driver.
  SEnvironment() {
    core::initSharedStringHeap(true);
    shaders.init(&driver, false);
    driver.shaderManager = &shaders;
    manager = new CMaterialRendererManager(&driver);
    // Each row is a renderer name followed by up to three technique names, and a null ends a short
    // row: "Glass" gets "Clear" and "Frosted", then the loop stops at t = 3.
    const char* const renderers[3][4] = {{"Car", "Detailed", "Simple", "Shadow"},
                                         {"Glass", "Clear", "Frosted", nullptr},
                                         {"*", "*", "Plain", nullptr}};
    for (const auto& r : renderers) {
      manager->beginMaterialRenderer(r[0], true);
      for (int t = 1; t < 4 && r[t]; ++t) {
        manager->beginTechnique(r[t], true);
        manager->addRenderPass("Fuzz", detail::renderpass::SRenderState());
        manager->endTechnique(false, 0);
      }
      manager->endMaterialRenderer();
    }
  }
  kestr::test::CRecordingVideoDriver driver;
  CNullShaderManager shaders;
  CMaterialRendererManager* manager;  // kept to the end of the process
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and shared by all later ones; being a pointer, it has no destructor
  // run at exit.
  static SEnvironment* environment = new SEnvironment;
  io::IReadFile* file = new io::CMemoryReadFile(data, static_cast<long>(size), "fuzz.xml", false);
  environment->manager->loadMaterialTechniqueMaps(file, nullptr);
  file->drop();
  return 0;
}

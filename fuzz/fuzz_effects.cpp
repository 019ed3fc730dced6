// Effects and materials of binary scene files from outside bytes, built into material
// renderers and materials with the null driver (fixed-function profile).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/database/CColladaFactory.h"
#include "collada/file/CResFileManager.h"
#include "createDevice.h"
#include "io/CMemoryReadFile.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/shader/IShaderManager.h"

using namespace strova;
using namespace strova::collada;

namespace {

// Builds the effects and then the materials of one scene database on a null-driver device that is
// created once and kept for the whole process. Since that device outlives each input, a run ends
// by clearing the shared resource files, material renderers and unused shaders.
IDevice* device() {
  static IDevice* d = createDevice(video::EDT_NULL, core::dimension2d<int>(16, 16), 16, false, false, false, nullptr);
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // device() is tested first, so the resource manager is looked at only after device creation has
  // been tried.
  if (!device() || !CResFileManager::Inst) return 0;
  video::IVideoDriver* driver = device()->getVideoDriver();
  std::vector<unsigned char> bytes(data, data + size);
  io::IReadFile* file = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "fuzz.bdae", false);
  {
    // The inner scope destroys the database before its file is dropped and the resource files are
    // unloaded.
    CColladaDatabase db(file, nullptr);
    if (db.getResFile()) {
      // Stops at the first missing effect, and at 32 however many the file claims.
      for (int i = 0; i < 32; ++i) {
        if (!db.getEffect(i)) break;
        db.constructEffect(driver, i, nullptr);
      }
      for (int i = 0; i < 32; ++i) {
        const res::Record material = db.getMaterial(i);
        if (!material) break;
        db.getFactory()->createMaterial(db, driver, material, nullptr);
      }
    }
  }
  file->drop();
  CResFileManager::Inst->unloadAll();
  driver->getMaterialRendererManager()->getMaterialRenderers().removeAll(false);
  driver->getShaderManager()->removeUnusedShaders();
  return 0;
}

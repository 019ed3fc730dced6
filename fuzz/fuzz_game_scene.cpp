// Scene files from outside bytes loaded the way the game loads them: through the game's
// scene manager (SceneMng_Construct, its lights removed), with the game's collada factory
// and its texture factory installed in the resource file manager; then one frame is drawn
// twice (registering and not), the scene animated, and it is taken out again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CStrovaFactory.h"
#include "IDevice.h"
#include "collada/file/CResFileManager.h"
#include "createDevice.h"
#include "game/render/CustomResFactory.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/CustomStrovaFactory.h"
#include "scene/CCameraSceneNode.h"
#include "scene/ISceneNode.h"

using namespace strova;

namespace {

struct SGameScene {
  SGameScene() {
    // The game's engine factory must be the instance before the device is made; naming it
    // here also links it in from the static library.
    if (CStrovaFactory::getInstance() != &CustomStrovaFactory::factory) return;
    char folder[] = "/tmp/fuzz_game_sceneXXXXXX";
    if (!mkdtemp(folder)) return;
    path = std::string(folder) + "/scene.bdae";
    // The folder is the data folder: files are opened only inside it.
    setenv("KESTRV9Q_DATA_DIR", folder, 1);
    device = createDevice(video::EDT_NULL, core::dimension2d<int>(16, 16), 16, false, false, false, nullptr);
    smgr = device ? dynamic_cast<CustomSceneManager*>(device->getSceneManager()) : nullptr;
    if (smgr) {
      scene::CCameraSceneNode* camera =
          new scene::CCameraSceneNode(-1, core::vector3df(0, 2, -10), core::vector3df(0, 0, 0), false);
      smgr->getRootSceneNode()->addChild(camera);
      camera->drop();
      smgr->setActiveCamera(camera);
    }
    if (collada::CResFileManager::Inst) collada::CResFileManager::Inst->setResFactory(&textures);
  }
  IDevice* device = nullptr;
  CustomSceneManager* smgr = nullptr;
  CustomResFactory textures;
  std::string path;
};

SGameScene& game() {
  static SGameScene g;
  return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SGameScene& g = game();
  if (!g.smgr || g.path.empty() || !collada::CResFileManager::Inst) return 0;
  FILE* f = std::fopen(g.path.c_str(), "wb");
  if (!f) return 0;
  const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  std::fclose(f);
  if (!written) return 0;
  scene::ISceneNode* node = g.smgr->SceneMng_Construct(nullptr, g.path.c_str(), true, nullptr, nullptr, nullptr, true);
  if (node) {
    g.smgr->drawAll(nullptr, false, true);
    g.smgr->update(16.0f, false);
    g.smgr->drawAll(nullptr, false, false);
    g.smgr->SceneMng_Deconstruct(node, nullptr);
    g.smgr->drawAll(nullptr, false, false);
  }
  collada::CResFileManager::Inst->unloadAll();
  return 0;
}

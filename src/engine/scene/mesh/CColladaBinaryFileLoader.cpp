#include "scene/mesh/CColladaBinaryFileLoader.h"

#include <cstring>

#include "scene/CSceneManager.h"
#include "scene/mesh/IAnimatedMesh.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/mesh/MeshServiceHooks.h"
#include "kestrbase/seam/WaitingNeighbour.h"

namespace strova {
namespace scene {

CColladaBinaryFileLoader::CColladaBinaryFileLoader(CSceneManager* manager,
                                                   const boost::intrusive_ptr<io::IFileSystem>& fileSystem)
    : IMeshLoader(1), SceneManager(manager), FileSystem(fileSystem) {}

bool CColladaBinaryFileLoader::isALoadableFileExtension(const char* fileName) const {
  return fileName && std::strstr(fileName, ".bdae") != nullptr;
}

boost::intrusive_ptr<IAnimatedMesh> CColladaBinaryFileLoader::createMesh(io::IReadFile* file) {
  detail::SMeshServiceHooks& hooks = detail::meshServiceHooks();
  if (!hooks.constructSceneFromFile) {
    kestr::reportWaiting("binary scene file construction", "CColladaBinaryFileLoader::createMesh");
    return nullptr;
  }
  ISceneNodeAnimator* animator = nullptr;
  ISceneNode* root = hooks.constructSceneFromFile(SceneManager, file, &animator);
  if (root) {
    if (animator) root->addAnimator(animator);
    SceneManager->getRootSceneNode()->addChild(root);
    root->drop();
  }
  if (animator) animator->drop();
  return nullptr;
}

}  // namespace scene
}  // namespace strova

/*
 * Loads a scene file through a service hook that builds a node tree and perhaps an animator, and
 * hangs the tree under the scene manager's root. The result reaches the caller through the scene,
 * not through the return value.
 */
#include "scene/mesh/CColladaBinaryFileLoader.h"

#include <cstring>

#include "io/IReadFile.h"
#include "os/Printer.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/IAnimatedMesh.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/mesh/MeshServiceHooks.h"

namespace strova {
namespace scene {

CColladaBinaryFileLoader::CColladaBinaryFileLoader(CSceneManager* manager,
                                                   const boost::intrusive_ptr<io::IFileSystem>& fileSystem)
    : IMeshLoader(1), SceneManager(manager), FileSystem(fileSystem) {}

bool CColladaBinaryFileLoader::isALoadableFileExtension(const char* fileName) const {
  // Matches anywhere in the name: "a.bdae.bak" is accepted, "a.BDAE" is not.
  return fileName && std::strstr(fileName, ".bdae") != nullptr;
}

boost::intrusive_ptr<IAnimatedMesh> CColladaBinaryFileLoader::createMesh(io::IReadFile* file) {
  detail::SMeshServiceHooks& hooks = detail::meshServiceHooks();
  if (!hooks.constructSceneFromFile) {
    os::Printer::log("No scene file construction: scene file not loaded.", file ? file->getFileName().c_str() : "",
                     ELOG_WARNING);
    return nullptr;
  }
  ISceneNodeAnimator* animator = nullptr;
  ISceneNode* root = hooks.constructSceneFromFile(SceneManager, file, &animator);
  if (root) {
    if (animator) root->addAnimator(animator);
    SceneManager->getRootSceneNode()->addChild(root);
    // Gives up the reference held here; the tree keeps the node alive from now on.
    root->drop();
  }
  // Stands outside the root test so that an animator delivered without a root is released too.
  if (animator) animator->drop();
  return nullptr;
}

}  // namespace scene
}  // namespace strova

// Mesh loading through the cache and the loaders.
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "os/Printer.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/IAnimatedMesh.h"
#include "scene/mesh/IMeshCache.h"
#include "scene/mesh/IMeshLoader.h"

namespace strova {
namespace scene {

IMeshWriter* CSceneManager::createMeshWriter(int) { return nullptr; }

void CSceneManager::addExternalMeshLoader(IMeshLoader* loader) {
  if (!loader) return;
  // The list holds its own reference, so the loader stays alive when the caller drops its own.
  loader->grab();
  MeshLoaders.push_back(loader);
}

boost::intrusive_ptr<IAnimatedMesh> CSceneManager::loadMesh(io::IReadFile* file, const char* name) {
  core::stringc lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  boost::intrusive_ptr<IAnimatedMesh> mesh;
  // Runs from the newest loader to the oldest, so one added later gets the first try at an
  // extension that both accept.
  for (size_t i = MeshLoaders.size(); i-- > 0;) {
    if (!MeshLoaders[i]->isALoadableFileExtension(lower.c_str())) continue;
    // A loader that failed may have left the read position anywhere, so each try starts from the
    // beginning.
    file->seek(0, false);
    mesh = MeshLoaders[i]->createMesh(file);
    if (mesh) {
      // Only a loaded mesh enters the cache; after a failure the next request goes through the
      // loaders again.
      MeshCache->addMesh(name, mesh);
      break;
    }
  }
  if (mesh)
    os::Printer::log("Loaded mesh", name, ELOG_INFORMATION);
  else
    os::Printer::log("Could not load mesh, file format seems to be unsupported", name, ELOG_ERROR);
  return mesh;
}

boost::intrusive_ptr<IAnimatedMesh> CSceneManager::getMesh(io::IReadFile* file) {
  if (!file) return nullptr;
  const core::stringc name = file->getFileName();
  // A hit returns before the file is read.
  if (boost::intrusive_ptr<IAnimatedMesh> cached = MeshCache->getMeshByFilename(name.c_str())) return cached;
  return loadMesh(file, name.c_str());
}

boost::intrusive_ptr<IAnimatedMesh> CSceneManager::getMesh(const char* fileName) {
  if (!fileName) return nullptr;
  if (boost::intrusive_ptr<IAnimatedMesh> cached = MeshCache->getMeshByFilename(fileName)) return cached;
  // Opened only on a cache miss; having no FileSystem ends like a file that cannot be opened.
  io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(fileName) : nullptr;
  if (!file) {
    os::Printer::log("Could not load mesh, because file could not be opened.", fileName, ELOG_ERROR);
    return nullptr;
  }
  boost::intrusive_ptr<IAnimatedMesh> mesh = loadMesh(file, fileName);
  // Opened here, so released here, whether or not a mesh came out.
  file->drop();
  return mesh;
}

}  // namespace scene
}  // namespace strova

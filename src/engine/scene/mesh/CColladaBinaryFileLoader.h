// The built-in loader of binary scene files (".bdae" anywhere in the name, letter case as
// given). A file's scene is attached under the scene manager's root with its animator;
// the loader returns no mesh, so getMesh reports the file as unsupported.
#pragma once

#include "io/IFileSystem.h"
#include "scene/mesh/IMeshLoader.h"

namespace strova {
namespace scene {

class CSceneManager;

class CColladaBinaryFileLoader : public IMeshLoader {
 public:
  CColladaBinaryFileLoader(CSceneManager* manager, const boost::intrusive_ptr<io::IFileSystem>& fileSystem);

  bool isALoadableFileExtension(const char* fileName) const override;
  // Constructs and attaches the file's scene; always null.
  boost::intrusive_ptr<IAnimatedMesh> createMesh(io::IReadFile* file) override;
  void* createScene(io::IReadFile*) override { return nullptr; }

 private:
  CSceneManager* SceneManager;
  boost::intrusive_ptr<io::IFileSystem> FileSystem;
};

}  // namespace scene
}  // namespace strova

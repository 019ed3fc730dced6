// A reader of one mesh file format. The scene manager asks its loaders newest first.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"

namespace strova {
namespace io {
class IReadFile;
}
namespace scene {

class IAnimatedMesh;

class IMeshLoader : public IReferenceCounted {
 public:
  explicit IMeshLoader(int initialCount = 1) : IReferenceCounted(initialCount) {}

  virtual bool isALoadableFileExtension(const char* fileName) const = 0;
  // The mesh of the open file, read from its current position, or null.
  virtual boost::intrusive_ptr<IAnimatedMesh> createMesh(io::IReadFile* file) = 0;
  // A scene object of the open file, or null.
  virtual void* createScene(io::IReadFile* file) = 0;
};

}  // namespace scene
}  // namespace strova

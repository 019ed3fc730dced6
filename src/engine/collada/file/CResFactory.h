// Where the resource file manager gets the texture of an image record. The application
// may install a subclass; DefaultResFactory serves otherwise.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "collada/file/ResRecord.h"
#include "core/SAllocator.h"
#include "io/IReadFile.h"
#include "video/ITexture.h"

namespace strova {
namespace video {
class CTextureManager;
}
namespace collada {

class CResFile;

class CResFactory {
 public:
  virtual ~CResFactory() = default;
  // The image's texture: its picture path looked up next to the file, then as it is, then
  // in the read file's own buffers. The image's id is the name when the manager's
  // image-ids flag is set.
  virtual boost::intrusive_ptr<video::ITexture> getTexture(CResFile* file, const core::stringc& dir,
                                                           io::IReadFile* readFile, video::CTextureManager* textures,
                                                           const res::Record& image);
  static boost::intrusive_ptr<video::ITexture> getTextureImpl(const core::stringc& dir, io::IReadFile* readFile,
                                                              video::CTextureManager* textures, const char* path,
                                                              const char* name);
};

extern CResFactory DefaultResFactory;

}  // namespace collada
}  // namespace strova

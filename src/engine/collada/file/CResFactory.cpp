/*
 * Turns an image record into a texture by trying sources in a fixed order and stopping at the
 * first that answers. The virtual getTexture() only picks the path and name out of the record; the
 * static getTextureImpl() does the search and can be called without a record. A null result means
 * that no source had the picture.
 */
#include "collada/file/CResFactory.h"

#include "collada/file/CResFileManager.h"
#include "collada/file/SceneRecords.h"
#include "io/CMemoryReadFile.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace collada {

CResFactory DefaultResFactory;

boost::intrusive_ptr<video::ITexture> CResFactory::getTexture(CResFile*, const core::stringc& dir,
                                                              io::IReadFile* readFile,
                                                              video::CTextureManager* textures,
                                                              const res::Record& image) {
  // Without a manager the flag counts as off and the texture gets a null name.
  const bool ids = CResFileManager::Inst && CResFileManager::Inst->getImageIdsAsTextureNames();
  return getTextureImpl(dir, readFile, textures, image.string(rec::image::Path).c_str(),
                        ids ? image.string(rec::image::Id).c_str() : nullptr);
}

boost::intrusive_ptr<video::ITexture> CResFactory::getTextureImpl(const core::stringc& dir, io::IReadFile* readFile,
                                                                  video::CTextureManager* textures, const char* path,
                                                                  const char* name) {
  boost::intrusive_ptr<video::ITexture> texture;
  if (!textures || !path) return texture;
  // With dir "tracks" and path "road.tga" the first try is "tracks/road.tga", the second
  // "road.tga".
  const core::stringc nextToFile = dir + "/" + path;
  texture = textures->getTexture(nextToFile.c_str(), name);
  if (!texture) texture = textures->getTexture(path, name);
  if (!texture && readFile) {
    long size = 0;
    const void* buffer = readFile->getExternalBuffer(path, &size);
    if (buffer && size > 0) {
      // The memory file bears the joined path as its name, the same one the first lookup used.
      io::IReadFile* memory = io::createMemoryReadFile(buffer, size, nextToFile.c_str(), false);
      if (memory) {
        texture = textures->getTexture(memory, name, false);
        // Gives back the reference that came with creating the memory file.
        memory->drop();
      }
    }
  }
  return texture;
}

}  // namespace collada
}  // namespace strova

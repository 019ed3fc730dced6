// The registry of a video driver's textures and the place where textures come from.
//
//   CTextureManager& tm = *driver->getTextureManager();
//   boost::intrusive_ptr<ITexture> car = tm.getTexture("cars/car01.png", nullptr);  // found or loaded
//   boost::intrusive_ptr<ITexture> t = tm.addTexture(dimension2d<int>(64, 64), "t", EPF_R8G8B8A8, false);
//   tm.addTexture(dimension2d<int>(64, 64), "t", EPF_R8G8B8A8, false);   // named "tA"
//   tm.renameTexture(t.get(), "shadow");
//   ITexture* missing = tm.getPlaceHolder(CTextureManager::EPH_NOT_FOUND, ETT_2D);
//   tm.removeTexture(t);                     // drops the caller's reference first
//
// Every texture has a unique name (taken names get the suffixes A..Z, AA..AZ, BAA, ...)
// and a 16-bit id. Files are read by the first loader that recognises their content, else
// by the first one that knows their extension; GPU formats (DDS, PVR) stream straight into
// a texture made from the file's header, the others decode to a CPU image first. A file
// that begins with a zip local header is an archive holding an entry named like the file.
// Textures loaded from files keep the file's path in their entry, so that their pixels can
// be reloaded after the graphics context is lost. Placeholders are 1 x 1 textures drawn in
// place of a missing texture (255, 0, 128) or of one whose GPU object could not be made
// (55, 215, 55).
//
// Not here: locking (callers serialise every use), asynchronous loading (every load runs
// on the caller's thread; the task functors below exist for callers that schedule their
// own), the GPU objects (the driver's textures).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/SAllocator.h"
#include "core/SIDedCollection.h"
#include "core/SScopedProcessArray.h"
#include "core/dimension2d.h"
#include "core/position2d.h"
#include "video/image/CImage.h"
#include "video/EPixelFormat.h"
#include "video/ETextureTypes.h"
#include "video/image/IImageLoader.h"
#include "video/image/IImageWriter.h"
#include "video/ITexture.h"

namespace strova {
namespace io {
class IFileSystem;
class IReadFile;
}  // namespace io

namespace video {

class IVideoDriver;

namespace detail {
namespace texturemanager {

// Kept with each registry entry.
struct STextureProperties {
  STextureProperties() : FileFormat(EPF_UNKNOWN) {}
  // The file the texture was loaded from; empty for textures made otherwise.
  core::stringc Path;
  // The pixel format of that file's data.
  E_PIXEL_FORMAT FileFormat;
};

}  // namespace texturemanager
}  // namespace detail

class CTextureManager {
 public:
  enum E_PLACE_HOLDER {
    // Drawn for a sampler that has no texture.
    EPH_NOT_FOUND = 0,
    // Drawn for a texture whose GPU object could not be created.
    EPH_BIND_FAILED = 1,
    EPH_COUNT = 2
  };

  // Creation flags (getCreationFlags / setCreationFlags).
  enum E_CREATION_FLAG : uint32_t {
    // Uploads keep the client copy; images never lend their pixels.
    ETCF_KEEP_CLIENT_DATA = 0x01,
    // Textures made from images or files are bound (uploaded) at once.
    ETCF_BIND_AT_CREATION = 0x02,
    // Registry keys of files are absolute paths.
    ETCF_ABSOLUTE_PATH_HASH = 0x04,
    // Registry keys of files are the opened file's name (before ETCF_ABSOLUTE_PATH_HASH).
    ETCF_FILE_NAME_HASH = 0x08,
    ETCF_USAGE_DYNAMIC = 0x10,
    // Before ETCF_USAGE_DYNAMIC.
    ETCF_USAGE_SYSTEM = 0x20,
    // A file or image with mipmap levels gives a texture with mipmaps.
    ETCF_HONOUR_MIPMAPS = 0x40,
    ETCF_DEFAULT = 0x43
  };

  typedef core::detail::SIDedCollection<boost::intrusive_ptr<ITexture>, unsigned short, false,
                                        detail::texturemanager::STextureProperties>
      TRegistry;
  // An entry of the registry in name order: its key, then properties and id.
  typedef TRegistry::iterator SIterator;
  typedef std::pair<boost::intrusive_ptr<ITexture>, const char*> SNameCheck;

  static const unsigned short InvalidId = 0xffff;
  // The size of the buffer in which unique names are made; a longer name gets a larger one.
  static const int UniqueNameBufferSize = 1016;

  explicit CTextureManager(IVideoDriver* driver);
  ~CTextureManager();
  CTextureManager(const CTextureManager&) = delete;
  CTextureManager& operator=(const CTextureManager&) = delete;

  uint32_t getCreationFlags() const { return CreationFlags; }
  void setCreationFlags(uint32_t flags) { CreationFlags = flags; }

  // Loaders and writers added here are asked after the built-in ones, in the order added.
  void addExternalImageLoader(const boost::intrusive_ptr<IImageLoader>& loader);
  void addExternalImageWriter(IImageWriter* writer);
  // The first loader that recognises the file's content, else its extension; null when none.
  boost::intrusive_ptr<IImageLoader> getImageLoader(io::IReadFile* file) const;

  // Registry.
  // Registers a texture under its own name; its id (0xffff when refused) is also stored in it.
  unsigned short addTexture(const boost::intrusive_ptr<ITexture>& texture, E_PIXEL_FORMAT fileFormat,
                            const char* path);
  // The name check of every creating addTexture: (null, name) for a free name; with reuse
  // (the texture that has it, name); else (null, a unique name held by scratch), or
  // (the texture that has it, name) when no unique name can be made.
  SNameCheck getTexture(const char* name, bool reuse, core::SScopedProcessArray<char>& scratch) const;
  boost::intrusive_ptr<ITexture> addTexture(const char* name, const STextureDesc& desc, bool reuse);
  boost::intrusive_ptr<ITexture> addTexture(const core::dimension2d<int>& size, const char* name,
                                            E_PIXEL_FORMAT format, bool reuse);
  // The registry key of a file path (creation flags 0x08 and 0x04).
  core::stringc getHashName(const char* path) const;
  bool renameTexture(ITexture* texture, const char* newName);
  // False while something besides the registry holds the texture.
  bool removeTexture(ITexture* texture);
  // Clears the handle first, so that the registry's reference can be the last one.
  bool removeTexture(boost::intrusive_ptr<ITexture>& texture);
  // Unbinds every bound texture (the graphics context is gone).
  void clearDriverSpecificResources();
  // The driver's clean-up: clearPlaceHolders, then every texture that only the registry
  // holds goes; returns how many went.
  unsigned short removeUnused();

  unsigned short getTextureId(const char* name) const { return Registry.getId(name); }
  const boost::intrusive_ptr<ITexture>& getTexture(unsigned short id) const { return Registry.get(id); }
  // Null for an empty id.
  const detail::texturemanager::STextureProperties* getTextureProperties(unsigned short id) const;
  unsigned short getTextureCount() const { return Registry.size(); }
  TRegistry& getRegistry() { return Registry; }
  const TRegistry& getRegistry() const { return Registry; }
  SIterator begin() { return Registry.idBegin(); }
  SIterator end() { return Registry.idEnd(); }
  // Textures made from descriptions with the listed flag (not counted).
  const core::vector<ITexture*>& getListedTextures() const { return ListedTextures; }

  // Placeholders: made on first use (nothing is logged meanwhile), not counted.
  ITexture* getPlaceHolder(E_PLACE_HOLDER kind, E_TEXTURE_TYPE type);
  // A type of 255 takes the texture's own type.
  void setPlaceHolder(E_PLACE_HOLDER kind, const boost::intrusive_ptr<ITexture>& texture,
                      E_TEXTURE_TYPE type = ETT_UNKNOWN);
  void clearPlaceHolder(E_TEXTURE_TYPE type, ITexture* texture);
  // Forgets the placeholders that only the registry holds.
  void clearPlaceHolders();

  // Images.
  boost::intrusive_ptr<CImage> createImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size);
  boost::intrusive_ptr<CImage> createImage(E_PIXEL_FORMAT format, CImage* image);
  boost::intrusive_ptr<CImage> createImage(CImage* image, const core::position2d<int>& position,
                                           const core::dimension2d<int>& size);
  boost::intrusive_ptr<CImage> createImageFromData(E_PIXEL_FORMAT format, const core::dimension2d<int>& size,
                                                   void* data, bool useForeignMemory, bool deleteMemory);
  boost::intrusive_ptr<CImage> createImageFromFile(io::IReadFile* file);
  boost::intrusive_ptr<CImage> createImageFromFile(const char* path);
  // With the first writer that takes the name and succeeds.
  bool writeImageToFile(const boost::intrusive_ptr<CImage>& image, const char* path, uint32_t parameter);

  // Loading.
  boost::intrusive_ptr<ITexture> addTexture(const char* name, const boost::intrusive_ptr<CImage>& image, bool reuse,
                                            E_TEXTURE_LAYOUT layout = ETL_LINEAR);
  // The texture registered under name (the path's hash name when null), or the file loaded.
  boost::intrusive_ptr<ITexture> getTexture(const char* path, const char* name);
  boost::intrusive_ptr<ITexture> getTexture(io::IReadFile* file, const char* name, bool asynchronous);
  boost::intrusive_ptr<ITexture> getTextureInternal(io::IReadFile* file, const core::stringc& key,
                                                    bool asynchronous);
  boost::intrusive_ptr<ITexture> loadTextureFromFile(io::IReadFile* file, const char* name,
                                                     E_PIXEL_FORMAT& fileFormat, bool asynchronous);
  // Not registered.
  boost::intrusive_ptr<ITexture> createTextureFromImage(const char* name, const boost::intrusive_ptr<CImage>& image,
                                                        E_TEXTURE_LAYOUT layout);
  // Reloads the pixels of the entry's texture from the entry's file; name serves messages.
  void rmReloadDataTexture(SIterator entry, const char* name);

  // Loading on a CPU task, for callers that schedule one: streams a file's data into a
  // texture made from its header, then has the render thread bind it.
  struct SImageLoaderTask {
    SImageLoaderTask(CTextureManager* manager, const boost::intrusive_ptr<IImageLoader>& loader,
                     io::IReadFile* file, const boost::intrusive_ptr<ITexture>& texture, const STextureDesc& desc,
                     bool bind, bool wait);
    SImageLoaderTask(const SImageLoaderTask& other);
    SImageLoaderTask& operator=(const SImageLoaderTask&) = delete;
    ~SImageLoaderTask();
    void operator()();

    CTextureManager* Manager;
    boost::intrusive_ptr<IImageLoader> Loader;
    io::IReadFile* File;  // a clone, one reference
    boost::intrusive_ptr<ITexture> Texture;
    STextureDesc Desc;
    bool Bind;
    bool Wait;
  };

  // Binds a texture on the render thread and marks its data ready.
  struct SBindTextureTask {
    SBindTextureTask(CTextureManager* manager, const boost::intrusive_ptr<ITexture>& texture,
                     bool releaseClientCopy)
        : Manager(manager), Texture(texture), ReleaseClientCopy(releaseClientCopy) {}
    void operator()();

    CTextureManager* Manager;
    boost::intrusive_ptr<ITexture> Texture;
    bool ReleaseClientCopy;
  };

 private:
  // What createTextureFromImage works out before it fills a texture.
  struct SImageUpload {
    bool UseMipmaps;
    bool OnlyLevel0;
  };

  // Usage by the creation flags, else the fallback.
  E_BUFFER_USAGE creationUsage(E_BUFFER_USAGE fallback) const;
  // Steps from the client memory to the bind, shared by creation and reload; false when a
  // level could not be converted.
  bool fillTextureFromImage(const boost::intrusive_ptr<ITexture>& texture, const boost::intrusive_ptr<CImage>& image,
                            const char* name, bool useMipmaps);
  bool convertLevels(const boost::intrusive_ptr<ITexture>& texture, const CImage& image, bool onlyLevel0);
  void fillPlaceHolder(ITexture* texture, E_PLACE_HOLDER kind);
  void eraseListed(ITexture* texture);
  // The id of the entry of the texture's name when that entry holds this texture, else 0xffff.
  unsigned short registeredId(const ITexture* texture) const;
  // A name left the registry: the suffix searches that had passed it start at it again.
  void forgetName(const char* name);

  TRegistry Registry;
  IVideoDriver* Driver;
  boost::intrusive_ptr<io::IFileSystem> FileSystem;
  core::vector<boost::intrusive_ptr<IImageLoader>> Loaders;
  core::vector<IImageWriter*> Writers;
  ITexture* PlaceHolders[EPH_COUNT][ETT_COUNT];
  core::vector<ITexture*> ListedTextures;
  uint32_t CreationFlags;
  // Per base name, the suffix the next search for a unique name starts at: every name of
  // the suffix order before it is taken. A search goes on from there instead of from "A".
  mutable std::map<core::stringc, core::stringc, std::less<>> NextSuffixes;
};

// Binds a texture (on the render thread).
struct SBindImplTask {
  SBindImplTask(const boost::intrusive_ptr<ITexture>& texture, bool releaseClientCopy)
      : Texture(texture), ReleaseClientCopy(releaseClientCopy) {}
  void operator()() { Texture->bind(ReleaseClientCopy); }

  boost::intrusive_ptr<ITexture> Texture;
  bool ReleaseClientCopy;
};

}  // namespace video
}  // namespace strova

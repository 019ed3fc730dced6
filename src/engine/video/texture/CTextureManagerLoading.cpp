// The texture manager's loading: textures from file paths, open files (zip-wrapped ones
// included) and images, and the reload of a texture's pixels after the context was lost.
#include <algorithm>
#include <cstring>

#include "io/CZipReader.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "os/Printer.h"
#include "video/texture/CTextureManager.h"
#include "video/driver/IVideoDriver.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

// Rounds down and gives 0 for both 0 and 1, so an empty size needs no special case: 64 gives 6,
// 100 also gives 6.
uint32_t floorLog2(uint32_t value) {
  uint32_t result = 0;
  while (value > 1) {
    value >>= 1;
    ++result;
  }
  return result;
}

// The typed null pointer only selects the overload that returns the layout names. The unsigned
// cast lets one comparison reject negative values as well as those past the end of the table.
const char* layoutName(E_TEXTURE_LAYOUT layout) {
  return static_cast<unsigned>(layout) < ETL_COUNT ? getStringsInternal(static_cast<E_TEXTURE_LAYOUT*>(nullptr))[layout]
                                                   : "unknown";
}

// Sizes halve per level and stop at 1, so the short side of an oblong texture stays valid: at
// level 5 a 64 x 16 texture is 2 x 1, since 16 >> 5 is 0. The test against 32 is needed because
// shifting a 32-bit value by its full width or more is undefined.
uint32_t levelSize(uint32_t size, uint32_t level) {
  const uint32_t shifted = level < 32 ? size >> level : 0;
  return shifted > 0 ? shifted : 1;
}

}  // namespace

// Settles the name first, so that a texture found by that check is returned without touching the
// image. Otherwise the texture is built completely and registered last; a failed build leaves no
// entry behind.
boost::intrusive_ptr<ITexture> CTextureManager::addTexture(const char* name, const boost::intrusive_ptr<CImage>& image,
                                                           bool reuse, E_TEXTURE_LAYOUT layout) {
  if (!image) return nullptr;
  // Must live until the texture has been created, because check.second may point into this buffer.
  core::SScopedProcessArray<char> scratch;
  SNameCheck check = getTexture(name, reuse, scratch);
  if (check.first) return check.first;
  boost::intrusive_ptr<ITexture> texture = createTextureFromImage(check.second, image, layout);
  if (!texture) return nullptr;
  addTexture(texture, image->getPixelFormat(), nullptr);
  return texture;
}

// Looks the key up before opening anything, so a hit costs no file access, and a registered name
// is found even when the path no longer opens.
boost::intrusive_ptr<ITexture> CTextureManager::getTexture(const char* path, const char* name) {
  const core::stringc key = name ? core::stringc(name) : getHashName(path);
  const unsigned short id = Registry.getId(key.c_str());
  if (id != InvalidId) return Registry.get(id);
  io::IReadFile* file = FileSystem && path ? FileSystem->createAndOpenFile(path) : nullptr;
  if (!file) {
    os::Printer::log("Could not find texture file", path ? path : "", ELOG_ERROR);
    return nullptr;
  }
  boost::intrusive_ptr<ITexture> texture = getTextureInternal(file, key, false);
  // Gives back the reference from createAndOpenFile. getTextureInternal leaves the file it is
  // handed to its caller, so this is done here after success and failure alike.
  file->drop();
  return texture;
}

boost::intrusive_ptr<ITexture> CTextureManager::getTexture(io::IReadFile* file, const char* name, bool asynchronous) {
  if (!file) return nullptr;
  const core::stringc key = name ? core::stringc(name) : getHashName(file->getFileName().c_str());
  const unsigned short id = Registry.getId(key.c_str());
  if (id != InvalidId) return Registry.get(id);
  return getTextureInternal(file, key, asynchronous);
}

boost::intrusive_ptr<ITexture> CTextureManager::getTextureInternal(io::IReadFile* file, const core::stringc& key,
                                                                   bool asynchronous) {
  // Zeroed so that a file shorter than four bytes still gives a defined value; the test of got
  // below keeps such a file from counting as an archive.
  unsigned char signature[4] = {0, 0, 0, 0};
  const int got = file->read(signature, 4);
  // Assembled byte by byte, lowest first, so the result does not depend on the processor's byte
  // order: bytes 1, 2, 3, 4 give 0x04030201.
  const uint32_t value = uint32_t(signature[0]) | (uint32_t(signature[1]) << 8) | (uint32_t(signature[2]) << 16) |
                         (uint32_t(signature[3]) << 24);
  // The signature read moved the position; the archive reader and the loaders have to start at the
  // first byte.
  file->seek(0, false);
  io::IReadFile* entry = nullptr;
  io::IReadFile* used = file;
  if (got == 4 && value == io::ZIP_LOCAL_HEADER_SIGNATURE) {
    // An archive that holds the texture under the file's own name.
    io::CZipReader* archive = new io::CZipReader(file, true, true, 0);
    entry = archive->openFile(file->getFileName().c_str());
    archive->drop();
    used = entry;
  }
  E_PIXEL_FORMAT fileFormat = EPF_UNKNOWN;
  boost::intrusive_ptr<ITexture> texture = loadTextureFromFile(used, key.c_str(), fileFormat, asynchronous);
  if (texture) {
    os::Printer::log("Loaded texture", file->getFileName().c_str(), ELOG_INFORMATION);
    // Registers the name of the file actually read, which for an archive is the entry's.
    // rmReloadDataTexture later opens this path.
    addTexture(texture, fileFormat, used->getFileName().c_str());
  } else {
    os::Printer::log("Could not load texture", file->getFileName().c_str(), ELOG_ERROR);
  }
  if (entry) entry->drop();
  return texture;
}

boost::intrusive_ptr<ITexture> CTextureManager::loadTextureFromFile(io::IReadFile* file, const char* name,
                                                                    E_PIXEL_FORMAT& fileFormat, bool) {
  // Loaded textures keep their client copy, so that a lost context costs no reload.
  CreationFlags |= ETCF_KEEP_CLIENT_DATA;
  boost::intrusive_ptr<IImageLoader> loader = getImageLoader(file);
  if (!loader || !Driver) return nullptr;
  // A loader without the texture interface decodes to a CPU image and shares the path of
  // createTextureFromImage. The rest of this method serves loaders that write straight into a
  // texture.
  if (!loader->hasTextureLoadInterface()) {
    boost::intrusive_ptr<CImage> image = loader->loadImage(file);
    if (!image) return nullptr;
    fileFormat = image->getPixelFormat();
    boost::intrusive_ptr<ITexture> texture = createTextureFromImage(name, image, ETL_LINEAR);
    if (texture) texture->setDataReady();
    return texture;
  }

  STextureDesc desc;
  desc.PixelFormat = EPF_A8R8G8B8;
  if (!loader->loadTextureHeader(file, desc)) {
    os::Printer::logf(ELOG_ERROR, "loading %s: corrupt header", file->getFileName().c_str());
    return nullptr;
  }
  // Taken only after the header was read, as the format set above is just the starting value.
  fileFormat = desc.PixelFormat;
  const bool fileMipmaps = desc.HasMipmaps;
  const bool useMipmaps = fileMipmaps && (CreationFlags & ETCF_HONOUR_MIPMAPS);
  // The driver option forces a mipmapped texture whatever the file holds. useMipmaps keeps the
  // narrower answer, whether the file's own levels are to be used, and setData below goes by that.
  desc.HasMipmaps = (Driver->getOptions() & IVideoDriver::EVDO_MIPMAPS) ? true : useMipmaps;
  desc.Usage = creationUsage(desc.Usage);
  boost::intrusive_ptr<ITexture> texture = Driver->createTexture(name, desc);
  if (!texture) return nullptr;
  // The data loader reads the file's own levels.
  desc.HasMipmaps = fileMipmaps;
  texture->setData(nullptr, true, !useMipmaps);
  texture->setProxyTexture(nullptr);
  if (!loader->loadTextureData(file, texture, desc, nullptr, 0xFFFFFFFFu)) {
    os::Printer::logf(ELOG_ERROR, "loading %s: failed to load data", file->getFileName().c_str());
    // The texture is not registered yet, so dropping the local handle is all the clean-up needed
    // and the name stays free.
    return nullptr;
  }
  if (!texture->isBound() && (CreationFlags & ETCF_BIND_AT_CREATION)) texture->bind(false);
  texture->setDataReady();
  return texture;
}

// Describes a 2D texture after the image, lets the driver create it and has fillTextureFromImage
// supply the pixels. The driver may choose another pixel format than the one asked for, which is
// why the fill compares both formats again.
boost::intrusive_ptr<ITexture> CTextureManager::createTextureFromImage(const char* name,
                                                                       const boost::intrusive_ptr<CImage>& image,
                                                                       E_TEXTURE_LAYOUT layout) {
  if (!image || !Driver) return nullptr;
  STextureDesc desc;
  desc.Type = ETT_2D;
  desc.PixelFormat = image->getPixelFormat();
  desc.Layout = ETL_LINEAR;
  desc.Usage = creationUsage(EBU_STATIC);
  // Clamped before the cast, since a width of -1 would otherwise turn into 4294967295.
  desc.Width = static_cast<uint32_t>(std::max(image->getWidth(), 0));
  desc.Height = static_cast<uint32_t>(std::max(image->getHeight(), 0));
  desc.Depth = 1;
  const bool imageMipmaps = image->getLevelCount() > 0;
  const bool useMipmaps = imageMipmaps && (CreationFlags & ETCF_HONOUR_MIPMAPS);
  desc.HasMipmaps = (Driver->getOptions() & IVideoDriver::EVDO_MIPMAPS) ? true : useMipmaps;
  // The only override that is honoured, and only for an image without further levels; in the other
  // cases the texture stays linear and a warning is logged.
  if (layout == ETL_LINEAR_UNIFORM_PITCH) {
    if (imageMipmaps)
      os::Printer::logf(ELOG_WARNING,
                        "adding texture %s: ignoring layout override %s (not supported when creating textures from "
                        "images with mipmaps)",
                        name, layoutName(layout));
    else
      desc.Layout = layout;
  } else if (layout != ETL_LINEAR) {
    os::Printer::logf(ELOG_WARNING,
                      "adding texture %s: ignoring layout override %s (not supported when creating textures from "
                      "images)",
                      name, layoutName(layout));
  }
  boost::intrusive_ptr<ITexture> texture = Driver->createTexture(name, desc);
  if (!texture) return nullptr;
  if (!fillTextureFromImage(texture, image, name, useMipmaps)) return nullptr;
  return texture;
}

// Either lends the image's pixels to the texture or gives it memory of its own and converts into
// that, then binds if the flags ask for it. It works on an existing texture, so a reload can
// refill the same object that others already hold.
bool CTextureManager::fillTextureFromImage(const boost::intrusive_ptr<ITexture>& texture,
                                           const boost::intrusive_ptr<CImage>& image, const char* name,
                                           bool useMipmaps) {
  const uint32_t width = texture->getWidth();
  const uint32_t fullChain = std::max(floorLog2(static_cast<uint32_t>(std::max(image->getWidth(), 0))),
                                      floorLog2(static_cast<uint32_t>(std::max(image->getHeight(), 0))));
  // A partial chain of levels cannot feed a texture's levels: level 0 only, the driver
  // makes the rest.
  const bool onlyLevel0 = image->getLevelCount() == fullChain ? !useMipmaps : true;
  const E_PIXEL_FORMAT textureFormat = texture->getPixelFormat();
  const E_PIXEL_FORMAT imageFormat = image->getPixelFormat();
  const bool keepClientData = (CreationFlags & ETCF_KEEP_CLIENT_DATA) != 0;
  bool shared = false;

  if (!image->getData()) {
    texture->setData(nullptr, false, onlyLevel0);
  } else {
    const bool naturalPitch = pixel_format::computePitch(textureFormat, width) == image->getPitch();
    const bool sameSize = texture->getSizeInBytes() == image->getImageDataSizeInBytes();
    // Pixels can be lent only if the texture would read them exactly as they lie: same format,
    // same row pitch and, when several levels are used, same total size. The bind must also follow
    // at once and no client copy may be wanted, because the memory still belongs to the image.
    shared = textureFormat == imageFormat && !keepClientData && (CreationFlags & ETCF_BIND_AT_CREATION) &&
             naturalPitch && (texture->getMipmapCount() == 1 || onlyLevel0 || sameSize);
    if (shared) {
      texture->setData(image->getData(), false, onlyLevel0);
    } else {
      // Entry 1 of the level table is where level 1 starts, and so the number of bytes level 0
      // takes.
      const uint32_t size = onlyLevel0 ? texture->getLevelTable()[1] : texture->getSizeInBytes();
      unsigned char* memory = new (std::nothrow) unsigned char[size];
      if (!memory) return false;
      texture->setData(memory, true, onlyLevel0);
      if (textureFormat != imageFormat) {
        os::Printer::logf(ELOG_WARNING, "adding texture %s: slow path pixel format conversion from %s to %s", name,
                          getPixelFormatName(imageFormat), getPixelFormatName(textureFormat));
      } else if (!keepClientData && (!naturalPitch || (texture->getMipmapCount() > 1 && !sameSize))) {
        os::Printer::logf(ELOG_WARNING, "adding texture %s: repacking", name);
      }
      if (!convertLevels(texture, *image, onlyLevel0)) return false;
    }
  }
  if (CreationFlags & ETCF_BIND_AT_CREATION) texture->bind(!keepClientData);
  // Borrowed pixels that the bind did not upload and drop would outlive the image.
  if (shared && texture->getClientData() == image->getData()) texture->copy();
  return true;
}

// Writes each level through map and unmap, so the texture's memory has to be set beforehand. It
// stops at the first level that fails, leaving the earlier ones written.
bool CTextureManager::convertLevels(const boost::intrusive_ptr<ITexture>& texture, const CImage& image,
                                    bool onlyLevel0) {
  const E_PIXEL_FORMAT textureFormat = texture->getPixelFormat();
  const uint32_t width = texture->getWidth();
  const uint32_t height = texture->getHeight();
  const uint32_t levels = onlyLevel0 ? 1u : texture->getMipmapCount();
  for (uint32_t level = 0; level < levels; ++level) {
    void* destination = texture->map(EBMA_WRITE, ETCMF_POSITIVE_X, static_cast<uint8_t>(level));
    const void* source = level == 0 ? image.getData() : image.getLevelData(level);
    // With uniform pitch every level keeps the row length of level 0. At 4 bytes per pixel and a
    // width of 64, level 2 is 16 pixels wide but its rows lie 256 bytes apart, against 64 in the
    // plain linear layout.
    const uint32_t pitch = texture->getLayout() == ETL_LINEAR_UNIFORM_PITCH
                               ? pixel_format::computePitch(textureFormat, width)
                               : pixel_format::computePitch(textureFormat, levelSize(width, level));
    const bool converted =
        destination && source &&
        pixel_format::convert(image.getPixelFormat(), source, 0, textureFormat, destination, pitch,
                              levelSize(width, level), levelSize(height, level), false);
    // Comes before the result is tested, so that a failed conversion does not return with the
    // level still mapped.
    texture->unmap();
    if (!converted) return false;
  }
  return true;
}

void CTextureManager::rmReloadDataTexture(SIterator entry, const char* name) {
  // Holds a reference of its own for the duration of the reload.
  boost::intrusive_ptr<ITexture> texture = Registry.get(entry->second.Id);
  if (!texture) return;
  const core::stringc& path = entry->second.Properties.Path;
  io::IReadFile* file = FileSystem && !path.empty() ? FileSystem->createAndOpenFile(path.c_str()) : nullptr;
  boost::intrusive_ptr<IImageLoader> loader = getImageLoader(file);
  bool reloaded = false;
  if (loader && loader->hasTextureLoadInterface()) {
    os::Printer::print("Check this part if it is working, removing the define");
  } else if (loader) {
    boost::intrusive_ptr<CImage> image = loader->loadImage(file);
    if (image) {
      const bool useMipmaps = image->getLevelCount() > 0 && (CreationFlags & ETCF_HONOUR_MIPMAPS);
      // Refills the texture in place: its id, name and the handles held elsewhere stay valid.
      reloaded = fillTextureFromImage(texture, image, name, useMipmaps);
      if (reloaded) texture->setDataReady();
    }
  }
  // The texture draws without pixels until something fills it again.
  if (!reloaded) os::Printer::logf(ELOG_ERROR, "loading %s: could not reload texture data", name ? name : "");
  if (file) file->drop();
}

}  // namespace video
}  // namespace strova

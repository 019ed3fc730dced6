// Image loaders: one object per file format, asked in turn which one handles a file.
//
//   if (loader->isALoadableFileFormat(file)) image = loader->loadImage(file);   // a CPU image
//   // GPU formats (DDS, PVR) also stream straight into a texture:
//   loader->loadTextureHeader(file, desc);  tex = driver->createTexture(name, desc);
//   loader->loadTextureData(file, tex, desc, nullptr, 0xFFFFFFFF);
//
// A loader holds nothing but its reference count, so one object serves any number of loads
// on any threads. loadData is the shared streaming of pixel data into a texture: the file's
// faces and levels are read into the texture's mapped memory (or a conversion buffer) and
// converted to the texture's format on the way. Failures log and return null or false.
//
// Not here: choosing a loader (the texture manager), the file formats (CImageLoader*.h).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"
#include "video/image/CImage.h"
#include "video/ETextureTypes.h"

namespace strova {
namespace io {
class IReadFile;
}
namespace video {

class ITexture;
struct SLoadInfo;

class IImageLoader : public IReferenceCounted {
 public:
  // Where a file's pixel data lies and how it is stored.
  class IDataInfo {
   public:
    virtual ~IDataInfo() = default;
    // Bytes of pixel data from just after the header to the end of the file.
    virtual uint32_t getFileDataSize() const = 0;
    // Bytes between two rows of a level in the file; 0 for the natural pitch.
    virtual uint32_t getFilePitch(uint8_t level) const = 0;
    // Bytes skipped before each face.
    virtual uint32_t getFaceStartOffset() const = 0;
    virtual bool isLittleEndian() const = 0;
    // Rows stored bottom-up.
    virtual bool needsFlip() const = 0;
  };

  // The state of one loadData run; the four loading classes derive from it.
  class ITextureDataLoading {
   public:
    virtual ~ITextureDataLoading() = default;
    bool load(io::IReadFile* file, const IDataInfo* dataInfo, const STextureDesc* fileDesc, SLoadInfo* loadInfo);

   protected:
    // True: go on to the per-level loop; false: stop, the result is !Failed.
    virtual bool preprocess() = 0;
    // True: source, destination and source pitch now describe this face and level.
    virtual bool process(E_TEXTURE_CUBE_MAP_FACE face, uint8_t level) = 0;
    bool read(void* destination, uint32_t byteCount);
    bool skip(uint32_t byteCount);
    // Bytes of file level l, and of the file's levels from..to-1 of one face.
    uint32_t fileLevelSize(uint8_t level) const;
    uint32_t fileLevelsSize(uint32_t from, uint32_t to) const;
    uint32_t fileLevelPitch(uint8_t level);
    // Slices of the file's levels: the description's depth for "3D", else 1.
    uint32_t FileDepth() const;

    io::IReadFile* File = nullptr;
    const IDataInfo* DataInfo = nullptr;
    const STextureDesc* FileDesc = nullptr;
    SLoadInfo* LoadInfo = nullptr;
    const unsigned char* Source = nullptr;
    unsigned char* Destination = nullptr;
    uint32_t SourcePitch = 0;
    bool Failed = false;
    uint8_t LevelCount = 1;
    bool NaturalSourcePitch = false;
  };

  IImageLoader() : IReferenceCounted(1) {}

  virtual bool isALoadableFileExtension(const char* fileName) const = 0;
  virtual bool isALoadableFileFormat(io::IReadFile* file) const = 0;
  virtual boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const = 0;
  virtual bool hasTextureLoadInterface() { return false; }
  virtual bool loadTextureHeader(io::IReadFile* file, STextureDesc& desc) const;
  virtual bool loadTextureData(io::IReadFile* file, const boost::intrusive_ptr<ITexture>& texture,
                               const STextureDesc& desc, const STextureDesc* secondDesc, uint32_t levelCount) const;

  // Streams the pixel data at the file's position into the texture; true when every level
  // the texture keeps was filled. The texture is unmapped on return.
  static bool loadData(io::IReadFile* file, const IDataInfo& dataInfo, const STextureDesc& fileDesc,
                       const boost::intrusive_ptr<ITexture>& texture);
};

// Files of these loaders are read by the texture manager in this order.
IImageLoader* createImageLoaderBMP();
IImageLoader* createImageLoaderJPG();
IImageLoader* createImageLoaderTGA();
IImageLoader* createImageLoaderPNG();
IImageLoader* createImageLoaderDDS();
IImageLoader* createImageLoaderPVR();

namespace detail {
// Whether the name contains the text anywhere.
bool nameContains(const char* fileName, const char* text);
// Whether the part of the name from its last '.' on is the text.
bool nameEndsIn(const char* fileName, const char* text);
// Whether an image of the format and size has a byte count that 32 bits hold (levels of a
// chain of levelCount levels included); logs "loading %s: image too large" when not.
bool checkImageSize(E_PIXEL_FORMAT format, uint64_t width, uint64_t height, uint32_t levelCount,
                    const char* fileName);
// A file that ends early still loads, its missing pixels padded; but pixel data of more
// than SmallImageBytes of which the bytes left could give less than one part in
// MaxMissingFactor (each byte standing for at most `expansion` bytes of pixels, 1 for plain
// data) is taken as a header the file cannot hold: logs "loading %s: image data larger than
// the file can hold" and answers false, before anything is allocated for it.
const uint64_t MaxMissingFactor = 16;
const uint64_t SmallImageBytes = 65536;
bool checkDataFits(uint64_t pixelBytes, uint64_t bytesLeft, uint64_t expansion, const char* fileName);
// The same check for a loader that refuses a file ending early (its decoder reads every
// byte): no pixels can be missing, so the bytes left at their greatest expansion must give
// all of them.
bool checkWholeDataFits(uint64_t pixelBytes, uint64_t bytesLeft, uint64_t expansion, const char* fileName);
// The bytes from the file's position to its end (0 when the position is past it).
uint64_t bytesLeft(const io::IReadFile* file);
// One warning that the file ended before its pixel data did: "loading %s: file ends early,
// %llu of %llu bytes of pixel data missing".
void warnTruncated(const char* fileName, uint64_t missing, uint64_t expected);
}  // namespace detail

}  // namespace video
}  // namespace strova

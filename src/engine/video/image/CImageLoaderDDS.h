// DirectDraw Surface files: "DDS ", a 124-byte header and the faces' level chains. Textures
// are streamed through loadData (S3TC, PVRTC, ATC and any layout the format table names by
// its masks); loadImage reads compressed 2D files into a CPU image.
#pragma once

#include "video/image/IImageLoader.h"

namespace strova {
namespace video {

struct SDDSSurfaceFormatHeader {
  uint32_t Size;
  uint32_t Flags;
  uint32_t Height;
  uint32_t Width;
  uint32_t PitchOrLinearSize;
  uint32_t Depth;
  uint32_t MipmapCount;
  uint32_t Reserved1[11];
  uint32_t PixelFormatSize;
  uint32_t PixelFormatFlags;
  uint32_t FourCC;
  uint32_t BitCount;
  uint32_t RedMask, GreenMask, BlueMask, AlphaMask;
  uint32_t Caps, Caps2, Caps3, Caps4;
  uint32_t Reserved2;
};

class CImageLoaderDDS : public IImageLoader {
 public:
  class CDataInfo : public IDataInfo {
   public:
    CDataInfo(const SDDSSurfaceFormatHeader* header, const STextureDesc* desc, uint32_t dataSize)
        : Header(header), Desc(desc), DataSize(dataSize) {}
    uint32_t getFileDataSize() const override { return DataSize; }
    uint32_t getFilePitch(uint8_t level) const override {
      return level == 0 && (Header->Flags & 0x8) ? Header->PitchOrLinearSize : 0;
    }
    uint32_t getFaceStartOffset() const override { return 0; }
    bool isLittleEndian() const override { return true; }
    bool needsFlip() const override { return false; }

    const SDDSSurfaceFormatHeader* Header;
    const STextureDesc* Desc;
    uint32_t DataSize;
  };

  bool isALoadableFileExtension(const char* fileName) const override;
  bool isALoadableFileFormat(io::IReadFile* file) const override;
  boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const override;
  bool hasTextureLoadInterface() override { return true; }
  bool loadTextureHeader(io::IReadFile* file, STextureDesc& desc) const override;
  bool loadTextureData(io::IReadFile* file, const boost::intrusive_ptr<ITexture>& texture, const STextureDesc& desc,
                       const STextureDesc* secondDesc, uint32_t levelCount) const override;
};

}  // namespace video
}  // namespace strova

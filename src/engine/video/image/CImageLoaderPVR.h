// PowerVR texture files in the version 2 layout: a 52-byte header tagged "PVR!", bare
// (".pvr") or behind the 8-byte "BTEXpvr" tag of the engine's ".btex" wrapper. Textures are
// streamed level by level (PVRTC decoded in software where the texture is uncompressed);
// loadImage reads the first surface into a CPU image.
#pragma once

#include "video/image/IImageLoader.h"

namespace strova {
namespace video {

struct SPVRHeader {
  uint32_t HeaderSize;
  uint32_t Height;
  uint32_t Width;
  uint32_t MipmapCount;
  uint32_t Flags;
  uint32_t DataSize;
  uint32_t BitCount;
  uint32_t RedMask, GreenMask, BlueMask, AlphaMask;
  uint32_t Tag;
  uint32_t NumSurfaces;
};

class CImageLoaderPVR : public IImageLoader {
 public:
  enum E_FLAGS : uint32_t {
    EF_MIPMAPS = 0x100,
    EF_TWIDDLED = 0x200,
    EF_CUBE_MAP = 0x1000,
    EF_VOLUME = 0x4000,
    EF_ALPHA = 0x8000
  };

  class CDataInfo : public IDataInfo {
   public:
    CDataInfo(const SPVRHeader* header, const STextureDesc* desc, uint32_t dataSize, uint32_t faceStartOffset)
        : Header(header), Desc(desc), DataSize(dataSize), FaceStartOffset(faceStartOffset) {}
    uint32_t getFileDataSize() const override { return DataSize; }
    uint32_t getFilePitch(uint8_t) const override { return 0; }
    uint32_t getFaceStartOffset() const override { return FaceStartOffset; }
    bool isLittleEndian() const override { return true; }
    bool needsFlip() const override { return false; }

    const SPVRHeader* Header;
    const STextureDesc* Desc;
    uint32_t DataSize;
    uint32_t FaceStartOffset;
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

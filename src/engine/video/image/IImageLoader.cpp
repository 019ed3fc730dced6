/*
 * Moves the pixel data of a texture file into a mapped texture, for loaders that supply a
 * description of the file and its data layout. loadData checks sizes, decides whether the data can
 * be read straight into texture memory or needs a buffer in the file's format, maps face 0, level
 * 0, and picks one of three loading strategies. The shared load() then calls the strategy's
 * preprocess() once and process() for each face and level; these set Source, Destination and
 * SourcePitch, and load() converts between them. All of them share one SLoadInfo, whose Mapped
 * address changes when a strategy maps another level. The size checks in detail are meant to run
 * before memory is allocated for an image.
 */
#include "video/image/IImageLoader.h"

#include <cstring>
#include <new>

#include "io/IReadFile.h"
#include "os/Printer.h"
#include "video/ITexture.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

// State shared by loadData and its loading object.
struct SLoadInfo {
  // Holds a reference while the loading runs, so the mapped memory cannot lose its texture.
  boost::intrusive_ptr<ITexture> Texture;
  // Address of the current mapping. Per-level loading replaces it for each level, and it is null
  // after a failed map.
  unsigned char* Mapped = nullptr;
  // File data in the file's own layout, or null when the data is read directly into the texture.
  // loadData allocates and frees it.
  unsigned char* Buffer = nullptr;
  // Tells load() to run a pixel conversion per level. Without a buffer that conversion works in
  // place.
  bool Convert = false;
  // Tells read() to reverse the bytes of multi-byte components after each read.
  bool Swap = false;
  // Used again for each remapping, so later levels are mapped with the same rights as the first.
  E_BUFFER_MAP_ACCESS Access = EBMA_WRITE;
};

namespace detail {

// Matches anywhere in the name and by exact case: "a.tga.bak" contains ".tga", while "a.Tga" does
// not. A null name gives false.
bool nameContains(const char* fileName, const char* text) { return fileName && std::strstr(fileName, text) != nullptr; }

// Compares everything from the last dot on, so text must include the dot: "a.tga.bak" ends in
// ".bak" and not in ".tga".
bool nameEndsIn(const char* fileName, const char* text) {
  if (!fileName) return false;
  const char* dot = std::strrchr(fileName, '.');
  return dot && std::strcmp(dot, text) == 0;
}

// Tells whether levelCount levels of this size can be held without 32-bit overflow. Callers with
// cube maps or volumes fold them in: loadData passes height x depth as the height and levels x
// faces as the count.
bool checkImageSize(E_PIXEL_FORMAT format, uint64_t width, uint64_t height, uint32_t levelCount,
                    const char* fileName) {
  const pixel_format::SPixelFormatDesc& d = pixel_format::getDesc(format);
  // Sizes are taken as the format queries take them: a level is at least 1 x 1.
  const uint64_t w = width ? width : 1, h = height ? height : 1;
  // The level-0 size without the 32-bit wrap of the format queries; levelCount times it
  // bounds the bytes of any chain of that many levels.
  const uint64_t bw = d.BlockWidth > 1 ? d.BlockWidth : 1, bh = d.BlockHeight > 1 ? d.BlockHeight : 1;
  // Block formats round up to whole blocks: width 10 with 4-wide blocks of 8 bytes gives 3 blocks,
  // 24 bytes. Other formats count bits: 10 pixels of 24 bits give 30 bytes.
  const uint64_t pitch = d.BlockWidth > 1 ? (w + bw - 1) / bw * d.Size : (w * d.BitsPerPixel) >> 3;
  const uint64_t rows = (h + bh - 1) / bh;
  uint64_t bytes = pitch * rows;
  // Some compressed formats have a smallest level size, which counts even when the blocks need
  // less.
  if (bytes < d.MinSize) bytes = d.MinSize;
  // Cube faces are laid out 128 bytes apart: leave room for that rounding too.
  const uint64_t total = (bytes + 128) * (levelCount > 0 ? levelCount : 1);
  // Images keep their size in signed 32-bit integers; the format queries take a row's bits
  // in 32 bits, so a width whose bits wrap there would give a short pitch.
  const bool rowBitsFit = d.BlockWidth > 1 || w * d.BitsPerPixel <= 0xFFFFFFFFull;
  if (total <= 0xFFFFFFFFull && pitch <= 0xFFFFFFFFull && rowBitsFit && width <= 0x7FFFFFFFu &&
      height <= 0x7FFFFFFFu)
    return true;
  os::Printer::logf(ELOG_ERROR, "loading %s: image too large", fileName ? fileName : "");
  return false;
}

namespace {

// Compares the memory wanted with what the remaining file bytes could expand to. With 1000 bytes
// left and an expansion of 8 the reach is 8000 bytes. Images up to SmallImageBytes pass
// regardless, and missingFactor says how many times the reach may be exceeded.
bool dataFits(uint64_t pixelBytes, uint64_t bytesLeft, uint64_t expansion, uint64_t missingFactor,
              const char* fileName) {
  // An expansion of 0 counts as 1, so callers without a known ratio compare plain byte counts.
  const uint64_t reach = bytesLeft * (expansion ? expansion : 1);
  if (pixelBytes <= SmallImageBytes || pixelBytes / missingFactor <= reach) return true;
  os::Printer::logf(ELOG_ERROR, "loading %s: image data larger than the file can hold", fileName ? fileName : "");
  return false;
}

}  // namespace

// The lenient form: a file that ends early may still load, as long as the image is not more than
// MaxMissingFactor times what the data could fill.
bool checkDataFits(uint64_t pixelBytes, uint64_t bytesLeft, uint64_t expansion, const char* fileName) {
  return dataFits(pixelBytes, bytesLeft, expansion, MaxMissingFactor, fileName);
}

// The strict form, with a factor of 1: an image above the small limit must be covered completely
// by the data left.
bool checkWholeDataFits(uint64_t pixelBytes, uint64_t bytesLeft, uint64_t expansion, const char* fileName) {
  return dataFits(pixelBytes, bytesLeft, expansion, 1, fileName);
}

// Gives 0 for a null file, for a negative position and for one at or past the end, so the
// subtraction cannot turn into a huge unsigned value.
uint64_t bytesLeft(const io::IReadFile* file) {
  if (!file) return 0;
  const long size = file->getSize(), pos = file->getPos();
  return size > pos && pos >= 0 ? uint64_t(size - pos) : 0;
}

void warnTruncated(const char* fileName, uint64_t missing, uint64_t expected) {
  os::Printer::logf(ELOG_WARNING, "loading %s: file ends early, %llu of %llu bytes of pixel data missing",
                    fileName ? fileName : "", static_cast<unsigned long long>(missing),
                    static_cast<unsigned long long>(expected));
}

}  // namespace detail

namespace {

const char* nameOf(io::IReadFile* file) { return file ? file->getFileName().c_str() : ""; }

// Size of a dimension at a mip level, never below 1: 5 gives 2 at level 1 and 1 at level 3. Levels
// of 32 and up are caught first because such a shift is undefined in C++.
uint32_t shiftedSize(uint32_t size, uint32_t level) {
  const uint32_t s = level < 32 ? size >> level : 0;
  return s ? s : 1;
}

// floor(log2(v)): 1 gives 0, 256 gives 8, 300 also gives 8. Zero gives 0 as well.
uint32_t highestBit(uint32_t v) {
  uint32_t n = 0;
  while (v >>= 1) ++n;
  return n;
}

// 1 + the largest of floor(log2) of the dimensions.
uint32_t fullChainLength(uint32_t w, uint32_t h, uint32_t d) {
  // Dimensions 256 x 64 x 1 have highest bits 8, 6 and 0, so the chain has 9 levels, down to 1 x 1
  // x 1.
  uint32_t m = highestBit(w ? w : 1);
  if (highestBit(h ? h : 1) > m) m = highestBit(h ? h : 1);
  if (highestBit(d ? d : 1) > m) m = highestBit(d ? d : 1);
  return m + 1;
}

// The table holds running offsets, one more than there are levels, so a level's size is the
// distance to the next entry.
uint32_t textureLevelSize(const ITexture& t, uint8_t level) {
  const uint32_t* table = t.getLevelTable();
  return table[level + 1] - table[level];
}

// Bytes one face takes in client memory: level 0 alone, or the table's last entry, which is the
// size of the whole chain.
uint32_t textureLevel0OrChainSize(const ITexture& t) {
  return t.hasOnlyClientLevel0() ? textureLevelSize(t, 0) : t.getLevelTable()[t.getMipmapCount()];
}

// Marks every face and level changed through the mapping protocol itself: the texture is
// unmapped, each place mapped and unmapped once, and face 0, level 0 mapped again.
bool markAllDirty(SLoadInfo& info) {
  ITexture& t = *info.Texture;
  // Without client memory there is nothing to mark, and the present mapping stays as it is.
  if (!t.getClientData()) return true;
  t.unmap();
  const uint8_t levels = t.hasOnlyClientLevel0() ? 1 : t.getMipmapCount();
  for (uint8_t f = 0; f < t.getFaceCount(); ++f)
    for (uint8_t l = 0; l < levels; ++l) {
      if (t.map(info.Access, static_cast<E_TEXTURE_CUBE_MAP_FACE>(f), l)) t.unmap();
    }
  unsigned char* again = static_cast<unsigned char*>(t.map(info.Access, ETCMF_POSITIVE_X, 0));
  // The loading continues with addresses taken from the first mapping, so a different address, or
  // null, is stored and reported as failure.
  if (again != info.Mapped) {
    info.Mapped = again;
    return false;
  }
  return true;
}

// Shared by the two loadings behind one whole mapping of face 0, level 0.
class IMappedWholeLoading : public IImageLoader::ITextureDataLoading {
 protected:
  // Must run before data is read: it ends the current mapping and sets up a new one.
  bool mark() { return markAllDirty(*LoadInfo); }

  bool process(E_TEXTURE_CUBE_MAP_FACE face, uint8_t level) override {
    // load() and preprocess() have already set the pointers and the pitch for the first level.
    if (face == 0 && level == 0) return true;
    const ITexture& t = *LoadInfo->Texture;
    // One mapping reaches all faces and levels here, so a level is found by its offset from the
    // mapped start and not by mapping it.
    Destination = LoadInfo->Mapped + t.getClientOffset(face, level);
    if (!LoadInfo->Buffer) {
      // The data already lies at its final place and is converted there.
      Source = Destination;
      SourcePitch = t.getPitch(level);
      return true;
    }
    // Taken from the file's size and not from the texture's level count: faces in the buffer are
    // spaced by the file's full chain even if the texture keeps fewer levels.
    const uint32_t fileLevels = FileDesc->HasMipmaps ? fullChainLength(FileDesc->Width, FileDesc->Height, FileDepth()) : 1;
    // Skips whole faces, then the levels before this one. For 8 x 8 faces at one byte per pixel
    // the chain is 64 + 16 + 4 + 1 = 85 bytes, so face 2, level 1 starts at 2 x 85 + 64 = 234.
    Source = LoadInfo->Buffer + size_t(face) * fileLevelsSize(0, fileLevels) + fileLevelsSize(0, level);
    SourcePitch = fileLevelPitch(level);
    return true;
  }
};

// One single read for the whole file data. Without a buffer this needs the file data to match the
// texture's client layout byte for byte in size, with no gap before the faces, which loadData
// checks before choosing it.
class CWholeLoading : public IMappedWholeLoading {
 protected:
  bool preprocess() override {
    // The comma expression sets Failed and returns false. Returning false alone would count as
    // success in load().
    if (!mark()) return Failed = true, false;
    Destination = LoadInfo->Mapped;
    if (!LoadInfo->Buffer) Source = LoadInfo->Mapped;
    const uint32_t bytes = LoadInfo->Buffer ? DataInfo->getFileDataSize() : LoadInfo->Texture->getSizeInBytes();
    if (!read(LoadInfo->Buffer ? LoadInfo->Buffer : LoadInfo->Mapped, bytes)) return false;
    // False with Failed unset tells load() that the work is done: unconverted data is already in
    // place and the level loop is not needed.
    return LoadInfo->Convert;
  }
};

// Reads face by face from one mapping, for files with a gap before each face or with more data
// than the texture keeps.
class CPerFaceLoading : public IMappedWholeLoading {
 protected:
  bool preprocess() override {
    if (!mark()) return Failed = true, false;
    Destination = LoadInfo->Mapped;
    if (!LoadInfo->Buffer) Source = LoadInfo->Mapped;
    const ITexture& t = *LoadInfo->Texture;
    const uint32_t fileLevels = FileDesc->HasMipmaps ? fullChainLength(FileDesc->Width, FileDesc->Height, FileDepth()) : 1;
    const uint32_t kept = t.hasOnlyClientLevel0() ? 1 : t.getMipmapCount();
    const uint32_t faceFileSize = fileLevelsSize(0, fileLevels);
    for (uint8_t f = 0; f < t.getFaceCount(); ++f) {
      // Applied before each face, the first included; an offset of 0 is a seek that does not move.
      if (!skip(DataInfo->getFaceStartOffset())) return false;
      if (LoadInfo->Buffer) {
        // Keeps the file's full chain, so process() finds its levels at the same spacing.
        if (!read(LoadInfo->Buffer + size_t(f) * faceFileSize, faceFileSize)) return false;
        continue;
      }
      unsigned char* place = LoadInfo->Mapped + t.getClientOffset(f, 0);
      if (!read(place, textureLevel0OrChainSize(t))) return false;
      // Steps over levels the texture does not keep, so the next face starts at the right byte.
      // With one of the four levels of an 8 x 8, one-byte face kept, 64 bytes are read and 21
      // skipped.
      if (kept < fileLevels && !skip(fileLevelsSize(kept, fileLevels))) return false;
    }
    return LoadInfo->Convert;
  }
};

// Maps each face and level by itself, for textures whose client memory is not reachable through
// one mapping, and for files whose mip levels the texture does not want.
class CPerLevelRemapLoading : public IImageLoader::ITextureDataLoading {
 protected:
  bool preprocess() override {
    if (DataInfo->getFaceStartOffset() && !skip(DataInfo->getFaceStartOffset())) return false;
    const ITexture& t = *LoadInfo->Texture;
    Destination = LoadInfo->Mapped;
    if (LoadInfo->Buffer) {
      // The buffer takes all faces and levels at once; process() then only maps and sets pointers,
      // without touching the file.
      if (!read(LoadInfo->Buffer, DataInfo->getFileDataSize())) return false;
      Source = LoadInfo->Buffer;
    } else {
      // Just the first level. Later ones are read in process(), so faces and levels must be
      // visited in file order.
      if (!read(LoadInfo->Mapped, textureLevelSize(t, 0))) return false;
      Source = LoadInfo->Mapped;
    }
    if (t.getMipmapCount() <= 1) SourcePitch = LoadInfo->Buffer ? fileLevelPitch(0) : t.getPitch(0);
    return true;
  }

  bool process(E_TEXTURE_CUBE_MAP_FACE face, uint8_t level) override {
    if (face == 0 && level == 0) return true;
    ITexture& t = *LoadInfo->Texture;
    if (level == 0 && DataInfo->getFaceStartOffset() && !LoadInfo->Buffer && !skip(DataInfo->getFaceStartOffset()))
      return false;
    // The previous level is released before the next is mapped; the first call releases the
    // mapping made in loadData.
    t.unmap();
    LoadInfo->Mapped = static_cast<unsigned char*>(t.map(LoadInfo->Access, face, level));
    // Mapped is null from here on, and loadData asks the texture itself whether something is left
    // to unmap.
    if (!LoadInfo->Mapped) {
      Failed = true;
      return false;
    }
    Destination = LoadInfo->Mapped;
    const uint32_t fileLevels = FileDesc->HasMipmaps ? fullChainLength(FileDesc->Width, FileDesc->Height, FileDepth()) : 1;
    // The number of levels load() visits per face, computed the same way there; the skip below
    // depends on both agreeing.
    const uint32_t loaded = LevelCount < t.getMipmapCount() ? LevelCount : t.getMipmapCount();
    if (!LoadInfo->Buffer) {
      // The previous face's levels that are in the file but not loaded lie before this face.
      if (level == 0 && face > 0 && loaded < fileLevels && !skip(fileLevelsSize(loaded, fileLevels))) return false;
      if (!read(Destination, textureLevelSize(t, level))) return false;
      Source = Destination;
      SourcePitch = t.getPitch(level);
      return true;
    }
    Source = LoadInfo->Buffer + size_t(face) * fileLevelsSize(0, fileLevels) + fileLevelsSize(0, level);
    SourcePitch = fileLevelPitch(level);
    return true;
  }
};

}  // namespace

// Depth counts for 3D files alone; for other types it is taken as 1 whatever the description says.
uint32_t IImageLoader::ITextureDataLoading::FileDepth() const {
  return FileDesc->Type == ETT_3D ? FileDesc->Depth : 1;
}

// Uses the loader's pitch if it gives one: pitch 256 on level 1 of a 2D file 64 high is 256 x 32 =
// 8192 bytes. A pitch of 0 means the format's natural size.
uint32_t IImageLoader::ITextureDataLoading::fileLevelSize(uint8_t level) const {
  const uint32_t pitch = DataInfo->getFilePitch(level);
  const uint32_t depth = FileDesc->Type == ETT_3D ? FileDesc->Depth : 1;
  if (pitch) return pitch * shiftedSize(FileDesc->Height, level) * shiftedSize(depth, level);
  return pixel_format::computeMipmapSizeInBytes(FileDesc->PixelFormat, FileDesc->Width, FileDesc->Height, depth, level,
                                                FileDesc->Layout == ETL_LINEAR_UNIFORM_PITCH);
}

// Sums levels from up to but not including to. Equal bounds give 0, so the size before level 0 is
// 0.
uint32_t IImageLoader::ITextureDataLoading::fileLevelsSize(uint32_t from, uint32_t to) const {
  uint32_t total = 0;
  for (uint32_t l = from; l < to; ++l) total += fileLevelSize(static_cast<uint8_t>(l));
  return total;
}

// Loaders that return 0 from getFilePitch, as CImageLoaderPVR does, get the pitch computed from
// the format and the level's width.
uint32_t IImageLoader::ITextureDataLoading::fileLevelPitch(uint8_t level) {
  const uint32_t pitch = DataInfo->getFilePitch(level);
  if (pitch) return pitch;
  NaturalSourcePitch = true;
  return pixel_format::computePitch(FileDesc->PixelFormat, shiftedSize(FileDesc->Width, level));
}

// Succeeds only with the full byte count; zero bytes count as read. Swapping happens in place, so
// a destination in mapped memory must be readable too.
bool IImageLoader::ITextureDataLoading::read(void* destination, uint32_t byteCount) {
  if (byteCount && File->read(destination, byteCount) != int(byteCount)) {
    Failed = true;
    os::Printer::logf(ELOG_ERROR, "loading %s: read error", nameOf(File));
    return false;
  }
  if (LoadInfo->Swap)
    pixel_format::swapBytes(FileDesc->PixelFormat, destination, byteCount, DataInfo->isLittleEndian(), destination);
  return true;
}

// Moves forward from the current position. Like read(), it sets Failed, so callers can simply
// return false.
bool IImageLoader::ITextureDataLoading::skip(uint32_t byteCount) {
  if (File->seek(long(byteCount), true)) return true;
  Failed = true;
  os::Printer::logf(ELOG_ERROR, "loading %s: read error", nameOf(File));
  return false;
}

// Runs one loading from start to end. The file must stand at the start of the pixel data and
// loadInfo must already hold a valid mapping.
bool IImageLoader::ITextureDataLoading::load(io::IReadFile* file, const IDataInfo* dataInfo,
                                             const STextureDesc* fileDesc, SLoadInfo* loadInfo) {
  File = file;
  DataInfo = dataInfo;
  FileDesc = fileDesc;
  LoadInfo = loadInfo;
  const ITexture& t = *loadInfo->Texture;
  Destination = loadInfo->Mapped;
  if (loadInfo->Buffer) {
    Source = loadInfo->Buffer;
    SourcePitch = fileLevelPitch(0);
  } else {
    Source = loadInfo->Mapped;
    // Without a buffer the data has the texture's pixel size, so the texture format gives the
    // right pitch.
    SourcePitch = pixel_format::computePitch(t.getPixelFormat(), t.getWidth());
  }
  if (fileDesc->HasMipmaps) {
    // A texture with one level gets the full chain as LevelCount here, but the minimum below still
    // limits the loop to that one level.
    if (t.getMipmapCount() <= 1) {
      const uint32_t chain = fullChainLength(t.getWidth(), t.getHeight(), t.getDepth());
      LevelCount = static_cast<uint8_t>(chain > 255 ? 255 : chain);
    } else {
      LevelCount = t.hasOnlyClientLevel0() ? 1 : t.getMipmapCount();
    }
  }
  const uint8_t levels = LevelCount < t.getMipmapCount() ? LevelCount : t.getMipmapCount();
  // Levels past the file's chain would be taken from beyond the data read.
  const uint32_t fileLevels = fileDesc->HasMipmaps ? fullChainLength(fileDesc->Width, fileDesc->Height, FileDepth()) : 1;
  if (levels > fileLevels) {
    Failed = true;
    os::Printer::logf(ELOG_ERROR, "loading %s: read error", nameOf(file));
    return false;
  }
  // preprocess() may return false because everything is done or because something failed; Failed
  // tells the two apart.
  if (!preprocess()) return !Failed;
  const E_PIXEL_FORMAT textureFormat = t.getPixelFormat();
  for (uint8_t f = 0; f < t.getFaceCount(); ++f) {
    for (uint8_t l = 0; l < levels; ++l) {
      const bool ready = process(static_cast<E_TEXTURE_CUBE_MAP_FACE>(f), l);
      if (ready && loadInfo->Convert) {
        const uint32_t width = shiftedSize(t.getWidth(), l);
        // With a uniform pitch layout each level keeps the row distance of level 0; otherwise the
        // pitch shrinks with the level.
        const uint32_t pitch = pixel_format::computePitch(
            textureFormat, t.getLayout() == ETL_LINEAR_UNIFORM_PITCH ? t.getWidth() : width);
        // Slices of a volume follow each other directly, so one call converts them all as rows:
        // height 16 and depth 4 at level 1 give 8 x 2 = 16 rows.
        const uint32_t rows = shiftedSize(t.getHeight(), l) * shiftedSize(t.getDepth(), l);
        if (!pixel_format::convert(fileDesc->PixelFormat, Source, SourcePitch, textureFormat, Destination, pitch, width,
                                   rows, dataInfo->needsFlip()))
          Failed = true;
      }
      if (Failed) return false;
    }
  }
  return !Failed;
}

// The base refuses both texture calls; a loader that answers true to hasTextureLoadInterface
// overrides them, as CImageLoaderPVR does.
bool IImageLoader::loadTextureHeader(io::IReadFile*, STextureDesc&) const { return false; }

bool IImageLoader::loadTextureData(io::IReadFile*, const boost::intrusive_ptr<ITexture>&, const STextureDesc&,
                                   const STextureDesc*, uint32_t) const {
  return false;
}

// Fills all wanted levels of an existing texture from the file's current position. The checks come
// before the mapping, so a refused file leaves the texture unmapped and untouched.
bool IImageLoader::loadData(io::IReadFile* file, const IDataInfo& dataInfo, const STextureDesc& fileDesc,
                            const boost::intrusive_ptr<ITexture>& texture) {
  if (!file || !texture || texture->getMipmapCount() == 0) return false;
  ITexture& t = *texture;
  const E_PIXEL_FORMAT fileFormat = fileDesc.PixelFormat;
  const E_PIXEL_FORMAT textureFormat = t.getPixelFormat();
  const uint32_t fileDepth = fileDesc.Type == ETT_3D ? fileDesc.Depth : 1;
  // The texture was made from this description: a texture of another size would make the
  // levels addressed below lie outside the data read.
  if (t.getWidth() != fileDesc.Width || t.getHeight() != fileDesc.Height || t.getDepth() != fileDepth) {
    os::Printer::logf(ELOG_ERROR, "loading %s: read error", nameOf(file));
    return false;
  }
  // The texture may hold another format than the file (a decoded PVRTC, a replaced BGRA):
  // its chain at that format must have a byte count its 32-bit level table holds, or the
  // table wraps and the levels written below lie outside its client block.
  if (!detail::checkImageSize(textureFormat, t.getWidth(), uint64_t(t.getHeight()) * t.getDepth(),
                              uint32_t(t.getMipmapCount()) * t.getFaceCount(), nameOf(file)))
    return false;
  // The texture's levels are filled from the file's data: a texture far larger than that data
  // could ever give (a header's size beyond its file, a format with no size) is refused before
  // its client memory is made.
  const uint32_t fileBits = pixel_format::getBitsPerPixel(fileFormat);
  const uint32_t textureBits = pixel_format::getBitsPerPixel(textureFormat);
  // Rounded up growth per pixel: 4 bits decoded to 32 gives 8, and 24 bits to 32 gives 2. A file
  // format without a bit size gives 0, and the check below then counts no file bytes at all.
  const uint64_t expansion = fileBits ? (textureBits + fileBits - 1) / fileBits : 0;
  if (!detail::checkDataFits(t.getSizeInBytes(), fileBits ? dataInfo.getFileDataSize() : 0, expansion, nameOf(file)))
    return false;
  SLoadInfo info;
  // Bytes are swapped for big-endian files with components wider than a byte. Compressed blocks
  // and 8-bit components are left alone.
  info.Swap = !dataInfo.isLittleEndian() && !pixel_format::isCompressed(fileFormat) &&
              pixel_format::getComponentType(fileFormat) != pixel_format::ECT_UNSIGNED_INT8;
  const uint32_t filePitch0 = dataInfo.getFilePitch(0);
  // Direct reading needs equal pixel sizes and rows packed as the texture packs them; otherwise
  // the data would overrun or misalign the texture's rows.
  const bool needBuffer =
      pixel_format::getBitsPerPixel(fileFormat) != pixel_format::getBitsPerPixel(textureFormat) ||
      (filePitch0 != 0 && filePitch0 != pixel_format::computePitch(textureFormat, t.getWidth()));
  bool sizesDiffer = false;
  if (needBuffer) {
    // Every level of every face that the file layout addresses must lie inside the data read.
    const uint32_t fileLevels = fileDesc.HasMipmaps ? fullChainLength(fileDesc.Width, fileDesc.Height, fileDepth) : 1;
    uint64_t perFace = 0;
    // The furthest byte of a face that a conversion reads: a compressed level given by a pitch
    // occupies pitch x rows bytes, but decoding it reads its blocks, at least the format's
    // smallest size, which may lie past those rows.
    uint64_t reach = 0;
    bool overlapping = false;
    for (uint32_t l = 0; l < fileLevels; ++l) {
      const uint32_t pitch = dataInfo.getFilePitch(static_cast<uint8_t>(l));
      // Rows closer together than a row's bytes would make the last row reach past its level.
      if (pitch && pitch < pixel_format::computePitch(fileFormat, shiftedSize(fileDesc.Width, l))) overlapping = true;
      const uint64_t natural = pixel_format::computeMipmapSizeInBytes(fileFormat, fileDesc.Width, fileDesc.Height,
                                                                      fileDepth, static_cast<uint8_t>(l),
                                                                      fileDesc.Layout == ETL_LINEAR_UNIFORM_PITCH);
      const uint64_t level = pitch ? uint64_t(pitch) * shiftedSize(fileDesc.Height, l) * shiftedSize(fileDepth, l) : natural;
      const uint64_t read = pixel_format::isCompressed(fileFormat) && natural > level ? natural : level;
      if (perFace + read > reach) reach = perFace + read;
      perFace += level;
    }
    // All faces but the last count with their stored size, the last with its furthest read. Six
    // faces of 85 bytes need 510 bytes of file data.
    if (overlapping || (t.getFaceCount() - 1u) * perFace + reach > dataInfo.getFileDataSize()) {
      os::Printer::logf(ELOG_ERROR, "loading %s: read error", nameOf(file));
      return false;
    }
    // Non-throwing, so running out of memory is logged and reported as false like other load
    // errors.
    info.Buffer = new (std::nothrow) unsigned char[dataInfo.getFileDataSize() ? dataInfo.getFileDataSize() : 1];
    if (!info.Buffer) {
      os::Printer::logf(ELOG_ERROR, "loading %s: out of memory", nameOf(file));
      return false;
    }
    info.Convert = true;
  } else {
    // Different totals rule out one block read, for instance when the file holds more levels than
    // the texture keeps.
    sizesDiffer = dataInfo.getFileDataSize() != t.getSizeInBytes();
    // Formats of equal pixel size but different channel order are read into the texture and
    // converted in place.
    info.Convert = fileFormat != textureFormat;
  }
  const bool superfluous = t.getMipmapCount() <= 1 && fileDesc.HasMipmaps;
  // Converting or swapping in texture memory reads the bytes back, which a write-only mapping does
  // not allow.
  info.Access = ((info.Convert && !info.Buffer) || info.Swap) ? EBMA_READ_WRITE : EBMA_WRITE;
  info.Texture = texture;
  info.Mapped = static_cast<unsigned char*>(t.map(info.Access, ETCMF_POSITIVE_X, 0));
  bool result = false;
  if (!info.Mapped) {
    os::Printer::logf(ELOG_ERROR, "loading %s: map failed", nameOf(file));
  } else {
    // True when the mapped address is the texture's own client memory, where other faces and
    // levels can be reached by offset.
    const bool wholeClient = (t.getStateFlags() & ITexture::ETS_LEVEL_0_MAPPED) &&
                             !(t.getStateFlags() & ITexture::ETS_MAPPED_THROUGH_DRIVER);
    if (superfluous) {
      os::Printer::logf(ELOG_WARNING,
                        "loading %s: superfluous texture data (texture file has mipmaps but texture requests none)",
                        nameOf(file));
      // Suits this case because it reads level by level and skips the unwanted rest between faces.
      CPerLevelRemapLoading loading;
      result = loading.load(file, &dataInfo, &fileDesc, &info);
    } else if (!wholeClient) {
      CPerLevelRemapLoading loading;
      result = loading.load(file, &dataInfo, &fileDesc, &info);
    } else if (sizesDiffer || dataInfo.getFaceStartOffset() != 0) {
      CPerFaceLoading loading;
      result = loading.load(file, &dataInfo, &fileDesc, &info);
    } else {
      CWholeLoading loading;
      result = loading.load(file, &dataInfo, &fileDesc, &info);
    }
  }
  delete[] info.Buffer;
  // A failed remapping can leave nothing mapped, so the map state is asked before unmapping.
  if (t.getMapState() & 0x1F) t.unmap();
  info.Texture = nullptr;
  return result;
}

}  // namespace video
}  // namespace strova

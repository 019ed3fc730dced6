// The attribute form of a texture: its description for reading, its sampling state for
// reading and writing.
#include "io/IAttributes.h"
#include "video/ITexture.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {
// The null pointer is a tag: its type alone picks the getStringsInternal overload of the enum, so
// no E object has to exist. For E_PIXEL_FORMAT the overload returns a null-terminated table
// indexed by the enum's value.
template <typename E>
const char* const* literals() {
  return getStringsInternal(static_cast<E*>(nullptr));
}
}  // namespace

// Entries added with true describe the texture, and deserializeAttributes reads none of them back.
// Those added with false sit in the "Sampling State" group and are read back by the same names, so
// a key renamed here must be renamed there too.
void ITexture::serializeAttributes(io::IAttributes* a, io::SAttributeReadWriteOptions*) const {
  a->addString("Name", m_name.c_str(), true);
  a->addInt("Id", m_id, true);
  a->addEnum("Type", getType(), literals<E_TEXTURE_TYPE>(), true);
  a->addEnum("Layout", getLayout(), literals<E_TEXTURE_LAYOUT>(), true);
  a->addEnum("Usage", getUsage(), literals<E_BUFFER_USAGE>(), true);
  a->addEnum("Pixel Format", getPixelFormat(), literals<E_PIXEL_FORMAT>(), true);
  a->addInt("Width", static_cast<int>(m_width), true);
  a->addInt("Height", static_cast<int>(m_height), true);
  a->addInt("Depth", static_cast<int>(m_depth), true);
  a->addInt("Size", static_cast<int>(getSizeInBytes()), true);
  // Bytes in one row of the top level, counted in whole blocks for compressed formats:
  // COMPRESSED_RGB_S3TC_DXT1 at width 10 takes 3 blocks of 8 bytes, so 24.
  const uint32_t pitch = pixel_format::computePitch(getPixelFormat(), m_width);
  a->addInt("Pitch", static_cast<int>(pitch), true);
  a->addInt("Slice Pitch", static_cast<int>(pitch * m_height), true);
  a->addInt("Mipmap Count", m_levelCount, true);
  a->addBool("Has Only Client Level 0", hasOnlyClientLevel0(), true);
  a->addBool("Is Render Target", isRenderTarget(), true);
  // Bound is tested first, so a failure is reported only for a texture that is not bound.
  a->addString("Bind Status", isBound() ? "bound" : hasBindFailed() ? "failed" : "not bound", true);
  a->push("Sampling State");
  a->addEnum("Min Filter", getMinFilter(), literals<E_TEXTURE_FILTER_TYPE>(), false);
  // The magnification filter is stored under the key "Max Filter", and the reader looks it up by
  // that same key.
  a->addEnum("Max Filter", getMagFilter(), literals<E_TEXTURE_FILTER_TYPE>(), false);
  a->addEnum("Wrap S", getWrapS(), literals<E_TEXTURE_CLAMP>(), false);
  a->addEnum("Wrap T", getWrapT(), literals<E_TEXTURE_CLAMP>(), false);
  a->addEnum("Wrap R", getWrapR(), literals<E_TEXTURE_CLAMP>(), false);
  a->addBool("Compare R To Texture", getCompareRToTexture(), false);
  a->addEnum("Compare Mode", getCompareMode(), literals<E_COMPARE_FUNC>(), false);
  a->addFloat("Anisotropy", m_anisotropy, false);
  a->addFloat("LOD Bias", m_lodBias, false);
  a->addFloat("Min LOD", m_minLOD, false);
  a->addFloat("Max LOD", m_maxLOD, false);
  a->pop();
}

// Applies the sampling group through the setters rather than by writing members. The push must
// name the group that serializeAttributes wrote, and the pop must run on every path, so an early
// return added between them would leave the group open.
void ITexture::deserializeAttributes(io::IAttributes* a, io::SAttributeReadWriteOptions*) {
  a->push("Sampling State");
  // An absent or unknown literal (-1) leaves that parameter as it is.
  const int minFilter = a->getEnum("Min Filter", literals<E_TEXTURE_FILTER_TYPE>());
  if (minFilter >= 0) setMinFilter(static_cast<E_TEXTURE_FILTER_TYPE>(minFilter));
  const int magFilter = a->getEnum("Max Filter", literals<E_TEXTURE_FILTER_TYPE>());
  if (magFilter >= 0) setMagFilter(static_cast<E_TEXTURE_FILTER_TYPE>(magFilter));
  const int wrapS = a->getEnum("Wrap S", literals<E_TEXTURE_CLAMP>());
  if (wrapS >= 0) setWrapS(static_cast<E_TEXTURE_CLAMP>(wrapS));
  const int wrapT = a->getEnum("Wrap T", literals<E_TEXTURE_CLAMP>());
  if (wrapT >= 0) setWrapT(static_cast<E_TEXTURE_CLAMP>(wrapT));
  const int wrapR = a->getEnum("Wrap R", literals<E_TEXTURE_CLAMP>());
  if (wrapR >= 0) setWrapR(static_cast<E_TEXTURE_CLAMP>(wrapR));
  // Only the enum reads have a value that means "leave as is". This flag and the floats below are
  // passed on as the attribute set returns them.
  setCompareRToTexture(a->getBool("Compare R To Texture"));
  const int compareMode = a->getEnum("Compare Mode", literals<E_COMPARE_FUNC>());
  if (compareMode >= 0) setCompareMode(static_cast<E_COMPARE_FUNC>(compareMode));
  const float anisotropy = a->getFloat("Anisotropy");
  // Anisotropy is raised to at least 1: a stored 0 becomes 1, while 16 stays 16.
  setAnisotropy(anisotropy < 1.0f ? 1.0f : anisotropy);
  setLODBias(a->getFloat("LOD Bias"));
  setMinLOD(a->getFloat("Min LOD"));
  setMaxLOD(a->getFloat("Max LOD"));
  a->pop();
}

}  // namespace video
}  // namespace strova

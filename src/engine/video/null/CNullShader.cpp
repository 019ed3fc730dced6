/*
 * Keeps a null shader's hash equal to the id it had when the hash was last taken, at construction
 * or after its attributes were read.
 */
#include "video/null/CNullShader.h"

namespace strova {
namespace video {

// No updateHash() is needed here: the hash starts at 0, which is also the id.
CNullShader::CNullShader(IVideoDriver* driver)
    : IShader(0, "", driver), m_hashValue(0), m_hashDirty(false), m_shaderSize(0) {}

CNullShader::CNullShader(unsigned short id, const char* name, IVideoDriver* driver)
    : IShader(id, name, driver), m_hashValue(0), m_hashDirty(false), m_shaderSize(0) {
  updateHash();
  m_vertexAttributeMask = 1;
}

void CNullShader::deserializeAttributes(io::IAttributes* in) {
  IShader::deserializeAttributes(in);
  updateHash();
}

void CNullShader::updateHash() {
  m_hashValue = m_id;
  m_hashDirty = false;
}

unsigned int CNullShader::getHashValue() {
  if (m_hashDirty) updateHash();
  return m_hashValue;
}

unsigned int CNullShader::getShaderSize() {
  if (m_hashDirty) updateHash();
  return m_shaderSize;
}

}  // namespace video
}  // namespace strova

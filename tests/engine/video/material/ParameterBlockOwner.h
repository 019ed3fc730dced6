// A minimal owner of a parameter value block for tests of the typed access: definitions laid
// out back to back in the order they are added, and a count of dirty notifications.
#pragma once

#include <vector>

#include "video/material/IMaterialParameters.h"

namespace strova {
namespace video {
namespace test {

struct SNoBase {};

class ParameterBlockOwner : public detail::IMaterialParameters<ParameterBlockOwner, SNoBase> {
 public:
  int DirtyCalls = 0;

  ~ParameterBlockOwner() { dropParameters(); }

  uint16_t add(const char* name, unsigned type, unsigned valueType, uint32_t arraySize) {
    const uint32_t offset = static_cast<uint32_t>(m_block.size());
    m_defs.emplace_back(core::SSharedString(name, true), static_cast<unsigned short>(type),
                        static_cast<unsigned char>(valueType), 255, arraySize, offset);
    m_block.resize(offset + arraySize * detail::SShaderParameterTypeInspection::ValueTypeSize[valueType], 0);
    return static_cast<uint16_t>(m_defs.size() - 1);
  }

  const SShaderParameterDef* getParameterDef(uint16_t id) const { return id < m_defs.size() ? &m_defs[id] : nullptr; }
  uint16_t getParameterDefCount() const { return static_cast<uint16_t>(m_defs.size()); }
  unsigned char* getParameterBlock() { return m_block.data(); }
  const unsigned char* getParameterBlock() const { return m_block.data(); }
  void setDirty() { ++DirtyCalls; }

  std::vector<unsigned char>& bytes() { return m_block; }
  unsigned char* elementBytes(uint16_t id, uint32_t k) { return element(m_defs[id], k); }

 private:
  std::vector<SShaderParameterDef> m_defs;
  std::vector<unsigned char> m_block;
};

}  // namespace test
}  // namespace video
}  // namespace strova

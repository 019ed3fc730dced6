// The dictionary of conventional uniform spellings behind guessShaderParameterType: the
// built-in spellings, then every display name lowered. Built once on first use and kept
// for the life of the process; only read afterwards.
#pragma once

#include <cstring>
#include <map>

#include "core/SAllocator.h"
#include "video/EShaderParameterTypes.h"

namespace strova {
namespace video {
namespace detail {

// Interns the lowered display names into the strings bank (SShaderParameterDef.cpp).
void fillShaderParameterTypeStringsBank(const core::stringc* loweredNames);

class CShaderParameterDictionary {
 public:
  static const CShaderParameterDictionary& get();

  E_SHADER_PARAMETER_TYPE find(const char* normalisedName) const;
  std::size_t size() const { return m_map.size(); }

 private:
  struct SLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
  };
  typedef std::map<const char*, E_SHADER_PARAMETER_TYPE, SLess,
                   core::SAllocator<std::pair<const char* const, E_SHADER_PARAMETER_TYPE>>>
      Map;

  CShaderParameterDictionary();
  void insert(const char* text, E_SHADER_PARAMETER_TYPE type);

  Map m_map;
  // Lowered display names; the map's keys point into them, so the array never moves.
  core::stringc m_displayNames[EPST_COUNT];
};

}  // namespace detail
}  // namespace video
}  // namespace strova

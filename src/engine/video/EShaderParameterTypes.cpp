#include "video/EShaderParameterTypes.h"

#include <cstring>
#include <map>

#include "core/SAllocator.h"
#include "video/ShaderParameterDictionary.h"

namespace strova {
namespace video {

namespace {

const char* const kTypeNames[] = {
    "Constant",
    "Color",
    "Texture",
    "Texture Matrix",
    "Texture Env Color",
    "Ambient Color",
    "Diffuse Color",
    "Specular Color",
    "Emsission Color",
    "Shininess",
    "Alpha Ref",
    "Bone Matrices",
    "Bone Texture",
    "Bone Texture Params",
    "Bone Quaternions",
    "Weight Mask",
    "ColorGen Constant Color",
    "Light",
    "Light Position",
    "Light Position in Object Space",
    "Light Direction",
    "Light Direction in Object Space",
    "Light Attenuation",
    "Light Ambient Color",
    "Light Diffuse Color",
    "Light Specular Color",
    "Light Spot Exponent",
    "Light Spot Cutoff",
    "Light Cone Angles",
    "Scene Ambient Light",
    "Fog Density",
    "Fog Start End",
    "Fog Color",
    "Clip Plane",
    "Texture Bias",
    "Point Size",
    "Model Matrix",
    "View Matrix",
    "Projection Matrix",
    "Model View Matrix",
    "Model View Projection Matrix",
    "Model Matrix Inverse",
    "View Matrix Inverse",
    "View Projection Matrix Inverse",
    "Model View Inverse",
    "Model View Projection Inverse",
    "Model Matrix Inverse Transpose",
    "View Matrix Inverse Transpose",
    "View Projection Matrix Inverse Transpose",
    "Model View Matrix Inverse Transpose",
    "Model View Projection Inverse Transpose",
    "Model Matrix Transpose",
    "View Matrix Transpose",
    "Model View Matrix Transpose",
    "Model View Projection Matrix Transpose",
    "Projection Matrix Inverse",
    "Projection Matrix Transpose",
    "Projection Matrix Inverse Transpose",
    "Camera Near and Far",
    "Eye Position",
    "Eye Position in Object Space",
    "Viewport",
    "Viewport Dimensions",
    "Viewport Dimensions Inverse",
    "Time",
    nullptr};

const char* const kValueTypeNames[] = {"ubyte",    "int",       "int2",      "int3",        "int4",
                                       "float",    "float2",    "float3",    "float4",      "float2x2",
                                       "float3x3", "float4x4",  "sampler2D", "sampler3D",   "samplerCUBE",
                                       "samplerRECT", "color",  "colorf",    "light",       nullptr};

void lowerAscii(core::stringc& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

}  // namespace

const char* const* getStringsInternal(E_SHADER_PARAMETER_TYPE*) { return kTypeNames; }
const char* const* getStringsInternal(E_SHADER_PARAMETER_VALUE_TYPE*) { return kValueTypeNames; }

E_SHADER_PARAMETER_TYPE guessShaderParameterType(const char* name) {
  const detail::CShaderParameterDictionary& dictionary = detail::CShaderParameterDictionary::get();
  if (!name) return EPST_UNKNOWN;
  // Brackets and what they hold and every digit go, letters are lowered, the rest stays:
  // Light0.Position and lightPosition[2] both become a dictionary spelling.
  core::stringc normalised;
  normalised.reserve(std::strlen(name));
  int depth = 0;
  for (const char* p = name; *p; ++p) {
    const char c = *p;
    if (c == '[') {
      ++depth;
      continue;
    }
    if (c == ']') {
      --depth;
      continue;
    }
    if (depth > 0) continue;
    if (c >= '0' && c <= '9') continue;
    normalised.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return dictionary.find(normalised.c_str());
}

unsigned char guessSubIdFromName(const char* name, const char* prefix) {
  if (!name || !prefix) return 255;
  core::stringc lowered(name);
  lowerAscii(lowered);
  const char* found = std::strstr(lowered.c_str(), prefix);
  if (!found) return 255;
  const char* p = found + std::strlen(prefix);
  while (*p && !(*p >= '0' && *p <= '9')) ++p;
  if (!*p) return 255;
  unsigned char value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = static_cast<unsigned char>(value * 10 + (*p - '0'));
  return value;
}

unsigned char guessSubIdFromName(const char* name, E_SHADER_PARAMETER_TYPE type) {
  const char* first = nullptr;
  const char* second = nullptr;
  if (type >= EPST_LIGHT_POSITION && type <= EPST_LIGHT_CONE_ANGLES) {
    first = "light";
  } else if (type == EPST_CLIP_PLANE) {
    first = "clipplane";
    second = "clip_plane";
  } else if (type == EPST_BONE_QUATERNIONS) {
    first = "bonequat";
    second = "bone_quat";
  } else if (isFogParameterType(type)) {
    first = "fog";
  } else if (type == EPST_TEXTURE_BIAS || type == EPST_TEXTURE) {
    first = "sampler";
    second = "texture";
  } else {
    return 255;
  }
  unsigned char id = guessSubIdFromName(name, first);
  if (id == 255 && second) id = guessSubIdFromName(name, second);
  return id;
}

}  // namespace video
}  // namespace strova

/*
 * Names shader parameter meanings and value types, and derives a meaning and an index from a
 * uniform's name. The two guesses are separate passes over the same name: guessShaderParameterType
 * drops digits and bracketed text before asking the dictionary, while guessSubIdFromName keeps
 * them, because the digits are what it reads. The type found by the first can be passed to the
 * second, which then picks the prefix to search for. Both work on a temporary lowered copy and
 * report failure by value, EPST_UNKNOWN or 255.
 */
#include "video/EShaderParameterTypes.h"

#include <cstring>
#include <map>

#include "core/SAllocator.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "core/SScopedProcessArray.h"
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

// Copies length characters and the terminating zero, lowering ASCII letters.
void lowerAscii(const char* text, char* out, int length) {
  // The bound includes index length itself, so out needs room for length + 1 characters.
  for (int i = 0; i <= length; ++i) {
    const char c = text[i];
    out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
}

}  // namespace

const char* const* getStringsInternal(E_SHADER_PARAMETER_TYPE*) { return kTypeNames; }
const char* const* getStringsInternal(E_SHADER_PARAMETER_VALUE_TYPE*) { return kValueTypeNames; }

E_SHADER_PARAMETER_TYPE guessShaderParameterType(const char* name) {
  const detail::CShaderParameterDictionary& dictionary = detail::CShaderParameterDictionary::get();
  if (!name) return EPST_UNKNOWN;
  // Brackets and what they hold and every digit go, letters are lowered, the rest stays:
  // Light0.Position and lightPosition[2] both become a dictionary spelling.
  core::SScopedEnableProcessBufferHeapExcess excess;
  // Filtering only removes characters, so the name's length plus the zero is enough and the loop
  // needs no bounds check. The buffer is declared after excess and is therefore released first,
  // while that scope is still open.
  core::SScopedProcessArray<char> buffer =
      core::SScopedProcessArray<char>::allocate(static_cast<int>(std::strlen(name)) + 1);
  char* out = buffer.get();
  if (!out) return EPST_UNKNOWN;
  char* end = out;
  int depth = 0;
  for (const char* p = name; *p; ++p) {
    const char c = *p;
    if (c == '[') {
      ++depth;
    } else if (c == ']') {
      // A stray closing bracket takes depth below zero, which is why the copy below tests for
      // depth <= 0 and not for exactly 0.
      --depth;
    } else if (depth <= 0 && !(c >= '0' && c <= '9')) {
      *end++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  *end = '\0';
  return dictionary.find(out);
}

unsigned char guessSubIdFromName(const char* name, const char* prefix) {
  // 255 doubles as the failure value, so a name whose number really is 255 looks the same as one
  // without a number.
  if (!name || !prefix) return 255;
  core::SScopedEnableProcessBufferHeapExcess excess;
  const int length = static_cast<int>(std::strlen(name));
  core::SScopedProcessArray<char> buffer = core::SScopedProcessArray<char>::allocate(length + 1);
  char* lowered = buffer.get();
  if (!lowered) return 255;
  lowerAscii(name, lowered, length);
  // Only the name was lowered, so prefix must already be in lower case to match.
  const char* found = std::strstr(lowered, prefix);
  if (!found) return 255;
  // Text between the prefix and the number is skipped: with "light", both "Light2.Position" and
  // "lightPosition[2]" give 2.
  const char* p = found + std::strlen(prefix);
  while (*p && !(*p >= '0' && *p <= '9')) ++p;
  if (!*p) return 255;
  unsigned char value = 0;
  // The cast after each digit does the wrapping: "light300" runs through 3 and 30 to 300 - 256 =
  // 44.
  for (; *p >= '0' && *p <= '9'; ++p) value = static_cast<unsigned char>(value * 10 + (*p - '0'));
  return value;
}

unsigned char guessSubIdFromName(const char* name, E_SHADER_PARAMETER_TYPE type) {
  const char* first = nullptr;
  const char* second = nullptr;
  // EPST_LIGHT lies just below this range and EPST_SCENE_AMBIENT_LIGHT just above it, so neither
  // gets an index.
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
  // "texture1Sampler" has no digit after "sampler" and yields 255 there, then 1 from "texture".
  if (id == 255 && second) id = guessSubIdFromName(name, second);
  return id;
}

}  // namespace video
}  // namespace strova

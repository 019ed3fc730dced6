// Engine meanings and value types of shader parameters (uniforms), material parameters
// and global parameters, with their display names and the guessing of a meaning from a
// uniform's name.
//
// Shader authors declare no meanings: guessShaderParameterType looks the uniform name up in
// a dictionary of conventional spellings (brackets and digits dropped, letters lowered),
// and guessSubIdFromName finds the light, fog, clip-plane, bone or texture index in it.
// Types EPST_POINT_SIZE to EPST_TIME are supplied by the driver itself.
#pragma once

namespace strova {
namespace video {

enum E_SHADER_PARAMETER_TYPE {
  EPST_CONSTANT = 0,
  EPST_COLOR,
  EPST_TEXTURE,
  EPST_TEXTURE_MATRIX,
  EPST_TEXTURE_ENV_COLOR,
  EPST_AMBIENT_COLOR,
  EPST_DIFFUSE_COLOR,
  EPST_SPECULAR_COLOR,
  EPST_EMISSION_COLOR,
  EPST_SHININESS,
  EPST_ALPHA_REF,
  EPST_BONE_MATRICES,
  EPST_BONE_TEXTURE,
  EPST_BONE_TEXTURE_PARAMS,
  EPST_BONE_QUATERNIONS,
  EPST_WEIGHT_MASK,
  EPST_COLORGEN_CONSTANT_COLOR,
  EPST_LIGHT,
  EPST_LIGHT_POSITION,
  EPST_LIGHT_POSITION_OBJECT_SPACE,
  EPST_LIGHT_DIRECTION,
  EPST_LIGHT_DIRECTION_OBJECT_SPACE,
  EPST_LIGHT_ATTENUATION,
  EPST_LIGHT_AMBIENT_COLOR,
  EPST_LIGHT_DIFFUSE_COLOR,
  EPST_LIGHT_SPECULAR_COLOR,
  EPST_LIGHT_SPOT_EXPONENT,
  EPST_LIGHT_SPOT_CUTOFF,
  EPST_LIGHT_CONE_ANGLES,
  EPST_SCENE_AMBIENT_LIGHT,
  EPST_FOG_DENSITY,
  EPST_FOG_START_END,
  EPST_FOG_COLOR,
  EPST_CLIP_PLANE,
  EPST_TEXTURE_BIAS,
  EPST_POINT_SIZE,
  EPST_MODEL_MATRIX,
  EPST_VIEW_MATRIX,
  EPST_PROJECTION_MATRIX,
  EPST_MODEL_VIEW_MATRIX,
  EPST_MODEL_VIEW_PROJECTION_MATRIX,
  EPST_MODEL_MATRIX_INVERSE,
  EPST_VIEW_MATRIX_INVERSE,
  EPST_VIEW_PROJECTION_MATRIX_INVERSE,
  EPST_MODEL_VIEW_INVERSE,
  EPST_MODEL_VIEW_PROJECTION_INVERSE,
  EPST_MODEL_MATRIX_INVERSE_TRANSPOSE,
  EPST_VIEW_MATRIX_INVERSE_TRANSPOSE,
  EPST_VIEW_PROJECTION_MATRIX_INVERSE_TRANSPOSE,
  EPST_MODEL_VIEW_MATRIX_INVERSE_TRANSPOSE,
  EPST_MODEL_VIEW_PROJECTION_INVERSE_TRANSPOSE,
  EPST_MODEL_MATRIX_TRANSPOSE,
  EPST_VIEW_MATRIX_TRANSPOSE,
  EPST_MODEL_VIEW_MATRIX_TRANSPOSE,
  EPST_MODEL_VIEW_PROJECTION_MATRIX_TRANSPOSE,
  EPST_PROJECTION_MATRIX_INVERSE,
  EPST_PROJECTION_MATRIX_TRANSPOSE,
  EPST_PROJECTION_MATRIX_INVERSE_TRANSPOSE,
  EPST_CAMERA_NEAR_AND_FAR,
  EPST_EYE_POSITION,
  EPST_EYE_POSITION_OBJECT_SPACE,
  EPST_VIEWPORT,
  EPST_VIEWPORT_DIMENSIONS,
  EPST_VIEWPORT_DIMENSIONS_INVERSE,
  EPST_TIME,
  EPST_COUNT,
  EPST_UNKNOWN = 255
};

enum E_SHADER_PARAMETER_VALUE_TYPE {
  ESPVT_UBYTE = 0,
  ESPVT_INT,
  ESPVT_INT2,
  ESPVT_INT3,
  ESPVT_INT4,
  ESPVT_FLOAT,
  ESPVT_FLOAT2,
  ESPVT_FLOAT3,
  ESPVT_FLOAT4,
  ESPVT_FLOAT2X2,
  ESPVT_FLOAT3X3,
  ESPVT_FLOAT4X4,
  ESPVT_SAMPLER2D,
  ESPVT_SAMPLER3D,
  ESPVT_SAMPLERCUBE,
  ESPVT_SAMPLERRECT,
  ESPVT_COLOR,
  ESPVT_COLORF,
  ESPVT_LIGHT,
  ESPVT_COUNT,
  ESPVT_UNKNOWN = 255
};

inline bool isLightParameterType(unsigned int type) {
  return type >= EPST_LIGHT_POSITION && type <= EPST_LIGHT_CONE_ANGLES;
}
inline bool isFogParameterType(unsigned int type) { return type >= EPST_FOG_DENSITY && type <= EPST_FOG_COLOR; }
// The parameters that the driver computes and that shaders keep at the front of their tables.
inline bool isEngineSuppliedParameterType(unsigned int type) { return type >= EPST_POINT_SIZE && type <= EPST_TIME; }
inline bool isSamplerValueType(unsigned int valueType) {
  return valueType >= ESPVT_SAMPLER2D && valueType <= ESPVT_SAMPLERRECT;
}

const char* const* getStringsInternal(E_SHADER_PARAMETER_TYPE*);
const char* const* getStringsInternal(E_SHADER_PARAMETER_VALUE_TYPE*);

// The engine type of a uniform name, EPST_UNKNOWN when the dictionary has no entry for it.
E_SHADER_PARAMETER_TYPE guessShaderParameterType(const char* name);
// The 8-bit number after the first occurrence of prefix (after skipping to its first
// digit), wrapping modulo 256; 255 when there is none.
unsigned char guessSubIdFromName(const char* name, const char* prefix);
unsigned char guessSubIdFromName(const char* name, E_SHADER_PARAMETER_TYPE type);

}  // namespace video
}  // namespace strova

/*
 * Pins the text side of shader parameters: the names the engine writes for parameter and value
 * types, and the way a uniform's name is turned back into a type and a sub id. Two tables hold the
 * expected data, one of display names indexed by type number and one of accepted spellings grouped
 * by type number. The spelling tests run both tables through guessShaderParameterType, the second
 * of them using the spellings to decide which display names to leave out. The remaining tests use
 * small case lists for digits, brackets, capitals and trailing numbers. Type numbers are written
 * as plain integers, so renumbering the enum breaks these tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "video/EShaderParameterTypes.h"

using namespace strova::video;

namespace {

// The display names in value order, as the engine writes parameter types to text.
const char* const kDisplayNames[] = {
    "Constant", "Color", "Texture", "Texture Matrix", "Texture Env Color", "Ambient Color", "Diffuse Color",
    "Specular Color", "Emsission Color", "Shininess", "Alpha Ref", "Bone Matrices", "Bone Texture",
    "Bone Texture Params", "Bone Quaternions", "Weight Mask", "ColorGen Constant Color", "Light", "Light Position",
    "Light Position in Object Space", "Light Direction", "Light Direction in Object Space", "Light Attenuation",
    "Light Ambient Color", "Light Diffuse Color", "Light Specular Color", "Light Spot Exponent",
    "Light Spot Cutoff", "Light Cone Angles", "Scene Ambient Light", "Fog Density", "Fog Start End", "Fog Color",
    "Clip Plane", "Texture Bias", "Point Size", "Model Matrix", "View Matrix", "Projection Matrix",
    "Model View Matrix", "Model View Projection Matrix", "Model Matrix Inverse", "View Matrix Inverse",
    "View Projection Matrix Inverse", "Model View Inverse", "Model View Projection Inverse",
    "Model Matrix Inverse Transpose", "View Matrix Inverse Transpose", "View Projection Matrix Inverse Transpose",
    "Model View Matrix Inverse Transpose", "Model View Projection Inverse Transpose", "Model Matrix Transpose",
    "View Matrix Transpose", "Model View Matrix Transpose", "Model View Projection Matrix Transpose",
    "Projection Matrix Inverse", "Projection Matrix Transpose", "Projection Matrix Inverse Transpose",
    "Camera Near and Far", "Eye Position", "Eye Position in Object Space", "Viewport", "Viewport Dimensions",
    "Viewport Dimensions Inverse", "Time"};

// One parameter type with the names that must be guessed as it. The type is an int so that the
// table can be compared directly with the guessed value.
struct Spellings {
  int type;
  std::vector<const char*> texts;
};

// Types 1, 17 and 28 have no group here, because they are reached only by their lowered display
// names. A name added to this list is also left out of the display name test, which skips a text
// found in any group.
const std::vector<Spellings>& conventionalSpellings() {
  // Built on the first call and kept for the rest of the run, so the tests share one list and the
  // returned reference stays valid.
  static const std::vector<Spellings> list = {
      {0, {"constant"}},
      {2, {"sampler", "texture"}},
      {3, {"mattexcoord", "texture_matrix", "texturematrix"}},
      {4, {"textureenvcolor"}},
      {5, {"ambientcolor", "ambientcolormaterial"}},
      {6, {"diffusecolor", "diffusecolormaterial"}},
      {7, {"specularcolor", "specularcolormaterial"}},
      {8, {"emissioncolor", "emissioncolormaterial"}},
      {9, {"shininess", "shininesscolormaterial", "specularpower"}},
      {10, {"alpha_ref", "alpharef"}},
      {11, {"bone_matrices", "bonematrices"}},
      {12, {"bone_texture", "bonetexture"}},
      {13, {"bone_texture_params", "bonetextureparams"}},
      {14, {"bone_quat", "bonequat"}},
      {15, {"weight_mask", "weightmask"}},
      {16, {"colorgencolor"}},
      {18, {"light.position", "light_position", "lightpos", "lightposition"}},
      {19, {"light.positionos", "light_positionos", "lightpositionos", "lightposos"}},
      {20, {"light.direction", "light_direction", "lightdir", "lightdirection"}},
      {21, {"light.directionos", "light_directionos", "lightdirectionos", "lightdiros"}},
      {22, {"light.attenuation", "light_attenuation", "lightattenuation"}},
      {23, {"light.ambient_color", "light.ambientcolor", "light_ambient_color", "lightambientcolor"}},
      {24, {"light.diffuse_color", "light.diffusecolor", "light_diffuse_color", "lightcolor", "lightdiffusecolor"}},
      {25, {"light.specular_color", "light.specularcolor", "light_specular_color", "lightspecularcolor"}},
      {26, {"light.spot_exponent", "light.spotexponent", "light_spot_exponent", "lightspotexponent"}},
      {27, {"light.spot_cutoff", "light.spotcutoff", "light_spot_cutoff", "lightspotcutoff"}},
      {29, {"ambient_light", "ambient_light_model", "ambientlight", "ambientlightmodel", "scene_ambient",
            "scene_ambient_light", "sceneambient", "sceneambientlight"}},
      {30, {"fog.density", "fog_density", "fogdensity"}},
      {31, {"fog.start_end", "fog.startend", "fog_start_end", "fog_startend", "fogstartend"}},
      {32, {"fog.color", "fog_color", "fogcolor"}},
      {33, {"clip_plane", "clipplane"}},
      {34, {"sampler_bias", "texture_bias"}},
      {35, {"pointsize"}},
      {36, {"matmodel", "matworld", "world", "worldmatrix"}},
      {37, {"matview", "view", "viewmatrix"}},
      {38, {"matprojection", "projection", "projectionmatrix"}},
      {39, {"matmodelview", "matworldview", "modelview", "modelviewmatrix", "worldview", "worldviewmatrix"}},
      {40, {"matmodelviewprojection", "matworldviewprojection", "matwvp", "modelviewprojection",
            "worldviewprojection", "worldviewprojectionmatrix", "wvp"}},
      {41, {"matmodeli", "matmodelinv", "matworldi", "matworldinv", "modeli", "modelinv", "modelinverse", "worldi",
            "worldinv", "worldinverse"}},
      {42, {"matviewi", "matviewinv", "viewi", "viewinv", "viewinverse"}},
      {43, {"matviewprojectioni", "matviewprojectioninv", "viewprojectioni", "viewprojectioninv",
            "viewprojectioninverse"}},
      {44, {"matmodelviewi", "matmodelviewinv", "matworldviewi", "matworldviewinv", "modelviewi", "modelviewinv",
            "modelviewinverse", "worldviewi", "worldviewinv", "worldviewinverse"}},
      {45, {"matmodelviewprojectioni", "matmodelviewprojectioninv", "matworldviewprojectioni",
            "matworldviewprojectioninv", "modelviewprojectioni", "modelviewprojectioninv",
            "modelviewprojectioninverse", "worldviewprojectioni", "worldviewprojectioninv",
            "worldviewprojectioninverse"}},
      {46, {"matmodelit", "matworldit", "modelinversetransposed", "worldinversetransposed", "worldit"}},
      {47, {"matviewit", "viewinversetransposed", "viewit"}},
      {48, {"matviewprojectionit", "viewprojectioninversetransposed", "viewprojectionit"}},
      {49, {"matmodelviewit", "matworldviewit", "modelviewinversetransposed", "modelviewit",
            "worldviewinversetransposed", "worldviewit"}},
      {50, {"matmodelviewprojectionit", "matworldviewprojectionit", "modelviewprojectioninversetransposed",
            "modelviewprojectionit", "worldviewprojectioninversetransposed", "worldviewprojectionit"}},
      {51, {"matmodelt", "matmodeltrans", "matworldt", "matworldtrans", "modelt", "modeltrans", "modeltransposed",
            "worldt", "worldtrans", "worldtransposed"}},
      {52, {"matviewt", "matviewtrans", "viewt", "viewtrans"}},
      {53, {"matmodelviewt", "matmodelviewtrans", "matworldviewt", "matworldviewtrans", "modelviewt",
            "modelviewtrans", "modelviewtransposed", "worldviewt", "worldviewtrans", "worldviewtransposed"}},
      {54, {"matmodelviewprojectiont", "matmodelviewprojectiontrans", "matworldviewprojectiont",
            "matworldviewprojectiontrans", "modelviewprojectiont", "modelviewprojectiontrans",
            "modelviewprojectiontransposed", "worldviewprojectiont", "worldviewprojectiontrans",
            "worldviewprojectiontransposed", "wvpt"}},
      {55, {"matprojectioni", "matprojectioninv", "projectioni", "projectioninv", "projectioninverse"}},
      {56, {"matprojectiont", "matprojectiontrans", "projectiont", "projectiontrans", "projectiontransposed"}},
      {57, {"matprojectionit", "projectioninversetransposed", "projectionit"}},
      {58, {"camnearandfar"}},
      {59, {"camera_pos", "camera_position", "camerapos", "cameraposition", "eye_pos", "eye_position", "eyepos",
            "eyeposition"}},
      {60, {"camera_positionos", "camera_posos", "camerapositionos", "cameraposos", "eye_positionos", "eye_posos",
            "eyepositionos", "eyeposos"}},
      {61, {"viewport"}},
      {62, {"viewportdimension", "viewportsize"}},
      {63, {"viewportdimensioni", "viewportdimensioninv"}},
      {64, {"systemtime", "time"}},
  };
  return list;
}

// Gives the lower-case form of a display name and keeps its blanks, so "Fog Start End" becomes
// "fog start end" and not the conventional "fogstartend".
std::string lowered(const char* text) {
  std::string s(text);
  // The inner cast matters where char is signed: tolower is undefined for negative values other
  // than EOF.
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Checks both string tables entry by entry and then their null terminators, which code walking a
// table without a count depends on.
TEST(ShaderParameterNames, DisplayNameTables) {
  // The null pointer is never a real object here. Its static type alone selects the overload, and
  // with it the table for parameter types or value types.
  const char* const* names = getStringsInternal(static_cast<E_SHADER_PARAMETER_TYPE*>(nullptr));
  for (int i = 0; i < 65; ++i) EXPECT_STREQ(names[i], kDisplayNames[i]) << i;
  // Types run from 0 to 64, so index 65 must hold the terminator. A type added to the engine's
  // table moves it and fails here until kDisplayNames and the loop bounds are extended.
  EXPECT_EQ(names[65], nullptr);
  const char* const* values = getStringsInternal(static_cast<E_SHADER_PARAMETER_VALUE_TYPE*>(nullptr));
  const char* expected[] = {"ubyte",     "int",       "int2",        "int3",        "int4",  "float",  "float2",
                            "float3",    "float4",    "float2x2",    "float3x3",    "float4x4",
                            "sampler2D", "sampler3D", "samplerCUBE", "samplerRECT", "color", "colorf", "light"};
  // Nineteen value types, 0 to 18, followed by the terminator at index 19.
  for (int i = 0; i < 19; ++i) EXPECT_STREQ(values[i], expected[i]) << i;
  EXPECT_EQ(values[19], nullptr);
}

// These spellings are already lower case and free of digits, so this is the plain lookup.
// Treatment of raw uniform names is tested separately below.
TEST(ShaderParameterNames, EveryConventionalSpelling) {
  for (const Spellings& group : conventionalSpellings())
    for (const char* text : group.texts) EXPECT_EQ(guessShaderParameterType(text), group.type) << text;
}

// A lowered display name must also be recognised, unless the same text is already a conventional
// spelling. Five one-word names are skipped for that reason: "constant", "texture", "shininess",
// "viewport" and "time". The other 60 are looked up.
TEST(ShaderParameterNames, LoweredDisplayNamesAreSpellingsWhenNoConventionalOneWins) {
  std::vector<std::string> conventional;
  for (const Spellings& group : conventionalSpellings())
    for (const char* text : group.texts) conventional.push_back(text);
  for (int type = 0; type < 65; ++type) {
    const std::string text = lowered(kDisplayNames[type]);
    bool taken = false;
    // The comparison covers the groups of every type, not just the current one, since a text
    // claimed by another type could not lead back to this one.
    for (const std::string& c : conventional) taken = taken || c == text;
    if (taken) continue;  // the first insertion stands
    // Blanks survive normalisation, so the text is its own key.
    EXPECT_EQ(guessShaderParameterType(text.c_str()), type) << text;
  }
  // Types reached only through their display names.
  EXPECT_EQ(guessShaderParameterType("Color"), EPST_COLOR);
  // Capitals do not matter: "Light" and "light cone angles" are both found, although one is given
  // as displayed and the other already lowered.
  EXPECT_EQ(guessShaderParameterType("Light"), EPST_LIGHT);
  EXPECT_EQ(guessShaderParameterType("light cone angles"), EPST_LIGHT_CONE_ANGLES);
}

// Digits and bracketed indices are dropped and capitals lowered before the lookup, while dots and
// underscores stay. "Light[3].Diffuse_Color" thus becomes "light.diffuse_color", which is type 24.
// The result 255 means that no type was found.
TEST(ShaderParameterNames, NormalisationOfUniformNames) {
  const struct {
    const char* name;
    int type;
  } cases[] = {
      {"Light0.Position", 18},
      {"lightPosition[2]", 18},
      {"WorldViewProj", 255},
      {"u_time", 255},
      {"ModelViewProjectionMatrix", 255},
      {"WorldViewProjectionMatrix", 40},
      {"Light[3].Diffuse_Color", 24},
      {"12345", 255},
      {"", 255},
      {"Fog[1][2].Color", 32},
      {"Texture10", 2},
  };
  // Matching is on the whole name: "u_time" fails although "time" is a spelling, and
  // "WorldViewProj" is not completed to a longer one. "ModelViewProjectionMatrix" fails too, as
  // its display name has blanks and the list holds only the "World" form with that ending. "12345"
  // has nothing left after its digits are dropped.
  for (const auto& c : cases) EXPECT_EQ(guessShaderParameterType(c.name), c.type) << c.name;
}

// The sub id is the number that follows a keyword belonging to the given type. Here 255 means that
// there is none, as for "lightPos", which has no digits.
TEST(ShaderParameterNames, SubIds) {
  const struct {
    const char* name;
    int type;
    int id;
  } cases[] = {
      {"LightPos2", 18, 2},      {"lightPos", 18, 255},     {"tex", 2, 255},         {"Texture10", 2, 10},
      {"Light300", 20, 44},      {"clip_plane1", 33, 1},    {"ClipPlane3", 33, 3},   {"bone_quat7", 14, 7},
      {"BoneQuat2", 14, 2},      {"Fog1.Color", 32, 1},     {"sampler_bias4", 34, 4}, {"Light3", 36, 255},
      {"LightDir12x", 20, 12},
  };
  // The type decides which keyword is sought, so "Light3" has no id when asked about type 36, a
  // matrix. Text after the number is ignored, giving 12 for "LightDir12x". The id is kept to eight
  // bits: 300 comes back as 300 - 256 = 44.
  for (const auto& c : cases)
    EXPECT_EQ(guessSubIdFromName(c.name, static_cast<E_SHADER_PARAMETER_TYPE>(c.type)), c.id) << c.name;
  // The overload taking a keyword finds it anywhere in the name, whatever its case, and the digits
  // need not follow it directly.
  EXPECT_EQ(guessSubIdFromName("abcLIGHTxyz9", "light"), 9);
  EXPECT_EQ(guessSubIdFromName("nolight", "light"), 255);
}

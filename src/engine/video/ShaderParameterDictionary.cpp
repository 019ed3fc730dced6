/*
 * Builds a sorted map from lower-case uniform spellings to shader parameter types and answers
 * lookups from it. The constructor inserts the hand-written groups first and the lowered display
 * names second, so on a clash the hand-written spelling keeps its type. The map's keys are bare
 * pointers into string literals or into the dictionary's own name array, and both stay in place as
 * long as the map does. Once the map is complete, the lowered names go to the strings bank.
 */
#include "video/ShaderParameterDictionary.h"

namespace strova {
namespace video {
namespace detail {

namespace {

// One type with its spellings. The list carries no length; a null pointer ends it.
struct SSpellings {
  E_SHADER_PARAMETER_TYPE type;
  const char* const* texts;
};

// Appends the null that ends the constructor's inner loop, so a spelling can be added to a group
// without touching a count. Spellings have to be lower case like the lowered display names,
// because find compares exact bytes.
#define KESTR_SPELLINGS(name, ...) const char* const name[] = {__VA_ARGS__, nullptr}

// The number in a list's name is the numeric value of its type, not a running count. 1, 17 and 28
// have no list, so no hand-written spelling leads to those values.
KESTR_SPELLINGS(k0, "constant");
KESTR_SPELLINGS(k2, "sampler", "texture");
KESTR_SPELLINGS(k3, "mattexcoord", "texture_matrix", "texturematrix");
KESTR_SPELLINGS(k4, "textureenvcolor");
KESTR_SPELLINGS(k5, "ambientcolor", "ambientcolormaterial");
KESTR_SPELLINGS(k6, "diffusecolor", "diffusecolormaterial");
KESTR_SPELLINGS(k7, "specularcolor", "specularcolormaterial");
KESTR_SPELLINGS(k8, "emissioncolor", "emissioncolormaterial");
KESTR_SPELLINGS(k9, "shininess", "shininesscolormaterial", "specularpower");
KESTR_SPELLINGS(k10, "alpha_ref", "alpharef");
KESTR_SPELLINGS(k11, "bone_matrices", "bonematrices");
KESTR_SPELLINGS(k12, "bone_texture", "bonetexture");
KESTR_SPELLINGS(k13, "bone_texture_params", "bonetextureparams");
KESTR_SPELLINGS(k14, "bone_quat", "bonequat");
KESTR_SPELLINGS(k15, "weight_mask", "weightmask");
KESTR_SPELLINGS(k16, "colorgencolor");
// Dots and underscores are ordinary characters of the key. "light.position", "light_position" and
// "lightposition" each need an entry of their own, since find does not fold one into another.
KESTR_SPELLINGS(k18, "light.position", "light_position", "lightpos", "lightposition");
KESTR_SPELLINGS(k19, "light.positionos", "light_positionos", "lightpositionos", "lightposos");
KESTR_SPELLINGS(k20, "light.direction", "light_direction", "lightdir", "lightdirection");
KESTR_SPELLINGS(k21, "light.directionos", "light_directionos", "lightdirectionos", "lightdiros");
KESTR_SPELLINGS(k22, "light.attenuation", "light_attenuation", "lightattenuation");
KESTR_SPELLINGS(k23, "light.ambient_color", "light.ambientcolor", "light_ambient_color", "lightambientcolor");
KESTR_SPELLINGS(k24, "light.diffuse_color", "light.diffusecolor", "light_diffuse_color", "lightcolor",
                "lightdiffusecolor");
KESTR_SPELLINGS(k25, "light.specular_color", "light.specularcolor", "light_specular_color", "lightspecularcolor");
KESTR_SPELLINGS(k26, "light.spot_exponent", "light.spotexponent", "light_spot_exponent", "lightspotexponent");
KESTR_SPELLINGS(k27, "light.spot_cutoff", "light.spotcutoff", "light_spot_cutoff", "lightspotcutoff");
KESTR_SPELLINGS(k29, "ambient_light", "ambient_light_model", "ambientlight", "ambientlightmodel", "scene_ambient",
                "scene_ambient_light", "sceneambient", "sceneambientlight");
KESTR_SPELLINGS(k30, "fog.density", "fog_density", "fogdensity");
KESTR_SPELLINGS(k31, "fog.start_end", "fog.startend", "fog_start_end", "fog_startend", "fogstartend");
KESTR_SPELLINGS(k32, "fog.color", "fog_color", "fogcolor");
KESTR_SPELLINGS(k33, "clip_plane", "clipplane");
KESTR_SPELLINGS(k34, "sampler_bias", "texture_bias");
KESTR_SPELLINGS(k35, "pointsize");
KESTR_SPELLINGS(k36, "matmodel", "matworld", "world", "worldmatrix");
KESTR_SPELLINGS(k37, "matview", "view", "viewmatrix");
KESTR_SPELLINGS(k38, "matprojection", "projection", "projectionmatrix");
KESTR_SPELLINGS(k39, "matmodelview", "matworldview", "modelview", "modelviewmatrix", "worldview", "worldviewmatrix");
KESTR_SPELLINGS(k40, "matmodelviewprojection", "matworldviewprojection", "matwvp", "modelviewprojection",
                "worldviewprojection", "worldviewprojectionmatrix", "wvp");
// From here the matrix groups come in blocks by suffix: i, inv or inverse for the inverse (41 to
// 45), it or inversetransposed for the inverse transposed (46 to 50), and t, trans or transposed
// for the transposed (51 to 54). Spellings with "model" and with "world" share a type throughout.
KESTR_SPELLINGS(k41, "matmodeli", "matmodelinv", "matworldi", "matworldinv", "modeli", "modelinv", "modelinverse",
                "worldi", "worldinv", "worldinverse");
KESTR_SPELLINGS(k42, "matviewi", "matviewinv", "viewi", "viewinv", "viewinverse");
KESTR_SPELLINGS(k43, "matviewprojectioni", "matviewprojectioninv", "viewprojectioni", "viewprojectioninv",
                "viewprojectioninverse");
KESTR_SPELLINGS(k44, "matmodelviewi", "matmodelviewinv", "matworldviewi", "matworldviewinv", "modelviewi",
                "modelviewinv", "modelviewinverse", "worldviewi", "worldviewinv", "worldviewinverse");
KESTR_SPELLINGS(k45, "matmodelviewprojectioni", "matmodelviewprojectioninv", "matworldviewprojectioni",
                "matworldviewprojectioninv", "modelviewprojectioni", "modelviewprojectioninv",
                "modelviewprojectioninverse", "worldviewprojectioni", "worldviewprojectioninv",
                "worldviewprojectioninverse");
KESTR_SPELLINGS(k46, "matmodelit", "matworldit", "modelinversetransposed", "worldinversetransposed", "worldit");
KESTR_SPELLINGS(k47, "matviewit", "viewinversetransposed", "viewit");
KESTR_SPELLINGS(k48, "matviewprojectionit", "viewprojectioninversetransposed", "viewprojectionit");
KESTR_SPELLINGS(k49, "matmodelviewit", "matworldviewit", "modelviewinversetransposed", "modelviewit",
                "worldviewinversetransposed", "worldviewit");
KESTR_SPELLINGS(k50, "matmodelviewprojectionit", "matworldviewprojectionit", "modelviewprojectioninversetransposed",
                "modelviewprojectionit", "worldviewprojectioninversetransposed", "worldviewprojectionit");
KESTR_SPELLINGS(k51, "matmodelt", "matmodeltrans", "matworldt", "matworldtrans", "modelt", "modeltrans",
                "modeltransposed", "worldt", "worldtrans", "worldtransposed");
// This block has no viewprojection group, so the step between blocks is not constant: view goes
// 42, 47, 52, but modelview goes 44, 49, 53. Do not derive one type from another by adding 5.
KESTR_SPELLINGS(k52, "matviewt", "matviewtrans", "viewt", "viewtrans");
KESTR_SPELLINGS(k53, "matmodelviewt", "matmodelviewtrans", "matworldviewt", "matworldviewtrans", "modelviewt",
                "modelviewtrans", "modelviewtransposed", "worldviewt", "worldviewtrans", "worldviewtransposed");
KESTR_SPELLINGS(k54, "matmodelviewprojectiont", "matmodelviewprojectiontrans", "matworldviewprojectiont",
                "matworldviewprojectiontrans", "modelviewprojectiont", "modelviewprojectiontrans",
                "modelviewprojectiontransposed", "worldviewprojectiont", "worldviewprojectiontrans",
                "worldviewprojectiontransposed", "wvpt");
// The projection matrix alone has its three variants here, after the combined matrices, in the
// order inverse, transposed, inverse transposed.
KESTR_SPELLINGS(k55, "matprojectioni", "matprojectioninv", "projectioni", "projectioninv", "projectioninverse");
KESTR_SPELLINGS(k56, "matprojectiont", "matprojectiontrans", "projectiont", "projectiontrans",
                "projectiontransposed");
KESTR_SPELLINGS(k57, "matprojectionit", "projectioninversetransposed", "projectionit");
KESTR_SPELLINGS(k58, "camnearandfar");
KESTR_SPELLINGS(k59, "camera_pos", "camera_position", "camerapos", "cameraposition", "eye_pos", "eye_position",
                "eyepos", "eyeposition");
KESTR_SPELLINGS(k60, "camera_positionos", "camera_posos", "camerapositionos", "cameraposos", "eye_positionos",
                "eye_posos", "eyepositionos", "eyeposos");
KESTR_SPELLINGS(k61, "viewport");
KESTR_SPELLINGS(k62, "viewportdimension", "viewportsize");
KESTR_SPELLINGS(k63, "viewportdimensioni", "viewportdimensioninv");
KESTR_SPELLINGS(k64, "systemtime", "time");

#undef KESTR_SPELLINGS

// Uses one number both as the enumeration value and as the list's name, so the two cannot drift
// apart within the table. The cast hides the enumerator names from the compiler, so the numbers
// here must be changed along with any renumbering of E_SHADER_PARAMETER_TYPE.
#define KESTR_ENTRY(n) {static_cast<E_SHADER_PARAMETER_TYPE>(n), k##n}
// The constructor sees only the lists named here; a new list takes effect once it has its entry.
// The order of entries matters only for a text found in two lists, where the earlier entry wins.
const SSpellings kSpellings[] = {
    KESTR_ENTRY(0),  KESTR_ENTRY(2),  KESTR_ENTRY(3),  KESTR_ENTRY(4),  KESTR_ENTRY(5),  KESTR_ENTRY(6),
    KESTR_ENTRY(7),  KESTR_ENTRY(8),  KESTR_ENTRY(9),  KESTR_ENTRY(10), KESTR_ENTRY(11), KESTR_ENTRY(12),
    KESTR_ENTRY(13), KESTR_ENTRY(14), KESTR_ENTRY(15), KESTR_ENTRY(16), KESTR_ENTRY(18), KESTR_ENTRY(19),
    KESTR_ENTRY(20), KESTR_ENTRY(21), KESTR_ENTRY(22), KESTR_ENTRY(23), KESTR_ENTRY(24), KESTR_ENTRY(25),
    KESTR_ENTRY(26), KESTR_ENTRY(27), KESTR_ENTRY(29), KESTR_ENTRY(30), KESTR_ENTRY(31), KESTR_ENTRY(32),
    KESTR_ENTRY(33), KESTR_ENTRY(34), KESTR_ENTRY(35), KESTR_ENTRY(36), KESTR_ENTRY(37), KESTR_ENTRY(38),
    KESTR_ENTRY(39), KESTR_ENTRY(40), KESTR_ENTRY(41), KESTR_ENTRY(42), KESTR_ENTRY(43), KESTR_ENTRY(44),
    KESTR_ENTRY(45), KESTR_ENTRY(46), KESTR_ENTRY(47), KESTR_ENTRY(48), KESTR_ENTRY(49), KESTR_ENTRY(50),
    KESTR_ENTRY(51), KESTR_ENTRY(52), KESTR_ENTRY(53), KESTR_ENTRY(54), KESTR_ENTRY(55), KESTR_ENTRY(56),
    KESTR_ENTRY(57), KESTR_ENTRY(58), KESTR_ENTRY(59), KESTR_ENTRY(60), KESTR_ENTRY(61), KESTR_ENTRY(62),
    KESTR_ENTRY(63), KESTR_ENTRY(64),
};
#undef KESTR_ENTRY

}  // namespace

const CShaderParameterDictionary& CShaderParameterDictionary::get() {
  // Function-static initialisation is the one-time guard: concurrent first calls build it
  // once. Never destroyed, so late lookups during process exit stay valid.
  static const CShaderParameterDictionary* instance = new CShaderParameterDictionary();
  return *instance;
}

CShaderParameterDictionary::CShaderParameterDictionary() {
  for (const SSpellings& group : kSpellings)
    for (const char* const* text = group.texts; *text; ++text) insert(*text, group.type);
  // The null pointer carries no data; its type tells which enumeration's names are wanted. The
  // result is read at every index below EPST_COUNT.
  const char* const* names = getStringsInternal(static_cast<E_SHADER_PARAMETER_TYPE*>(nullptr));
  for (unsigned int type = 0; type < EPST_COUNT; ++type) {
    // A reference to the member array, not a local copy: the map keeps the pointer from c_str(),
    // which would dangle if the string ended with the loop body.
    core::stringc& lowered = m_displayNames[type];
    lowered = names[type];
    // Lowers only A to Z and ignores the locale: 'T' is 84, and 84 - 65 + 97 gives 116, 't'.
    // Digits, underscores and other bytes stay as they are.
    for (char& c : lowered)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The name must be fully lowered before it is inserted. Changing the characters behind a key
    // already in the map would break its sort order, and lookups would miss.
    insert(lowered.c_str(), static_cast<E_SHADER_PARAMETER_TYPE>(type));
  }
  fillShaderParameterTypeStringsBank(m_displayNames);
}

// A text inserted twice keeps its first type.
void CShaderParameterDictionary::insert(const char* text, E_SHADER_PARAMETER_TYPE type) {
  // Stores the pointer, not the characters, so text must stay alive and unchanged as long as the
  // dictionary.
  m_map.insert(std::make_pair(text, type));
}

// Matches the whole name byte for byte: "lightpos" gives type 18, while "LightPos" gives
// EPST_UNKNOWN because no key holds a capital letter. The name must not be null, as strcmp reads
// it.
E_SHADER_PARAMETER_TYPE CShaderParameterDictionary::find(const char* normalisedName) const {
  Map::const_iterator it = m_map.find(normalisedName);
  return it == m_map.end() ? EPST_UNKNOWN : it->second;
}

}  // namespace detail
}  // namespace video
}  // namespace strova

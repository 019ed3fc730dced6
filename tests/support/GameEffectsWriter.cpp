/*
 * Describes the game's own effects as data and serialises them into several effects files with
 * their shaders. The add functions and the factory functions fill a CustomEffectsWriter; its write
 * method then collects the shader names, builds the bytes through writeGameEffect and stores both
 * in one folder. Serialising happens after those functions have returned, so names and state
 * blocks that the records hold by pointer must outlive them. That is why they are literals or
 * static objects.
 */
#include "GameEffectsWriter.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include "BdaeWriter.h"
#include "DefaultEffectsWriter.h"
#include "EffectWriterParts.h"
#include "TempDataFolder.h"

namespace kestrtest {

namespace {

const uint32_t TechniqueSize = 12, BindSize = 12;
// Offsets of the two profiles' lists within an effect record: each profile has its own technique
// list and parameter list.
const uint32_t ProgrammableTechniques = 0x20, ProgrammableParams = 0x28, FixedTechniques = 0x08, FixedParams = 0x10;
const uint32_t AssetFloat = 4, AssetFloat4 = 7, AssetFloat4x4 = 10, AssetSampler2D = 11;
const uint32_t ConstantType = 0, TextureType = 2;

// States supplied by the technique replace the defaults completely, and the blend flag is then
// ignored.
void writeStates(BdaeWriter& w, BdaeWriter::Ref block, bool blend, const SGameStates* own) {
  if (own) {
    effects::writePassStates(w, block, own->Source, own->Destination, 0, own->WordB);
    return;
  }
  // By default, opaque techniques get word B 0xD03000 and blended ones 0x583000. Both test depth
  // and cull, but blended ones leave the depth buffer unwritten, so they do not hide what is drawn
  // behind them later.
  uint32_t b = effects::LessOrEqual << 12 | effects::CullBit | effects::DepthTestBit;
  if (blend)
    b |= effects::BlendBit;
  else
    b |= effects::DepthWriteBit;
  effects::writePassStates(w, block, blend ? effects::SrcAlpha : effects::One,
                           blend ? effects::OneMinusSrcAlpha : effects::Zero, 0, b);
}

void writeParams(BdaeWriter& w, BdaeWriter::Ref effect, uint32_t listOffset, const std::vector<SGameParam>& params) {
  // An effect without parameters gets no list at all, and its list fields stay unwritten here.
  if (params.empty()) return;
  BdaeWriter::Ref list = w.addList(effect, listOffset, static_cast<uint32_t>(params.size()), bdae::ParamSize);
  for (size_t i = 0; i < params.size(); ++i) {
    BdaeWriter::Ref param = list.at(static_cast<uint32_t>(i) * bdae::ParamSize);
    const SGameParam& p = params[i];
    w.string(param, 0x00, p.Name);
    w.u32(param, 0x04, p.AssetType);
    w.u32(param, 0x08, p.ParamType);
    // Defaults: 1 for numbers, the identity for a matrix; a sampler's one value points at
    // an image reference of -1, no image.
    if (p.AssetType == AssetSampler2D) {
      // Two records are needed because a sampler has one more indirection than a number: the
      // parameter points to a value, which points to the image reference.
      BdaeWriter::Ref values = w.addRecord(4);
      BdaeWriter::Ref image = w.addRecord(4);
      w.s32(image, 0, -1);
      w.pointer(values, 0, image);
      w.pointer(param, 0x14, values);
    } else if (p.AssetType == AssetFloat || p.AssetType == AssetFloat4 || p.AssetType == AssetFloat4x4) {
      // Float, float4 and 4 x 4 matrix take 1, 4 and 16 floats. In the matrix, indices 0, 5, 10
      // and 15 form the diagonal, which is what k % 5 == 0 picks out.
      const uint32_t count = p.AssetType == AssetFloat ? 1 : p.AssetType == AssetFloat4 ? 4 : 16;
      BdaeWriter::Ref values = w.addRecord(4 * count);
      for (uint32_t k = 0; k < count; ++k)
        w.f32(values, 4 * k, p.AssetType == AssetFloat4x4 ? (k % 5 == 0 ? 1.0f : 0.0f) : 1.0f);
      w.pointer(param, 0x14, values);
    }
  }
}

// Connects each parameter to its shader uniform by position, so it must receive the same vector,
// in the same order, as writeParams.
void writeBinds(BdaeWriter& w, BdaeWriter::Ref pass, const std::vector<SGameParam>& params) {
  if (params.empty()) return;
  BdaeWriter::Ref binds = w.addList(pass, 0x6c, static_cast<uint32_t>(params.size()), BindSize);
  for (size_t i = 0; i < params.size(); ++i) {
    BdaeWriter::Ref bind = binds.at(static_cast<uint32_t>(i) * BindSize);
    w.string(bind, 0x00, params[i].Uniform);
    w.u8(bind, 0x04, 0);
    w.u8(bind, 0x05, 0);  // a GLSL program keeps every uniform in its first stage table
    // Index of the parameter in the effect's list. In the minimap effect "DifMatrix" is second, so
    // its bind stores 1.
    w.u32(bind, 0x08, static_cast<uint32_t>(i));
  }
}

}  // namespace

// Fills one effect slot with parallel profiles: technique i has the same name and states in both.
// Only the programmable pass gets shaders and binds, while the parameters are written to both
// profiles.
void writeGameEffect(BdaeWriter& w, BdaeWriter::Ref effect, const SGameEffect& e) {
  w.string(effect, 0x00, e.Name.c_str());
  const uint32_t count = static_cast<uint32_t>(e.Techniques.size());
  // Both lists are reserved at full length before the loop, which then fills entry i of each.
  BdaeWriter::Ref programmable = w.addList(effect, ProgrammableTechniques, count, TechniqueSize);
  BdaeWriter::Ref fixed = w.addList(effect, FixedTechniques, count, TechniqueSize);
  for (uint32_t i = 0; i < count; ++i) {
    const SGameTechnique& t = e.Techniques[i];
    BdaeWriter::Ref pass = effects::writeProgramTechnique(w, programmable, i, t.Name, t.Vertex, t.Fragment);
    writeStates(w, pass.at(0x1c), t.Blend, t.States);
    writeBinds(w, pass, e.Params);
    writeStates(w, effects::writeFixedTechnique(w, fixed, i, t.Name), t.Blend, t.States);
  }
  writeParams(w, effect, ProgrammableParams, e.Params);
  writeParams(w, effect, FixedParams, e.Params);
}

namespace {

// Builds an effect with an opaque and a blended technique over the same shaders. The prefix
// "roadspecular" gives "roadspecular_opaque" and "roadspecular_trans".
SGameEffect roadEffect(const char* name, const char* techniquePrefix) {
  const std::string prefix = techniquePrefix;
  // A deque does not move its elements when push_back adds more, so pointers from earlier calls
  // stay valid. A vector could reallocate and leave them dangling.
  static std::deque<std::string> names;  // stable addresses: the records keep pointers
  names.push_back(prefix + "_opaque");
  names.push_back(prefix + "_trans");
  // Taken after both pushes: the opaque name is now last but one.
  const char* opaque = names[names.size() - 2].c_str();
  const char* trans = names.back().c_str();
  return SGameEffect{name,
                     {{opaque, "GameRoadSpecular.vsh", "GameRoadSpecular.fsh", false},
                      {trans, "GameRoadSpecular.vsh", "GameRoadSpecular.fsh", true}},
                     {{"Texture", AssetSampler2D, TextureType, "texture"},
                      {"LightMap", AssetSampler2D, TextureType, "lightmap"}}};
}

}  // namespace

std::vector<unsigned char> CustomEffectsWriter::bytes() const {
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  const uint32_t count = static_cast<uint32_t>(m_effects.size());
  BdaeWriter::Ref first = w.addList(w.root(), 0x54, count, bdae::EffectSize);
  for (uint32_t i = 0; i < count; ++i) writeGameEffect(w, first.at(i * bdae::EffectSize), m_effects[i]);
  return w.build();
}

// Lists each shader once, in order of first use. The search compares text, because the stored side
// is a std::string.
std::vector<std::string> CustomEffectsWriter::shaderFiles() const {
  std::vector<std::string> files;
  for (const SGameEffect& e : m_effects)
    for (const SGameTechnique& t : e.Techniques)
      for (const char* f : {t.Vertex, t.Fragment})
        if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
  return files;
}

bool CustomEffectsWriter::write(const std::string& folder, const char* fileName) const {
  return effects::writeWithShaders(folder, shaderFiles(), fileName, bytes());
}

void addTrailEffects(CustomEffectsWriter& writer) {
  // Static because the technique keeps its address until the file is written. Word B is 0x83000:
  // without the depth and cull bits, trails are neither depth-tested nor culled.
  static const SGameStates additive = {effects::SrcAlpha, effects::One, effects::LessOrEqual << 12 | effects::BlendBit};
  writer.add(SGameEffect{"Unlit Textured Additive Alpha Blend No Depth No Culling",
                         {{"Default", "GameTrailAdditive.vsh", "GameTrailAdditive.fsh", true, &additive}},
                         {{"Texture", AssetSampler2D, TextureType, "texture"}}});
}

void addRoadSpecularEffects(CustomEffectsWriter& writer) {
  writer.add(roadEffect("Road Specular Map", "roadspecularmap"));
  writer.add(roadEffect("Road Specular Light", "roadspecular"));
}

// The two techniques differ only in name. With no parameters, neither parameter lists nor uniform
// binds are written.
void addCarShadowEffect(CustomEffectsWriter& writer) {
  writer.add(SGameEffect{"Car Projected Shadow",
                         {{"carshadow_alpha", "GameCarShadow.vsh", "GameCarShadow.fsh", true},
                          {"carshadow_colour", "GameCarShadow.vsh", "GameCarShadow.fsh", true}},
                         {}});
}

void addLensFlareEffect(CustomEffectsWriter& writer) {
  // Light added over whatever the frame holds, the far sky included: the track hides the
  // flare itself when scenery stands between the camera and the sun.
  static const SGameStates over = {effects::SrcAlpha, effects::One, effects::LessOrEqual << 12 | effects::BlendBit};
  writer.add(SGameEffect{"Lens Flare Effect",
                         {{"lensflare", "GameLensFlare.vsh", "GameLensFlare.fsh", true, &over}},
                         {{"Texture", AssetSampler2D, TextureType, "texture"}}});
}

// Makes four effects that share shaders and parameters.
CustomEffectsWriter customSphereMapEffects() {
  const std::vector<SGameParam> params = {{"Texture", AssetSampler2D, TextureType, "texture"},
                                          {"Reflection", AssetSampler2D, TextureType, "reflection"},
                                          {"minReflection", AssetFloat, ConstantType, "minReflection"}};
  CustomEffectsWriter writer;
  for (const char* name : {"ProfileCOMMON_Body_Refl", "ProfileCOMMON_Window_Refl", "ProfileCOMMON_Body_Refl_Menu",
                           "ProfileCOMMON_Window_Refl_Menu"}) {
    // The name alone decides the variant: one containing "Window" gets the blended
    // "customspheremap_trans" technique, the others the opaque one.
    const bool window = std::string(name).find("Window") != std::string::npos;
    writer.add(SGameEffect{name,
                           {{window ? "customspheremap_trans" : "customspheremap_opaque", "GameSphereMap.vsh",
                             "GameSphereMap.fsh", window}},
                           params});
  }
  return writer;
}

CustomEffectsWriter minimapEffects() {
  CustomEffectsWriter writer;
  writer.add(SGameEffect{"Minimap-fx",
                         {{"Minimap", "GameMinimap.vsh", "GameMinimap.fsh", true}},
                         {{"mask-sampler", AssetSampler2D, TextureType, "masksampler"},
                          {"DifMatrix", AssetFloat4x4, ConstantType, "difmatrix"},
                          {"diffuse-sampler", AssetSampler2D, TextureType, "diffusesampler"}}});
  return writer;
}

// Derives all names from one: "SphereMapVC" gives the effect "SphereMapVC-fx" with the technique
// "spheremapvc".
CustomEffectsWriter sphereMapEffects(const char* name) {
  static std::deque<std::string> techniques;  // stable addresses: the records keep pointers
  std::string lower = name;
  // Going through unsigned char is required, since std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  techniques.push_back(lower);
  CustomEffectsWriter writer;
  writer.add(SGameEffect{std::string(name) + "-fx",
                         {{techniques.back().c_str(), "GameSphereMap.vsh", "GameSphereMap.fsh", false}},
                         {{"Texture", AssetSampler2D, TextureType, "texture"},
                          {"Reflection", AssetSampler2D, TextureType, "reflection"},
                          {"minReflection", AssetFloat, ConstantType, "minReflection"}}});
  return writer;
}

// Writes the particle and shadow-plane shaders, then seven effects files, into folder, which must
// end in '/'. The three shaders are copied by hand because no effect here names them, so
// shaderFiles would miss them.
bool writeGameEffects(const std::string& folder) {
  // The shaders of the car effect scenes' particles and of the car's shadow plane.
  for (const char* f : {"GameParticleSmoke.fsh", "GameParticleGlow.fsh", "GameShadowPlane.fsh"}) {
    const std::vector<unsigned char> text = readWholeFile(defaultEffectShaderSourceFolder() + f);
    if (text.empty()) return false;
    writeWholeFile(folder + f, text);
  }
  CustomEffectsWriter custom;
  addRoadSpecularEffects(custom);
  addCarShadowEffect(custom);
  addLensFlareEffect(custom);
  addTrailEffects(custom);
  // The chain stops at the first failure, and the loop below then writes nothing more. Files
  // written before the failure remain.
  bool ok = customSphereMapEffects().write(folder, "CustomSphereMap.bdae") &&
            custom.write(folder, "CustomEffects.bdae") && minimapEffects().write(folder, "Minimap.bdae");
  for (const char* name : {"SphereMap", "SphereMapVC", "SphereMapLightMap", "SphereMapVCLightMap"})
    ok = ok && sphereMapEffects(name).write(folder, (std::string(name) + ".bdae").c_str());
  return ok;
}

}  // namespace kestrtest

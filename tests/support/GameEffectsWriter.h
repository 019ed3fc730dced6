// The game's effect files, which its collada factory adds to every material renderer it
// builds from a scene file: "CustomSphereMap.bdae" (car body and window reflections),
// "CustomEffects.bdae" (written through CustomEffectsWriter, to which every writer of the
// game's own effects adds its effects), the four "SphereMap*.bdae" and "Minimap.bdae".
// Each effect has a programmable and a fixed-function profile with the same techniques.
//
//   kestrtest::writeGameEffects(folder);              // all six kinds, with their GLSL
//   kestrtest::CustomEffectsWriter custom;             // or one file of one's own
//   kestrtest::addRoadSpecularEffects(custom);
//   bytes = custom.bytes();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BdaeWriter.h"

namespace kestrtest {

// A pass's own render states: blend factors (effects:: enumerations) and word B (depth
// function and the blend, cull, depth-test and depth-write bits).
struct SGameStates {
  uint32_t Source;
  uint32_t Destination;
  uint32_t WordB;
};
struct SGameTechnique {
  const char* Name;
  const char* Vertex;
  const char* Fragment;
  bool Blend;
  // When set, these states in place of the ones Blend chooses (depth test and cull on).
  const SGameStates* States = nullptr;
};
// An effect parameter: its name, asset value type (4 float, 7 float4, 10 float4x4, 11
// sampler2D), engine parameter type, and the shader uniform it is bound to. Each carries a
// default: 1 for numbers, the identity for a matrix, no image for a sampler.
struct SGameParam {
  const char* Name;
  uint32_t AssetType;
  uint32_t ParamType;
  const char* Uniform;
};
struct SGameEffect {
  std::string Name;
  std::vector<SGameTechnique> Techniques;
  std::vector<SGameParam> Params;
};

// One effects file of any number of effects, in the order they were added.
class CustomEffectsWriter {
 public:
  void add(const SGameEffect& effect) { m_effects.push_back(effect); }
  const std::vector<SGameEffect>& effects() const { return m_effects; }
  std::vector<unsigned char> bytes() const;
  // Every shader file the techniques name, each once.
  std::vector<std::string> shaderFiles() const;
  // The file under fileName in folder (ending in '/') with copies of its shaders; false
  // when a source cannot be read.
  bool write(const std::string& folder, const char* fileName) const;

 private:
  std::vector<SGameEffect> m_effects;
};

// One effect record, for writers of scene files that carry their own effects.
void writeGameEffect(BdaeWriter& w, BdaeWriter::Ref effect, const SGameEffect& e);

// "Unlit Textured Additive Alpha Blend No Depth No Culling" (technique "Default"): the
// texture times the vertex colour added to the screen by its alpha, no depth test or
// writes, both faces; its "Texture" sampler. The additive trails draw with it.
void addTrailEffects(CustomEffectsWriter& writer);
// "Road Specular Map" (techniques "roadspecularmap_opaque" and "_trans") and "Road
// Specular Light" ("roadspecular_opaque" and "_trans").
void addRoadSpecularEffects(CustomEffectsWriter& writer);
// "Car Projected Shadow": techniques 0 "carshadow_alpha" and 1 "carshadow_colour", both
// blended half-transparent black without depth writes.
void addCarShadowEffect(CustomEffectsWriter& writer);
// "Lens Flare Effect" (technique "lensflare"): its "Texture" sampler times the vertex
// colour, blended.
void addLensFlareEffect(CustomEffectsWriter& writer);
// The four reflection effects: the body ones with "customspheremap_opaque", the window
// ones with "customspheremap_trans".
CustomEffectsWriter customSphereMapEffects();
// "Minimap-fx" with technique "Minimap" and "mask-sampler", "DifMatrix", "diffuse-sampler".
CustomEffectsWriter minimapEffects();
// The sphere-map effect of one of the four files ("SphereMap", "SphereMapVC", ...):
// "<name>-fx" with the technique named like the file in lower case.
CustomEffectsWriter sphereMapEffects(const char* name);

// Every file above with its shaders; false when a source cannot be read.
bool writeGameEffects(const std::string& folder);

}  // namespace kestrtest

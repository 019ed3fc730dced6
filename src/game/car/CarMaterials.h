// Material writes of the car effects over a node tree: every material of every node under a
// root, a float parameter by name, and the colour parameter of type 6, "Diffuse Color" (four
// floats, or bytes for any other kind of colour).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <vector>

#include "scene/ISceneNode.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace video {
class ITexture;
}
}  // namespace strova

// fn(CMaterial&) for every material of root and of every node under it, in tree order. A
// template: the tint walks its trees every frame.
template <typename F>
void ForEachMaterial(strova::scene::ISceneNode* root, const F& fn) {
  if (!root) return;
  for (unsigned i = 0, n = root->getMaterialCount(); i < n; ++i)
    if (boost::intrusive_ptr<strova::video::CMaterial> m = root->getMaterial(i)) fn(*m);
  for (strova::scene::ISceneNode* child : root->getChildren()) ForEachMaterial(child, fn);
}
// A material's colour parameter of type 6, kept to be written again and again.
struct SColour6Target {
  strova::video::CMaterial* Material;
  uint16_t Id;
};
// Adds the colour parameter of every material under root that has one (tree order, each
// material once): writing the targets writes what SetMaterialColour6 over the tree would.
// The targets hold no reference: they are good while the tree keeps its materials.
void AddColour6Targets(strova::scene::ISceneNode* root, std::vector<SColour6Target>& targets);
void SetColour6Targets(const std::vector<SColour6Target>& targets, const float rgba[4]);
// The material's renderer name holds text.
bool MaterialRendererNameHas(const strova::video::CMaterial& material, const char* text);
void SetMaterialFloat(strova::video::CMaterial& material, const char* name, float value);
void SetMaterialColour6(strova::video::CMaterial& material, const float rgba[4]);
// The material's second texture (its second sampler parameter) becomes texture.
void SetMaterialSecondTexture(strova::video::CMaterial& material, strova::video::ITexture* texture);
// The first material of a node, null without one.
strova::video::CMaterial* FirstMaterial(strova::scene::ISceneNode* node);
// The first node named name under root (root included), null without one.
strova::scene::ISceneNode* FindNode(strova::scene::ISceneNode* root, const char* name);

// Material writes of the car effects over a node tree: every material of every node under a
// root, a float parameter by name, and the colour parameter of type 6, "Diffuse Color" (four
// floats, or bytes for any other kind of colour).
#pragma once

#include <functional>

namespace strova {
namespace scene {
class ISceneNode;
}
namespace video {
class CMaterial;
class ITexture;
}
}  // namespace strova

void ForEachMaterial(strova::scene::ISceneNode* root, const std::function<void(strova::video::CMaterial&)>& fn);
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

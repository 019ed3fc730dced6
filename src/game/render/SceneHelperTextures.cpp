// The scene helper's texture functions: filters, look-ups with a chosen mip-map option,
// blank textures, pixel sizes and offsets, textures of a subtree's materials, removal.
#include <cstring>

#include "game/render/SceneHelper.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/IMesh.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/texture/CTextureManager.h"

using namespace strova;

namespace {

// Serves both as the mask for getOptions and as the option passed to setOption.
const unsigned int MipmapOption = video::IVideoDriver::EVDO_MIPMAPS;

video::CTextureManager* textureManager() {
  video::IVideoDriver* driver = GetGameDriver();
  return driver ? driver->getTextureManager() : nullptr;
}

// 0xffff stands in for the id when the material has no renderer. The callers pass it on untested,
// so they rely on the material to turn it down.
uint16_t firstTextureId(const video::CMaterial& material) {
  return material.Renderer ? material.Renderer->getParameterID(video::EPST_TEXTURE, 0) : 0xffff;
}

// The lengths are compared first, so memcmp doesn't read past the shorter name. Two separate
// texture objects with equal names count as the same.
bool sameName(const video::ITexture& a, const video::ITexture& b) {
  const core::stringc& x = a.getName();
  const core::stringc& y = b.getName();
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size()) == 0;
}

}  // namespace

// Sets just the filters that differ, which spares the texture a needless change of state.
void SceneHelper::SetMinMagFilters(const TexturePtr& texture, video::E_TEXTURE_FILTER_TYPE minFilter,
                                   video::E_TEXTURE_FILTER_TYPE magFilter) {
  if (!texture) return;
  // The texture's own setters apply its rule and mark the sampler state.
  if (texture->getMinFilter() != minFilter) texture->setMinFilter(minFilter);
  if (texture->getMagFilter() != magFilter) texture->setMagFilter(magFilter);
}

SceneHelper::TexturePtr SceneHelper::GetTexture(const char* name, bool mipmaps, video::E_TEXTURE_FILTER_TYPE minFilter,
                                                video::E_TEXTURE_FILTER_TYPE magFilter) {
  video::IVideoDriver* driver = GetGameDriver();
  video::CTextureManager* textures = driver ? driver->getTextureManager() : nullptr;
  if (!textures || !name) return nullptr;
  const bool was = (driver->getOptions() & MipmapOption) != 0;
  // The mip-map option belongs to the driver and would affect other loads, so it is switched for
  // this one look-up alone.
  if (was != mipmaps) driver->setOption(MipmapOption, mipmaps);
  TexturePtr texture = textures->getTexture(name, nullptr);
  // Put back before the result is tested, so that a failed load can't leave the driver with the
  // changed option.
  if (was != mipmaps) driver->setOption(MipmapOption, was);
  if (texture) SetMinMagFilters(texture, minFilter, magFilter);
  return texture;
}

// Mip-maps are turned off around the creation, and the former setting is restored before the null
// test. Clamping both axes keeps sampling at one edge from picking up pixels of the opposite edge.
SceneHelper::TexturePtr SceneHelper::GetGenericTexture(int width, int height, const char* name) {
  video::IVideoDriver* driver = GetGameDriver();
  video::CTextureManager* textures = driver ? driver->getTextureManager() : nullptr;
  if (!textures) return nullptr;
  const bool was = (driver->getOptions() & MipmapOption) != 0;
  driver->setOption(MipmapOption, false);
  TexturePtr texture = textures->addTexture(core::dimension2d<int>(width, height), name, video::EPF_R8G8B8A8, true);
  driver->setOption(MipmapOption, was);
  if (!texture) return nullptr;
  if (texture->getWrapS() != video::ETC_CLAMP_TO_EDGE) texture->setWrapS(video::ETC_CLAMP_TO_EDGE);
  if (texture->getWrapT() != video::ETC_CLAMP_TO_EDGE) texture->setWrapT(video::ETC_CLAMP_TO_EDGE);
  return texture;
}

// Formats not listed give 0, which also makes GetTextureDataSize and GetDataOffset return 0. A new
// format has to be added here before those two can work with it.
int SceneHelper::GetTextureDataBytesPerPixel(const TexturePtr& texture) {
  if (!texture) return 0;
  switch (texture->getPixelFormat()) {
    case video::EPF_R8G8B8:
      return 3;
    case video::EPF_A8R8G8B8:
    case video::EPF_B8G8R8A8:
    case video::EPF_R8G8B8A8:
      return 4;
    default:
      return 0;
  }
}

// Counts the full-size image without smaller mip levels: 64 x 32 in a four-byte format gives 8192.
int SceneHelper::GetTextureDataSize(const TexturePtr& texture) {
  if (!texture) return 0;
  return static_cast<int>(texture->getWidth() * texture->getHeight()) * GetTextureDataBytesPerPixel(texture);
}

// Rows are taken as packed, with no padding. At width 64 and four bytes per pixel, x = 3 and y = 2
// give (3 + 128) * 4 = 524. Neither x nor y is checked, so the caller must keep them inside the
// texture.
int SceneHelper::GetDataOffset(const TexturePtr& texture, int x, int y) {
  if (!texture) return 0;
  return (x + y * static_cast<int>(texture->getWidth())) * GetTextureDataBytesPerPixel(texture);
}

// Searches depth first and returns the first texture found.
SceneHelper::TexturePtr SceneHelper::GetNodeTexture(ISceneNode* node) {
  if (!node) return nullptr;
  if (const boost::intrusive_ptr<scene::IMesh> mesh = MeshOf(node)) {
    if (mesh->getMeshBufferCount() > 0) {
      TexturePtr texture;
      const MaterialPtr material = mesh->getMaterial(0);
      if (material) material->getParameter(firstTextureId(*material), 0u, texture);
      // A mesh with buffers settles the answer for its branch, even when its first material has no
      // texture: its children are not searched, and the parent goes on with the next sibling.
      return texture;
    }
  }
  for (ISceneNode* child : node->getChildren())
    if (TexturePtr texture = GetNodeTexture(child)) return texture;
  return nullptr;
}

// Goes through every buffer of the subtree's meshes. The texture is set in the material object, so
// other users of that material see the change too.
void SceneHelper::SetNodeTexture(ISceneNode* node, const TexturePtr& oldTexture, const TexturePtr& newTexture) {
  if (!node) return;
  if (const boost::intrusive_ptr<scene::IMesh> mesh = MeshOf(node)) {
    for (unsigned int b = 0; b < mesh->getMeshBufferCount(); ++b) {
      const MaterialPtr material = mesh->getMaterial(b);
      if (!material) continue;
      const uint16_t id = firstTextureId(*material);
      TexturePtr current;
      material->getParameter(id, 0u, current);
      // Replaces on a null oldTexture, on an empty slot, or on a matching name. An empty slot is
      // therefore filled even when a particular old texture was asked for.
      if (!oldTexture || !current || sameName(*current, *oldTexture)) material->setParameter(id, 0u, newTexture);
    }
  }
  for (ISceneNode* child : node->getChildren()) SetNodeTexture(child, oldTexture, newTexture);
}

// The empty old texture makes the other overload replace without comparing names.
void SceneHelper::SetNodeTexture(ISceneNode* node, const TexturePtr& newTexture) {
  SetNodeTexture(node, TexturePtr(), newTexture);
}

// Changes the first buffer's material alone, unlike AssignMaterialToNodeMesh, which covers them
// all.
void SceneHelper::AssignTextureToNodeMesh(ISceneNode* node, const TexturePtr& texture) {
  const boost::intrusive_ptr<scene::IMesh> mesh = MeshOf(GetMeshFromNode(node));
  if (!mesh || mesh->getMeshBufferCount() == 0) return;
  const MaterialPtr material = mesh->getMaterial(0);
  if (material) material->setParameter(firstTextureId(*material), 0u, texture);
}

void SceneHelper::RemoveTexture(TexturePtr& texture, bool removeUnused) {
  if (!texture) return;
  video::IVideoDriver* driver = GetGameDriver();
  video::CTextureManager* textures = driver ? driver->getTextureManager() : nullptr;
  // With no manager to remove it from, the texture just loses the caller's reference, so the
  // caller's pointer ends up empty here as well.
  if (!textures) {
    texture.reset();
    return;
  }
  textures->removeTexture(texture);  // gives up the caller's reference first
  // The driver needs no test of its own: a texture manager was found, and it came from the driver.
  if (removeUnused) driver->removeUnused();
}

void SceneHelper::RemoveTexture(const char* name, bool removeUnused) {
  video::CTextureManager* textures = textureManager();
  if (!textures || !name) return;
  const unsigned short id = textures->getTextureId(name);
  // 0xffff is the id for a name that isn't known, so there is nothing to remove.
  if (id == 0xffff) return;
  TexturePtr texture = textures->getTexture(id);
  RemoveTexture(texture, removeUnused);
}

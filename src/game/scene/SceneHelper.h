// Static helpers the whole game uses on the engine's scene tree, materials and textures:
// finding nodes and their meshes, stripping lights from a freshly loaded scene, building
// simple materials, switching the fog and lighting techniques, replacing materials and
// textures over a subtree, blank textures and textures loaded with chosen filters; and
// the race screens' texts, a little maths and the debug drawing (in files of their own).
//
//   smgr root = ...;                                        // any node of the scene
//   SceneHelper::RemoveChildNodeType(root, ESNT_LIGHT);     // lights out of a new scene
//   SceneHelper::SetNodeFogLightingEnabled(root, true, false);  // technique 1: fog
//   auto tex = SceneHelper::GetTexture("sky.tga", false, ETFT_LINEAR, ETFT_LINEAR);
//   SceneHelper::SetNodeTexture(node, tex);                 // every material of the tree
//
// Everything reaches the engine through the game hub: the device's video driver, its
// material renderer manager and texture manager, and the device's scene manager with its
// root node. Without a hub device the functions that need one do nothing and answer null.
// A mesh node is a node of type "mesh", "daem" or "daes". Functions returning engine
// objects hand out counted references the caller owns; nodes they add belong to the tree.
//
// Not here: any state between calls (apart from the debug line queue of the debug half),
// checks of node, mesh or texture arguments beyond what each function states.
// Render thread only.
#pragma once

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "core/vector3d.h"
#include "video/EMaterialTypes.h"
#include "video/ETextureTypes.h"
#include "video/SColor.h"

namespace strova {
namespace scene {
class ISceneNode;
class IMesh;
class CSceneManager;
}  // namespace scene
namespace video {
class CMaterial;
class CMaterialRenderer;
class ITexture;
}  // namespace video
}  // namespace strova

class SceneHelper {
 public:
  typedef strova::scene::ISceneNode ISceneNode;
  typedef boost::intrusive_ptr<strova::video::CMaterial> MaterialPtr;
  typedef boost::intrusive_ptr<strova::video::ITexture> TexturePtr;

  // ---- Nodes (SceneHelper.cpp) ----

  // True when candidate is a descendant of node at any depth (node itself does not count).
  static bool IsNodeChildOf(ISceneNode* node, ISceneNode* candidate);
  // The first node, start included, whose name equals name ignoring case, depth first from
  // start (the root when null); null when none.
  static ISceneNode* FindNodeByName(ISceneNode* start, const char* name);
  // setVisible(visible) on node and every descendant; nothing for a null node.
  static void SetVisibleAll(bool visible, ISceneNode* node);
  // The engine's name of a node type code ("any_" -> "ANY"); null for an unknown code.
  static const char* GetType(uint32_t type);
  // The first collada camera node ("daec") at or below the node named name under start
  // (at or below the root when there is no such node).
  static ISceneNode* GetColladaCamera(const char* name, ISceneNode* start);
  // GetColladaCamera, made the scene manager's active camera (also when null).
  static ISceneNode* SetActiveColladaCamera(const char* name, ISceneNode* start);
  // Removes every descendant of node whose type is type, each with its subtree; the
  // descendants of a child go before the child.
  static void RemoveChildNodeType(ISceneNode* node, uint32_t type);
  // The first "mesh" node at or below node, else the first "daem", else the first "daes";
  // null when none (or for a null node).
  static ISceneNode* GetMeshFromNode(ISceneNode* node);
  // A point light ("light" under the root): white diffuse, 30/255 grey ambient,
  // attenuation (1, 0, 0), at position.
  static ISceneNode* AddGenericLight(const strova::core::vector3df& position);
  // A mesh node of mesh under the root at position, named when a name is given; null (and
  // "Error creating node" / "The scene won't be created." logged) when it cannot be made.
  static ISceneNode* AddMeshToScene(const boost::intrusive_ptr<strova::scene::IMesh>& mesh,
                                    const strova::core::vector3df& position, const char* name);

  // ---- Materials (SceneHelperMaterials.cpp) ----

  // Index of the renderer's first technique named exactly name; -1 when none.
  static int GetMaterialTechniqueID(const strova::video::CMaterialRenderer* renderer, const char* name);
  // A new instance of the built-in type whose first "Texture" parameter holds texture.
  static MaterialPtr CreateMaterialWithTexture(strova::video::E_MATERIAL_TYPE type, const TexturePtr& texture);
  static MaterialPtr CreateMaterialWithTexture(strova::video::E_MATERIAL_TYPE type, const char* textureName);
  // An "Unlit Textured No Depth" instance showing texture.
  static MaterialPtr CreateGenericTexturedMaterial(const TexturePtr& texture);
  // An "Unlit Non Textured Blend Material Color" instance; with a colour (red, green,
  // blue, alpha in 0..1) its "Diffuse Color" gets it.
  static MaterialPtr CreateGenericMaterial(const float* rgba);
  // Technique (fog ? 1 : 0) + (lighting ? 2 : 0) on each of the node's own materials,
  // except those whose name holds "_reflection" or "_alphatest"; children not visited.
  static void SetNodeFogLightingEnabled(ISceneNode* node, bool fog, bool lighting);
  // The first "Diffuse Color" of every material of node and its descendants.
  static void SetDiffuseColor(ISceneNode* node, strova::video::SColor color);
  // Over the tree: mesh buffers holding the very object oldMaterial get newMaterial.
  static void ReplaceMaterial(ISceneNode* node, const MaterialPtr& newMaterial, const MaterialPtr& oldMaterial);
  // Over the tree: every mesh buffer of every mesh node gets material.
  static void SetMaterial(ISceneNode* node, const MaterialPtr& material);
  // Every mesh buffer of GetMeshFromNode(node)'s mesh gets material; no recursion.
  static void AssignMaterialToNodeMesh(ISceneNode* node, const MaterialPtr& material);
  // When node itself is "daem" or "daes": one new instance of type per mesh buffer.
  static void SetColladaMaterialType(ISceneNode* node, strova::video::E_MATERIAL_TYPE type);

  // ---- Textures (SceneHelperTextures.cpp) ----

  // The texture's own filter rule: a changed minifying filter is taken with more than one
  // mip level or when it is Nearest or Linear; a changed magnifying filter always.
  static void SetMinMagFilters(const TexturePtr& texture, strova::video::E_TEXTURE_FILTER_TYPE minFilter,
                               strova::video::E_TEXTURE_FILTER_TYPE magFilter);
  // The texture under name, loaded with the driver's mip-map option (16) set to mipmaps for
  // the look-up only; a found texture gets SetMinMagFilters. Null when none.
  static TexturePtr GetTexture(const char* name, bool mipmaps, strova::video::E_TEXTURE_FILTER_TYPE minFilter,
                               strova::video::E_TEXTURE_FILTER_TYPE magFilter);
  // A blank R8G8B8A8 texture without mip-maps (or the one already under name), clamped to
  // edge along its first two axes.
  static TexturePtr GetGenericTexture(int width, int height, const char* name);
  // 3 for R8G8B8; 4 for A8R8G8B8, B8G8R8A8 and R8G8B8A8; 0 for every other format.
  static int GetTextureDataBytesPerPixel(const TexturePtr& texture);
  static int GetTextureDataSize(const TexturePtr& texture);
  static int GetDataOffset(const TexturePtr& texture, int x, int y);
  // The first "Texture" of buffer 0 of the first mesh node met depth first.
  static TexturePtr GetNodeTexture(ISceneNode* node);
  // Over the tree: each mesh buffer's first "Texture" becomes newTexture when oldTexture
  // is null, the buffer holds none, or it holds one named like oldTexture.
  static void SetNodeTexture(ISceneNode* node, const TexturePtr& oldTexture, const TexturePtr& newTexture);
  static void SetNodeTexture(ISceneNode* node, const TexturePtr& newTexture);
  // The first "Texture" of material 0 of GetMeshFromNode(node)'s mesh.
  static void AssignTextureToNodeMesh(ISceneNode* node, const TexturePtr& texture);
  // The reference passed in is given up, then the texture leaves the texture manager as
  // its own removeTexture does; with removeUnused the driver then frees unused resources.
  static void RemoveTexture(TexturePtr& texture, bool removeUnused);
  static void RemoveTexture(const char* name, bool removeUnused);

  // The scene manager every function works on: the hub device's (null without one).
  static strova::scene::CSceneManager* SceneManager();
  // A node of type "mesh", "daem" or "daes"; and its mesh (null for any other node).
  static bool IsMeshNode(const ISceneNode* node);
  static boost::intrusive_ptr<strova::scene::IMesh> MeshOf(ISceneNode* node);
};

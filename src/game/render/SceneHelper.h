// Static helpers the whole game uses on the engine's scene tree, materials and textures:
// finding nodes and their meshes, stripping lights from a freshly loaded scene, building
// simple materials, switching the fog and lighting techniques, replacing materials and
// textures over a subtree, blank textures and textures loaded with chosen filters; the race
// screens' texts for times, ranks and player names, the orderings that rank cars and sort
// car lists, the angle helpers that turn directions into yaw angles, a colour blend, the
// corner finder that maps touches onto a Flash-textured mesh, the garage turntable's
// spinner, the debug cubes, spheres and 3D lines, and two raw image writers.
//
//   SceneHelper::RemoveChildNodeType(root, ESNT_LIGHT);     // lights out of a new scene
//   SceneHelper::SetNodeFogLightingEnabled(root, true, false);  // technique 1: fog
//   auto tex = SceneHelper::GetTexture("sky.tga", false, ETFT_LINEAR, ETFT_LINEAR);
//   SceneHelper::SetNodeTexture(node, tex);                 // every material of the tree
//   std::string t = SceneHelper::TimeToStrMSC(83450);       // "01:23.45"
//   SceneHelper::Draw3DLine(a, b, red);                     // drawn by the next Draw3DLines
//
// Everything reaches the engine through the game hub: the device's video driver, its
// material renderer manager and texture manager, and the device's scene manager with its
// root node. Without a hub device the functions that need one do nothing and answer null.
// A mesh node is a node of type "mesh", "daem" or "daes". Functions returning engine
// objects hand out counted references the caller owns; nodes they add belong to the tree.
// A race car's lap, distance left, items, rank and name are the race car's own; the
// localised rank texts come from the string manager and the time parts from the menus'
// formatter (hub seams). The writers go through the engine's file system.
//
// Not here: any state between calls apart from the debug line queue, checks of node, mesh
// or texture arguments beyond what each function states. Render thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "core/aabbox3d.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "video/EMaterialTypes.h"
#include "video/ETextureTypes.h"
#include "video/SColor.h"

class RaceCar;

namespace strova {
namespace io {
class IFileSystem;
}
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

// Points ordered by x, then y, then z.
struct vector3dfCompare {
  bool operator()(const strova::core::vector3df& a, const strova::core::vector3df& b) const;
};

// A value that spins and coasts down (the garage turntable's angle). The owner sets every
// field; m_direction 0 grows the value, 2 holds it, any other value shrinks it.
class Spinner {
 public:
  float Update(int elapsedMs);
  void Reset(float value);
  void SetSpeed(float speed);

  float m_value;
  float m_speed;
  int m_direction;
  float m_minSpeed;
  float m_maxSpeed;
  float m_decay;
  bool m_held;
  bool m_dragged;
};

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
  // The material's first "Diffuse Color" gets the colour (red, green, blue, alpha in 0..1):
  // the four floats for a "float4" parameter, else the bytes cut from 255 times each.
  static void SetFirstDiffuseColor(strova::video::CMaterial& material, const float* rgba);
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

  // ---- Texts (SceneHelperText.cpp) ----

  static std::string IntToStr(unsigned value);
  // "[-]mm:ss.hh", whole hours dropped.
  static std::string TimeToStrMSC(int ms);
  // Fields by flag: 8 hours, 4 minutes, 2 seconds, 1 hundredths, each two digits at least,
  // ":" before every field but the first.
  static std::string TimeToStr(int ms, int flags);
  // "[-]m:ss.hh" through the menus' time formatter.
  static std::string FormatTimeString(int ms);
  // The localised text of ranks 1 to 6; "" for any other.
  static std::string RankToString(int rank);
  // The car's player name, shortened to maxLength with "..." (0: never shortened); with the
  // two race-car orderings below it is the race car's (car/RaceCarOrder.cpp).
  static std::string GetPlayerNameByCar(RaceCar* car, unsigned maxLength);

  // ---- Orderings (car/RaceCarOrder.cpp, SceneHelperText.cpp) ----

  // More laps first; with equal laps, less distance left first.
  static bool CompareRank(RaceCar* a, RaceCar* b);
  // More collected items first; with equal counts, the better rank first.
  static bool CompareByCollectedItems(RaceCar* a, RaceCar* b);
  // Ascending star value (catalogue field 57) of two car ids.
  static bool CompareStars(int carIdA, int carIdB);

  // ---- Maths (SceneHelperDebug.cpp) ----

  // (smaller turn, turn from p to q in the positive sense, turn the other way), radians.
  static strova::core::vector3df GetATAN2AngleComponents(strova::core::vector2df p, strova::core::vector2df q);
  static float GetYRotationFromDirection(const strova::core::vector3df& direction, bool signedAngle);
  static float GetATAN2AnglePlusMinus(strova::core::vector2df p, strova::core::vector2df q);
  // Channels 0-7, 8-15 and 16-23 blended by alpha / 255; alpha in bits 24-31.
  static uint32_t CombineColorsUsingTransparency(uint32_t alpha, uint32_t colourA, uint32_t colourB);
  // Three points spanning the node's flat triangles: the least in x then y, the greatest
  // in x then y, and the one farthest from the line through those two.
  static void GetFlashScreenCorners(strova::scene::ISceneNode* node, strova::core::vector3df& corner1,
                                    strova::core::vector3df& corner2, strova::core::vector3df& corner3);

  // ---- Debug drawing and image writers (SceneHelperDebug.cpp) ----

  struct line3D {
    strova::core::vector3df m_start;
    strova::core::vector3df m_end;
    strova::video::SColor m_color;
  };
  // Queued lines, drawn and forgotten by the next Draw3DLines.
  static std::vector<line3D> line3DsToDisplay;
  static void Draw3DLine(const strova::core::vector3df& start, const strova::core::vector3df& end,
                         strova::video::SColor color);

  // Draws the queued lines with the shared "Unlit Non Textured No Depth" material (its
  // colour opaque black) in queue order, then empties the queue; nothing when it is empty.
  static void Draw3DLines();
  // A "cube" node under parent (the root when null) at position, turned by the Euler
  // angles (radians), scaled to the box's extents, its buffer 0 given
  // CreateGenericMaterial(rgba).
  static ISceneNode* AddCube(const strova::core::vector3df& position, const strova::core::vector3df& rotation,
                             const strova::core::aabbox3df& box, ISceneNode* parent, const float* rgba);
  // A "sphere" node under parent (the root when null) at centre, scaled uniformly by
  // radius / 10 x 2, its buffer 0 given CreateGenericMaterial(rgba).
  static ISceneNode* AddSphere(const strova::core::vector3df& centre, float radius, ISceneNode* parent,
                               const float* rgba);

  // Raw pixel data as an uncompressed true-colour TGA, or as a BMP whose 24-bit pixels
  // are written blue first (the caller's buffer is left as it is). False, with a log
  // line, when the file cannot be created or written.
  static bool WriteTextureToFileTGA(const char* fileName, int16_t width, int16_t height, uint8_t bitsPerPixel,
                                    const uint8_t* data);
  static bool WriteTextureToFileBMP(const char* fileName, int16_t width, int16_t height, uint8_t bitsPerPixel,
                                    const uint8_t* data);
  // The file system the writers go through: the hub device's unless one is set.
  static void SetWriterFileSystem(strova::io::IFileSystem* files);
};

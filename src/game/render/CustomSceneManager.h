// The game's scene manager: the engine's manager with the camera's depth range split in
// two slices, six render passes of the game's own, a registration that runs every second
// frame and a fixed drawing order.
//
//   smgr->update(dt, false);              // engine animation, then the trails
//   smgr->drawAll(nullptr, false, false); // one frame:
//     camera -> slices (near n..S, far S-1840..f, S = n + (f-n)(1 - LOD factor))
//     every second call (or after a hierarchy or visibility notice): lists emptied,
//       the tree walked iteratively, culled against the near slice, lists sorted
//     camera, sky box; far list under the far projection; depth cleared; near
//     projection; nearest lights; level batches, shadows, skid marks, road overlays,
//     solid, transparent, nitro trails; weather, minimap; the menu-8 showcase car;
//     flares under an infinitely far projection; the deletion queue.
//   smgr->ClearRenderList();              // when a scene is replaced
//
// Passes 9 to 14 (filed by the game's nodes through registerNodeForRendering):
//   9 level batches, 10 shadows and transparent road batches, 11 far scenery, 12 road
//   overlays (13 as well while static batches compile), 13 blended overlays, 14 flares.
//
// Lists keep their storage between frames and are drawn again, unsorted anew, on the
// frames that do not register. A node leaving the tree raises the hierarchy notice, so
// the next call registers again and never draws an entry of a node that has gone.
//
// Static batch compilation (compile) keeps the compiled nodes' materials: the batch
// driver reports each material it replaces, and the compiled nodes get the recorded ones
// back (MaterialCallback.h), with the application's driver type 0 only.
//
// Not here: the post effects, weather and minimap themselves (the frame draws the last
// two through FrameOverlays). Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <vector>

#include "core/CMatrix4.h"
#include "core/quaternion.h"
#include "scene/CSceneManager.h"
#include "scene/SViewFrustum.h"
#include "video/CVertexStreams.h"
#include "video/SColor.h"

class BaseState;
class RaceCar;
class TrailManager;

// The weather and the minimap drawn inside the frame: the game's CWeatherManager and
// CMinimapManager, each when the hub has made it. Tests give their own to see the order.
class FrameOverlays {
 public:
  virtual ~FrameOverlays() {}
  virtual void WeatherRender();
  virtual void RenderMinimap();
  virtual void WeatherRender2DDecals();
};

// What the multiplayer menu's showcase car asks: the menu movie's placeholders (a movie is
// a ::VivozuVE, a character its swfcore::character) and the front-end state's cars. The
// default answers from the front end's Flash manager and the state; tests give their own.
class Showcase {
 public:
  virtual ~Showcase() {}
  // The movie of a Flash file when it exists and is loaded, else null.
  virtual void* LoadedMovie(int flashFile);
  // A character found by path below the movie's root (or below another character).
  virtual void* Find(void* movie, void* from, const char* path);
  virtual bool IsVisible(void* movie, void* character);
  // 1.0 is opaque.
  virtual float GetAlpha(void* movie, void* character);
  // The state's selected car (slot 1) or academy preview car (slot 2), null when none.
  virtual RaceCar* Car(BaseState* state, int slot);
  // The car's scene root and its catalogue index.
  virtual void* CarSceneNode(RaceCar* car);
  virtual int CarIndex(RaceCar* car);
};

enum CULL_TYPE { CULL_FAR = 0, CULL_NEAR = 1 };

// The game's render passes after the engine's 0 to 8.
enum E_GAME_RENDER_PASS {
  EGRP_LEVEL_BATCHES = 9,
  EGRP_SHADOWS = 10,
  EGRP_FAR = 11,
  EGRP_ROAD_OVERLAY = 12,
  EGRP_BLENDED_OVERLAY = 13,
  EGRP_FLARES = 14
};

// The order the last sort of a list of default entries gave: the registration place of
// each entry, first drawn to last. A registering frame mostly files what the one before
// did, so the kept order is tried first and the list is sorted only when that arrangement
// is not. Registration order breaks every tie of the entries' order, so a list in order is
// the one list a sort gives: the check is the sort's result, in one comparison an entry.
class CEntryOrderMemo {
 public:
  // Numbers the entries in registration order and sorts them as sortNodeEntries does.
  void sort(strova::core::vector<strova::scene::SDefaultNodeEntry>& list);

 private:
  std::vector<uint32_t> m_drawn;
  strova::core::vector<strova::scene::SDefaultNodeEntry> m_scratch;
};

class CustomSceneManager : public strova::scene::CSceneManager {
 public:
  typedef strova::scene::ISceneNode ISceneNode;
  typedef strova::scene::SDefaultNodeEntry SDefaultNodeEntry;
  typedef strova::scene::STransparentNodeEntry STransparentNodeEntry;

  // The three quad vertex layouts.
  struct SClipVertex {
    float Position[3];
    float TexCoord[2];
    strova::video::SColor Color;
  };
  struct SFadeVertex {
    float Position[3];
    float TexCoord[2];
    float Normal[3];
    strova::video::SColor Color;
  };

  CustomSceneManager(strova::video::IVideoDriver* driver,
                     const boost::intrusive_ptr<strova::io::IFileSystem>& fileSystem,
                     strova::gui::ICursorControl* cursorControl, strova::scene::IMeshCache* meshCache,
                     strova::gui::IGUIEnvironment* gui);
  ~CustomSceneManager() override;

  // The far slice for CULL_FAR, the near slice for any other value.
  const strova::scene::SViewFrustum* getViewFrustum(int cullType) const;
  // Culled against a slice by the node's culling type; never with the culling switch off.
  bool isCulledCustom(const ISceneNode* node, int cullType) const;

  // Iterative pre-order walk of start's subtree (the root when null), culled against the
  // near slice.
  void registerSceneNodes(ISceneNode* start) override;
  using strova::scene::CSceneManager::registerSceneNodes;
  // Passes 9 to 14 into the game's lists; the others as the engine files them.
  bool registerNodeForRendering(ISceneNode* node, const boost::intrusive_ptr<strova::video::CMaterial>& material,
                                void* renderData, strova::scene::E_SCENE_NODE_RENDER_PASS pass,
                                const strova::core::vector3df* position = nullptr,
                                int key = strova::scene::RenderingLayerKey) override;
  // Camera, sky box, light, solid, transparent and the six game lists emptied; capacity
  // kept.
  void ClearRenderList();

  // One frame (see the guide above).
  void drawAll(ISceneNode* start, bool keepDepth, bool registerAllLights);
  void drawAll(ISceneNode* start) override { drawAll(start, false, false); }
  using strova::scene::CSceneManager::drawAll;
  // The engine's update, then the trails.
  void update(float timeMs, bool timeOnly) override;

  // The fade quad over the whole screen in one colour.
  void drawFullScreenQuad(strova::video::SColor color);
  // The clip-space quad with a colour per corner, (-1,-1), (-1,1), (1,-1), (1,1), drawn
  // with the current material; the three transforms are put back as they were.
  void drawFullScreenQuad(const strova::video::SColor colors[4]);

  // The engine's compilation from one root with the materials kept (see above); every
  // render list is emptied first.
  strova::scene::CBatchSceneNode* compile(ISceneNode* root, strova::scene::CBatchSceneNode* target,
                                          bool skipPostCompile, strova::scene::ISegmentCompileCallback* segment,
                                          strova::scene::ISplitSegmentChoiceCallback* splitChoice,
                                          const strova::core::vector3df& cellSize) override;
  using strova::scene::CSceneManager::compile;
  // The small triangle in the top right corner.
  void draw2DTriangle(strova::video::SColor color);

  // A scene file built with the application's collada factory under parent (the root
  // when null), its lights removed when asked, placed by whatever is given; the caller
  // owns the returned reference (null when the file cannot be built).
  ISceneNode* SceneMng_Construct(ISceneNode* parent, const char* fileName, bool attachAnimation,
                                 const strova::core::vector3df* position = nullptr,
                                 const strova::core::quaternion* rotation = nullptr,
                                 const strova::core::vector3df* scale = nullptr, bool withoutLights = false);
  // Detaches the node from parent (the root when null) and drops the caller's reference.
  void SceneMng_Deconstruct(ISceneNode* node, ISceneNode* parent);

  // Tests: overlays or a showcase of their own; null is the game's own again.
  void SetOverlays(FrameOverlays* overlays) { m_overlays = overlays; }
  void SetShowcase(Showcase* showcase) { m_showcase = showcase; }

  // The frame counter shared by every caller: the scene registers when it reaches 0.
  static int RegisterFrame;
  static bool EnableTrails;
  static bool EnableSolidRoadNodes;
  static bool EnableTransparentRoadNodes;

  strova::core::CMatrix4<float> m_farProjection;
  strova::core::CMatrix4<float> m_farViewProjection;
  strova::scene::SViewFrustum m_farFrustum;
  strova::core::CMatrix4<float> m_nearProjection;
  strova::core::CMatrix4<float> m_nearViewProjection;
  strova::scene::SViewFrustum m_nearFrustum;
  float m_lodSplit;
  boost::intrusive_ptr<strova::video::CMaterial> m_fadeMaterial;
  SClipVertex m_clipQuadVertices[4];
  boost::intrusive_ptr<strova::video::CVertexStreams> m_clipQuadStreams;
  SFadeVertex m_fadeQuadVertices[4];
  boost::intrusive_ptr<strova::video::CVertexStreams> m_fadeQuadStreams;
  SFadeVertex m_cornerTriangleVertices[3];
  boost::intrusive_ptr<strova::video::CVertexStreams> m_cornerTriangleStreams;
  strova::core::vector<SDefaultNodeEntry> m_levelBatchList;
  strova::core::vector<SDefaultNodeEntry> m_shadowList;
  strova::core::vector<SDefaultNodeEntry> m_farList;
  strova::core::vector<SDefaultNodeEntry> m_roadOverlayList;
  strova::core::vector<STransparentNodeEntry> m_blendedOverlayList;
  strova::core::vector<STransparentNodeEntry> m_flareList;
  TrailManager* m_trailManager;

 private:
  // The last orders of the lists of default entries that registration fills.
  CEntryOrderMemo m_farOrder, m_levelBatchOrder, m_shadowOrder, m_roadOverlayOrder, m_solidOrder;
  FrameOverlays* m_overlays = nullptr;
  Showcase* m_showcase = nullptr;

  // Frame steps.
  void buildSlices();
  bool decideRegistration();
  void registerFrame(ISceneNode* start, bool registerAllLights);
  void sortLists();
  void drawLists(bool keepDepth);
  void drawLights();
  void drawFlares();
  void drawShowcaseCar();
  // Draws an unsorted list in order, without culling or batching; the list stays.
  template <typename T>
  void renderCustomList(strova::scene::E_SCENE_NODE_RENDER_PASS pass, strova::core::vector<T>& list);
  // The six game lists emptied, capacity kept.
  void clearGameLists();
  // Every list, the engine's and the game's.
  void clearAllRenderLists();
  // Streams over one of the vertex arrays.
  boost::intrusive_ptr<strova::video::CVertexStreams> makeStreams(void* vertices, unsigned int count,
                                                                  unsigned int stride, bool normal);
  // Draws the streams as a triangle strip with the world transform the identity.
  void drawStrip(const boost::intrusive_ptr<strova::video::CVertexStreams>& streams, unsigned int count);
};

// Sorts a default or transparent list by the engine's entry order with its heap sort.
void sortNodeEntries(strova::core::vector<strova::scene::SDefaultNodeEntry>& list);
void sortNodeEntries(strova::core::vector<strova::scene::STransparentNodeEntry>& list);

// The game's manager behind the device's, null when the device has another.
CustomSceneManager* GetCustomSceneManager();

// One scene: a root node under which every node hangs, the active camera, the render
// lists of the nine passes, the registries of node and animator factories, the collision
// manager and a parameter set for tuning values and frame statistics.
//
// A frame, as the game drives it:
//
//   smgr->update(elapsedMs, false);     // animators run, absolute transforms follow
//   smgr->drawAll(nullptr);             // one frame of the whole scene:
//     drawInit(driver);                 //   the driver made current, "drawn" = 0
//     setupCamera();                    //   the active camera's matrices, frustum, entry
//     registerSceneNodes(start);        //   visible, unculled nodes file render entries
//     drawShadowReceivers();            //   casters into each shadow receiver target
//     renderLists(driver);              //   camera, lights, sky boxes, solid, shadow
//                                       //   volumes and quad, render-data, transparent;
//                                       //   then queued nodes leave the tree
//
// While a list is drawn a node's render can ask for the entry being drawn and the one
// after it (getCurrentRenderedNode, getNextRenderedNode). The lists keep their storage
// from frame to frame, so a steady scene allocates nothing once they have grown.
//
// The game's own manager derives from this one and overrides registration, drawing and
// updating; lookups recurse through the virtual operations so that an override sees
// every step.
//
// XML scene files: saveScene writes the tree under the root ("strova_scene", one "node"
// element per node with its attributes, animators, user data and children); loadScene
// adds what a file holds under the root, creating nodes and animators through the
// registered factories.
//
// Static batch compilation (compile) renders a subtree into the recording batch driver
// and returns a batch scene node over what it baked; see CBatchDriver.h.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IObject.h"
#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "io/CAttributes.h"
#include "io/IAttributeExchangingObject.h"
#include "io/IFileSystem.h"
#include "scene/CAnimationPassOrder.h"
#include "scene/CDrawOrderMemo.h"
#include "scene/ECullingTypes.h"
#include "scene/ESceneNodeAnimatorTypes.h"
#include "scene/ESceneNodeRenderPass.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/IShadowReceiverTarget.h"
#include "scene/SNodeEntries.h"
#include "scene/SSceneNodeList.h"
#include "video/SColor.h"

namespace strova {
struct SEvent;
namespace gui {
class ICursorControl;
class IGUIEnvironment;
}  // namespace gui
namespace video {
class CBatchDriver;
class IVideoDriver;
}
namespace scene {

class CBatchSceneNode;
class CSceneCollisionManager;
class ICameraSceneNode;
class ISegmentCompileCallback;
class ISplitSegmentChoiceCallback;
class ISceneNode;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;
class IAnimatedMesh;
class IMeshCache;
class IMeshLoader;
class IMeshWriter;
class ISceneUserDataSerializer;

class CSceneManager : public io::IAttributeExchangingObject, public IObject {
 public:
  CSceneManager(video::IVideoDriver* driver, const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                gui::ICursorControl* cursorControl, gui::IGUIEnvironment* gui, IMeshCache* meshCache = nullptr);

  // "Name" and "Id" of the root, "AmbientLight".
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  // Reads them and puts the root back at the origin, visible, unculled, unscaled.
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  ~CSceneManager() override;

  // Depth first from start (the root when null), a node before its children.
  virtual ISceneNode* getSceneNodeFromId(int id, ISceneNode* start = nullptr);
  virtual ISceneNode* getSceneNodeFromUID(const char* uid, ISceneNode* start = nullptr);
  virtual ISceneNode* getSceneNodeFromName(const char* name, ISceneNode* start = nullptr);
  virtual ISceneNode* getSceneNodeFromType(uint32_t type, ISceneNode* start = nullptr);
  virtual void getSceneNodesFromType(uint32_t type, core::vector<ISceneNode*>& out, ISceneNode* start = nullptr);

  // Files one entry into the list of pass; false for a second camera entry and for
  // passes above ERP_TRANSPARENT.
  virtual bool registerNodeForRendering(ISceneNode* node, const boost::intrusive_ptr<video::CMaterial>& material,
                                        void* renderData, E_SCENE_NODE_RENDER_PASS pass,
                                        const core::vector3df* position = nullptr, int key = RenderingLayerKey);
  // Pre-order walk of start's subtree (the root when null); invisible, culled and refusing
  // nodes are skipped with their subtrees.
  virtual void registerSceneNodes(ISceneNode* start);
  virtual void registerSceneNodes(const core::vector<ISceneNode*>& nodes);
  // The walk of batch compilation: pre-order from root (the root node when null), every
  // visible node registered and its children entered when it agrees; no culling. The
  // compile-registration flag is set while it runs (and left set when it already was).
  virtual void registerSceneNodesCompile(ISceneNode* root);
  virtual void registerSceneNodesCompile(const core::vector<ISceneNode*>& roots);

  // One frame from start (the root when null), or from several start nodes in order with
  // whatever driver is current.
  virtual void drawAll(const core::vector<ISceneNode*>& starts);
  virtual void drawAll(ISceneNode* start);
  // The steps of a frame.
  virtual void drawInit(video::IVideoDriver* driver);
  virtual void setupCamera();
  virtual void renderLists(video::IVideoDriver* driver);
  virtual void drawShadowReceivers();

  // Static batch compilation: the roots' subtrees are rendered, as for a frame, into the
  // recording batch driver, which bakes every draw into the batches of the target node's
  // mesh (one segment per draw or per cluster of it); the node is then set up for
  // drawing (setup with skipPostCompile and the real driver) and returned. Without a
  // target a new batch node with id -1 is made, whose one reference goes to the caller.
  // Draws are clustered by a grid of cellSize ((0, 0, 0): not clustered) or into pieces
  // of about clusterSize bytes (0: not clustered) when the split choice callback (if any)
  // agrees; segmentCallback (if any) hears of every segment. Not re-entrant.
  virtual CBatchSceneNode* compile(const core::vector<ISceneNode*>& roots, CBatchSceneNode* target,
                                   bool skipPostCompile, ISegmentCompileCallback* segmentCallback,
                                   ISplitSegmentChoiceCallback* splitChoice, const core::vector3df& cellSize);
  virtual CBatchSceneNode* compile(const core::vector<ISceneNode*>& roots, CBatchSceneNode* target,
                                   bool skipPostCompile, ISegmentCompileCallback* segmentCallback,
                                   ISplitSegmentChoiceCallback* splitChoice, uint32_t clusterSize);
  virtual CBatchSceneNode* compile(ISceneNode* root, CBatchSceneNode* target, bool skipPostCompile,
                                   ISegmentCompileCallback* segmentCallback, ISplitSegmentChoiceCallback* splitChoice,
                                   const core::vector3df& cellSize);
  virtual CBatchSceneNode* compile(ISceneNode* root, CBatchSceneNode* target, bool skipPostCompile,
                                   ISegmentCompileCallback* segmentCallback, ISplitSegmentChoiceCallback* splitChoice,
                                   uint32_t clusterSize);

  // The entry being drawn and the one after it (null node after the last entry of a
  // list); each out-pointer is filled when not null.
  ISceneNode* getCurrentRenderedNode(void** renderData = nullptr, int* key = nullptr) const;
  ISceneNode* getNextRenderedNode(void** renderData = nullptr, int* key = nullptr) const;

  // Targets are listed once each, in the order they were added.
  void addShadowReceiverTarget(const boost::intrusive_ptr<IShadowReceiverTarget>& target);
  void removeShadowReceiverTarget(const boost::intrusive_ptr<IShadowReceiverTarget>& target);
  // Removes the first target drawing into texture.
  void removeShadowReceiverTarget(const boost::intrusive_ptr<video::ITexture>& texture);
  const core::vector<boost::intrusive_ptr<IShadowReceiverTarget>>& getShadowReceiverTargets() const {
    return ShadowReceiverTargets;
  }

  // Adds time to the clock (-123456 sets it to the timer's time) and animates the root,
  // or only updates its animators' time.
  virtual void update(float timeMs, bool timeOnly);
  // The active camera's answer to the event; false without one.
  virtual bool postEventFromUser(const SEvent& event);
  // Removes every node below the root and every shadow receiver target.
  virtual void clear();
  // The first node that a factory (newest first) makes of typeName under parent.
  virtual ISceneNode* addSceneNode(const char* typeName, ISceneNode* parent = nullptr);
  // A manager sharing the driver, file system, cursor control and GUI, optionally with a
  // clone of this scene; the caller owns it.
  virtual CSceneManager* createNewSceneManager(bool cloneContent);
  // The tree under the root as an XML document; false when the file or its writer cannot
  // be made. Debug objects are left out with their subtrees.
  virtual bool saveScene(const char* fileName, ISceneUserDataSerializer* serializer = nullptr);
  virtual bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* serializer = nullptr);
  // Adds the nodes of an XML scene document under the root and takes the root's name, id
  // and the ambient light from it; false (and a log line) when the file cannot be opened
  // or is no XML document.
  virtual bool loadScene(const char* fileName, ISceneUserDataSerializer* serializer = nullptr);
  virtual bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* serializer = nullptr);
  // Node elements nested deeper than this many levels (the document element is level 1)
  // are skipped whole when a scene is loaded.
  static const int MaxSceneFileDepth = 256;
  // No mesh writer exists: always null.
  virtual IMeshWriter* createMeshWriter(int type);

  // The cached mesh of the file's name, or the first mesh a loader (newest first) makes of
  // the file, cached under its name; null when none can.
  boost::intrusive_ptr<IAnimatedMesh> getMesh(io::IReadFile* file);
  boost::intrusive_ptr<IAnimatedMesh> getMesh(const char* fileName);
  // Takes a reference; later loaders are asked first. Null is ignored.
  void addExternalMeshLoader(IMeshLoader* loader);
  IMeshCache* getMeshCache() const { return MeshCache; }

  // Registries.
  void registerSceneNodeFactory(ISceneNodeFactory* factory);
  void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factory);
  const char* getSceneNodeTypeName(uint32_t type) const;
  const char* getAnimatorTypeName(E_SCENE_NODE_ANIMATOR_TYPE type) const;
  unsigned int getRegisteredSceneNodeFactoryCount() const { return static_cast<unsigned>(NodeFactories.size()); }
  unsigned int getRegisteredSceneNodeAnimatorFactoryCount() const {
    return static_cast<unsigned>(AnimatorFactories.size());
  }

  // Culling against the active camera's frustum by culling type.
  bool isCulled(const ISceneNode* node) const;
  bool isCulled(const core::aabbox3df& box, E_CULLING_TYPE type) const;

  void setActiveCamera(ICameraSceneNode* camera);
  ICameraSceneNode* getActiveCamera() const { return ActiveCamera; }
  void setAmbientLight(const video::SColorf& color) { AmbientLight = color; }
  const video::SColorf& getAmbientLight() const { return AmbientLight; }
  void setShadowColor(video::SColor color);
  const video::SColor* getShadowColors() const { return ShadowColors; }

  // Nodes that must leave the tree while it is animated or drawn.
  void addToDeletionQueue(ISceneNode* node);
  void clearDeletionList();

  void notifyHierarchyChanged() { HierarchyChanged = VisibilityChanged = true; }
  void notifyVisibilityChanged() { VisibilityChanged = true; }
  bool isHierarchyChanged() const { return HierarchyChanged; }
  bool isVisibilityChanged() const { return VisibilityChanged; }
  void setHierarchyChanged(bool changed) { HierarchyChanged = changed; }
  void setVisibilityChanged(bool changed) { VisibilityChanged = changed; }

  E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass);
  E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const { return CurrentRenderPass; }

  ISceneNode* getRootSceneNode() const { return Root; }
  video::IVideoDriver* getVideoDriver() const { return Driver; }
  video::IVideoDriver* getDeviceDriver() const { return DeviceDriver; }
  // The recording driver that static batch compilation renders into (null without a
  // driver).
  video::CBatchDriver* getBatchDriver() const { return BatchDriver; }
  io::CAttributes& getParameters() { return Parameters; }
  CSceneCollisionManager* getSceneCollisionManager() const { return CollisionManager; }
  const boost::intrusive_ptr<io::IFileSystem>& getFileSystem() const { return FileSystem; }
  gui::IGUIEnvironment* getGUIEnvironment() const { return GUIEnvironment; }
  gui::ICursorControl* getCursorControl() const { return CursorControl; }
  const core::vector3df& getCameraPosition() const { return CameraPosition; }
  void setCameraPosition(const core::vector3df& position) { CameraPosition = position; }
  float getClock() const { return Clock; }

  void setCullingEnabled(bool enabled) { CullingEnabled = enabled; }
  bool isCullingEnabled() const { return CullingEnabled; }
  void setCompileRegistration(bool on) { CompileRegistration = on; }
  bool isCompileRegistration() const { return CompileRegistration; }

  // Frame statistics, published by drawAll as "calls", "culled", "traversed_nodes".
  int getCullingCalls() const { return CullingCalls; }
  int getCulledCount() const { return CulledCount; }
  int getTraversedNodeCount() const { return TraversedNodeCount; }
  void resetFrameStatistics() { CullingCalls = CulledCount = TraversedNodeCount = 0; }

  // The render lists of the passes.
  core::vector<SUnsortedNodeEntry> ShadowCasterList;
  core::vector<SUnsortedNodeEntry> CameraList;
  core::vector<SDistanceNodeEntry> LightList;
  core::vector<SRenderDataSortNodeEntry> ShadowVolumeList;
  core::vector<SRenderDataSortNodeEntry> RenderDataList;
  core::vector<SUnsortedNodeEntry> SkyBoxList;
  core::vector<SDefaultNodeEntry> SolidList;
  core::vector<STransparentNodeEntry> TransparentList;

 protected:
  CBatchSceneNode* compileInternal(const core::vector<ISceneNode*>& roots, CBatchSceneNode* target,
                                   bool skipPostCompile, ISegmentCompileCallback* segmentCallback,
                                   ISplitSegmentChoiceCallback* splitChoice);
  CBatchSceneNode* compileInternal(ISceneNode* root, CBatchSceneNode* target, bool skipPostCompile,
                                   ISegmentCompileCallback* segmentCallback, ISplitSegmentChoiceCallback* splitChoice);

  // Draws one list with the current/next look-ahead and an all-zero entry closing it; the
  // list is emptied afterwards (an unsorted list only when clear is set). With cull set,
  // unsorted entries whose node is culled are skipped.
  template <typename T>
  void renderList(E_SCENE_NODE_RENDER_PASS pass, core::vector<T>& list, bool clear, bool cull = false);
  // The same walk for the sorted solid and transparent lists, switching the driver's
  // automatic batching on for runs of small entries of equal material state.
  template <typename T>
  void renderListAutoBatching(E_SCENE_NODE_RENDER_PASS pass, core::vector<T>& list, bool clear);

  core::vector<boost::intrusive_ptr<IShadowReceiverTarget>> ShadowReceiverTargets;
  // The solid list's last order, for frames that file as the one before.
  CDrawOrderMemo SolidOrder;
  ISceneNode* CurrentRenderedNode;
  void* CurrentRenderedData;
  int CurrentRenderedKey;
  ISceneNode* NextRenderedNode;
  void* NextRenderedData;
  int NextRenderedKey;

  ISceneNode* Root;
  SSceneNodeList RootList;
  video::IVideoDriver* Driver;
  video::IVideoDriver* DeviceDriver;
  video::CBatchDriver* BatchDriver;
  boost::intrusive_ptr<io::IFileSystem> FileSystem;
  gui::IGUIEnvironment* GUIEnvironment;
  gui::ICursorControl* CursorControl;
  CSceneCollisionManager* CollisionManager;
  IMeshCache* MeshCache;
  core::vector<IMeshLoader*> MeshLoaders;
  core::vector<ISceneNode*> DeletionList;
  core::vector<ISceneNodeFactory*> NodeFactories;
  core::vector<ISceneNodeAnimatorFactory*> AnimatorFactories;
  ICameraSceneNode* ActiveCamera;
  core::vector3df CameraPosition;
  video::SColor ShadowColors[4];
  video::SColorf AmbientLight;
  io::CAttributes Parameters;
  E_SCENE_NODE_RENDER_PASS CurrentRenderPass;
  core::stringw XMLSceneName;
  core::stringw XMLNodeName;
  core::stringw XMLTypeName;
  bool XMLElementSeen;  // while a scene file loads: the reader has found an element
  bool CullingEnabled;
  float Clock;
  bool HierarchyChanged;
  bool VisibilityChanged;
  mutable int CullingCalls;
  mutable int CulledCount;
  int TraversedNodeCount;
  bool CompileRegistration;
  // The nodes in the order the last update's animation pass visited them (a fetch hint).
  CAnimationPassOrder AnimationOrder;

 private:
  // The end of a frame: no pass is drawn, the counters go into the parameters and restart.
  void publishFrameStatistics();
  // Publishes entry i of a list and the one after it as current and next.
  template <typename T>
  void publishEntries(const core::vector<T>& list, std::size_t i);
  // The box against the active camera's frustum by culling type; counts what it culls.
  bool testBox(const core::aabbox3df& box, E_CULLING_TYPE type) const;
  // Steps shared by both getMesh forms once the cache has no mesh of the name.
  boost::intrusive_ptr<IAnimatedMesh> loadMesh(io::IReadFile* file, const char* name);
  // The steps of saving and loading XML scenes; depth counts the node elements open around
  // the reader's current item.
  void writeSceneNode(io::IXMLWriter* writer, const ISceneNode* node, ISceneUserDataSerializer* serializer);
  void readSceneNode(io::IXMLReader* reader, ISceneNode* parent, ISceneUserDataSerializer* serializer, int depth);
  void readMaterials(io::IXMLReader* reader, ISceneNode* node);
  void readAnimators(io::IXMLReader* reader, ISceneNode* node);
  void readUserData(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* serializer);
  // Replaces the root by another node (one reference handed over), for cloned scenes.
  void replaceRoot(ISceneNode* root);
  // The steps of a compile around one registration call.
  template <typename TRegister>
  CBatchSceneNode* compileSteps(CBatchSceneNode* target, bool skipPostCompile, ISegmentCompileCallback* segmentCallback,
                                ISplitSegmentChoiceCallback* splitChoice, TRegister registerRoots);
};

}  // namespace scene
}  // namespace strova

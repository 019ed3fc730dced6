// The base of every object in a 3D scene: cameras, lights, meshes, batch and asset nodes
// and the game's own. A node owns a local transformation (position, rotation quaternion,
// scale), caches its relative and absolute matrices and its world-space box, holds its
// children and animators by one reference each, and carries a name, an id, a type code,
// a culling type, a rendering layer, a camera offset and an opaque game-data pointer.
//
// Matrices are rebuilt lazily, as far as the change bits say: a position change rewrites
// the translation only, a rotation or scale change rebuilds the 3x3 part, the absolute
// matrix follows when this node's or its parent's bits say so, and the world box only
// when the absolute matrix changed. The static counters measure that work.
//
//   node->setPosition(p);          // marks the relative matrix stale
//   root->onAnimate(timeMs);       // animators run, absolute matrices follow top down
//
// The scene manager lets each visible node register for drawing (onRegisterSceneNode) and
// draws it through render.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <list>

#include "IObject.h"
#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "core/quaternion.h"
#include "core/vector3d.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/ECullingTypes.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/SSceneNodeList.h"

namespace strova {
namespace video {
class CMaterial;
}
namespace scene {

class CAnimationPassOrder;
class CSceneManager;
class ISceneNodeAnimator;
class ITriangleSelector;

enum E_SCENE_NODE_FLAG : uint32_t {
  ESNF_VISIBLE = 0x001,
  ESNF_SCALE_CHANGED = 0x002,
  ESNF_ROTATION_CHANGED = 0x004,
  ESNF_POSITION_CHANGED = 0x008,
  ESNF_RELATIVE_CHANGED = 0x010,
  ESNF_ABSOLUTE_CHANGED = 0x020,
  ESNF_PARENT_CHANGED = 0x040,
  ESNF_DEBUG_OBJECT = 0x080,
  ESNF_BOUNDING_BOX_DIRTY = 0x100,
  ESNF_ANIMATED = 0x200,
  ESNF_ANIMATE_ONLY_VISIBLE = 0x400,
  ESNF_SHADOW_CASTER = 0x800,
};

class ISceneNode : public io::IAttributeExchangingObject, public IObject {
 public:
  typedef std::list<ISceneNodeAnimator*, core::SAllocator<ISceneNodeAnimator*>> AnimatorList;

  // Bits that call for a new absolute matrix.
  static const uint32_t AbsoluteUpdateMask =
      ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED | ESNF_RELATIVE_CHANGED | ESNF_PARENT_CHANGED;
  static const uint32_t InitialFlags = 0x60F;

  explicit ISceneNode(int id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
                      const core::quaternion& rotation = core::quaternion(),
                      const core::vector3df& scale = core::vector3df(1, 1, 1));

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  ~ISceneNode() override;

  // True lets the scene manager descend into the children.
  virtual bool onRegisterSceneNode() { return true; }
  virtual void onAnimate(unsigned int timeMs);
  virtual void onUpdateTime(unsigned int timeMs);
  virtual void render(void* renderData) = 0;
  // Asks for the lines beyond the node's own that its registration and render read (a
  // mesh node's mesh and buffers), where its last render found them, so that they arrive
  // while other nodes are busy. Asking costs nothing else: a line that has since been
  // freed is only fetched, never read. Nothing for a kind without such lines.
  virtual void prefetchDrawnLines() const {}
  virtual int getRenderVertexCount(void* renderData) const {
    (void)renderData;
    return -1;
  }
  virtual const char* getName() const { return Name.c_str(); }
  virtual void setName(const char* name);
  virtual void setName(const core::stringc& name) { Name = name; }
  virtual const core::aabbox3df& getBoundingBox() const = 0;
  virtual const core::aabbox3df& getTransformedBoundingBox() const;
  virtual const core::CMatrix4<float>& getAbsoluteTransformation() const { return AbsoluteTransformation; }
  virtual void setAbsoluteTransformation(core::CMatrix4<float>& m);
  virtual const core::CMatrix4<float>& getRelativeTransformation() const;
  virtual void setRelativeTransformation(const core::CMatrix4<float>& m);
  virtual void setVisible(bool visible) {
    if (visible)
      Flags |= ESNF_VISIBLE;
    else
      Flags &= ~ESNF_VISIBLE;
  }
  virtual int getID() const { return ID; }
  virtual void setID(int id) { ID = id; }
  virtual const char* getUID() const { return ""; }
  virtual const char* getScopeID() const { return ""; }
  virtual void addChild(ISceneNode* child);
  virtual bool removeChild(ISceneNode* child);
  virtual void removeAll();
  virtual void remove();
  virtual void addAnimator(ISceneNodeAnimator* animator);
  virtual void removeAnimator(ISceneNodeAnimator* animator);
  virtual void removeAnimators();
  virtual void addBindedAnimator(ISceneNodeAnimator* animator);
  virtual void removeBindedAnimator(ISceneNodeAnimator* animator);
  virtual void removeBindedAnimators();
  virtual boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const;
  virtual unsigned int getMaterialCount() const { return 0; }
  virtual void notifyMaterialChanged() {}
  virtual const core::vector3df& getScale() const { return Scale; }
  virtual void setScale(const core::vector3df& scale) {
    Scale = scale;
    Flags |= ESNF_SCALE_CHANGED;
  }
  virtual const core::quaternion& getRotation() const { return Rotation; }
  virtual void setRotation(const core::quaternion& rotation) {
    Rotation = rotation;
    Flags |= ESNF_ROTATION_CHANGED;
  }
  virtual const core::vector3df& getPosition() const { return Position; }
  virtual void setPosition(const core::vector3df& position) {
    Position = position;
    Flags |= ESNF_POSITION_CHANGED;
  }
  virtual int getUserProperty() const { return 0; }
  virtual const char* getUserPropertyStr() const { return nullptr; }
  virtual ITriangleSelector* getTriangleSelector() const { return TriangleSelector; }
  virtual void setTriangleSelector(ITriangleSelector* selector);
  virtual void updateAbsolutePosition(bool recursive);
  virtual uint32_t getType() const { return ESNT_UNKNOWN; }
  // A copy of the node and its cloneable subtree (the caller owns it), or null.
  virtual ISceneNode* clone() { return nullptr; }
  virtual void setGameData(void* data) { GameData = data; }
  virtual void* getGameData() const { return GameData; }
  virtual void setCameraOffset(float offset) { CameraOffset = offset; }
  virtual float getCameraOffset() const { return CameraOffset; }
  virtual void setRenderingLayer(int layer) { RenderingLayer = layer; }
  virtual int getRenderingLayer() const { return RenderingLayer; }
  virtual void onMaterialChanged() {}
  virtual void resetTransform(bool recursive) { (void)recursive; }
  virtual void setNodeHierarchyAsShadowCaster(bool shadowCaster);
  void onDelete() override;
  virtual void notifyVisibilityChanged(bool visible) { (void)visible; }
  virtual void onChangedSceneManager() {}

  // Plain accessors.
  void setPosition(float x, float y, float z) { setPosition(core::vector3df(x, y, z)); }
  core::vector3df getAbsolutePosition() const { return AbsoluteTransformation.getTranslation(); }
  ISceneNode* getParent() const { return Parent; }
  const SSceneNodeList& getChildren() const { return Children; }
  uint32_t getChildCount() const { return Children.size(); }
  const AnimatorList& getAnimators() const { return Animators; }
  const AnimatorList& getBindedAnimators() const { return BindedAnimators; }
  CSceneManager* getSceneManager() const { return SceneManager; }
  void setAutomaticCulling(E_CULLING_TYPE type) { CullingType = type; }
  E_CULLING_TYPE getAutomaticCulling() const { return CullingType; }
  void setIsDebugObject(bool debug) {
    if (debug)
      Flags |= ESNF_DEBUG_OBJECT;
    else
      Flags &= ~ESNF_DEBUG_OBJECT;
  }
  bool isDebugObject() const { return (Flags & ESNF_DEBUG_OBJECT) != 0; }
  bool isVisible() const { return (Flags & ESNF_VISIBLE) != 0; }
  uint32_t getFlags() const { return Flags; }
  void setFlag(uint32_t flag, bool on) {
    if (on)
      Flags |= flag;
    else
      Flags &= ~flag;
  }

  // Stores manager in the whole subtree; each node hears onChangedSceneManager after its
  // children.
  void setSceneManager(CSceneManager* manager);

  // Lookups over the subtree, the node before its children, children in list order; names
  // and ids compared without regard to letter case. ESNT_ANY matches any type.
  ISceneNode* getSceneNodeFromName(const char* name);
  const ISceneNode* getSceneNodeFromName(const char* name) const;
  ISceneNode* getSceneNodeFromUID(const char* uid);
  const ISceneNode* getSceneNodeFromUID(const char* uid) const;
  ISceneNode* getSceneNodeFromScopeID(const char* scopeId);
  const ISceneNode* getSceneNodeFromScopeID(const char* scopeId) const;
  ISceneNode* getSceneNodeFromType(uint32_t type);
  void getSceneNodesFromType(uint32_t type, core::vector<ISceneNode*>& out);

  // One debug line per node of the subtree, indented by depth; maxDepth 0 means no limit.
  void logTree(int depth, int maxDepth) const;
  // The line logTree prints for this node at depth: at most size - 1 characters.
  void formatTreeLine(int depth, char* buffer, unsigned size) const;

  // Work counters, for measuring the lazy updates.
  static int NodeCount;                  // nodes that passed the animation guard
  static int AnimatedCount;              // calls of onAnimate
  static int RelativeUpdate;             // relative matrices rebuilt
  static int RelativeTranslationUpdate;  // rebuilds of the translation only
  static int RelativeRotationUpdate;     // rebuilds of rotation and scale
  static int AbsoluteUpdate;             // absolute matrices recomputed
  static void resetXFormDebugCounters();

  // The child list's link; only SSceneNodeList touches it.
  SSceneNodeLink SiblingLink;

  // Asks for the lines of node that the walks over the tree read (the fields below, from
  // the sibling link to the parent link, and the first bytes past GameData, where a kind
  // of node keeps its own first members: a mesh node its mesh), so that they arrive while
  // another node is busy. A node starts anywhere in a line: the fields are asked for every
  // 64 bytes and at their end, the kind's first 64 bytes at both ends.
  static void prefetchWalkedLines(const ISceneNode* node) {
    const char* first = reinterpret_cast<const char*>(node);
    const char* last = reinterpret_cast<const char*>(&node->Parent + 1) - 1;
    for (const char* line = first; line < last; line += 64) __builtin_prefetch(line);
    __builtin_prefetch(last);
    const char* own = reinterpret_cast<const char*>(&node->GameData + 1);
    __builtin_prefetch(own);
    __builtin_prefetch(own + 63);
  }

 protected:
  // Copies the base state of source, clones its children and animators (for clone()).
  void cloneMembers(ISceneNode* source);

  // What the registration walk and the draw read of every node comes first, after the
  // sibling link: the manager, the flags and culling type, the absolute matrix (drawn
  // from), the world box (culled by), the rendering layer (sorted by) and the children
  // (walked into). Read together, they fill two or three cache lines instead of a line or
  // two each.
  CSceneManager* SceneManager;
  mutable uint32_t Flags;
  E_CULLING_TYPE CullingType;
  core::CMatrix4<float> AbsoluteTransformation;
  mutable core::aabbox3df TransformedBoundingBox;
  int RenderingLayer;
  SSceneNodeList Children;
  ISceneNode* Parent;
  core::stringc Name;
  mutable core::CMatrix4<float> RelativeTransformation;
  core::vector3df Position;
  core::quaternion Rotation;
  core::vector3df Scale;
  float CameraOffset;
  AnimatorList Animators;
  AnimatorList BindedAnimators;
  int ID;
  // The node's index in the last animation pass's order (see CAnimationPassOrder): a hint
  // that fills the padding after ID.
  uint32_t AnimationPassPlace;
  ITriangleSelector* TriangleSelector;
  void* GameData;

 private:
  // Used by addChild only: leaves the old parent and takes p's manager.
  void setParent(ISceneNode* p);
  // The children's part of onAnimate, without and with the last pass's order as a fetch
  // hint.
  void animateChildren(unsigned int timeMs);
  void animateChildrenInOrder(unsigned int timeMs, CAnimationPassOrder& order);
};

}  // namespace scene
}  // namespace strova

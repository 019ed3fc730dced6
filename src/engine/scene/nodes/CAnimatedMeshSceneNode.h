// The animated mesh node: the frame of each pass comes from the virtual time (looping,
// once, or backwards with a negative rate; the end callback is told on every evaluation
// past the end), and each buffer of that frame's mesh is drawn in the solid or the
// transparent pass as its material's first pass blends or not.
//
// Without a mesh the node registers and draws nothing, its box is (-1, -1, -1)-(1, 1, 1)
// and setFrameLoop answers false.
#pragma once

#include "scene/nodes/IAnimatedMeshSceneNode.h"

namespace strova {
namespace scene {

class CShadowVolumeSceneNode;

class CAnimatedMeshSceneNode : public IAnimatedMeshSceneNode {
 public:
  CAnimatedMeshSceneNode(const boost::intrusive_ptr<IAnimatedMesh>& mesh, int id, const core::vector3df& position,
                         const core::quaternion& rotation, const core::vector3df& scale);
  ~CAnimatedMeshSceneNode() override;

  bool onRegisterSceneNode() override;
  void onAnimate(unsigned int timeMs) override;
  void render(void* renderData) override;
  const core::aabbox3df& getBoundingBox() const override;
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  unsigned int getMaterialCount() const override;
  uint32_t getType() const override { return ESNT_ANIMATED_MESH; }
  ISceneNode* clone() override;
  // The base attributes, then "Mesh" (the cache's name), "Looping", "FramesPerSecond"
  // (the stored frames per millisecond).
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  void setCurrentFrame(float frame) override;
  bool setFrameLoop(int begin, int end) override;
  void setAnimationSpeed(float framesPerSecond) override { FramesPerMs = framesPerSecond * 0.001f; }
  // A stencil shadow child over shadowMesh (the node's own mesh when null), depth-fail
  // with zfailMethod; null without stencil shadows in the driver or when the node has one.
  IShadowVolumeSceneNode* addShadowVolumeSceneNode(const boost::intrusive_ptr<IMesh>& shadowMesh, int id,
                                                   bool zfailMethod, float infinity) override;
  float getFrameNr() const override { return CurrentFrame; }
  int getStartFrame() const override { return StartFrame; }
  int getEndFrame() const override { return EndFrame; }
  void setLoopMode(bool playAnimationLooped) override { Looping = playAnimationLooped; }
  void setAnimationEndCallback(IAnimationEndCallBack* callback) override;
  void setMesh(const boost::intrusive_ptr<IAnimatedMesh>& mesh) override;
  boost::intrusive_ptr<IAnimatedMesh> getMesh() override { return Mesh; }
  void setRenderFromIdentity(bool on) override { RenderFromIdentity = on; }

  unsigned int getRenderCount() const { return RenderCount; }
  // The shadow child is only forgotten here: it stays in the child list.
  bool removeChild(ISceneNode* child) override;

 private:
  float frameForTime(unsigned int timeMs);

  boost::intrusive_ptr<IAnimatedMesh> Mesh;
  unsigned int BeginTime;
  int StartFrame;
  int EndFrame;
  float FramesPerMs;
  float CurrentFrame;
  float BlendRate;
  float BlendWeight;
  bool Looping;
  IAnimationEndCallBack* LoopCallBack;
  unsigned int RenderCount;
  CShadowVolumeSceneNode* Shadow;  // one reference held besides the child list's
  bool RenderFromIdentity;
};

}  // namespace scene
}  // namespace strova

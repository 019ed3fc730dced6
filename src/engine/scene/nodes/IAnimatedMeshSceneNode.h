// A node that shows an animated mesh frame by frame: a frame range, a rate in frames per
// millisecond, a loop mode and an end callback; the frame follows the virtual time.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "scene/mesh/IAnimatedMesh.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

class IAnimationEndCallBack;
class IShadowVolumeSceneNode;

class IAnimatedMeshSceneNode : public ISceneNode {
 public:
  using ISceneNode::ISceneNode;

  virtual void setCurrentFrame(float frame) = 0;
  // false without a mesh.
  virtual bool setFrameLoop(int begin, int end) = 0;
  // Frames per second; negative runs backwards.
  virtual void setAnimationSpeed(float framesPerSecond) = 0;
  virtual IShadowVolumeSceneNode* addShadowVolumeSceneNode(const boost::intrusive_ptr<IMesh>& shadowMesh, int id,
                                                           bool zfailMethod, float infinity) = 0;
  virtual float getFrameNr() const = 0;
  virtual int getStartFrame() const = 0;
  virtual int getEndFrame() const = 0;
  virtual void setLoopMode(bool playAnimationLooped) = 0;
  virtual void setAnimationEndCallback(IAnimationEndCallBack* callback) = 0;
  virtual void setMesh(const boost::intrusive_ptr<IAnimatedMesh>& mesh) = 0;
  virtual boost::intrusive_ptr<IAnimatedMesh> getMesh() = 0;
  virtual void setRenderFromIdentity(bool on) = 0;
};

}  // namespace scene
}  // namespace strova

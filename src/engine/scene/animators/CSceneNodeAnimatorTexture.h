// Cycles the first texture parameter of a node's material 0 through a list of textures,
// one per time step, once (then it holds the last) or again and again.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include <vector>

#include "scene/ISceneNodeAnimator.h"
#include "video/ITexture.h"

namespace strova {
namespace scene {

class CSceneNodeAnimatorTexture : public ISceneNodeAnimator {
 public:
  CSceneNodeAnimatorTexture(const std::vector<boost::intrusive_ptr<video::ITexture>>& textures,
                            unsigned int timePerFrame, bool loop, unsigned int startTime);
  ~CSceneNodeAnimatorTexture() override;

  void animateNode(ISceneNode* node, unsigned int timeMs) override;
  void updateTime(unsigned int) override {}
  // "TimePerFrame", "Loop", then "Texture1", "Texture2", ...
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  ISceneNodeAnimator* createClone() override;
  E_SCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_TEXTURE; }

  void clearTextures();
  const std::vector<boost::intrusive_ptr<video::ITexture>>& getTextures() const { return Textures; }

 private:
  std::vector<boost::intrusive_ptr<video::ITexture>> Textures;
  unsigned int TimePerFrame;
  unsigned int StartTime;
  unsigned int FinishTime;
  bool Loop;
};

}  // namespace scene
}  // namespace strova

// Told when a non-looping animation of an animated mesh node has run past its end: once
// for every frame evaluated while the node stays there.
#pragma once

#include "IReferenceCounted.h"

namespace strova {
namespace scene {

class IAnimatedMeshSceneNode;

class IAnimationEndCallBack : public IReferenceCounted {
 public:
  virtual void onAnimationEnd(IAnimatedMeshSceneNode* node) = 0;
};

}  // namespace scene
}  // namespace strova

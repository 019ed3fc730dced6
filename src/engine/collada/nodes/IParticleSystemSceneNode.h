// The particle system node of a scene file, as far as animation binding reaches it: the
// storage of a particle system parameter found by name, with its width, and the four
// flags saying that a scale follows each particle's life (then the scale's animation track
// is left alone). The newer particle node copies the flags from its emitter record; the
// classic node keeps them false.
//
//   if (IParticleSystemSceneNode* ps = root->getParticleSystem("smoke"))
//     if (ps->getParticleSystemParameterWidth("Speed") == 4)
//       *static_cast<float*>(ps->getParticleSystemParameter("Speed")) = 2.0f;
#pragma once

#include "collada/database/IObject.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace collada {

class IParticleSystemSceneNode : public scene::ISceneNode, public collada::IObject {
 public:
  explicit IParticleSystemSceneNode(const CColladaDatabase& database) : collada::IObject(database) {}

  // The storage registered under the name, or null.
  virtual void* getParticleSystemParameter(const char* name) = 0;
  // The bytes of that storage; 0 when no parameter has the name.
  virtual int getParticleSystemParameterWidth(const char* name) = 0;

  bool getSizeScaleOverLife() const { return SizeScaleOverLife; }
  bool getSpeedScaleOverLife() const { return SpeedScaleOverLife; }
  bool getSpinScaleOverLife() const { return SpinScaleOverLife; }
  bool getMotionRandomScaleOverLife() const { return MotionRandomScaleOverLife; }

 protected:
  bool SizeScaleOverLife = false;
  bool SpeedScaleOverLife = false;
  bool SpinScaleOverLife = false;
  bool MotionRandomScaleOverLife = false;
};

}  // namespace collada
}  // namespace strova

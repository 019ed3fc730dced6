// Moves particles towards Point (away from it when Attract is clear) by Speed x the
// seconds since the previous call, on the chosen axes only. The first call only starts
// the clock; the clock runs on while disabled.
#pragma once

#include "scene/particles/IParticleAttractionAffector.h"

namespace strova {
namespace scene {

class CParticleAttractionAffector : public IParticleAttractionAffector {
 public:
  CParticleAttractionAffector(const core::vector3df& point, float speed, bool attract, bool affectX, bool affectY,
                              bool affectZ);

  void affect(uint32_t now, SParticle* particles, uint32_t count) override;
  void setPoint(const core::vector3df& point) override { Point = point; }
  void setAttract(bool attract) override { Attract = attract; }
  void setAffectX(bool affect) override { AffectX = affect; }
  void setAffectY(bool affect) override { AffectY = affect; }
  void setAffectZ(bool affect) override { AffectZ = affect; }
  const core::vector3df& getPoint() const override { return Point; }
  bool getAttract() const override { return Attract; }
  bool getAffectX() const override { return AffectX; }
  bool getAffectY() const override { return AffectY; }
  bool getAffectZ() const override { return AffectZ; }
  void setSpeed(float speed) override { Speed = speed; }
  float getSpeed() const override { return Speed; }

 private:
  core::vector3df Point;
  float Speed;
  bool AffectX;
  bool AffectY;
  bool AffectZ;
  bool Attract;
  uint32_t LastTime;
};

}  // namespace scene
}  // namespace strova

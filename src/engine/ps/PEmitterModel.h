// The emitter model: newborn particles start at random points of an emission domain,
// chosen by "EmitterType" (0 a box of "Width" x "Height" x "RadiusLength", 1 a solid ball
// of radius "RadiusLength", 2 a cylinder of height "Height" and radius "RadiusLength"
// along y), rebuilt at each init. Outside local space the domain is moved by the world
// matrix at every initPPosition, also when nothing was born.
//
// Any other type builds no domain; newborns then keep the positions the generation model
// gave them.
#pragma once

#include <cstdint>

#include "ps/IParticleContext.h"
#include "ps/PDomain.h"

namespace strova {
namespace ps {

template <typename P>
class PEmitterModel : public virtual IParticleContext<P> {
 public:
  PEmitterModel()
      : Domain(new PDBox(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1))),
        EmitterType(0),
        RadiusLength(2.0f),
        Width(2.0f),
        Height(2.0f) {
    this->registerPParameter(EmitterType, "EmitterType");
    this->registerPParameter(RadiusLength, "RadiusLength");
    this->registerPParameter(Width, "Width");
    this->registerPParameter(Height, "Height");
  }
  ~PEmitterModel() override { delete Domain; }

  void initPEmitterModel() override {
    delete Domain;
    Domain = nullptr;
    switch (EmitterType) {
      case PDomain::EDT_BOX:
        Domain = new PDBox(Width, Height, RadiusLength);
        break;
      case PDomain::EDT_SPHERE:
        Domain = new PDSphere(core::vector3df(0, 0, 0), RadiusLength, 0);
        break;
      case PDomain::EDT_CYLINDER:
        Domain = new PDCylinder(Height, RadiusLength);
        break;
      default:
        break;
    }
  }

  void initPPosition(P* first, P* last) override {
    PSRandom& random = this->getPRand();
    if (!Domain) return;
    const core::CMatrix4<float>* world = this->getWorldMatrixPtr();
    if (!this->LocalSpace && world) Domain->transform(*world);
    for (P* p = first; p != last; ++p) p->Position = Domain->generate(random);
  }

  const PDomain* getDomain() const { return Domain; }

 private:
  PDomain* Domain;
  int32_t EmitterType;
  float RadiusLength;
  float Width;
  float Height;
};

}  // namespace ps
}  // namespace strova

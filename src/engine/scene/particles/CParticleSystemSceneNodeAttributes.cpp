// How the generic particle node writes its settings, emitter and affectors as attributes
// and rebuilds them: the emitter's attributes follow "Emitter", and each affector's follow
// its own "Affector" entry, read back by position.
#include <cstring>

#include "io/IAttributes.h"
#include "scene/particles/CParticleSystemSceneNode.h"

namespace strova {
namespace scene {

namespace {

const video::SColor OpaqueBlack(0, 0, 0, 255);
const video::SColor OpaqueWhite(255, 255, 255, 255);

bool isAffectorEntry(io::IAttributes* in, int32_t index) {
  const char* name = in->getAttributeName(index);
  return name && std::strcmp(name, "Affector") == 0;
}

}  // namespace

void CParticleSystemSceneNode::serializeAttributes(io::IAttributes* out,
                                                   io::SAttributeReadWriteOptions* options) const {
  if (!out) return;
  ISceneNode::serializeAttributes(out, options);
  out->addBool("GlobalParticles", ParticlesAreGlobal, false);
  out->addFloat("ParticleWidth", ParticleSize.Width, false);
  out->addFloat("ParticleHeight", ParticleSize.Height, false);
  // Without an emitter there is no "Emitter": the table has no name for "none", and an
  // empty entry would hide the affectors that follow from a reader.
  if (Emitter) {
    out->addEnum("Emitter", static_cast<int>(Emitter->getType()), ParticleEmitterTypeNames, false);
    Emitter->serializeAttributes(out, options);
  }
  for (IParticleAffector* affector : Affectors) {
    out->addEnum("Affector", static_cast<int>(affector->getType()), ParticleAffectorTypeNames, false);
    affector->serializeAttributes(out, nullptr);
  }
  if (options && (options->Flags & 2u)) out->addEnum("Affector", EPAT_NONE, ParticleAffectorTypeNames, false);
}

void CParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  if (!in) return;
  ISceneNode::deserializeAttributes(in, options);
  ParticlesAreGlobal = in->getBool("GlobalParticles");
  ParticleSize.Width = in->getFloat("ParticleWidth");
  ParticleSize.Height = in->getFloat("ParticleHeight");

  const int32_t emitterAt = in->findAttribute("Emitter");
  // A list without particle entries leaves emitter and affectors as they are.
  if (emitterAt < 0 && in->findAttribute("Affector") < 0) return;

  setEmitter(nullptr);
  IParticleEmitter* emitter = nullptr;
  const core::vector3df up(0, 0.03f, 0);
  switch (emitterAt < 0 ? -1 : in->getEnum("Emitter", ParticleEmitterTypeNames)) {
    case EPET_POINT:
      emitter = createPointEmitter(up, 5, 10, OpaqueBlack, OpaqueWhite, 2000, 4000, 0);
      break;
    case EPET_BOX:
      emitter =
          createBoxEmitter(core::aabbox3df(-10, 0, -10, 5, 30, 10), up, 5, 10, OpaqueBlack, OpaqueWhite, 2000, 4000, 0);
      break;
    default:
      break;
  }
  int32_t index = emitterAt + 1;
  if (emitter) {
    setEmitter(emitter);
    emitter->drop();
    const int32_t last = emitter->deserializeAttributes(0, in, nullptr);
    if (last + 1 > index) index = last + 1;
  }
  // The affectors start at the first entry after the emitter's attributes, whatever the
  // emitter read (the shape emitters read none).
  const int32_t count = static_cast<int32_t>(in->getAttributeCount());
  while (index < count && !isAffectorEntry(in, index)) ++index;
  readAffectors(in, index, options);
}

void CParticleSystemSceneNode::readAffectors(io::IAttributes* in, int32_t index,
                                             io::SAttributeReadWriteOptions* options) {
  removeAllAffectors();
  while (index < static_cast<int32_t>(in->getAttributeCount())) {
    if (!isAffectorEntry(in, index)) return;
    IParticleAffector* affector = nullptr;
    switch (in->getEnum(index, ParticleAffectorTypeNames)) {
      case EPAT_FADE_OUT:
        affector = createFadeOutParticleAffector(video::SColor(0, 0, 0, 0), 1000);
        break;
      case EPAT_GRAVITY:
        affector = createGravityAffector(core::vector3df(0, -0.03f, 0), 1000);
        break;
      case EPAT_SIZE:
        affector = createSizeAffector(1.0f, 0.0f, 1000, 0);
        break;
      case EPAT_SPIN:
        affector = createSpinAffector(1000, 0.0f);
        break;
      default:  // "None", "Attract", "Rotate" and unknown texts make nothing
        break;
    }
    ++index;
    if (!affector) continue;
    index = affector->deserializeAttributes(index, in, options);
    addAffector(affector);
    affector->drop();
  }
}

}  // namespace scene
}  // namespace strova

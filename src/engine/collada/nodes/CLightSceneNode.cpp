/*
 * Translates a light record into the engine's light once, in the constructor; afterwards the
 * record serves only for the name and for getLightID.
 */
#include "collada/nodes/CLightSceneNode.h"

#include "collada/file/SceneRecords.h"

namespace strova {
namespace collada {

CLightSceneNode::CLightSceneNode(const CColladaDatabase& database, const res::Record& light)
    : scene::CLightSceneNode(true), collada::IObject(database), LightRecord(light) {
  // LightRecord is already initialised here, and a virtual call in a constructor reaches this
  // class's own getUID.
  Id = getUID();
  video::CLight& l = *getLight();
  // Nothing is clamped: byte 128 at intensity 2 gives about 1.004. The fourth component is scaled
  // too.
  const float k = light.f32(rec::light::Intensity) / 255.0f;
  const video::SColorf c(light.u8(rec::light::Color) * k, light.u8(rec::light::Color + 1) * k,
                         light.u8(rec::light::Color + 2) * k, light.u8(rec::light::Color + 3) * k);
  // Set for every kind, unknown ones included; the ambient case clears it again.
  l.SpecularColor = c;
  const res::Record parameters = light.ref(rec::light::Parameters);
  switch (light.u32(rec::light::Kind)) {
    case EK_AMBIENT:
      l.Type = video::ELT_AMBIENT;
      l.AmbientColor = c;
      l.DiffuseColor = video::SColorf(0, 0, 0, 0);
      l.SpecularColor = video::SColorf(0, 0, 0, 0);
      break;
    case EK_POINT:
    case EK_SPOT:
      l.Type = light.u32(rec::light::Kind) == EK_POINT ? video::ELT_POINT : video::ELT_SPOT;
      l.DiffuseColor = c;
      l.Attenuation.set(parameters.f32(rec::light::ConstantAttenuation), parameters.f32(rec::light::LinearAttenuation),
                        parameters.f32(rec::light::QuadraticAttenuation));
      // Only a spot reads the cone words; a point light keeps the cone values it had.
      if (l.Type == video::ELT_SPOT) {
        l.OuterConeAngle = parameters.f32(rec::light::OuterCone);
        l.Falloff = parameters.f32(rec::light::Falloff);
      }
      break;
    case EK_DIRECTIONAL:
      l.Type = video::ELT_DIRECTIONAL;
      l.DiffuseColor = c;
      break;
    default:
      break;
  }
  // Runs last, after type, colours, attenuation and cone are set.
  doLightRecalc();
}

const char* CLightSceneNode::getUID() const { return LightRecord.string(rec::light::Id).text(); }

}  // namespace collada
}  // namespace strova

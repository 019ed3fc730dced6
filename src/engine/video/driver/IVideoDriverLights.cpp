// The dynamic lights: global "DynamicLight<n>" parameters with consecutive ids, each
// holding the default light while it is not in use.
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/CLight.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

// Keeps the dynamic lights in use packed at the front of a block of global parameters, with
// DynamicLightsInUse marking where the idle slots begin. A light is added at that mark, read back
// by an index below it, and all are dropped together by pointing their slots at DefaultLight. A
// FirstDynamicLightId of 0xffff means there is no block: reads give null and adds do nothing.
boost::intrusive_ptr<CLight> IVideoDriver::getDynamicLight(unsigned short index) const {
  boost::intrusive_ptr<CLight> light;
  if (index >= DynamicLightsInUse || FirstDynamicLightId == 0xffff) return light;
  GlobalParameterManager->getParameter(static_cast<uint16_t>(FirstDynamicLightId + index), 0u, light);
  return light;
}

void IVideoDriver::addDynamicLight(const boost::intrusive_ptr<CLight>& light) {
  if (DynamicLightsInUse >= DynamicLightSlots || FirstDynamicLightId == 0xffff) return;
  GlobalParameterManager->setParameter(static_cast<uint16_t>(FirstDynamicLightId + DynamicLightsInUse), 0u, light);
  ++DynamicLightsInUse;
}

void IVideoDriver::deleteAllDynamicLights() {
  if (FirstDynamicLightId != 0xffff) {
    for (unsigned short i = 0; i < DynamicLightsInUse; ++i) {
      // Replacing the pointer also makes the slot let go of the light it held.
      GlobalParameterManager->setParameter(static_cast<uint16_t>(FirstDynamicLightId + i), 0u, DefaultLight);
    }
  }
  DynamicLightsInUse = 0;
}

void IVideoDriver::resetDefaultDynamicLight() {
  // Edits the shared object in place, so DefaultLight must not be null here.
  CLight& light = *DefaultLight;
  light.AmbientColor = SColorf(0.0f, 0.0f, 0.0f, 0.0f);
  light.DiffuseColor = SColorf(0.0f, 0.0f, 0.0f, 0.0f);
  light.SpecularColor = SColorf(0.0f, 0.0f, 0.0f, 0.0f);
  light.Attenuation = core::vector3d<float>(1.0f, 0.0f, 0.0f);
  light.Radius = 0.0f;
  light.InnerConeAngle = 0.0f;
  light.OuterConeAngle = 0.0f;
  light.Falloff = 0.0f;
  light.Type = ELT_AMBIENT;
  light.CastShadows = false;
}

}  // namespace video
}  // namespace strova

// Writing a scene-file record's values into a particle system's named parameters. Every
// write goes through the registry: a name that no model registered (or registered with
// another width) is left as a null entry and nothing is written.
//
//   SParameterCopy<SNPSParticle> c{*system, emitterRecord};
//   c.floatAt("BirthRate", 16);
//   c.byteAt("StartAngleType", 128);     // stored as an int parameter
#pragma once

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "collada/file/ResRecord.h"
#include "core/vector3d.h"
#include "ps/IParticleSystem.h"
#include "ps/PParameterRegistry.h"

namespace strova {
namespace collada {

// The storage of a parameter when it has exactly the width of T, else null.
template <typename T, typename P>
T* parameterAs(ps::IParticleSystem<P>& system, const char* name) {
  void* slot = system.getParameter(name);
  return slot && system.getParameterWidth(name) == sizeof(T) && !system.getParameters().isScaleSlot(name)
             ? static_cast<T*>(slot)
             : nullptr;
}

template <typename T, typename P>
void setIntrusiveParameter(ps::IParticleSystem<P>& system, const char* name, const boost::intrusive_ptr<T>& value) {
  if (boost::intrusive_ptr<T>* slot = parameterAs<boost::intrusive_ptr<T>>(system, name)) *slot = value;
}

// A scale parameter (float or track) set to the track; a null track changes nothing.
template <typename P>
void setScaleTrack(ps::IParticleSystem<P>& system, const char* name, const void* track) {
  if (!track || !system.getParameters().isScaleSlot(name)) return;
  if (ps::SScaleSlot* slot = static_cast<ps::SScaleSlot*>(system.getParameter(name))) slot->setTrack(track);
}

template <typename P>
struct SParameterCopy {
  ps::IParticleSystem<P>& System;
  res::Record Source;

  void integer(const char* name, int32_t value) {
    if (int32_t* slot = parameterAs<int32_t>(System, name)) *slot = value;
  }
  void number(const char* name, float value) { System.setParameter(name, value); }
  void floatAt(const char* name, uint32_t offset) { number(name, Source.f32(offset)); }
  // The byte's value (0 to 255) into an int parameter; returns the byte.
  uint8_t byteAt(const char* name, uint32_t offset) {
    const uint8_t value = Source.u8(offset);
    integer(name, value);
    return value;
  }
  void vector(const char* name, const core::vector3df& value) {
    if (core::vector3df* slot = parameterAs<core::vector3df>(System, name)) *slot = value;
  }
  void vectorAt(const char* name, uint32_t offset) {
    vector(name, core::vector3df(Source.f32(offset), Source.f32(offset + 4), Source.f32(offset + 8)));
  }
  // A scale slot takes the float and holds it until a track replaces it.
  void scale(const char* name, uint32_t offset) { number(name, Source.f32(offset)); }
  // Box: length, width, height; sphere: radius; cylinder: radius, height; others none.
  void emitterSizes(int32_t type, uint32_t pointerOffset) {
    const res::Record sizes = Source.ref(pointerOffset);
    if (type == 1) {
      number("RadiusLength", sizes.f32(0));
    } else if (type == 2) {
      number("RadiusLength", sizes.f32(0));
      number("Height", sizes.f32(4));
    } else if (type == 0) {
      number("RadiusLength", sizes.f32(0));
      number("Width", sizes.f32(4));
      number("Height", sizes.f32(8));
    }
  }
};

}  // namespace collada
}  // namespace strova

// The emission rule the point, box, cylinder, ring and sphere emitters share: the settings
// every emitter holds, the rate and timing test, and the velocity, life and colour of each
// new record. Only the start position differs between them.
#pragma once

#include <cstdint>

#include "core/vector3d.h"
#include "scene/particles/SParticle.h"
#include "video/SColor.h"

namespace strova {
namespace scene {

struct SParticleEmitterSettings {
  core::vector3df Direction;       // start velocity before the random turn, units per ms
  uint32_t MinParticlesPerSecond;  // rate bounds; a drawn rate stays below the maximum
  uint32_t MaxParticlesPerSecond;  // also caps one call's amount at twice its value
  video::SColor MinStartColor;
  video::SColor MaxStartColor;
  uint32_t MinLifeTime;      // ms
  uint32_t MaxLifeTime;      // ms; never reached when it differs from the minimum
  uint32_t AccumulatedTime;  // gathered since the last emission
  int32_t MaxAngleDegrees;   // bound of the random turn of Direction; 0 turns nothing
};

namespace particleemission {

// Adds the elapsed time and draws the rate. False when the gathered time is not greater
// than the interval; otherwise the gathered time is dropped and amount is the number of
// particles due (capped at twice the maximum rate).
bool due(SParticleEmitterSettings& settings, uint32_t timeSinceLastCall, uint32_t& amount);

// Fills a record at position: the velocity (Direction turned about pivot), the life from
// now and the colour, drawn in that order; the affector fields zero.
void makeParticle(const SParticleEmitterSettings& settings, uint32_t now, const core::vector3df& position,
                  const core::vector3df& pivot, SParticle& out);

// Direction turned by three drawn angles in XY, YZ and XZ about pivot (none when
// maxAngle is 0).
core::vector3df turnedDirection(const core::vector3df& direction, int32_t maxAngle, const core::vector3df& pivot);

}  // namespace particleemission
}  // namespace scene
}  // namespace strova

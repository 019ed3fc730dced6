// The car on the track: the four wheels dropped onto the floor or falling freely, the
// smoothed axle fall speeds, landings, and the body's pitch and roll from the contacts.
#include <cmath>

#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"
#include "platform/hub/Game.h"

using namespace CarAttributes;
using strova::core::vector3df;

namespace {

const float LANDING_TOLERANCE = 73.6f;  // units per second of step
const int LONG_FLIGHT_MS = 1500;
const int SHAKE_FLIGHT_MS = 800;

float& currentEntry(AxleFallRing& ring) { return ring.m_values[ring.m_index]; }

void clearRing(AxleFallRing& ring) {
  for (float& v : ring.m_values) v = 0;
  ring.m_index = 0;
  ring.m_full = false;
}

// Each part cut toward zero to a whole number; std::trunc keeps that defined for values past
// the int range and for a value that is not a number, which a remote car's state can bring.
vector3df truncated(const vector3df& v) { return vector3df(std::trunc(v.X), std::trunc(v.Y), std::trunc(v.Z)); }

// asin of the vertical share of v, 0 for a zero vector.
float verticalAngle(vector3df v) {
  const float length = v.getLength();
  if (length == 0) return 0;
  float y = v.Y / length;
  y = y > 1 ? 1 : y < -1 ? -1 : y;
  return std::asin(y);
}

}  // namespace

void PhysicCar::UpdateVerticalVelocity(int axle) {
  AxleFallRing& ring = m_axleFallSpeed[axle];
  static const float weights[4] = {0.05f, 0.1f, 0.25f, 0.6f};
  float sum = 0;
  for (int k = 0; k < 4; ++k) sum += weights[k] * ring.m_values[(ring.m_index + 1 + k) % 4];
  currentEntry(ring) = sum;
}

bool PhysicCar::UpdateGroundPosition(bool keep, bool lowest) {
  const bool wasAirborne = IsAirborne();
  const bool found = PhysicObject::UpdateGroundPosition(keep, lowest);
  const CCollidable& body = m_collidable;
  for (PhysicWheel& wheel : m_wheels) wheel.m_wasOnGround = wheel.m_onGround;

  if (keep) {
    for (int i = 0; i < 4; ++i) {
      const vector3df& p = body.m_wheelPoints[i];
      m_wheels[i].m_contactPoint.set(-p.X, p.Y, -p.Z);
      m_wheels[i].m_surfaceKind = body.m_floorGroups[i];
      m_wheels[i].m_onGround = true;
    }
    clearRing(m_axleFallSpeed[0]);
    clearRing(m_axleFallSpeed[1]);
    m_gravityForce[1] = m_gravityForce[4] = 0;
  } else {
    DropWheels();
  }

  UpdateLandings(wasAirborne);

  float floor = 0, ground = 0;
  for (int i = 0; i < 4; ++i) {
    floor += body.m_wheelPoints[i].Y;
    ground += m_wheels[i].m_contactPoint.Y;
  }
  m_floorHeight = floor / 4;
  m_groundHeight = ground / 4;
  return found;
}

// Steps 3 to 5 of the ground contact: the axles' fall speeds, each wheel landing or
// falling, then the axle speeds and off-ground bits.
void PhysicCar::DropWheels() {
  const CCollidable& body = m_collidable;
  // 3. Fall speeds of this step; a car flying nose-up lets the rear follow the front.
  const float g = (m_gravityForce[1] + m_gravityForce[4]) / m_attributes[MASS] * m_stepSeconds;
  float drop[2] = {(m_flags & FLAG_FRONT_AIR) ? g * 1.54f : g, (m_flags & FLAG_REAR_AIR) ? g * 1.5f : g};
  if (IsAirborne() && m_pitch > 0.5235988f) {
    drop[1] = drop[0];
    currentEntry(m_axleFallSpeed[1]) = currentEntry(m_axleFallSpeed[0]);
  }
  float fall[2];
  for (int axle = 0; axle < 2; ++axle) {
    currentEntry(m_axleFallSpeed[axle]) -= drop[axle];
    fall[axle] = currentEntry(m_axleFallSpeed[axle]) * WORLD_UNITS_PER_METRE * m_stepSeconds;
  }
  // 4. Each wheel lands or keeps falling.
  float gaps[4];
  for (int i = 0; i < 4; ++i) {
    PhysicWheel& wheel = m_wheels[i];
    const vector3df& p = body.m_wheelPoints[i];
    const float f = fall[i / 2];
    const float d = wheel.m_contactPoint.Y - p.Y;
    // A floor that rises under a wheel by more than the wheel moved across it (steeper
    // than 45 degrees), beyond the landing tolerance, is no slope the wheel rolled up but
    // a ledge it came from under: a wheel that hung below the floor's edge and is back over
    // it. It is lifted onto the floor without that rise becoming a vertical speed, which
    // would throw the car into the sky.
    const float moved = std::hypot(p.X + wheel.m_contactPoint.X, p.Z + wheel.m_contactPoint.Z);
    gaps[i] = -d > moved + LANDING_TOLERANCE * m_stepSeconds ? 0.0f : d;
    const bool sameSign = (d >= 0) == (f >= 0);
    wheel.m_contactPoint.X = -p.X;
    wheel.m_contactPoint.Z = -p.Z;
    // A wheel whose ray met no floor has nothing to land on: the point's own height is no
    // floor, and taking it as one would hold the car up in the air where it is.
    const bool floorBelow = body.m_floorFound[i];
    if (floorBelow && (d < f || (sameSign && std::fabs(d - f) < LANDING_TOLERANCE * m_stepSeconds))) {
      wheel.m_onGround = true;
      wheel.m_contactPoint.Y = p.Y;
      wheel.m_surfaceKind = body.m_floorGroups[i];
    } else {
      wheel.m_onGround = false;
      wheel.m_contactPoint.Y -= f;
      wheel.m_surfaceKind = 11;
    }
  }
  // 5. Axle speeds.
  UpdateAxleSpeed(0, gaps);
  UpdateAxleSpeed(1, gaps);
  if (std::fabs(currentEntry(m_axleFallSpeed[0]) - currentEntry(m_axleFallSpeed[1])) > 15)
    currentEntry(m_axleFallSpeed[0]) = currentEntry(m_axleFallSpeed[1]);
}

// One axle's vertical speed: a grounded axle takes the mean gap of its wheels (smoothed
// once its ring is full) and a jump in it kicks the wheels' suspension; an axle in the air
// restarts its ring from the saved speed.
void PhysicCar::UpdateAxleSpeed(int axle, const float* gaps) {
  AxleFallRing& ring = m_axleFallSpeed[axle];
  PhysicWheel& a = m_wheels[axle * 2];
  PhysicWheel& b = m_wheels[axle * 2 + 1];
  const uint32_t bit = axle == 0 ? FLAG_FRONT_AIR : FLAG_REAR_AIR;
  if (a.m_onGround && b.m_onGround) {
    const float previous = currentEntry(ring);
    ring.m_index = (ring.m_index + 1) % 4;
    if (ring.m_index == 0) ring.m_full = true;
    currentEntry(ring) = (gaps[axle * 2] + gaps[axle * 2 + 1]) / 2 / WORLD_UNITS_PER_METRE / m_stepSeconds;
    if (ring.m_full) UpdateVerticalVelocity(axle);
    const float change = currentEntry(ring) - previous;
    if (std::fabs(change) > 1 && m_landingTimerMs < 1) {
      const float kick = (axle == 0 ? 10.0f : -10.0f) * change;
      for (PhysicWheel* w : {&a, &b}) {
        const float limit = w->m_speedLimit;
        w->m_offsetSpeed = kick > limit ? limit : kick < -limit ? -limit : kick;
      }
    }
    m_savedFallSpeed = currentEntry(ring);
  }
  if (!a.m_onGround && !b.m_onGround) {
    if (!(m_flags & bit)) {
      clearRing(ring);
      ring.m_values[0] = m_savedFallSpeed;
    }
    m_flags |= bit;
  } else {
    m_flags &= ~bit;
  }
}

void PhysicCar::UpdateLandings(bool wasAirborne) {
  for (int i = 0; i < 4; ++i) {
    PhysicWheel& wheel = m_wheels[i];
    if (wheel.m_onGround && !wheel.m_wasOnGround && m_airTimeMs > LONG_FLIGHT_MS) {
      wheel.m_offsetSpeed = i < 2 ? -300000.0f : 300000.0f;
      m_landingTimerMs = 2000;
    }
  }
  if (!m_isPlayer) return;
  Camera* camera = Game::GetCamera();
  const float mean = (currentEntry(m_axleFallSpeed[0]) + currentEntry(m_axleFallSpeed[1])) / 2;
  const float share = std::fmin(std::fmax(mean, 0.0f) / 35.0f, 1.0f);
  if (wasAirborne && !IsAirborne() && m_airTimeMs > SHAKE_FLIGHT_MS && m_landingShakeMs < 1) {
    if (camera) {
      CarCameraShakes& shakes = BodyCameraShakes();
      shakes.SetLandingShake(camera, -60.0f * share * shakes.LandingFactor(camera));
    }
    m_landingShakeMs = 300;
  } else if (m_landingShakeMs < 0 && camera) {
    CarCameraShakes& shakes = BodyCameraShakes();
    shakes.SetLandingShake(camera, -60.0f * share * shakes.LandingFactor(camera));
  }
  m_landingShakeMs -= m_stepMs;
}

void PhysicCar::UpdateGroundRotation() {
  m_slopeAngle = m_pitch;
  const vector3df& p0 = m_wheels[0].m_contactPoint;
  const vector3df& p1 = m_wheels[1].m_contactPoint;
  const vector3df& p2 = m_wheels[2].m_contactPoint;
  const vector3df& p3 = m_wheels[3].m_contactPoint;
  m_pitch = verticalAngle(truncated(-((p0 + p1) - (p2 + p3))));
  m_roll = verticalAngle(truncated((p1 + p3) - (p0 + p2)));
  if (m_carFeatures & FEATURE_TWO_WHEELS) {
    UpdateSuspension();
    UpdateRollMoto();
  } else if (IsTrafficCar()) {
    UpdateTilt();
    UpdateRoll();
  } else {
    UpdateSuspension();
  }
  if (m_isPlayer && (m_carFeatures & FEATURE_ANIMATED_DRIVER)) UpdateDriverAnimation();
}

// The classic system's colour, motion and spin models (see PClassicModels.h).
#pragma once

#include <cmath>
#include <cstdint>

#include "collada/animation/IColladaAnimationTrack.h"
#include "collada/animation/SColladaAnimationAccessor.h"
#include "ps/PClassicModels.h"
#include "ps/PTrackSampling.h"

namespace strova {
namespace ps {

// Turns d by three random angles of up to +-degrees/2 each, in the (x, y), (y, z) and
// (x, z) planes in that order (three draws).
inline void turnRandomly(core::vector3df& d, float degrees, PSRandom& random) {
  // varied(0, degrees) is -degrees/2 + degrees * U, so degrees 90 with U 0.75 turns by 22.5. Each
  // turn works on the result of the one before, so swapping two planes changes the direction even
  // for the same draws.
  const float a1 = varied(0, degrees, random);
  rotateInPlane(d.X, d.Y, a1);
  const float a2 = varied(0, degrees, random);
  rotateInPlane(d.Y, d.Z, a2);
  const float a3 = varied(0, degrees, random);
  rotateInPlane(d.X, d.Z, a3);
}

// Offset and length are drawn once per particle at birth; applyPColor then turns age into track
// time and samples on each update. With neither track bound both steps return at once: no draws
// are made, and the particle's colour and texture transform stay as they are.
template <typename P>
class PColorModel : public virtual IParticleContext<P> {
 public:
  PColorModel()
      : TextureTransformTrack(nullptr), DiffuseColorTrack(nullptr), AnimKeyMappingType(0), AnimOffset(0),
        AnimOffsetVariation(0), AnimLength(0), AnimLengthVariation(0), AnimScaleMultiplier(0),
        AnimScaleMultiplierVariation(0) {
    this->registerPParameter(TextureTransformTrack, "TextureTransformTrack");
    this->registerPParameter(DiffuseColorTrack, "DiffuseColorTrack");
    this->registerPParameter(AnimKeyMappingType, "AnimKeyMappingType");
    this->registerPParameter(AnimOffset, "AnimOffset");
    this->registerPParameter(AnimOffsetVariation, "AnimOffsetVariation");
    this->registerPParameter(AnimLength, "AnimLength");
    this->registerPParameter(AnimLengthVariation, "AnimLengthVariation");
    this->registerPParameter(AnimScaleMultiplier, "AnimScaleMultiplier");
    this->registerPParameter(AnimScaleMultiplierVariation, "AnimScaleMultiplierVariation");
  }
  void initPColorModel() override {}
  void initPColor(P* first, P* last) override {
    if (!TextureTransformTrack && !DiffuseColorTrack) return;
    PSRandom& random = this->getPRand();
    // The variations are fractions of their base: AnimOffset 2 with variation 0.5 gives vo = 1 and
    // offsets from 1.5 to 2.5. A zero product skips its draw, so switching a variation on shifts
    // the random numbers that later models get.
    const float vo = AnimOffset * AnimOffsetVariation, vl = AnimLength * AnimLengthVariation;
    for (P* p = first; p != last; ++p) {
      p->AnimOffset = vo != 0 ? varied(AnimOffset, vo, random) : AnimOffset;
      p->AnimLength = vl != 0 ? varied(AnimLength, vl, random) : AnimLength;
    }
  }
  bool hasColorAnimationTrack() override { return DiffuseColorTrack != nullptr; }
  void applyPColor(P* first, P* last) override {
    if (!TextureTransformTrack && !DiffuseColorTrack) return;
    // The cast checks nothing at run time, so AnimationDatabase must really point to an
    // SAnimationDataBlock.
    const collada::SAnimationDataBlock* data = static_cast<const collada::SAnimationDataBlock*>(this->AnimationDatabase);
    // A track is sampled only into a value that holds it (a colour track of three bytes
    // leaves alpha alone): a track of another kind bound by name would write past the
    // colour word or the five floats.
    const collada::SAnimation* colour = trackFits(DiffuseColorTrack, sizeof(video::SColor)) ? DiffuseColorTrack : nullptr;
    const collada::SAnimation* texture = trackFits(TextureTransformTrack, 5 * sizeof(float)) ? TextureTransformTrack : nullptr;
    int textureHint = 0;
    for (P* p = first; p != last; ++p) {
      // Type 1 maps the track to the particle's life, other types run it in plain seconds.
      // AnimOffset 0.5, Age 1, Life 4, AnimLength 2 and multiplier 1 give 0.5 + 0.5 = 1 second. In
      // the system's update Life is above 0 here, because the dead are removed first and survivors
      // have 0 <= Age < Life.
      const float t = AnimKeyMappingType == 1 ? p->AnimOffset + (p->Age * p->AnimLength / p->Life) * AnimScaleMultiplier
                                              : p->AnimOffset + p->Age;
      const float ms = t * 1000;
      if (colour) {
        // The hint counts thirtieths of a second: 1000 ms gives 30.
        int hint = static_cast<int>(ms / 33.333332f);
        collada::SAnimationAccessor(colour, data).getValue(static_cast<int>(ms), &p->Color, hint, true);
      }
      if (texture) {
        // Reset for each particle to the values of an identity transform, so nothing carries over
        // from the particle before.
        float v[5] = {0, 0, 0, 1, 1};  // tx, ty, angle, sx, sy
        collada::SAnimationAccessor(texture, data).getValue(static_cast<int>(ms), v, textureHint, false);
        const float c = std::cos(v[2]), s = std::sin(v[2]);
        // Two rows of three: rotate by the angle (radians), then scale, then translate. Angle 0,
        // both scales 2 and tx 0.5 give {2, 0, 0.5, 0, 2, 0}.
        const float m[6] = {v[3] * c, -v[3] * s, v[0], v[4] * s, v[4] * c, v[1]};
        for (int i = 0; i < 6; ++i) p->TextureTransform[i] = m[i];
      }
    }
  }

  const collada::SAnimation* TextureTransformTrack;
  const collada::SAnimation* DiffuseColorTrack;
  int32_t AnimKeyMappingType;
  float AnimOffset;
  float AnimOffsetVariation;
  float AnimLength;
  float AnimLengthVariation;
  // Read for mapping type 1 only; at the default 0 the track time stays at the particle's
  // AnimOffset.
  float AnimScaleMultiplier;
  float AnimScaleMultiplierVariation;
};

// Velocity is set at birth and applyPMotion only reads it. The system's update also moves
// newborns, by the full step, in the update that creates them.
template <typename P>
class PMotionModel : public virtual IParticleContext<P> {
 public:
  PMotionModel() : Direction(0, 0, 0), DirectionVariation(0), Speed(0), SpeedVariation(0) {
    this->registerPParameter(Direction, "Direction");
    this->registerPParameter(DirectionVariation, "DirectionVariation");
    this->registerPParameter(Speed, "Speed");
    this->registerPParameter(SpeedVariation, "SpeedVariation");
  }
  void initPMotionModel() override {}
  // A zero direction: a random unit direction per particle, not turned by the world.
  void initPMotion(P* first, P* last) override {
    PSRandom& random = this->getPRand();
    const core::CMatrix4<float> world = worldOrIdentity(this->getWorldMatrixPtr());
    // DirectionVariation 0.5 gives a = 90, up to 45 degrees either way per plane; Speed 10 with
    // SpeedVariation 0.2 gives vs = 2, speeds from 9 to 11.
    const float a = DirectionVariation * 180, vs = Speed * SpeedVariation;
    for (P* p = first; p != last; ++p) {
      // The speed draw comes before the direction draws; swapping them would change what a seed
      // replays.
      const float ds = vs != 0 ? varied(0, vs, random) : 0;
      core::vector3df d;
      if (Direction == core::vector3df(0, 0, 0)) {
        // Separate statements fix which draw goes to which axis; C++ leaves the evaluation order
        // of function arguments open.
        const float u1 = random.Randf();
        const float u2 = random.Randf();
        const float u3 = random.Randf();
        d.set(u1 - 0.5f, u2 - 0.5f, u3 - 0.5f);
        d.normalize();
      } else {
        d = Direction;
        // The spread is applied around Direction before the world rotation. Normalising afterwards
        // drops any scale of the world matrix, so the speed comes from Speed + ds alone.
        if (DirectionVariation > 0) turnRandomly(d, a, random);
        world.rotateVect(d);
        d.normalize();
      }
      p->Velocity = d * (Speed + ds);
    }
  }
  void applyPMotion(P* first, P* last) override {
    for (P* p = first; p != last; ++p) p->Position += p->Velocity * this->TimeStep;
  }

  core::vector3df Direction;
  float DirectionVariation;
  float Speed;
  float SpeedVariation;
};

// Period, start angle and axis are fixed at birth; applyPSpin only advances the angle.
template <typename P>
class PSpinModel : public virtual IParticleContext<P> {
 public:
  PSpinModel()
      : SpinTime(0), SpinVariation(0), SpinPhase(0), SpinPhaseVariation(0), SpinAxis(0, 0, 0), SpinAxisVariation(0),
        SpinAxisType(0) {
    this->registerPParameter(SpinTime, "SpinTime");
    this->registerPParameter(SpinVariation, "SpinVariation");
    this->registerPParameter(SpinPhase, "SpinPhase");
    this->registerPParameter(SpinPhaseVariation, "SpinPhaseVariation");
    this->registerPParameter(SpinAxis, "SpinAxis");
    this->registerPParameter(SpinAxisVariation, "SpinAxisVariation");
    this->registerPParameter(SpinAxisType, "SpinAxisType");
  }
  void initPSpinModel() override {}
  // Axis type 0: random; 2: along the velocity; any other: "SpinAxis" (the last two turned
  // randomly when "SpinAxisVariation" is above 0).
  void initPSpin(P* first, P* last) override {
    PSRandom& random = this->getPRand();
    const float vt = SpinTime * SpinVariation, vp = SpinPhase * SpinPhaseVariation, a = SpinAxisVariation * 180;
    for (P* p = first; p != last; ++p) {
      p->SpinTime = vt != 0 ? varied(SpinTime, vt, random) : SpinTime;
      p->SpinAngle = vp != 0 ? varied(SpinPhase, vp, random) : SpinPhase;
      core::vector3df axis;
      if (SpinAxisType == 0) {
        const float r1 = random.Randf();
        const float r2 = random.Randf();
        const float r3 = random.Randf();
        axis.set(r1 - 0.5f, r2 - 0.5f, r3 - 0.5f);
      } else {
        // Type 2 needs initPMotion to have run on these particles first, as the system's update
        // does. The axis is a copy, so later changes of velocity do not turn it.
        axis = SpinAxisType == 2 ? p->Velocity : SpinAxis;
        if (a > 0) turnRandomly(axis, a, random);
      }
      p->SpinAxis = axis.normalize();
    }
  }
  void applyPSpin(P* first, P* last) override {
    // SpinTime is the seconds per full turn: 2 with a step of 0.5 adds a quarter turn, about
    // 1.5708 radians. A negative value turns backwards; zero means no spin and must not reach the
    // division.
    for (P* p = first; p != last; ++p)
      if (p->SpinTime != 0) p->SpinAngle += (6.2831855f / p->SpinTime) * this->TimeStep;
  }

  float SpinTime;
  float SpinVariation;
  float SpinPhase;
  float SpinPhaseVariation;
  core::vector3df SpinAxis;
  float SpinAxisVariation;
  int32_t SpinAxisType;
};

}  // namespace ps
}  // namespace strova

// The newer particle system's colour, motion and spin models (see SNPSModels.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/CMatrix4.h"
#include "ps/PParameterRegistry.h"
#include "ps/SNPSModels.h"
#include "video/SColor.h"

namespace strova {
namespace ps {

// v turned by the 3 x 3 part of m (storage order: x' = x m0 + y m4 + z m8, ...).
inline core::vector3df npsRotate(const core::vector3df& v, const float* m) {
  // The fourth column is never read, so a translation in m has no effect and v is treated as a
  // direction. Nothing is normalised: any scale in m also scales the result.
  return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
                         v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
}

// The float of a scale slot, or its track sampled at the particle's age / life when the
// over-life flag is on and a track of one float is bound.
template <typename P>
float npsScale(const SScaleSlot& slot, int32_t overLife, const P& p, const void* animationDatabase) {
  const void* track = slot.getTrack();
  // The size test comes before sampling because the value is written into a single float. A
  // missing track, or one with larger values, falls back to the slot's plain number.
  if (overLife <= 0 || !trackFits(track, sizeof(float))) return slot.Value;
  // A track that fits but cannot be evaluated leaves this 0 in place, so the scale is then 0 and
  // not slot.Value.
  float value = 0;
  sampleOverLife(track, animationDatabase, p.Age / p.Life, value);
  return value;
}

// Texture tile, flips, track offsets and random colour are settled once at birth. Each later step
// only samples the two tracks, at a time built from the age and the stored AnimOffset. The order
// of the draws at birth is part of the result for a given seed, so steps that draw must not be
// swapped or merged.
template <typename P>
class SNPSColorModel : public virtual IParticleContext<P> {
 public:
  SNPSColorModel()
      : TextureTransformTrack(nullptr), DiffuseColorTrack(nullptr), AnimKeyMappingType(1), AnimOffset(0),
        AnimOffsetVariation(0), AnimLength(0), AnimLengthVariation(0), AnimScaleMultiplier(1.0f),
        AnimScaleMultiplierVariation(0), TintStrength(0), TintColor(0), Visibility(0), RandomColor(0),
        TextureSubDiviseH(1), TextureSubDiviseV(1), TextureSubDiviseRandomPick(0), FlipU(0), FlipV(0) {
    this->registerPParameter(TextureTransformTrack, "TextureTransformTrack");
    this->registerPParameter(DiffuseColorTrack, "DiffuseColorTrack");
    this->registerPParameter(AnimKeyMappingType, "AnimKeyMappingType");
    this->registerPParameter(AnimOffset, "AnimOffset");
    this->registerPParameter(AnimOffsetVariation, "AnimOffsetVariation");
    this->registerPParameter(AnimLength, "AnimLength");
    this->registerPParameter(AnimLengthVariation, "AnimLengthVariation");
    this->registerPParameter(AnimScaleMultiplier, "AnimScaleMultiplier");
    this->registerPParameter(AnimScaleMultiplierVariation, "AnimScaleMultiplierVariation");
    this->registerPParameter(TintStrength, "TintStrength");
    this->registerPParameter(TintColor, "TintColor");
    this->registerPParameter(Visibility, "Visibility");
    this->registerPParameter(RandomColor, "RandomColor");
    this->registerPParameter(TextureSubDiviseH, "TextureSubDiviseH");
    this->registerPParameter(TextureSubDiviseV, "TextureSubDiviseV");
    this->registerPParameter(TextureSubDiviseRandomPick, "TextureSubDiviseRandomPick");
    this->registerPParameter(FlipU, "FlipU");
    this->registerPParameter(FlipV, "FlipV");
  }
  void initPColorModel() override {}
  // Only the binding is tested here; applyPColor further requires that the track's values fit a
  // colour and that it can be evaluated.
  bool hasColorAnimationTrack() override { return DiffuseColorTrack != nullptr; }

  // Tiles, flips and track offsets for the whole batch first, then the random colours.
  void initPColor(P* first, P* last) override {
    PSRandom& random = this->getPRand();
    const bool tracks = TextureTransformTrack || DiffuseColorTrack;
    // A count of 0 or less across or down leaves the whole texture (no tile of zero size,
    // no division by a zero tile count).
    const bool tiled = (TextureSubDiviseH > 1 || TextureSubDiviseV > 1) && TextureSubDiviseH > 0 && TextureSubDiviseV > 0;
    // The variations are fractions of the base value: AnimOffset 2 with variation 0.5 gives a
    // width of 1. A base of 0 therefore never varies, and a width of 0 skips varied below, taking
    // nothing from the generator.
    const float wo = AnimOffset * AnimOffsetVariation, wl = AnimLength * AnimLengthVariation;
    for (P* p = first; p != last; ++p) {
      // The tile comes before the flips because pickTile overwrites the whole rectangle and would
      // undo a swap made earlier.
      if (tiled) pickTile(*p, random);
      // Mirroring exchanges the two edges: a tile spanning 0.25 to 0.5 is stored as 0.5 to 0.25.
      // Code that reads the rectangle cannot assume that the first edge is the smaller one.
      if (FlipU) std::swap(p->TextureRect[0], p->TextureRect[2]);
      if (FlipV) std::swap(p->TextureRect[1], p->TextureRect[3]);
      if (!tracks) continue;
      p->AnimOffset = wo != 0 ? varied(AnimOffset, wo, random) : AnimOffset;
      p->AnimLength = wl != 0 ? varied(AnimLength, wl, random) : AnimLength;
    }
    if (!RandomColor) return;
    // This is a second pass on purpose of order: drawing colours inside the loop above would
    // interleave them with the tile and offset draws and change what a seed produces.
    for (P* p = first; p != last; ++p) {
      const float r1 = random.Randf();
      const float r2 = random.Randf();
      const float r3 = random.Randf();
      // Truncation maps a draw of 0.5 to 127, and 255 is reached only by a draw that rounds to 1.
      // The fourth component is not random.
      p->Color = video::SColor(static_cast<uint32_t>(static_cast<int>(r1 * 255)),
                               static_cast<uint32_t>(static_cast<int>(r2 * 255)),
                               static_cast<uint32_t>(static_cast<int>(r3 * 255)), 255);
    }
  }

  void applyPColor(P* first, P* last) override {
    if (!TextureTransformTrack && !DiffuseColorTrack) return;
    const collada::SAnimationDataBlock* data = static_cast<const collada::SAnimationDataBlock*>(this->AnimationDatabase);
    // A track is sampled only into a value that holds it.
    const collada::SAnimation* texture = trackFits(TextureTransformTrack, 5 * sizeof(float)) ? TextureTransformTrack : nullptr;
    // A track that does not fit becomes null and is skipped alone; the other track is still
    // applied.
    const collada::SAnimation* colour = trackFits(DiffuseColorTrack, sizeof(video::SColor)) ? DiffuseColorTrack : nullptr;
    const collada::SAnimationAccessor textureAccessor(texture, data);
    const collada::SAnimationAccessor colourAccessor(colour, data);
    // The pointer is tested first, so an accessor built on a null track is never asked whether it
    // can be evaluated. Its length is read below only under the same condition.
    const bool textureOk = texture && textureAccessor.isEvaluable();
    const bool colourOk = colour && colourAccessor.isEvaluable();
    const int textureLength = textureOk ? textureAccessor.getLength(0) : 0;
    const int colourLength = colourOk ? colourAccessor.getLength(0) : 0;
    int textureHint = 0;
    for (P* p = first; p != last; ++p) {
      // With mapping 1 the track is spread over the particle's life: age 1 of life 4 with offset
      // 0.25 gives 0.5. Any other mapping uses the age itself, here 1.25, so one unit of age
      // covers the track's length whatever the life. The result is not wrapped or clamped here and
      // can exceed 1.
      const float t = AnimKeyMappingType == 1 ? p->Age / p->Life + p->AnimOffset : p->AnimOffset + p->Age;
      if (textureOk) {
        float v[5] = {0, 0, 0, 1, 1};  // translation u, v; angle; scale u, v
        textureAccessor.getValue(static_cast<int>(t * static_cast<float>(textureLength)), v, textureHint, false);
        const float c = std::cos(v[2]), s = std::sin(v[2]);
        // Two rows of three: the coordinates are rotated, each row is scaled by its own factor,
        // then the translation is added. With a quarter turn and scales 2 and 1, (0, 1) becomes
        // (-2, 0) before the translation. The starting values of v give the identity.
        const float m[6] = {v[3] * c, -(s * v[3]), v[0], v[4] * s, v[4] * c, v[1]};
        for (int i = 0; i < 6; ++i) p->TextureTransform[i / 3][i % 3] = m[i];
      }
      if (colourOk) {
        int hint = trackKeyHint(t);
        // The sample goes straight into the particle's colour, so a random colour from birth lasts
        // only until the first step that evaluates this track. The time is cut to whole track
        // units: 0.5 of a length of 1001 is 500.
        colourAccessor.getValue(static_cast<int>(t * static_cast<float>(colourLength)), &p->Color, hint, true);
      }
    }
  }

  const collada::SAnimation* TextureTransformTrack;
  const collada::SAnimation* DiffuseColorTrack;
  // 1 reads the tracks by age divided by life; every other value reads them by plain age.
  int32_t AnimKeyMappingType;
  float AnimOffset;
  float AnimOffsetVariation;
  float AnimLength;
  float AnimLengthVariation;
  float AnimScaleMultiplier;
  float AnimScaleMultiplierVariation;
  float TintStrength;
  video::SColor TintColor;
  float Visibility;
  int32_t RandomColor;
  int32_t TextureSubDiviseH;
  int32_t TextureSubDiviseV;
  // Above 0 each newborn draws its tile; otherwise tiles are handed out in sequence and no draw is
  // made.
  int32_t TextureSubDiviseRandomPick;
  int32_t FlipU;
  int32_t FlipV;
  int32_t TileCounter = 0;  // sequential tiles; a restart continues the sequence

 private:
  void pickTile(P& p, PSRandom& random) {
    const int32_t h = TextureSubDiviseH, v = TextureSubDiviseV;
    // The caller guarantees that both counts are above 0; the remainder and the divisions below
    // depend on it.
    const int32_t tiles = h * v;
    int32_t t;
    if (TextureSubDiviseRandomPick > 0) {
      // A draw that rounds to 1 would pick the tile past the last one.
      t = std::min(static_cast<int32_t>(random.Randf() * static_cast<float>(tiles)), tiles - 1);
    } else {
      // The counter belongs to the model, not to the batch, so the sequence runs on across births:
      // with 4 by 2 tiles the newborns get 0 to 7, then 0 again.
      t = TileCounter % tiles;
      ++TileCounter;
    }
    // Tiles are numbered row by row. In a 4 by 2 grid tile 5 is column 1, row 1, and its rectangle
    // is 0.25, 0.5, 0.5, 1.
    const int32_t column = t % h, row = t / h;
    const float du = 1.0f / static_cast<float>(h), dv = 1.0f / static_cast<float>(v);
    p.TextureRect[0] = du * static_cast<float>(column);
    p.TextureRect[1] = dv * static_cast<float>(row);
    p.TextureRect[2] = du * static_cast<float>(column + 1);
    p.TextureRect[3] = dv * static_cast<float>(row + 1);
  }
};

// Birth fixes a velocity and a jitter amplitude per particle; each step moves the position by
// both, scaled by SpeedScale and MotionRandomScale. The step leaves the velocity itself unchanged,
// since the spin model also reads it.
template <typename P>
class SNPSMotionModel : public virtual IParticleContext<P> {
 public:
  SNPSMotionModel()
      : Direction(0, 0, 0), DirectionVariation(0, 0, 0), SpeedScale(), MotionRandom(0), MotionRandomVariation(0),
        MotionRandomScale(), SpeedScaleOverLife(0), MotionRandomScaleOverLife(0), Speed(0), SpeedVariation(0) {
    // With both scales at 0, applyPMotion adds nothing to a position until the owner sets them,
    // whatever Speed is.
    SpeedScale.setFloat(0);
    MotionRandomScale.setFloat(0);
    this->registerPParameter(Direction, "Direction");
    this->registerPParameter(DirectionVariation, "DirectionVariation");
    this->registerPParameter(SpeedScale, "SpeedScale");
    this->registerPParameter(MotionRandom, "MotionRandom");
    this->registerPParameter(MotionRandomVariation, "MotionRandomVariation");
    this->registerPParameter(MotionRandomScale, "MotionRandomScale");
    this->registerPParameter(SpeedScaleOverLife, "SpeedScaleOverLife");
    this->registerPParameter(MotionRandomScaleOverLife, "MotionRandomScaleOverLife");
    this->registerPParameter(Speed, "Speed");
    this->registerPParameter(SpeedVariation, "SpeedVariation");
  }
  void initPMotionModel() override {}

  void initPMotion(P* first, P* last) override {
    PSRandom& random = this->getPRand();
    const core::CMatrix4<float> world = worldOrIdentity(this->getWorldMatrixPtr());
    const float v2 = MotionRandomVariation * 2;
    // One draw serves the whole batch, so newborns of one step share their amplitude. A variation
    // of 3 gives a range of -3 to 3: a draw of 0.75 yields -3 + 4.5 = 1.5. The draw is made even
    // when the variation is 0.
    const float shared = v2 * -0.5f + random.Randf() * v2;
    const bool randomDirection = Direction == core::vector3df(0, 0, 0) && DirectionVariation == core::vector3df(0, 0, 0);
    for (P* p = first; p != last; ++p) {
      const float s = SpeedVariation == 0 ? 0 : varied(0, 2 * SpeedVariation, random);
      // These three draws are made before the branch, so both kinds of direction use up the same
      // amount of the random sequence.
      const float r1 = random.Randf();
      const float r2 = random.Randf();
      const float r3 = random.Randf();
      if (randomDirection) {
        // The jitter amplitude stays the newborn's zero.
        core::vector3df d(r1 - 0.5f, r2 - 0.5f, r3 - 0.5f);
        // Three draws of exactly 0.5 give a zero vector, which has no direction; it is left as it
        // is and the particle starts at rest. The world matrix is not applied to a random
        // direction.
        if (d.getLength() != 0) d.normalize();
        p->Velocity = d * (s + Speed);
        continue;
      }
      // Each component moves independently by up to its variation: Y of 1 with variation 0.25 ends
      // between 0.75 and 1.25.
      const core::vector3df d(Direction.X + (2 * r1 - 1) * DirectionVariation.X,
                              Direction.Y + (2 * r2 - 1) * DirectionVariation.Y,
                              Direction.Z + (2 * r3 - 1) * DirectionVariation.Z);
      const core::vector3df turned = npsRotate(d, world.pointer());
      // The variation can cancel the direction, or the world matrix can flatten it. Such a
      // particle gets zero velocity instead of a division by a zero length, but still receives its
      // jitter amplitude below.
      if (turned.getLength() == 0) {
        p->Direction = turned;
        p->Velocity.set(0, 0, 0);
      } else {
        p->Direction = turned;
        p->Direction.normalize();
        core::vector3df unit = p->Direction;
        unit.normalize();
        p->Velocity = unit * (s + Speed);
      }
      p->MotionRandomAmplitude = MotionRandom + shared;
    }
  }

  void applyPMotion(P* first, P* last) override {
    PSRandom& random = this->getPRand();
    const float dt = this->TimeStep;
    for (P* p = first; p != last; ++p) {
      const float f = npsScale(SpeedScale, SpeedScaleOverLife, *p, this->AnimationDatabase);
      p->Position.X += dt * p->Velocity.X * f;
      p->Position.Y += dt * p->Velocity.Y * f;
      p->Position.Z += dt * p->Velocity.Z * f;
      const float g = npsScale(MotionRandomScale, MotionRandomScaleOverLife, *p, this->AnimationDatabase);
      // The draws happen even when the scale or the amplitude is 0. Skipping them then would shift
      // every later draw of the system.
      const float r1 = random.Randf();
      const float r2 = random.Randf();
      const float r3 = random.Randf();
      const float a = p->MotionRandomAmplitude;
      // The centred draw makes the shift at most half of dt * g * a either way: 0.1 * 2 * 10
      // allows up to 1 along each axis.
      p->Position.X += dt * g * a * (r1 - 0.5f);
      p->Position.Y += dt * g * a * (r2 - 0.5f);
      p->Position.Z += dt * g * a * (r3 - 0.5f);
    }
  }

  // When this and DirectionVariation are both zero, each newborn gets a random direction instead.
  core::vector3df Direction;
  core::vector3df DirectionVariation;
  SScaleSlot SpeedScale;
  float MotionRandom;
  float MotionRandomVariation;
  SScaleSlot MotionRandomScale;
  int32_t SpeedScaleOverLife;
  int32_t MotionRandomScaleOverLife;
  float Speed;
  float SpeedVariation;
};


// The screen direction of a velocity: turned by the view's 3 x 3 part, its (x, y)
// normalised when not zero; alpha = acos(y), its sign left to the caller by x.
struct SScreenMotion {
  // Alpha lies between 0 and pi and is the same for mirrored directions: right (1, 0) and left
  // (-1, 0) both give pi / 2, so X is needed to tell them apart.
  float X, Alpha;
};
inline SScreenMotion npsScreenMotion(const core::vector3df& velocity, const float* view) {
  float x = velocity.X * view[0] + velocity.Y * view[4] + velocity.Z * view[8];
  float y = velocity.X * view[1] + velocity.Y * view[5] + velocity.Z * view[9];
  const float length = std::sqrt(x * x + y * y);
  // A velocity with no extent on the screen stays (0, 0), and its alpha is then acos(0), a quarter
  // turn, not 0.
  if (length != 0) {
    x /= length;
    y /= length;
  }
  // Rounding can leave y a hair outside [-1, 1], where acos has no value.
  return SScreenMotion{x, std::acos(std::max(-1.0f, std::min(1.0f, y)))};
}

// Birth chooses the spin rate, start angle, pivot and axis; each step then either adds to the
// angle or rebuilds it from the motion. Both read the particle's velocity and sizes, so the motion
// and size models must have handled the same particles first.
template <typename P>
class SNPSSpinModel : public virtual IParticleContext<P> {
 public:
  SNPSSpinModel()
      : SpinTime(0), SpinVariation(0), SpinPhase(0), SpinPhaseVariation(0), SpinAxis(0, 0, 0),
        SpinAxisVariation(0, 0, 0), SpinAxisInLocalSpace(0), StartAngleType(0), SpinKeepAlignedToMotion(0),
        ViewRotMatrix(), SpinPivotPoint(0, 0, 0), SpinScale(), SpinScaleOverLife(0), AlignUpToVelocity(0),
        KeepAlignUpToVelocity(0), UpVector(0, 0, 0) {
    // A scale of 0 means a rate of 0, so particles keep their start angle until the owner sets a
    // scale or binds a track with the over-life flag on.
    SpinScale.setFloat(0);
    this->registerPParameter(SpinTime, "SpinTime");
    this->registerPParameter(SpinVariation, "SpinVariation");
    this->registerPParameter(SpinPhase, "SpinPhase");
    this->registerPParameter(SpinPhaseVariation, "SpinPhaseVariation");
    this->registerPParameter(SpinAxis, "SpinAxis");
    this->registerPParameter(SpinAxisVariation, "SpinAxisVariation");
    this->registerPParameter(SpinAxisInLocalSpace, "SpinAxisInLocalSpace");
    this->registerPParameter(StartAngleType, "StartAngleType");
    this->registerPParameter(SpinKeepAlignedToMotion, "SpinKeepAlignedToMotion");
    this->registerPParameter(ViewRotMatrix, "ViewRotMatrix");
    this->registerPParameter(SpinPivotPoint, "SpinPivotPoint");
    this->registerPParameter(SpinScale, "SpinScale");
    this->registerPParameter(SpinScaleOverLife, "SpinScaleOverLife");
    this->registerPParameter(AlignUpToVelocity, "AlignUpToVelocity");
    this->registerPParameter(KeepAlignUpToVelocity, "KeepAlignUpToVelocity");
    this->registerPParameter(UpVector, "UpVector");
  }

  bool isSpinAxisInLocalSpace() const override { return SpinAxisInLocalSpace > 0; }
  bool isAlignUp() const override { return AlignUpToVelocity > 0; }
  bool isKeepAlignUp() const override { return KeepAlignUpToVelocity > 0; }
  // The pointer leads to this model's own field: readers see later writes to it and must not keep
  // it beyond the model's lifetime.
  const core::vector3df* getUpVector() const override { return &UpVector; }
  void initPSpinModel() override {}

  void initPSpin(P* first, P* last) override {
    PSRandom& random = this->getPRand();
    const core::CMatrix4<float> view = rotationOfView();
    const core::CMatrix4<float> world = worldOrIdentity(this->getWorldMatrixPtr());
    const float pi = 3.1415927f;
    for (P* p = first; p != last; ++p) {
      const float rate = SpinVariation == 0 ? 0 : varied(0, 2 * SpinVariation, random);
      p->BaseSpinRate = SpinTime + rate;
      // The birth rate uses the slot's plain number even when the scale runs over life; applyPSpin
      // computes the rate afresh before it turns a particle by it.
      p->SpinRate = p->BaseSpinRate * SpinScale.Value;
      p->SpinPivot = scaledPivot(*p);
      const float phase = SpinPhaseVariation == 0 ? 0 : varied(0, 2 * SpinPhaseVariation, random);
      // Phases are given in degrees and angles kept in radians: 90 becomes about 1.5708.
      const float phi = ((SpinPhase + phase) / 180) * pi;
      const SScreenMotion motion = npsScreenMotion(p->Velocity, view.pointer());
      if (StartAngleType == 2) {
        p->SpinAngle = phi + (motion.X < 0 ? -motion.Alpha : motion.Alpha);
        // Only the phase is kept as the offset, because an aligned step adds the motion's angle
        // again; with the same velocity and view it reproduces the start angle.
        p->SpinAngleOffset = phi;
      } else {
        // Only this start rule takes an extra draw, so changing StartAngleType also changes the
        // axes and all later draws for the same seed.
        if (StartAngleType == 0)
          p->SpinAngle = 2 * random.Randf() * pi;
        else if (StartAngleType == 1)
          p->SpinAngle = phi;
        else
          p->SpinAngle = 0;  // no start rule of that number: no turn
        // The offset kept while aligned to the motion; its sign rule (x > 0) is the
        // mirror of the one each step adds back (x < 0).
        if (SpinKeepAlignedToMotion > 0)
          p->SpinAngleOffset = p->SpinAngle - (motion.X > 0 ? -motion.Alpha : motion.Alpha);
      }
      const float r1 = random.Randf();
      const float r2 = random.Randf();
      const float r3 = random.Randf();
      core::vector3df axis(spreadBy(SpinAxis.X, 2 * SpinAxisVariation.X, r1),
                           spreadBy(SpinAxis.Y, 2 * SpinAxisVariation.Y, r2),
                           spreadBy(SpinAxis.Z, 2 * SpinAxisVariation.Z, r3));
      // A zero axis cannot be normalised and stays zero.
      if (axis.getLength() != 0) axis.normalize();
      // The turn comes after the normalising and is not followed by another, so a scale in the
      // world matrix shows in the axis length.
      p->SpinAxis = SpinAxisInLocalSpace == 0 ? axis : npsRotate(axis, world.pointer());
    }
  }

  void applyPSpin(P* first, P* last) override {
    const core::CMatrix4<float> view = rotationOfView();
    const float pi = 3.1415927f;
    for (P* p = first; p != last; ++p) {
      // The pivot follows the current size, so it is recomputed on each step, also for aligned
      // particles.
      p->SpinPivot = scaledPivot(*p);
      if (SpinKeepAlignedToMotion > 0) {
        const SScreenMotion motion = npsScreenMotion(p->Velocity, view.pointer());
        // The angle is replaced, not accumulated, so it follows a change of velocity or view at
        // once. The spin rate plays no part in this mode.
        p->SpinAngle = p->SpinAngleOffset + (motion.X < 0 ? -motion.Alpha : motion.Alpha);
        continue;
      }
      p->SpinRate = p->BaseSpinRate * npsScale(SpinScale, SpinScaleOverLife, *p, this->AnimationDatabase);
      // The rate is in degrees per unit of time: 90 over a step of 0.5 adds about 0.785 radians,
      // an eighth of a turn.
      if (p->SpinRate != 0) p->SpinAngle += (p->SpinRate / 180) * pi * this->TimeStep;
    }
  }

  float SpinTime;
  float SpinVariation;
  float SpinPhase;
  float SpinPhaseVariation;
  core::vector3df SpinAxis;
  core::vector3df SpinAxisVariation;
  int32_t SpinAxisInLocalSpace;
  // 0 starts at a random angle, 1 at the phase, 2 at the motion's angle plus the phase; other
  // values start at 0.
  int32_t StartAngleType;
  int32_t SpinKeepAlignedToMotion;
  core::CMatrix4<float> ViewRotMatrix;
  core::vector3df SpinPivotPoint;
  SScaleSlot SpinScale;
  int32_t SpinScaleOverLife;
  int32_t AlignUpToVelocity;
  int32_t KeepAlignUpToVelocity;
  core::vector3df UpVector;

 private:
  // w is the full width, centred on base, which is why callers pass twice the variation: base 1
  // and w 0.5 run from 0.75 at r = 0 to 1.25 at r = 1.
  static float spreadBy(float base, float w, float r) { return base + (w * -0.5f + r * w); }
  // The view written by the node, its identity flag cleared and its translation removed.
  core::CMatrix4<float> rotationOfView() {
    // The flag is cleared on the member before the copy is taken, so that the copy does not carry
    // a claim to be the identity that the written elements contradict.
    ViewRotMatrix.setDefinitelyIdentityMatrix(false);
    core::CMatrix4<float> view = ViewRotMatrix;
    view.setTranslation(core::vector3df(0, 0, 0));
    return view;
  }
  // The pivot at unit scale times size / base size; a component whose base size is 0 has
  // no size to scale by and keeps the pivot at 0 there.
  core::vector3df scaledPivot(const P& p) const {
    const core::vector3df& b = p.BaseSize;
    // A pivot of 2 on a particle born at size 4 and now at size 1 becomes 0.5, so it keeps its
    // place relative to the shrinking particle.
    return core::vector3df(b.X != 0 ? SpinPivotPoint.X * (p.Size.X / b.X) : 0,
                           b.Y != 0 ? SpinPivotPoint.Y * (p.Size.Y / b.Y) : 0,
                           b.Z != 0 ? SpinPivotPoint.Z * (p.Size.Z / b.Z) : 0);
  }
};

}  // namespace ps
}  // namespace strova

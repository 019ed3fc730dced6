// Classic (SEmitter, 144 bytes) and newer (SSNPSEmitter, 252 bytes) particle emitter records
// of binary scene files, written with the BdaeWriter over the node records of
// AssetNodeRecords (instances of kind 9 and 10 name them, with force names and materials).
//
//   SParticleAssetRecords r;
//   SEmitterRecord smoke = newerBillboard("smoke", 50);
//   smoke.Floats[newer::Speed] = 2;
//   r.Newer.push_back(smoke);
//   r.Nodes.Nodes.push_back(node with {10, "#smoke", {0}, {"#wind_holder"}});
//   std::vector<unsigned char> bytes = particleAssetBytes(r);
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AnimationWriter.h"
#include "AssetNodeRecords.h"
#include "BdaeWriter.h"

namespace kestrtest {

namespace classic_emitter {
const uint32_t Id = 0, EmitterType = 8, Shape = 12, MaxParticles = 24, BirthRate = 32, Life = 40, LifeVariation = 44,
               TargetSize = 48, SizeVariation = 52, SizeGrowthTime = 56, SizeFadeTime = 60, Speed = 64,
               SpeedVariation = 68, DirectionType = 72, Direction = 76, RenderKind = 80, RenderShape = 84,
               AnimOffset = 92, AnimOffsetVariation = 96, AnimKeyMappingType = 100, AnimLength = 104,
               AnimLengthVariation = 108, AnimScaleMultiplier = 112, AnimScaleMultiplierVariation = 116,
               SpinTime = 120, SpinVariation = 124, SpinPhase = 128, SpinPhaseVariation = 132, SpinAxisType = 136,
               SpinAxis = 140;
// The render shape record: kind, lock flags (2 axis 0, 4 axis 1), lock mode, two axes.
const uint32_t ShapeKind = 0, ShapeLockFlags = 4, ShapeLockMode = 8, ShapeAxis0 = 12, ShapeAxis1 = 24, ShapeSize = 36;
}  // namespace classic_emitter

namespace newer_emitter {
const uint32_t Id = 0, EmitterType = 8, Sizes = 12, BirthRate = 16, BirthRateVariation = 20, MaxParticles = 24,
               MaxParticlesVariation = 28, Life = 32, LifeVariation = 36, RenderKind = 40, Settings = 44,
               TargetSize = 48, SizeVariation = 60, SizeScale = 72, SizeScaleOverLife = 84, Speed = 88,
               SpeedVariation = 92, SpeedScale = 96, SpeedScaleOverLife = 100, Direction = 104,
               DirectionVariation = 116, StartAngleType = 128, SpinKeepAlignedToMotion = 129, SpinPhase = 132,
               SpinPhaseVariation = 136, SpinTime = 140, SpinVariation = 144, SpinScale = 148, SpinScaleOverLife = 152,
               SpinAxisType = 156, SpinAxisInLocalSpace = 157, SpinAxis = 160, SpinAxisVariation = 172,
               SpinPivotPoint = 184, MotionRandom = 200, MotionRandomVariation = 204, MotionRandomScale = 208,
               MotionRandomScaleOverLife = 212, TextureSubDiviseH = 216, TextureSubDiviseV = 217,
               TextureSubDiviseRandomPick = 218;
// The render settings record: lock on, lock mode, flag B, axis-0 and axis-1 lock bytes, the
// two axes, the up vector, the two align bytes of mesh particles.
const uint32_t LockOn = 0, LockMode = 1, FlagB = 2, LockAxis0 = 3, LockAxis1 = 4, Axis0 = 8, Axis1 = 20,
               UpVector = 4, AlignUpToVelocity = 52, KeepAlignUpToVelocity = 53, SettingsSize = 60;
}  // namespace newer_emitter

// One emitter record: its id, fields by offset (floats, 32-bit integers, bytes), the
// emitter-size block and, for the classic record, the direction and spin-axis blocks
// (4 floats each); the render settings record's fields by offset.
struct SEmitterRecord {
  std::string Id;
  std::map<uint32_t, float> Floats;
  std::map<uint32_t, int32_t> Ints;
  std::map<uint32_t, uint8_t> Bytes;
  std::vector<float> Sizes;
  std::vector<float> Direction, SpinAxis;  // classic only; no block when empty
  std::map<uint32_t, float> SettingsFloats;
  std::map<uint32_t, uint32_t> SettingsWords;
  std::map<uint32_t, uint8_t> SettingsBytes;
};

struct SParticleAssetRecords {
  SAssetNodeRecords Nodes;
  // When set, the file's one effect (drawn in the vertex colours by "DefaultColor.vsh" and
  // "DefaultColor.fsh"); Nodes.MaterialEffect 0 names it.
  std::string ColourEffect;
  std::vector<SEmitterRecord> Classic;
  std::vector<SEmitterRecord> Newer;
};

// A camera-facing emitter: a newer one of render kind 0; a classic one of shape kind 3.
SEmitterRecord newerBillboard(const std::string& id, int32_t maxParticles);
SEmitterRecord classicBillboard(const std::string& id, int32_t maxParticles);

// The sample data's effects file "sample_fx.bdae", in world units (92 a metre): a newer smoke
// emitter under a gravity force it names and a classic spark emitter, each under a
// node of its own, SampleEffectsHalfSpan to the left and to the right of the file's origin,
// their particles white in one material of the colour effect.
const float SampleEffectsHalfSpan = 150;
SParticleAssetRecords sampleEffects();

void writeParticleEmitters(BdaeWriter& w, const SParticleAssetRecords& records);
std::vector<unsigned char> particleAssetBytes(const SParticleAssetRecords& records);
// The same file with animations in one segment of 0 to 1000 ms: a colour track (channel
// type 25, index 255, four bytes a key) on the material, and a float track per animation id
// of `floatTracks` (an emitter's scale tracks are found by id).
std::vector<unsigned char> particleAssetBytesWithTracks(const SParticleAssetRecords& records,
                                                        const std::string& material,
                                                        const std::vector<std::string>& floatTracks);

}  // namespace kestrtest

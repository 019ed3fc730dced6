/*
 * Turns short rows of particle settings into the bytes of complete scene files, held in memory. A
 * row becomes a node, an emitter and a material through EffectRecords, and WriteEffectFile puts
 * these and the matching blend effect into one BdaeWriter. The nitro scenes take the same path but
 * hand over the writer inside an AnimationAssetWriter, so their clips land in the same file as the
 * emitter. carEffectScenes gathers everything as pairs of file name and bytes, while the crash
 * scene comes from extraModelBytes and has no emitter settings.
 */
#include "CarEffectScenes.h"

#include "../AnimatedAssetWriter.h"
#include "../AnimationWriter.h"
#include "../CarSceneWriter.h"
#include "../EffectWriterParts.h"
#include "../GameEffectsWriter.h"
#include "../ParticleEmitterRecords.h"

namespace kestrtest {

namespace {

// Size and speed are given for scale 1 and multiplied by EffectRecords; birthRate and life are
// used as they stand. The emitter is named id and its node id + "_node".
struct EffectSpec {
  const char* file;
  const char* id;
  int maxParticles;
  float birthRate, life, size, speed;
  float direction[4];  // x, y, z, spread
  bool additive;       // glows (flames, sparks) rather than covers (smoke, debris)
};

// The particles' vertex colours times the material's "Diffuse Color" (white until the car
// tints it) as round soft spots: glowing ones added to the frame, puffs of smoke or dust
// blended over it, thin enough for the road to show through; both faces, depth tested, not
// written.
const SGameEffect& ParticleEffect(bool additive) {
  // The effects below keep the address of these states, so they are static like the table itself,
  // and the returned reference stays valid after the call. The comparison sits from bit 12 up,
  // with the flag bits added below it.
  static const SGameStates glow = {effects::SrcAlpha, effects::One,
                                   effects::LessOrEqual << 12 | effects::BlendBit | effects::DepthTestBit};
  static const SGameStates cover = {effects::SrcAlpha, effects::OneMinusSrcAlpha,
                                    effects::LessOrEqual << 12 | effects::BlendBit | effects::DepthTestBit};
  static const SGameEffect effects[2] = {
      {"fx_particles_blend",
       {{"Default", "DefaultTextured.vsh", "GameParticleSmoke.fsh", true, &cover}},
       {{"Diffuse Color", 7, 6, "diffusecolor"}}},
      {"fx_particles_additive",
       {{"Default", "DefaultTextured.vsh", "GameParticleGlow.fsh", true, &glow}},
       {{"Diffuse Color", 7, 6, "diffusecolor"}}}};
  return effects[additive ? 1 : 0];
}

// The records and, as the file's one effect, the one their material names.
void WriteEffectFile(BdaeWriter& w, const SParticleAssetRecords& records, bool additive) {
  // The effect list has a single element, which is what index 0 in MaterialEffect refers to in
  // EffectRecords.
  writeParticleEmitters(w, records);
  writeGameEffect(w, w.addList(w.root(), 0x54, 1, bdae::EffectSize), ParticleEffect(additive));
}

SParticleAssetRecords EffectRecords(const EffectSpec& e, float scale) {
  SParticleAssetRecords r;
  r.Nodes.Materials = {"fx_material"};
  r.Nodes.MaterialEffect = 0;
  SNodeRecord node = {std::string(e.id) + "_node", e.id, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {}, {}};
  // The instance finds its emitter by "#" and the id, so this must match the name given to
  // classicBillboard below. The animations of nitroSceneBytes rely on the "_node" name in the same
  // way.
  node.Instances.push_back({9, std::string("#") + e.id, {0}, {}});
  r.Nodes.Nodes.push_back(node);
  SEmitterRecord emitter = classicBillboard(e.id, e.maxParticles);
  emitter.Floats[classic_emitter::BirthRate] = e.birthRate;
  emitter.Floats[classic_emitter::Life] = e.life;
  emitter.Floats[classic_emitter::TargetSize] = e.size * scale;
  emitter.Floats[classic_emitter::Speed] = e.speed * scale;
  emitter.Floats[classic_emitter::SpeedVariation] = 0.3f;  // a share of the speed
  emitter.Ints[classic_emitter::DirectionType] = 1;
  emitter.Direction = {e.direction[0], e.direction[1], e.direction[2], e.direction[3]};
  emitter.Sizes = {0.2f * scale, 0.1f * scale, 0.2f * scale};
  r.Classic.push_back(emitter);
  return r;
}

std::vector<unsigned char> EffectScene(const EffectSpec& e, float scale) {
  BdaeWriter w;
  WriteEffectFile(w, EffectRecords(e, scale), e.additive);
  return w.build();
}

const uint32_t MS_KEYS = 4;

}  // namespace

std::vector<std::pair<std::string, std::vector<unsigned char>>> carEffectScenes(float scale) {
  // In each row birthRate times life stays below maxParticles, for example 25 * 1.5 = 37.5 against
  // 80 for the smoke. Keep that margin when raising a rate or a life.
  const EffectSpec specs[] = {
      {"TireSmoke.bdae", "tire_smoke", 80, 25, 1.5f, 0.9f, 0.8f, {0.6f, 0.8f, -0.2f, 0.4f}, false},
      {"TireDebris.bdae", "tire_debris", 60, 30, 0.7f, 0.15f, 2.5f, {0.5f, 0.6f, -0.6f, 0.5f}, false},
      {"Spark.bdae", "spark", 40, 50, 0.4f, 0.08f, 4.0f, {0.7f, 0.5f, -0.5f, 0.7f}, true},
      {"Fire.bdae", "fire", 40, 60, 0.25f, 0.3f, 3.0f, {0, 0, -1, 0.2f}, true},
      {"Damage_effect_01.bdae", "damage_smoke", 60, 20, 2.0f, 1.2f, 0.5f, {0, 1, 0, 0.3f}, false},
      {"FX_Impact.bdae", "impact_flash", 30, 80, 0.3f, 0.6f, 2.0f, {0, 1, 0, 1}, true},
  };
  std::vector<std::pair<std::string, std::vector<unsigned char>>> scenes;
  for (const EffectSpec& spec : specs) scenes.emplace_back(spec.file, EffectScene(spec, scale));
  const struct {
    const char* file;
    const char* id;
    float birthRate;
  } nitro[] = {{"Nitrointro.bdae", "nitro_intro", 90},
               {"nitrostage1purple.bdae", "nitro_purple", 60},
               {"nitrostage2green.bdae", "nitro_green", 80},
               {"nitrostage3blue.bdae", "nitro_blue", 100}};
  for (const auto& n : nitro) scenes.emplace_back(n.file, nitroSceneBytes(n.id, n.birthRate, scale));
  // The crash scene takes no scale: its positions stay the same whatever scale the other scenes
  // are written at.
  scenes.emplace_back("crash_anim_wall_front_1.bdae", crashSceneBytes());
  return scenes;
}

std::vector<unsigned char> nitroSceneBytes(const char* id, float birthRate, float scale) {
  // The file name is left empty because neither EffectRecords nor WriteEffectFile reads it; the
  // caller pairs the bytes with a name.
  const EffectSpec spec = {"", id, 40, birthRate, 0.2f, 0.25f, 3.5f, {0, 0, -1, 0.15f}, true};
  AnimationAssetWriter asset;
  WriteEffectFile(asset.writer(), EffectRecords(spec, scale), spec.additive);
  // "idle" (0 to NitroIdleEnd) keeps the flame hidden; the boost clips (NitroIdleEnd + 1
  // to NitroClipEnd) show it, drawing its node back and forth.
  AnimationDataBlock block;
  // The keys fall at 0, 999, 1000 and 2000 with values 0, 0, 1, 1. Doubling the keys holds each
  // value flat and squeezes the change into the one step between the idle and boost ranges.
  const int showTimes = block.addS32({0, NitroIdleEnd, NitroIdleEnd + 1, NitroClipEnd});
  const int shown = block.addFloats({0, 0, 1, 1});
  // Keys at 1000, 1500 and 2000, three floats each: z goes from 0 to -0.15 * scale and back to 0.
  // Equal ends let a boost clip repeat without a jump.
  const int moveTimes = block.addS32({NitroIdleEnd + 1, (NitroIdleEnd + 1 + NitroClipEnd) / 2, NitroClipEnd});
  const int positions = block.addFloats({0, 0, 0, 0, 0, -0.15f * scale, 0, 0, 0});
  const std::string node = std::string(id) + "_node";
  asset.addAnimation(AnimationSpec(node + "_show", node, 20).sampler(MS_KEYS, showTimes, shown));
  asset.addAnimation(AnimationSpec(node + "_pulse", node, 1).sampler(MS_KEYS, moveTimes, positions));
  asset.addClip("idle", 0, NitroIdleEnd);
  for (const char* clip : {"Anim", "intro", "anim", "end"}) asset.addClip(clip, NitroIdleEnd + 1, NitroClipEnd);
  asset.setDefaultClip("all", 0, NitroClipEnd);
  // One segment holds the data of both animations and runs to 2001, one past the last key. The
  // block is built only here, after all key lists have been added to it.
  asset.addSegment(0, NitroClipEnd + 1, block.build(), false);
  return asset.build();
}

std::vector<unsigned char> crashSceneBytes() {
  // Three identity rotations, one for each of the three position keys, so the car moves without
  // turning.
  SExtraNode car{"Crash_car", {}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}};
  for (int i = 0; i < 9; ++i) car.Positions[i] = CrashCarPositions[i];
  return extraModelBytes({"crash_anim_wall_front_1.bdae", {car}, {"idle", "crash"}});
}

}  // namespace kestrtest

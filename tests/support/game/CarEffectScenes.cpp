#include "CarEffectScenes.h"

#include "../ParticleEmitterRecords.h"

namespace kestrtest {

namespace {

struct EffectSpec {
  const char* file;
  const char* id;
  int maxParticles;
  float birthRate, life, size, speed;
  float direction[4];  // x, y, z, spread
};

std::vector<unsigned char> EffectScene(const EffectSpec& e) {
  SParticleAssetRecords r;
  r.Nodes.Materials = {"fx_material"};
  SNodeRecord node = {std::string(e.id) + "_node", e.id, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {}, {}};
  node.Instances.push_back({9, std::string("#") + e.id, {0}, {}});
  r.Nodes.Nodes.push_back(node);
  SEmitterRecord emitter = classicBillboard(e.id, e.maxParticles);
  emitter.Floats[classic_emitter::BirthRate] = e.birthRate;
  emitter.Floats[classic_emitter::Life] = e.life;
  emitter.Floats[classic_emitter::TargetSize] = e.size;
  emitter.Floats[classic_emitter::Speed] = e.speed;
  emitter.Floats[classic_emitter::SpeedVariation] = e.speed * 0.3f;
  emitter.Ints[classic_emitter::DirectionType] = 1;
  emitter.Direction = {e.direction[0], e.direction[1], e.direction[2], e.direction[3]};
  emitter.Sizes = {0.2f, 0.1f, 0.2f};
  r.Classic.push_back(emitter);
  return particleAssetBytes(r);
}

}  // namespace

std::vector<std::pair<std::string, std::vector<unsigned char>>> carEffectScenes() {
  const EffectSpec specs[] = {
      {"TireSmoke.bdae", "tire_smoke", 80, 40, 1.5f, 0.9f, 0.8f, {0.6f, 0.8f, -0.2f, 0.4f}},
      {"TireDebris.bdae", "tire_debris", 60, 30, 0.7f, 0.15f, 2.5f, {0.5f, 0.6f, -0.6f, 0.5f}},
      {"Spark.bdae", "spark", 40, 50, 0.4f, 0.08f, 4.0f, {0.7f, 0.5f, -0.5f, 0.7f}},
      {"Fire.bdae", "fire", 40, 60, 0.25f, 0.3f, 3.0f, {0, 0, -1, 0.2f}},
      {"Damage_effect_01.bdae", "damage_smoke", 60, 20, 2.0f, 1.2f, 0.5f, {0, 1, 0, 0.3f}},
      {"FX_Impact.bdae", "impact_flash", 30, 80, 0.3f, 0.6f, 2.0f, {0, 1, 0, 1}},
  };
  std::vector<std::pair<std::string, std::vector<unsigned char>>> scenes;
  for (const EffectSpec& spec : specs) scenes.emplace_back(spec.file, EffectScene(spec));
  return scenes;
}

}  // namespace kestrtest

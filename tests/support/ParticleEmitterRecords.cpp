#include "ParticleEmitterRecords.h"

namespace kestrtest {

namespace {

typedef BdaeWriter::Ref Ref;

void floatBlock(BdaeWriter& w, Ref at, uint32_t offset, const std::vector<float>& values) {
  if (values.empty()) return;
  const Ref block = w.addRecord(static_cast<uint32_t>(4 * values.size()));
  for (size_t i = 0; i < values.size(); ++i) w.f32(block, static_cast<uint32_t>(4 * i), values[i]);
  w.pointer(at, offset, block);
}

void fields(BdaeWriter& w, Ref at, const std::map<uint32_t, float>& floats, const std::map<uint32_t, int32_t>& ints,
            const std::map<uint32_t, uint8_t>& bytes) {
  for (const auto& f : floats) w.f32(at, f.first, f.second);
  for (const auto& i : ints) w.s32(at, i.first, i.second);
  for (const auto& b : bytes) w.u8(at, b.first, b.second);
}

void writeEmitter(BdaeWriter& w, Ref at, const SEmitterRecord& e, bool newer) {
  w.string(at, 0, e.Id.c_str());
  fields(w, at, e.Floats, e.Ints, e.Bytes);
  if (newer) {
    floatBlock(w, at, newer_emitter::Sizes, e.Sizes);
  } else {
    floatBlock(w, at, classic_emitter::Shape, e.Sizes);
    floatBlock(w, at, classic_emitter::Direction, e.Direction);
    floatBlock(w, at, classic_emitter::SpinAxis, e.SpinAxis);
  }
  const Ref settings = w.addRecord(newer ? newer_emitter::SettingsSize : classic_emitter::ShapeSize);
  for (const auto& f : e.SettingsFloats) w.f32(settings, f.first, f.second);
  for (const auto& u : e.SettingsWords) w.u32(settings, u.first, u.second);
  for (const auto& b : e.SettingsBytes) w.u8(settings, b.first, b.second);
  w.pointer(at, newer ? newer_emitter::Settings : classic_emitter::RenderShape, settings);
}

}  // namespace

SEmitterRecord newerBillboard(const std::string& id, int32_t maxParticles) {
  SEmitterRecord e;
  e.Id = id;
  e.Ints[newer_emitter::MaxParticles] = maxParticles;
  e.Floats[newer_emitter::BirthRate] = 10;
  e.Floats[newer_emitter::Life] = 1;
  e.Bytes[newer_emitter::RenderKind] = 0;
  e.Sizes = {1, 1, 1};
  return e;
}

SEmitterRecord classicBillboard(const std::string& id, int32_t maxParticles) {
  SEmitterRecord e;
  e.Id = id;
  e.Ints[classic_emitter::MaxParticles] = maxParticles;
  e.Floats[classic_emitter::BirthRate] = 10;
  e.Floats[classic_emitter::Life] = 1;
  e.Ints[classic_emitter::RenderKind] = 0;
  e.SettingsWords[classic_emitter::ShapeKind] = 3;
  e.Sizes = {1, 1, 1};
  return e;
}

void writeParticleEmitters(BdaeWriter& w, const SParticleAssetRecords& r) {
  writeAssetNodeRecords(w, r.Nodes);
  const Ref root = w.root();
  if (!r.Classic.empty()) {
    const Ref first = w.addList(root, 0x74, static_cast<uint32_t>(r.Classic.size()), bdae::EmitterSize);
    for (size_t i = 0; i < r.Classic.size(); ++i)
      writeEmitter(w, first.at(static_cast<uint32_t>(i) * bdae::EmitterSize), r.Classic[i], false);
  }
  if (!r.Newer.empty()) {
    const Ref first = w.addList(root, 0x7c, static_cast<uint32_t>(r.Newer.size()), bdae::SNPSEmitterSize);
    for (size_t i = 0; i < r.Newer.size(); ++i)
      writeEmitter(w, first.at(static_cast<uint32_t>(i) * bdae::SNPSEmitterSize), r.Newer[i], true);
  }
}

std::vector<unsigned char> particleAssetBytes(const SParticleAssetRecords& records) {
  BdaeWriter w;
  writeParticleEmitters(w, records);
  return w.build();
}

}  // namespace kestrtest

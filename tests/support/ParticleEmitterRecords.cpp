/*
 * Turns emitter descriptions, whose fields are keyed by byte offset, into records of a binary
 * scene file. Each emitter is one fixed-size record in a list hung on the file's root, with
 * pointers to separate blocks for its sizes and render settings. writeParticleEmitters writes
 * nodes, effect and emitters into a given writer, so the same records can stand alone or share a
 * file with animation tracks. The billboard helpers give minimal emitters that sampleEffects then
 * adjusts.
 */
#include "ParticleEmitterRecords.h"

#include "AssetSceneWriter.h"

namespace kestrtest {

namespace {

typedef BdaeWriter::Ref Ref;

// Puts the values in a record of their own and points the field at offset to it. An empty list
// adds no record and leaves the pointer field unwritten.
void floatBlock(BdaeWriter& w, Ref at, uint32_t offset, const std::vector<float>& values) {
  if (values.empty()) return;
  const Ref block = w.addRecord(static_cast<uint32_t>(4 * values.size()));
  for (size_t i = 0; i < values.size(); ++i) w.f32(block, static_cast<uint32_t>(4 * i), values[i]);
  w.pointer(at, offset, block);
}

// The map keys are byte offsets from at. Floats go first and bytes last, so an offset given in two
// maps ends up with the later write.
void fields(BdaeWriter& w, Ref at, const std::map<uint32_t, float>& floats, const std::map<uint32_t, int32_t>& ints,
            const std::map<uint32_t, uint8_t>& bytes) {
  for (const auto& f : floats) w.f32(at, f.first, f.second);
  for (const auto& i : ints) w.s32(at, i.first, i.second);
  for (const auto& b : bytes) w.u8(at, b.first, b.second);
}

// The flag newer must match the constants the record was filled with, since the two layouts
// differ: the classic BirthRate at 32 would land on the newer Life.
void writeEmitter(BdaeWriter& w, Ref at, const SEmitterRecord& e, bool newer) {
  w.string(at, 0, e.Id.c_str());
  fields(w, at, e.Floats, e.Ints, e.Bytes);
  if (newer) {
    floatBlock(w, at, newer_emitter::Sizes, e.Sizes);
  } else {
    // Only the classic layout points to blocks for direction and spin axis. The newer one holds
    // them inside the record, set through Floats, so Direction and SpinAxis of a newer record are
    // not written.
    floatBlock(w, at, classic_emitter::Shape, e.Sizes);
    floatBlock(w, at, classic_emitter::Direction, e.Direction);
    floatBlock(w, at, classic_emitter::SpinAxis, e.SpinAxis);
  }
  // Added even when the settings maps are empty, so an emitter's settings pointer is set in either
  // layout.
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
  // The shape kind belongs to the separate render shape record, so it goes in the settings maps;
  // put in Ints, its offset 0 would overwrite the emitter's id.
  e.SettingsWords[classic_emitter::ShapeKind] = 3;
  e.Sizes = {1, 1, 1};
  return e;
}

// The parts find each other by name: an instance's "#smoke" must match the emitter's Id, and
// "#smoke_pull" the node whose instance names the force "smoke_gravity". Renaming one means
// renaming its references too.
SParticleAssetRecords sampleEffects() {
  // In world units (92 a metre), as the sample track places it.
  SParticleAssetRecords r;
  r.Nodes.Forces.push_back({"smoke_gravity", 0, {-0.12f, 0, 0}});
  r.Nodes.Materials = {"fx_material"};
  r.Nodes.MaterialEffect = 0;
  r.ColourEffect = "fx_particles";
  SNodeRecord pull = {"smoke_pull", "SmokePull", {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {}, {}};
  pull.Instances.push_back({12, "#smoke_gravity", {}});
  r.Nodes.Nodes.push_back(pull);
  SNodeRecord smokeNode = {"smoke_node", "Smoke", {-SampleEffectsHalfSpan, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {}, {}};
  smokeNode.Instances.push_back({10, "#smoke", {0}, {"#smoke_pull"}});
  r.Nodes.Nodes.push_back(smokeNode);
  SNodeRecord sparkNode = {"spark_node", "Sparks", {SampleEffectsHalfSpan, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {}, {}};
  sparkNode.Instances.push_back({9, "#sparks", {0}, {}});
  r.Nodes.Nodes.push_back(sparkNode);

  // The maximum of 60 equals the birth rate of 20 times the life of 3 set below; both replace the
  // helper's values of 10 and 1.
  SEmitterRecord smoke = newerBillboard("smoke", 60);
  smoke.Ints[newer_emitter::EmitterType] = 1;  // a sphere of radius 30
  // Replaces the helper's three sizes, so the block holds one float, the radius.
  smoke.Sizes = {30};
  smoke.Floats[newer_emitter::BirthRate] = 20;
  smoke.Floats[newer_emitter::Life] = 3;
  smoke.Floats[newer_emitter::LifeVariation] = 0.5f;
  // Steps over the three floats of each size vector: TargetSize fills 48, 52 and 56, right up to
  // SizeVariation at 60.
  for (uint32_t k : {0u, 4u, 8u}) {
    smoke.Floats[newer_emitter::TargetSize + k] = 90;
    smoke.Floats[newer_emitter::SizeVariation + k] = 20;
    smoke.Floats[newer_emitter::SizeScale + k] = 1;
  }
  smoke.Floats[newer_emitter::Speed] = 60;
  // Offset 4 is the second component, so the smoke heads along Y; the variations below are on X
  // and Z.
  smoke.Floats[newer_emitter::Direction + 4] = 1;
  smoke.Floats[newer_emitter::DirectionVariation] = 0.3f;
  smoke.Floats[newer_emitter::DirectionVariation + 8] = 0.3f;
  smoke.Floats[newer_emitter::SpinTime] = 4;
  smoke.Floats[newer_emitter::SpinScale] = 1;
  smoke.Floats[newer_emitter::MotionRandomScale] = 1;
  r.Newer.push_back(smoke);

  SEmitterRecord sparks = classicBillboard("sparks", 40);
  sparks.Floats[classic_emitter::BirthRate] = 25;
  sparks.Floats[classic_emitter::Life] = 0.8f;
  sparks.Floats[classic_emitter::TargetSize] = 18;
  // At 92 units a metre this is about 2.7 metres, against some 0.65 for the smoke's speed of 60.
  sparks.Floats[classic_emitter::Speed] = 250;
  sparks.Floats[classic_emitter::SpeedVariation] = 1;
  sparks.Ints[classic_emitter::DirectionType] = 1;
  // The block takes four floats, unlike the newer record's three-float direction.
  sparks.Direction = {0, 1, 0, 0.6f};
  sparks.Sizes = {10, 10, 10};
  r.Classic.push_back(sparks);
  return r;
}

void writeParticleEmitters(BdaeWriter& w, const SParticleAssetRecords& r) {
  writeAssetNodeRecords(w, r.Nodes);
  const Ref root = w.root();
  if (!r.ColourEffect.empty()) writeColourEffect(w, w.addList(root, 0x54, 1, bdae::EffectSize), r.ColourEffect.c_str());
  if (!r.Classic.empty()) {
    // The list is one run of equal records, so emitter i starts i times the record size after the
    // first: the third classic one at 2 * 144 = 288. With no emitters the list is not added at
    // all.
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

std::vector<unsigned char> particleAssetBytesWithTracks(const SParticleAssetRecords& records,
                                                        const std::string& material,
                                                        const std::vector<std::string>& floatTracks) {
  AnimationAssetWriter asset;
  // The emitters go into the animation writer's own BdaeWriter, so build below returns both in one
  // file.
  writeParticleEmitters(asset.writer(), records);
  AnimationDataBlock block;
  const int times = block.addU8({0, 15, 30});
  // Four bytes for each of the three times: red, green, then blue, each with a last byte of 255.
  const int colours = block.addU8({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255});
  const int floats = block.addFloats({1, 2, 3});
  AnimationSpec colour("colour", material, 25);
  // Set on the channel added last, so it has to come before the spec is handed to addAnimation.
  colour.Channels.back().Index = 255;
  colour.sampler(1, times, colours).values(1, 4);
  asset.addAnimation(colour);
  for (const std::string& id : floatTracks) {
    AnimationSpec track(id, id, 104);
    // The float tracks share the colour track's times and one set of values, 1, 2 and 3, one float
    // a key.
    track.sampler(1, times, floats).values(6, 1);
    asset.addAnimation(track);
  }
  asset.setDefaultClip("all", 0, 1000);
  asset.addSegment(0, 1000, block.build(), false);
  return asset.build();
}

}  // namespace kestrtest

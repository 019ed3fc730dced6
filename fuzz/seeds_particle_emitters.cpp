// Seed corpus for fuzz_particle_emitters: files of classic and newer emitters of every
// shape and lock mode, with a force node they name.
#include <string>

#include "support/ParticleEmitterRecords.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  SParticleAssetRecords r;
  r.Nodes.Forces.push_back({"fall", 0, {2, 0.5f, 1}});
  r.Nodes.Materials = {"m"};
  SNodeRecord holder = {"holder", "Holder", {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {}, {}};
  // The force is reached by reference: "#fall" names the force added above, and the emitter
  // instances further down name this node as "#holder".
  holder.Instances.push_back({12, "#fall", {}});
  r.Nodes.Nodes.push_back(holder);
  SNodeRecord emitters = {"emitters", "E", {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {}, {}};
  // One counter numbers both emitter families. Five kinds by three modes give c0 to c14, and the
  // newer ones carry on from n15 to n20.
  int n = 0;
  for (uint32_t kind : {1u, 2u, 3u, 4u, 7u})
    for (uint32_t mode : {1u, 2u, 3u}) {
      SEmitterRecord e = classicBillboard("c" + std::to_string(n++), 20);
      e.SettingsWords[classic_emitter::ShapeKind] = kind;
      e.SettingsWords[classic_emitter::ShapeLockFlags] = 6;
      e.SettingsWords[classic_emitter::ShapeLockMode] = mode;
      e.SettingsFloats[classic_emitter::ShapeAxis1 + 4] = 1;
      e.Floats[classic_emitter::Speed] = 3;
      // The direction type follows the lock mode, shifted to start at zero: modes 1, 2 and 3 give
      // 0, 1 and 2.
      e.Ints[classic_emitter::DirectionType] = static_cast<int32_t>(mode - 1);
      e.Direction = {0, 1, 0, 0.2f};
      e.Ints[classic_emitter::SpinAxisType] = 1;
      e.SpinAxis = {0, 0, 1, 0.1f};
      e.Floats[classic_emitter::SpinTime] = 1;
      r.Classic.push_back(e);
    }
  // Two render kinds by three lock modes give six newer emitters. Their lock modes count from 0,
  // while the classic ones above count from 1.
  for (uint8_t render : {0, 1})
    for (uint8_t mode : {0, 1, 2}) {
      SEmitterRecord e = newerBillboard("n" + std::to_string(n++), 30);
      e.Bytes[newer_emitter::RenderKind] = render;
      e.Ints[newer_emitter::MaxParticlesVariation] = 5;
      e.Floats[newer_emitter::Speed] = 2;
      e.Floats[newer_emitter::TargetSize] = 1;
      e.Floats[newer_emitter::TargetSize + 4] = 1;
      e.Floats[newer_emitter::SpinTime] = 2;
      e.Bytes[newer_emitter::TextureSubDiviseH] = 2;
      e.SettingsBytes = {{newer_emitter::LockOn, 1}, {newer_emitter::LockMode, mode}, {newer_emitter::LockAxis0, 1}};
      e.SettingsFloats[newer_emitter::Axis0] = 1;
      r.Newer.push_back(e);
    }
  // "#n15" is the first newer emitter only because 15 classic ones came before it. Changing the
  // kinds or modes in the first loop shifts that number, and this reference must follow.
  emitters.Instances.push_back({10, "#n15", {0}, {"#holder"}});
  emitters.Instances.push_back({9, "#c0", {0}, {"#holder"}});
  // push_back stores a copy, so the instances have to be in place before the node is added.
  r.Nodes.Nodes.push_back(emitters);
  writeWholeFile(dir + "emitters.bdae", particleAssetBytes(r));
  return 0;
}

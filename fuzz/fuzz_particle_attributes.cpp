// Attribute lists of the generic particle node from outside bytes: names (the node's own,
// the emitters' and affectors' or free texts), value types, enumeration texts and counts,
// read by the node's deserializeAttributes, then ten updates and a write-back.
#include <cstddef>
#include <cstdint>

#include "FuzzInputReader.h"
#include "io/CAttributes.h"
#include "os/Randomizer.h"
#include "scene/particles/CParticleSystemSceneNode.h"

using namespace strova;

namespace {

// Turns the input into a list of typed attributes, feeds it to one particle node, runs the node
// and writes its attributes out again. The small readers and addOne all advance the same
// FuzzInputReader, so the order of calls decides what each byte means. What the list leaves over
// supplies the option flags and then the time steps.
const char* const Names[] = {"Name",
                             "Visible",
                             "GlobalParticles",
                             "ParticleWidth",
                             "ParticleHeight",
                             "Emitter",
                             "Box",
                             "Direction",
                             "MinParticlesPerSecond",
                             "MaxParticlesPerSecond",
                             "MinStartColor",
                             "MaxStartColor",
                             "MinLifeTime",
                             "MaxLifeTime",
                             "MaxAngleDegrees",
                             "Affector",
                             "TargetColor",
                             "FadeOutTime",
                             "Gravity",
                             "TimeForceLost",
                             "TargetSize",
                             "Variation",
                             "GrowForTime",
                             "FadeForTime",
                             "SpinTime",
                             "Scale",
                             "Position"};
const size_t NameCount = sizeof(Names) / sizeof(Names[0]);

float number(FuzzInputReader& in) { return static_cast<float>(in.number()); }

// The first byte read ends up highest: 1, 2, 3, 4 give 0x01020304.
uint32_t word(FuzzInputReader& in) {
  uint32_t w = 0;
  for (int i = 0; i < 4; ++i) w = (w << 8) | in.byte();
  return w;
}

std::string nameOf(FuzzInputReader& in) {
  const uint8_t pick = in.byte();
  // With 27 names, picks 0 to 53 choose a listed one (30 gives index 3, "ParticleWidth") and 54 to
  // 255 read free text.
  return pick < 2 * NameCount ? Names[pick % NameCount] : in.text();
}

std::string enumText(FuzzInputReader& in) {
  const uint8_t pick = in.byte();
  // A null table entry becomes an empty text, since a std::string must not be built from null.
  // Picks 8 to 15 index the affector table from 0, so 10 reads its entry 2.
  if (pick < 8) return scene::ParticleEmitterTypeNames[pick] ? scene::ParticleEmitterTypeNames[pick] : "";
  if (pick < 16) return scene::ParticleAffectorTypeNames[pick - 8] ? scene::ParticleAffectorTypeNames[pick - 8] : "";
  return in.text();
}

void addOne(FuzzInputReader& in, io::CAttributes* set) {
  const uint8_t type = in.byte();
  const std::string name = nameOf(in);
  const char* n = name.c_str();
  switch (type % 8) {
    case 0:
      set->addInt(n, static_cast<int>(word(in)), false);
      break;
    case 1:
      set->addFloat(n, number(in), false);
      break;
    case 2:
      set->addBool(n, in.byte() & 1, false);
      break;
    case 3: {
      // Separate declarators are evaluated in order; as arguments of one call the three reads
      // could happen in any order and the same input could give different vectors.
      const float x = number(in), y = number(in), z = number(in);
      set->addVector3d(n, core::vector3df(x, y, z), false);
      break;
    }
    case 4:
      set->addColor(n, video::SColor(word(in)), false);
      break;
    case 5: {
      // The table is chosen apart from the text, so an emitter's text can meet the affector table
      // and the reverse.
      const bool emitter = in.byte() & 1;
      set->addEnum(n, enumText(in).c_str(),
                   emitter ? scene::ParticleEmitterTypeNames : scene::ParticleAffectorTypeNames, false);
      break;
    }
    case 6:
      set->addString(n, in.text().c_str(), false);
      break;
    default:
      // The index runs from -8 to 247, so values below zero are tried as well.
      set->addEnum(n, static_cast<int>(in.byte()) - 8, scene::ParticleAffectorTypeNames, false);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputReader in(data, size);
  os::Randomizer::reset();
  io::CAttributes* set = new io::CAttributes(nullptr);
  const unsigned count = in.byte();
  // Stops at the announced count, at most 255, or when the input is spent.
  for (unsigned i = 0; i < count && in.more(); ++i) addOne(in, set);
  scene::CParticleSystemSceneNode* node = new scene::CParticleSystemSceneNode(
      true, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
  io::SAttributeReadWriteOptions options;
  options.Flags = in.byte();
  node->deserializeAttributes(set, &options);
  uint32_t now = 1;
  for (int i = 0; i < 10; ++i) {
    // A step is 0 to 10200: a byte of 25 moves the time from 1 to 1001, and a zero byte repeats
    // the same time.
    now += static_cast<uint32_t>(in.byte()) * 40u;
    node->updateAbsolutePosition(false);
    node->doParticleSystem(now);
  }
  io::CAttributes* out = new io::CAttributes(nullptr);
  node->serializeAttributes(out, &options);
  scene::ISceneNode* copy = node->clone();
  if (copy) copy->drop();
  out->drop();
  node->drop();
  set->drop();
  return 0;
}

// Animation data blocks from outside bytes: the bytes are the one segment of a sample
// asset with an animation of every track kind, loaded through the resource file manager
// and the streaming manager (the segment's check), then every track is evaluated at
// several times onto real targets: a scene node, a light, a material, plain floats.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "BdaeFuzzInput.h"
#include "IDevice.h"
#include "collada/animation/CAnimationLibrary.h"
#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "collada/animation/CColladaAnimationTrack.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "collada/animation/SColladaAnimationAccessor.h"
#include "core/SSharedString.h"
#include "createDevice.h"
#include "io/CMemoryReadFile.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/AnimationSamples.h"
#include "support/video/MaterialSamples.h"

using namespace strova;
using namespace strova::collada;

namespace {

// Holds one object for each kind of target that evaluate can choose. The samples are made in the
// constructor's body so that the shared string heap is started before them.
struct STargets {
  STargets() : Node(new scene::CEmptySceneNode(1)), Light(video::CLight::allocate()) {
    core::initSharedStringHeap(true);
    Samples = new kestrtest::SMaterialSamples();
  }
  scene::CEmptySceneNode* Node;
  boost::intrusive_ptr<video::CLight> Light;
  kestrtest::SMaterialSamples* Samples;
  float Floats[16] = {};
};

// Made on first use and never deleted, so values applied by one input are still on the targets
// when the next one runs.
STargets& targets() {
  static STargets* t = new STargets();
  return *t;
}

// Picks the target from the type of the first channel, samples the track over a list of times,
// then runs the blending calls on identity values. An animation without a track is passed over.
void evaluate(const SAnimation* a, const SAnimationDataBlock* data) {
  if (!a || !a->Track) return;
  STargets& t = targets();
  const CAnimationTrackEx* track = static_cast<const CAnimationTrackEx*>(a->Track);
  const int type = a->Channels[0].Type;
  void* target = t.Floats;
  animation_track::CMaterialApplicatorInfo info("", 0);
  // Types 1 to 13 and 20 go to the node, 16 to the light, and 104 and above to the material. Any
  // other, such as 14, keeps the plain floats chosen above.
  if ((type >= 1 && type <= 13) || type == 20) {
    target = t.Node;
  } else if (type == 16) {
    target = t.Light.get();
  } else if (type >= 104) {
    target = t.Samples->Material.get();
    // Type 104 takes its parameter name from the channel, where it may be null and is then looked
    // up as an empty string; higher types use "World".
    const char* name = type == 104 ? a->Channels[0].SubTargetName : "World";
    info.ParameterId = t.Samples->Renderer->getParameterID(name ? name : "");
  }
  SAnimationKeySearchCache cache;
  cache.Enabled = true;
  // Both accessors read the same data, one with a key search cache and one without, so each time
  // below goes through both ways of finding a key.
  const SAnimationAccessor plain(a, data), cached(a, data, &cache);
  unsigned char out[64];
  unsigned char values[3 * 64];
  int hint = 0;
  // The hint and the cache carry over from one time to the next. The final 0 after 5000 makes them
  // start from a late key when an early one is wanted.
  for (int time : {-10, 0, 33, 100, 150, 200, 999, 5000, 0}) {
    for (const SAnimationAccessor* acc : {&plain, &cached}) {
      std::memset(out, 0, sizeof(out));
      track->getValue(*acc, time, out, hint, true);
      track->getValue(*acc, time, out, false);
      track->getValue(*acc, 50, time, out, hint, true);
      acc->applyValue(time, target, &info, hint, true);
      acc->applyValue(0, time, target, &info, hint, false);
    }
  }
  const int size = track->getValueSize();
  // The value buffer has room for three values of at most 64 bytes. A size of 12 puts the
  // identities at offsets 0, 12 and 24.
  if (size <= 0 || size > 64) return;
  for (int i = 0; i < 3; ++i) track->getIdentityValue(values + size * i);
  // The weights add up to 1.75, so blending is also tried with a sum other than one.
  float weights[3] = {0.5f, 0.25f, 1.0f};
  track->getBlendedValue(values, weights, 3, out);
  track->getAddedValue(values, weights, 3, out);
  track->applyBlendedValue(values, weights, 3, target, &info);
  track->retrieveValue(target, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The order matters: NullDevice() creates the device on the first call, before the two managers
  // are looked at.
  if (!bdaefuzz::NullDevice() || !CResFileManager::Inst || !CAnimationStreamingManager::Instance) return 0;
  std::vector<unsigned char> bytes = kestrtest::animationSampleAsset(std::vector<unsigned char>(data, data + size), false);
  bdaefuzz::WithDatabase(bytes, false, [](CColladaDatabase& db) {
    // Declared inside the callback so that its reference is released before WithDatabase destroys
    // the database and unloads the files.
    boost::intrusive_ptr<CAnimationBlock> block;
    if (db.getAnimationLibrary() &&
        CAnimationStreamingManager::Instance->getAnimationBlock(SAnimationBlockSearchKey(db, nullptr, 50), block)) {
      // The one block fetched for time 50 serves every animation in the library.
      for (int i = 0; i < db.getAnimationLibrary()->getAnimationCount(); ++i) evaluate(db.getAnimationEx(i), block->getData());
    }
  });
  return 0;
}

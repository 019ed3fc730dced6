// One frame of an instantiated animated asset's clip animator with 200 tracks (applyAnimationValues:
// the timeline, the events, the block lookup and every bound track applied to its target)
// against the same accessor and track calls made directly on the same targets with the
// block held. Prints the ratio (animator / direct calls).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "IDevice.h"
#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/CColladaSceneNodeAnimator.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/animation/IColladaAnimationTrack.h"
#include "collada/animation/SColladaAnimationAccessor.h"
#include "createDevice.h"
#include "support/AnimatedAssetWriter.h"
#include "support/TempDataFolder.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

using namespace strova;
using namespace strova::collada;

namespace {

const int Tracks = 200, FrameMs = 16;

// What one direct applyValue call needs. Target is untyped and not owned: it points to a scene
// node, a morph weight or a material, depending on the channel type. Info is set just for
// materials, and Hint is kept from frame to frame.
struct SDirectTrack {
  const SAnimation* Animation;
  void* Target;
  std::unique_ptr<animation_track::CMaterialApplicatorInfo> Info;
  int Hint = 0;
};

struct Fixture {
  Fixture() {
    device = createDevice(video::EDT_NULL, core::dimension2d<int>(16, 16), 16, false, false, false, nullptr);
    kestrtest::SAnimatedAsset asset;
    asset.Scene = kestrtest::SAssetScene();
    asset.Scene.Morph.Enabled = true;
    asset.Scene.Skin.Enabled = true;
    asset.Scene.Skin.Source = "#morph_q";
    asset.Events = true;
    // Leaves room for eight other tracks, so the total comes to the 200 that both benchmarks check
    // before they run.
    asset.ExtraTracks = Tracks - 8;
    folder.write("animated.bdae", kestrtest::animatedAssetBytes(asset));
    db.reset(new CColladaDatabase((folder.path() + "/animated.bdae").c_str()));
    root = static_cast<CRootSceneNode*>(db->constructScene(device ? device->getVideoDriver() : nullptr, true));
    // Returning here leaves animator and block null and direct empty, which the benchmarks detect
    // and report as skipped.
    if (!root || root->getAnimators().empty()) return;
    animator = static_cast<CSceneNodeAnimator*>(root->getAnimators().front());
    // The events are still processed, but the callback itself adds no work.
    animator->setEventsCallback(&ignore, nullptr);
    // Fetched once and held for the fixture's life, so the direct loop pays for no block lookup.
    CAnimationStreamingManager::Instance->getAnimationBlock(SAnimationBlockSearchKey(*db, db->getAnimationClipEx(0), 0),
                                                            block);
    // The targets the binding gives, found the same way.
    for (int i = 0;; ++i) {
      const SAnimation* a = db->getAnimationEx(i);
      if (!a) break;
      // Animations without a track or a channel are passed over and do not count towards the 200.
      if (!a->Track || a->ChannelCount < 1) continue;
      const SChannel& c = a->Channels[0];
      direct.emplace_back();
      // This reference is valid until the next emplace_back, so it must not be kept beyond this
      // pass of the loop.
      SDirectTrack& d = direct.back();
      d.Animation = a;
      d.Target = nullptr;
      if (c.Type == 1 || c.Type == 5 || c.Type == 20) d.Target = root->getSceneNodeFromUID(c.Target);
      if (c.Type == 14) {
        CMorphingMesh* morph = static_cast<CMorphingMesh*>(root->getMorphingMesh(c.Target));
        // The low byte selects the weight, offset by one: a low byte of 2 means entry 3 and needs
        // at least four entries. Otherwise Target stays null.
        if (morph && (c.SubTarget & 0xff) + 1u < morph->getTargets().size())
          d.Target = &morph->getTargets()[(c.SubTarget & 0xff) + 1].Weight;
      }
      if (c.Type >= 104 && c.Type <= 109) {
        const boost::intrusive_ptr<video::CMaterial> m = root->hasMaterial(c.Target);
        if (m) {
          d.Target = m.get();
          // The parameter is looked up by name once here, not per frame; 0xffff is passed when the
          // material has no renderer.
          d.Info.reset(new animation_track::CMaterialApplicatorInfo(
              c.SubTargetName, m->Renderer ? m->Renderer->getParameterID(c.SubTargetName) : 0xffff));
        }
      }
    }
  }
  // Releases in the reverse order of creation: block, scene, database, then device.
  ~Fixture() {
    block.reset();
    if (root) root->drop();
    db.reset();
    if (device) device->drop();
  }
  static void ignore(const STriggeredEvent&, void*) {}

  IDevice* device = nullptr;
  kestrtest::TempDataFolder folder;
  std::unique_ptr<CColladaDatabase> db;
  CRootSceneNode* root = nullptr;
  CSceneNodeAnimator* animator = nullptr;
  boost::intrusive_ptr<CAnimationBlock> block;
  std::vector<SDirectTrack> direct;
};

Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

void BM_AnimatorApplyValues(benchmark::State& state) {
  Fixture& f = fixture();
  // The null test comes first, as a failed setup leaves no animator to ask for its count.
  if (!f.animator || f.animator->getTargetCount() != Tracks) {
    state.SkipWithError("the animator was not built");
    return;
  }
  unsigned int wall = 0;
  for (auto _ : state) {
    wall += FrameMs;
    f.animator->applyAnimationValues(wall);
  }
}

void BM_DirectTrackCalls(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.block || f.direct.size() != static_cast<size_t>(Tracks)) {
    state.SkipWithError("the asset was not built");
    return;
  }
  unsigned int wall = 0;
  for (auto _ : state) {
    wall += FrameMs;
    // The direct calls wrap the time themselves, into 0 to 999: a wall time of 1008 becomes 8.
    const int t = static_cast<int>(wall % 1000);
    // A new cache for each frame, shared by all its tracks, which are sampled at the same time t.
    SAnimationKeySearchCache cache;
    for (SDirectTrack& d : f.direct) {
      // A track whose target was not found still counts in the size check above but is not
      // applied.
      if (!d.Target) continue;
      SAnimationAccessor(d.Animation, f.block->getData(), &cache).applyValue(t, d.Target, d.Info.get(), d.Hint, true);
    }
  }
}

BENCHMARK(BM_AnimatorApplyValues)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectTrackCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_AnimatorApplyValues", "BM_DirectTrackCalls", 0}});
}

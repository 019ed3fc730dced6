// The sample track's level object file (sub-file 1 of its pack) and the files its records
// name, placed along the sample road loop's centre line:
//
//   Level: sky texture "sky.tga", ambient sound "AMB_COUNTRYSIDE", cars on the usual side;
//   two nitro bonuses ("nitro01", "nitro02", value 20, respawn 3000 ms, sound
//   "SFX_PICKUP_NITRO_BLUE") and a cash bonus ("cash01", 500, respawn -1,
//   "SFX_PICKUP_DOLLAR_YELLOW"), models "Objects\Nitro.bdae" and "Objects\Cash.bdae";
//   a power pad ("pad01", 40 km/h, "Objects\PowerPad.bdae", "SFX_INSTANT_BOOST");
//   a breakable crate ("crate01", box 60 x 60, sounds "SFX_IMPACT_SMALL_1" and its
//   2 variants);
//   a prop ("sign01", link 7, "Objects\Sign.bdae", "SFX_HIT_SHORT_METAL_POLE_1") with
//   its trigger area ("sign01_trigger", link 7, box 200 x 120, chance 100 %);
//   a sound trigger ("passby01", sound "SFX_PASSBY_RIGHTLANE_CAR_01", any speed), a
//   weather trigger ("rain01", rain, radius 300) and a jump trigger ("jump01", radius 250,
//   jump camera 1) with its camera position ("jumpcam01", id 1);
//   three checkpoints ("checkpoint01" to "checkpoint03", orders 1 to 3, the third wide,
//   "Objects\Checkpoint.bdae", sound "SFX_SCORE_STAR");
//   four collectible items ("collect01" to "collect04") on "CENTER_ROUTE",
//   "Objects\Collectible.bdae", sound "SFX_PICKUP_DOLLAR_BLUE";
//   three camera-script shots: a look-at shot (id 1, 3000 ms, the next shot starts from
//   preset 1), a half blend to chase preset 4 (id 2, 4000 ms) and "PreviewCam_node" on
//   "trackpreview" (id 3, 6000 ms);
//   the traffic settings of "traffic_a" (three cars, model 1, despawned at its end).
//
//   kestrtest::SampleTrackGeometry track;
//   std::vector<uint8_t> level = kestrtest::sampleLevelObjectBytes(track);
//   for (const auto& f : kestrtest::sampleLevelObjectFiles()) writeWholeFile(folder + f.Name, f.Bytes);
//
// Every model is the small two-quad asset scene (a textured quad and a green one, drawn
// with the default effects, texture "tex.tga"), 30 times its size, raised 30 units above
// the centre line. Every sound name is the id name of a row of the game's sound table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SampleTrackGeometry.h"

namespace kestrtest {

// Centre-line points the sample objects stand on, by index into track.centre().
struct SSampleObjectPlaces {
  static const unsigned Nitro1 = 2, Nitro2 = 6, Cash = 10, Pad = 14, Crate = 18, Sign = 22;
  static const unsigned Checkpoint1 = 8, Checkpoint2 = 16, Checkpoint3 = 30, Collectible1 = 12;
};

std::vector<uint8_t> sampleLevelObjectBytes(const SampleTrackGeometry& track);

struct SSampleLevelFile {
  std::string Name;
  std::vector<unsigned char> Bytes;
};
// The models (lower-case names, as the game opens them), "tex.tga" and "sky.tga".
std::vector<SSampleLevelFile> sampleLevelObjectFiles();

}  // namespace kestrtest

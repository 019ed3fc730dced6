#include "SampleLevelObjects.h"

#include "../AssetSceneWriter.h"
#include "../LevelObjectWriter.h"

#include <string>

namespace kestrtest {

namespace {

typedef LevelObjectWriter::vec vec;

// The models are 4 x 2 units: 30 times that is about a metre and a third across.
const vec MODEL_SCALE = {30, 30, 30};

vec above(const SampleTrackGeometry& track, unsigned index, float lift = 30.0f) {
  const strova::core::vector3df& p = track.centre()[index % track.centre().size()];
  return {p.X, p.Y + lift, p.Z};
}

// A bonus of the nitro, cash and power-pad layout: value, pinned, respawn, model, the four
// behaviours' animations (none), pick-up sound.
void bonus(LevelObjectWriter& level, uint8_t type, const char* name, vec at, int value, int respawn,
           const char* model, const char* sound) {
  level.record(type, name, at, {0, 0, 0}, MODEL_SCALE).integer(0, value).boolean(1, false).integer(2, respawn).text(3, model);
  for (uint8_t a = 4; a <= 7; ++a) level.text(a, "");
  level.text(8, sound);
}

}  // namespace

std::vector<uint8_t> sampleLevelObjectBytes(const SampleTrackGeometry& track) {
  typedef SSampleObjectPlaces P;
  LevelObjectWriter level;
  // Positions 0 and 3 of the settings record are not read by the game.
  level.record(0, "level", {0, 0, 0}).integer(0, 0).text(1, "sky.tga").text(2, "AMB_COUNTRYSIDE").integer(3, 0)
      .boolean(4, false);
  bonus(level, 1, "nitro01", above(track, P::Nitro1), 20, 3000, "Objects\\Nitro.bdae", "SFX_PICKUP_NITRO_BLUE");
  bonus(level, 1, "nitro02", above(track, P::Nitro2), 20, 3000, "Objects\\Nitro.bdae", "SFX_PICKUP_NITRO_BLUE");
  bonus(level, 5, "cash01", above(track, P::Cash), 500, -1, "Objects\\Cash.bdae", "SFX_PICKUP_DOLLAR_YELLOW");
  bonus(level, 4, "pad01", above(track, P::Pad, 5.0f), 40, 1000, "Objects\\PowerPad.bdae", "SFX_INSTANT_BOOST");
  // The crate: pinned, model, three animations, first sound and variants, radius -1 (its
  // box), box width, unused, box length, culling distance (default).
  level.record(12, "crate01", above(track, P::Crate), {0, 45, 0}, MODEL_SCALE).boolean(0, false).text(1, "Objects\\Crate.bdae")
      .text(2, "").text(3, "").text(4, "").text(5, "SFX_IMPACT_SMALL_1").integer(6, 2).integer(7, -1).integer(8, 60)
      .integer(9, 0).integer(10, 60).integer(11, -1);
  // The sign and the area that takes it: link 7, every lap, always.
  level.record(11, "sign01", above(track, P::Sign), {0, 0, 0}, MODEL_SCALE).integer(0, 7).boolean(1, false).text(2, "Objects\\Sign.bdae")
      .text(3, "").text(4, "").text(5, "").text(6, "").text(7, "SFX_HIT_SHORT_METAL_POLE_1").boolean(8, false).text(9, "").text(10, "")
      .text(11, "").boolean(12, false).boolean(13, false);
  level.record(14, "sign01_trigger", above(track, P::Sign - 1, 0.0f)).integer(0, 7).integer(1, -1).integer(2, 200)
      .integer(3, 0).integer(4, 120).integer(5, 100).integer(6, 0).integer(7, -1).text(8, "");
  // The invisible triggers: model none, then their own settings. Every sound is named by
  // its row's id name in the game's sound table.
  level.record(21, "passby01", above(track, 26, 0.0f), {0, 0, 0}, {15, 15, 15}).text(0, "").text(1, "SFX_PASSBY_RIGHTLANE_CAR_01")
      .integer(2, 0).integer(3, -1).integer(4, 2000).boolean(5, false);
  level.record(23, "rain01", above(track, 28, 0.0f)).text(0, "").integer(1, 1).integer(2, 40).integer(3, 200)
      .integer(4, 30).integer(5, 5).integer(6, -1).integer(7, 300).integer(8, 5000);
  level.record(18, "jump01", above(track, 5, 0.0f)).text(0, "").integer(1, 0).integer(2, 0).integer(3, 0)
      .integer(4, 4000).integer(5, 250).integer(6, 1);
  level.record(19, "jumpcam01", above(track, 7, 400.0f)).text(0, "").integer(1, 1);
  // Three checkpoints a lap, in order along the loop: unused, wide, respawn none, model,
  // two animations, two unused, pick-up sound, order.
  const unsigned checkpoints[3] = {P::Checkpoint1, P::Checkpoint2, P::Checkpoint3};
  for (int order = 1; order <= 3; ++order)
    level.record(8, "checkpoint0" + std::to_string(order), above(track, checkpoints[order - 1], 0.0f), {0, 0, 0}, MODEL_SCALE)
        .integer(0, 0).boolean(1, order == 3).integer(2, -1).text(3, "Objects\\Checkpoint.bdae").text(4, "").text(5, "")
        .integer(6, 0).integer(7, 0).text(8, "SFX_SCORE_STAR").integer(9, order);
  // The collector's items on the centre route: unused, pinned, respawn none, model, four
  // animations, unused, pick-up sound, line.
  for (unsigned k = 0; k < 4; ++k) {
    level.record(10, "collect0" + std::to_string(k + 1), above(track, P::Collectible1 + 4 * k), {0, 0, 0}, MODEL_SCALE)
        .integer(0, 0).boolean(1, false).integer(2, -1).text(3, "Objects\\Collectible.bdae");
    for (uint8_t a = 4; a <= 8; ++a) level.text(a, "");
    level.text(9, "SFX_PICKUP_DOLLAR_BLUE").text(10, "CENTER_ROUTE");
  }
  // The track preview's shots: a look-at shot, a blend to chase preset 4 (from preset 1,
  // which the first shot names), and the scene file's "PreviewCam_node" on its
  // "trackpreview" clip. Unused, id, name, look-at, preset, preview, unused, ms, blend %,
  // unused, start the next shot from this one's preset.
  struct {
    int id;
    const char* name;
    bool lookAt, preset, preview;
    int ms, blend;
    bool startHere;
  } const shots[] = {{1, "1", true, true, false, 3000, 0, true},
                     {2, "4", false, true, false, 4000, 50, false},
                     {3, "trackpreview", false, false, true, 6000, 0, false}};
  for (const auto& shot : shots)
    level.record(20, "camscript0" + std::to_string(shot.id), {0, 0, 0}).text(0, "").integer(1, shot.id).text(2, shot.name)
        .boolean(3, shot.lookAt).boolean(4, shot.preset).boolean(5, shot.preview).integer(6, 0).integer(7, shot.ms)
        .integer(8, shot.blend).integer(9, 0).boolean(10, shot.startHere);
  // The traffic line: line, at most three cars, model 1, despawned at its end.
  level.record(16, "traffic_a_settings", {0, 0, 0}).text(0, "traffic_a").integer(1, 3).integer(2, 1).boolean(3, true);
  return level.bytes();
}

std::vector<SSampleLevelFile> sampleLevelObjectFiles() {
  const std::vector<unsigned char> model = assetSceneBytes(SAssetScene());
  std::vector<SSampleLevelFile> files;
  for (const char* name :
       {"nitro.bdae", "cash.bdae", "powerpad.bdae", "crate.bdae", "sign.bdae", "checkpoint.bdae", "collectible.bdae"})
    files.push_back({name, model});
  const uint8_t texture[3] = {250, 120, 30};
  files.push_back({"tex.tga", solidTga(texture)});
  const uint8_t sky[3] = {110, 160, 230};
  files.push_back({"sky.tga", solidTga(sky)});
  return files;
}

}  // namespace kestrtest

// The sample track as a race loads it, from the road loop of SampleTrackGeometry. For a
// stem (the pack's name without ".track") writeSampleTrack puts in a data folder:
//
//   <stem>.track          the pack: sub-file 0 the catalogue record (sampleTrackInfo),
//                         sub-file 1 a level object file of no records;
//   <stem>.bdae           a zip of "little_endian_not_quantized.bdae" (sampleTrackLevelBytes)
//                         and "dependancies.txt" (sampleTextureList);
//   <stem>Col.bdae        the collision scene; <stem>NitroLine.bdae a strip over the road;
//   <stem>Extra.bdae      "dome_skybox" (a sky-blue dome over the loop) and "windmill";
//   road.tga, grass.tga, rank_1.tga … rank_6.tga, the minimap set of the track id's row
//   ("minimap01_bahamas.tga" for id 1), "minimapmask.tga", "minimapcar0.tga",
//   "minimapcar1.tga", "ShadowNeon.bdae" (effect "ShadowNeon-fx", sampler "DiffSampler"
//   over DefaultTextured.*) and "shadow2.tga";
//   Garage.bdae           the menu backdrop (garageSceneBytes).
//
// Every scene material draws with one effect of four techniques, in the order plain, fog,
// lighting, fog + lighting (all on DefaultColor.*, whose copies the caller writes).
//
//   kestrtest::writeSampleTrack(folder, "sample", 1);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../GameEffectsWriter.h"
#include "SampleTrackGeometry.h"

namespace kestrtest {

// Where the record's fields sit (the track scene's own fields are in TrackInfoFields.h).
enum eSampleTrackField {
  STF_ID = 0,
  STF_DEFAULT_STATE = 10,
  STF_TAKEDOWN_COLOUR = 4,
  STF_CRASH_COLOUR = 5,
  STF_ADRENALINE_COLOUR = 6,
  STF_FAR_CLIP_FIRST = 20,  // 20 to 30, one per device type
  STF_CHECKPOINT_FIRST = 31,  // 31, 32, 33: seconds
  STF_TRAFFIC_PERIOD = 34,  // milliseconds between traffic cars
};

// The 37 fields: id, unlocked, weather 0, sun flare on, ambient 0x606070, diffuse 0xfff0d0,
// fog 0x9fb4c8, sun direction (-1, -2, -1) times 100, LOD 75, far clips 100000, three
// checkpoint times, the three screen colours and a traffic period.
std::vector<int32_t> sampleTrackInfo(int trackId);
std::vector<uint8_t> sampleTrackPack(int trackId);

// The effect "fx_col" every sample scene material names: four techniques and the
// adrenaline one, over the vertex colour times a "Diffuse Color".
const SGameEffect& sampleSceneEffect();
// The effect "fx_screen" of textured sample materials: the same techniques over the texture of
// its "Texture" sampler times the vertex colour.
const SGameEffect& sampleScreenEffect();

// The level scene's top-level nodes in order: "loop_road" (road, ice and shortcut quads, material
// "road"), "field" (the verges and a field of 90000 × 64000 under the loop, "grass"),
// "hills_low" (two hills beyond the loop), "sun_sun" (a small card far toward the sun),
// "marker_node", the navigation splines and "LOD_low" of SampleTrackGeometry, then a light
// node "sun_light" and the empty node "east_sun" at SampleSunPosition (the track's sun).
// Where the sample track's sun stands: low over the horizon beyond the loop's east end.
const strova::core::vector3df SampleSunPosition(60000.0f, 6000.0f, 0.0f);
std::vector<SampleTrackGeometry::SPiece> sampleTrackLevelPieces(const SampleTrackGeometry& track);
std::vector<unsigned char> sampleTrackLevelBytes(const SampleTrackGeometry& track);
// "dome_skybox": a dome of radius 60000 over the loop, sky blue at the top to pale at the
// horizon; "windmill": a vane by the start line.
std::vector<unsigned char> sampleTrackExtraBytes(const SampleTrackGeometry& track);
std::vector<unsigned char> sampleNitroLineBytes(const SampleTrackGeometry& track);
// CRLF lines: the two ground textures, the rank textures, and one line that is no ".tga".
std::string sampleTextureList();

// The garage backdrop: "garage_floor" (grey, 4000 across, y -10), "stand_node" (the stand the
// game puts the current car on, its top at y 0, the car marks' height), "lamp_node", the Flash screen quads of GarageScreens facing
// the camera, the car marks "Car_PositionGarage01_node",
// "Car_PositionOptions_node" and "CarGrid_node", a light, and the menus' camera node
// "camera02_node" at (0, 300, -900) aimed at "camera02_node_target" (0, 90, 0), with its
// up node "Camera02_UpNode" a child 1000 above it. The camera's clips (GarageCameraClips)
// key the positions of the camera node and of its target; the default clip is
// "camera02_idle01".
std::vector<unsigned char> garageSceneBytes();

// One Flash screen of the garage: an upright quad in the plane z = Z from (X0, Y0) to
// (X1, Y1), white, with a material of its own (Material) that draws the texture
// the game assigns to the node. Its texture coordinates run as the game measures a touch
// across the screen (its least-x corner, its greatest-x corner and the corner farthest from
// the line through them; then the ray-cast flags of its row of the Flash object table: 1
// swaps, 2 mirrors x, 4 mirrors y): (s, t) is the movie's (x, y) over its size, as the
// game's render targets hold a movie (its top row at t = 0).
// A screen faces -z (its front seen from smaller z) or, with FacesPlusZ, +z: with the view's
// x axis forward × up, flags 1 read left to right only from the +z side and flags 3 only
// from the -z side.
struct SGarageScreen {
  const char* Name;
  const char* Material;
  float X0, X1, Y0, Y1, Z;
  int Flags;
  bool FacesPlusZ;
};
// "MenuFlash_Screen_node03" (the monitor, 240 square, flags 1, facing +z), and facing -z
// "MenuOfficeDesk_Screen_node" (the desk, 300 × 150, flags 3) and "MenuFlashScreenTable_node"
// (the table, flags 3). The desk and the table stand to the +x side, outside the car
// selection's view of the car: a screen whose movie is not drawing keeps the last frame it
// was given, or its own dark glass (GarageScreenOff).
const std::vector<SGarageScreen>& GarageScreens();
// The screens' own texture, which their materials name and a screen shows while no movie
// draws on it: a dark, switched-off screen of this colour, the image file beside
// "Garage.bdae".
struct SGarageScreenOff {
  const char* File;
  uint8_t R, G, B;
};
const SGarageScreenOff& GarageScreenOff();
// That image file's bytes (a small TGA of the colour).
std::vector<unsigned char> garageScreenOffImage();
// The movie fraction (u, v) that a touch at the screen's point (x, y) measures, flags
// applied.
void garageScreenFraction(const SGarageScreen& screen, float x, float y, float& u, float& v);

// One clip of the garage camera: its range (ms), the camera node's position and its
// target's at its start and end (linear in between). Idle poses: 1 the title screen at the
// file's own pose (aimed at the car), 2 the main menu (square on to the monitor's front from
// above and behind it, high enough that the moves to and from it pass over the screens), 3 the
// career and quick-race desk (square on to the desk screen), 4 the car selection, 6 the
// options (square on to the table screen); the transitions join them as the menus' camera
// table does.
struct SGarageCameraClip {
  const char* Name;
  int32_t Start, End;
  float From[3], To[3];
  float AimFrom[3], AimTo[3];
};
const std::vector<SGarageCameraClip>& GarageCameraClips();

// The minimap icons and maps, shadow files and ground textures: name and bytes. The map
// of track 1 is 256 texels square over 310000 world units centred on the origin (the
// minimap table's row for it): the loop with its verges in (60, 60, 60), the shortcut in
// (150, 130, 100), the ground in (120, 200, 120).
struct SSampleTrackFile {
  std::string Name;
  std::vector<unsigned char> Bytes;
};
std::vector<SSampleTrackFile> sampleTrackSideFiles(int trackId);

// Writes everything above into folder (ending in '/'); false when the zip tool or a
// shader copy fails. The zip's two entries are removed from the folder afterwards.
bool writeSampleTrack(const std::string& folder, const std::string& stem, int trackId);

}  // namespace kestrtest

// An animated asset scene for tests, fuzz seeds and benchmarks: the writer's staged asset
// scene (camera, light "sun", lit and textured materials) with a skin ("skin_q", joints on
// the top-level nodes "bone0" and "bone1") over its morph ("morph_q"), and one clip of
// animations over all of it, with events around the clip's loop point.
//
//   std::vector<unsigned char> bytes = kestrtest::animatedAssetBytes();
//   // the caller writes "Lit.vsh", "AnimTextured.vsh", "AnimTextured.fsh" and "tex.tga"
//
// Every animation keys at AnimatedKeyTimes (ms, linear) within the clip "Loop" (0 to
// 1000; the default clip "all" is the same range); one data block inside the file holds
// all keys. The key values are below, so that tests compute what each frame must show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AssetSceneWriter.h"
#include "game/SampleTrackGeometry.h"

namespace kestrtest {

namespace animated {
const int32_t ClipEnd = 1000;
const int32_t KeyTimes[3] = {0, 400, 1000};
// "top": position (x, y, z per key) and rotation (quaternion x, y, z, w per key).
const float TopPosition[9] = {0.5f, 0, 0, 0.9f, 0.3f, -0.2f, 0.5f, 0, 0};
const float TopRotation[12] = {0, 0, 0, 1, 0, 0, 0.38268343f, 0.92387953f, 0, 0, 0, 1};
// "lonely": visibility (hidden, then visible from 400 ms).
const float LonelyVisible[3] = {0, 1, 1};
// "sun": light colour bytes (red, green, blue per key).
const uint8_t SunColour[9] = {100, 40, 30, 200, 220, 10, 100, 40, 30};
// "mat_tex": "Tint" colour bytes (red, green, blue, alpha per key).
const uint8_t Tint[12] = {255, 255, 255, 255, 128, 255, 64, 255, 255, 255, 255, 255};
// "mat_tex": "TexMatrix" texture transform: offset U (type 105) and rotation in degrees
// (107) keys; the default value is offsets 0, rotation 0, repeats 1.
const float TexOffsetU[3] = {0, 0.25f, 0};
const float TexRotation[3] = {0, 90, 0};
// "morph_q": weight of morph target index 0 (the controller's first target).
const float MorphWeight[3] = {0.25f, 0.75f, 0.25f};
// "bone1": position (the joint of the quads' group 1).
const float Bone1Position[9] = {0, 0, 0, 0.25f, 0.5f, 0, 0, 0, 0};
// Events (keys in ms) and their names.
const int32_t EventKeys[3] = {20, 950, 990};
}  // namespace animated

struct SAnimatedAsset {
  SAnimatedAsset();
  SAssetScene Scene;
  bool Events = true;
  // When not 0: that many further position tracks on "top" (for a large animator).
  int ExtraTracks = 0;
};

std::vector<unsigned char> animatedAssetBytes(const SAnimatedAsset& asset = SAnimatedAsset());
// The event names of animated::EventKeys[i].
std::vector<std::string> animatedEventNames(int key);

// The shaders the asset names: Lit.vsh (vertex colour times the light's colour),
// AnimTextured.vsh / .fsh (texture through "texmatrix", times the vertex colour and "tint").
extern const char* const AnimatedLitVertex;
extern const char* const AnimatedTexturedVertex;
extern const char* const AnimatedTexturedFragment;

// The race's cut-scene models (the game's extra models): top-level nodes, each placed by
// position and rotation keys at ExtraKeyTimes (ms, linear), the camera nodes holding
// camera "cam" (60 degrees, aspect 1.5, near 10, far 100000), and named clips over the
// keyed range. Positions are world units, rotations quaternions x, y, z, w.
namespace extra {
const int32_t ClipEnd = 2000;
const int32_t KeyTimes[3] = {0, 1000, 2000};
}  // namespace extra

struct SExtraNode {
  std::string Name;
  float Positions[9];  // one point per key
  float Rotations[12];  // one quaternion per key
  bool Camera = false;
};

struct SExtraModel {
  std::string File;
  std::vector<SExtraNode> Nodes;
  std::vector<std::string> Clips;  // each over 0 .. ClipEnd
  // A set of its own drawn around the nodes (vertex-coloured meshes); with one, the camera
  // node's camera aims at a node of the camera's name + "_target" keyed at Aim.
  std::vector<SampleTrackGeometry::SPiece> Scenery = {};
  float Aim[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// The six models the race loads: "relative_cam.bdae" (camera "relative_cam", up node
// "relative_up", clip "camangle1"), "carstart.bdae" ("racestart_cam", "racestart_anim"),
// "countdownintro.bdae" ("countdown_cam", "UpVector", "countdown_anim"), "outro.bdae" and
// "outronowin.bdae" (camera "outro_cam", car node "outro_car" with its up node "UpNode",
// clips "outro_anim" and "outrocar_anim"; the car drives along x while turning about y,
// its up node straight above it; the page that plays them hides the level, so both carry
// their own stretch of road with its verges, walls, field, hills and sky, OutroScenery)
// and "anim_1to6.bdae" (one node "rank", clip "rank_anim").
std::vector<SExtraModel> extraModels();
// The outros' set, in the model's own axes (the car's path runs along +x at y 0): a road
// of the sample track's width along x with white edge lines and a dashed centre line,
// red and white kerbs, grass verges, grey walls, a field, hills and a sky dome.
std::vector<SampleTrackGeometry::SPiece> outroScenery();
std::vector<unsigned char> extraModelBytes(const SExtraModel& model);

}  // namespace kestrtest

// The sample track's geometry as binary scene files, written with the scene-file writer:
//
//   sampleCollisionSceneBytes: the collision scene ("sampleCol.bdae"): a visual scene whose
//     top-level nodes are the collision pieces ("Collision_Floor", "Collision_Wall",
//     "CollisionWall_gate", "CollisionFloor_shortcut_a", "CollisionFloor_ramp"), each
//     holding one mesh node of its buffers; one material per surface name; the pieces'
//     user properties on their nodes;
//   sampleLevelSceneBytes: a bare level scene with the navigation-line spline nodes
//     ("CENTER_ROUTE" closed, "camera_customspline", "start0_customspline" to
//     "start5_customspline", "traffic_a", "short_customspline") and "LOD_low".
//
// Both are y-up. A spline node is a mesh node of exactly one buffer whose vertices are the
// line's points in driving order (writeSplineMeshNode).
#pragma once

#include <string>
#include <vector>

#include "../BdaeWriter.h"
#include "SampleTrackGeometry.h"

namespace kestrtest {

std::vector<unsigned char> sampleCollisionSceneBytes(const SampleTrackGeometry& track);
std::vector<unsigned char> sampleLevelSceneBytes(const SampleTrackGeometry& track);

// The navigation lines of the sample level, by name, points in driving order.
struct SSplineLine {
  std::string Name;
  std::vector<strova::core::vector3df> Points;
};
std::vector<SSplineLine> sampleNavigationLines(const SampleTrackGeometry& track);

// A bare level scene named sceneName of spline nodes by name (each a top-level node with
// one mesh node of one buffer holding the points), in the order given.
std::vector<unsigned char> splineSceneBytes(const std::string& sceneName, const std::vector<SSplineLine>& lines);
// The same from pieces: a top-level node per piece with one mesh node of its buffers.
std::vector<unsigned char> pieceSceneBytes(const std::string& sceneName,
                                           const std::vector<SampleTrackGeometry::SPiece>& pieces);

// What a scene of pieces may hold besides them: its one effect (named "fx_col", which every
// material names) in place of the single-technique colour effect, a top-level node named
// Light holding directional light "sun" (white, intensity 1), and a top-level node named
// Camera holding camera "cam" aimed at a node Camera + "_target" (both after the light, in
// that order).
struct SGameEffect;
struct SSceneStaging {
  const SGameEffect* Effect = nullptr;
  std::string Light;
  float LightPosition[3] = {0, 5000, 0};
  std::string Camera;
  float CameraPosition[3] = {0, 0, 0};
  float CameraTarget[3] = {0, 0, 1};
  float CameraFov = 60, CameraAspect = 1.5f, CameraNear = 10, CameraFar = 100000;
  // A child of the camera node, at UpPosition from it, that gives the camera its up
  // direction; none when empty.
  std::string UpNode;
  float UpPosition[3] = {0, 1, 0};
  // Empty top-level nodes at places, after the light and camera nodes (markers a game finds by name).
  struct SPlace {
    std::string Name;
    float Position[3];
  };
  std::vector<SPlace> Places;
  // Further top-level camera nodes, after the places: camera node Name (camera "cam_" + Name,
  // as Camera's) at Position, aimed at its own node Name + "_target" at Target.
  struct SCameraPlace {
    std::string Name;
    float Position[3];
    float Target[3];
  };
  std::vector<SCameraPlace> Cameras;
  // A second effect (its own name, which the materials named here name in place of
  // "fx_col"), for materials whose buffers carry texture coordinates.
  const SGameEffect* TexturedEffect = nullptr;
  std::vector<std::string> TexturedMaterials;
  // When set, the image file (beside the scene) that those materials' "Texture" samples
  // until the game gives them a texture of its own; without one they sample nothing.
  std::string TexturedImage;
};
std::vector<unsigned char> pieceSceneBytes(const std::string& sceneName,
                                           const std::vector<SampleTrackGeometry::SPiece>& pieces,
                                           const SSceneStaging& staging);
// The same with the animation side of the writer: its animations, clips and segments
// (targets are the nodes' names) go into the one file.
class AnimationAssetWriter;
std::vector<unsigned char> pieceSceneBytes(const std::string& sceneName,
                                           const std::vector<SampleTrackGeometry::SPiece>& pieces,
                                           const SSceneStaging& staging, AnimationAssetWriter& animation);

}  // namespace kestrtest

// Camera, light, coronas, force and billboard records of binary scene files, written with the
// BdaeWriter for the tests of the nodes built from them.
//
//   BdaeWriter w;
//   SAssetNodeRecords r;
//   r.UpAxis = 2;
//   r.Cameras.push_back({"cam", false, 90, 2, 1, 500, ""});
//   r.Lights.push_back({"sun", 3, {255, 128, 0, 255}, 1, {}});
//   writeAssetNodeRecords(w, r);   // with nodes, also the scene instance of visual scene 0
//   std::vector<unsigned char> bytes = w.build();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BdaeWriter.h"

namespace kestrtest {

struct SCameraRecord {
  std::string Id;
  bool Orthographic;
  float FieldOfView;  // horizontal degrees, or the magnification
  float AspectRatio;
  float Near, Far;
  std::string Target;  // URL of the target node, "" for none
};

struct SLightRecord {
  std::string Id;
  uint32_t Kind;  // 0 ambient, 1 point, 2 spot, 3 directional
  uint8_t Color[4];
  float Intensity;
  // Constant, linear, quadratic attenuation, outer cone, falloff; no block when empty.
  std::vector<float> Parameters;
};

struct SCoronasRecord {
  std::string Id, Name;
  float Width, Height, RotationSpeed, BaseAngle, First, Second;
  uint8_t Flag;
};

// A force field: kind 0 gravity, 1 wind, 2 deflector, with its parameter words in the
// format's order; for gravity and wind word 2 (the type) is written as an integer. No
// words: no parameter block.
struct SForceRecord {
  std::string Id;
  uint32_t Kind;
  std::vector<float> Words;
};

// An instance of a node: kind (1 camera, 4 light, 11 coronas, ...), the URL of its target,
// the material indices of its instance materials and, for emitter instances, the URLs of
// the force nodes the emitter binds to.
struct SInstanceRecord {
  uint32_t Kind;
  std::string Url;
  std::vector<int32_t> Materials;
  std::vector<std::string> ForceNames = {};
  int32_t Layer = 0;
};

// A top-level node of visual scene 0; with Billboard set, a settings block is written.
struct SNodeRecord {
  std::string Id, Name;
  float Position[3];
  float Rotation[4];
  float Scale[3];
  bool Billboard;
  uint32_t Mode, Facing;
  float Axis[3], ReferenceAxis[3];
  std::vector<SInstanceRecord> Instances = {};
};

struct SAssetNodeRecords {
  uint32_t UpAxis = 1;
  std::vector<SCameraRecord> Cameras;
  std::vector<SLightRecord> Lights;
  std::vector<SCoronasRecord> Coronas;
  std::vector<SForceRecord> Forces;
  std::vector<SNodeRecord> Nodes;
  // Ids of materials, listed as the scene instance's, all of effect MaterialEffect (-1:
  // without effect).
  std::vector<std::string> Materials;
  int32_t MaterialEffect = -1;
};

void writeAssetNodeRecords(BdaeWriter& w, const SAssetNodeRecords& records);
std::vector<unsigned char> assetNodeRecordBytes(const SAssetNodeRecords& records);

}  // namespace kestrtest

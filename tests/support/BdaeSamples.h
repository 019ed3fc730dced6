// A representative binary scene file made with the writer, shared by the loader, manager
// and database tests and by the fuzz seeds.
//
// Records: version "0,0,0,779"; visual scene "scene" (name "Scene") with top-level nodes
// "root" (position 1 2 3, rotation 0 0 0 1, scale 4 5 6, visible; child "child" with child
// "grandchild"; "child" has one geometry instance of "#geo0") and "other"; images "img0"
// (kind 0, "tex0.tga") and "img1" (kind 1); effect "fx0" (a sampler new-param naming image
// 0); materials "mat0" (effect 0, a sampler naming image 1, a parameter "Diffuse" whose key is a
// reference to a text),
// "mat1" (effect -1, no file), "mat2" (effect 5), "mat3" (effect -3, a sampler naming
// image 7); geometry "geo0" (interleaved: 24 vertex bytes 0, 1, 2, ... and 12 index bytes
// 100, 101, ...); controllers "skin0" (skin) and "morph0" (morph: targets 0 and 9, weights
// 0.25 and 0.75); animations "anim0" (root, type 1), "anim1" (root, type 5), "anim2"
// (mat0, type 104, parameter "Diffuse", key the same text
// reference); light "light0"; animation segments
// [0, 1000) and [1000, 2000); events (u16 keys 0, 30, 60: "start", "mid" and "mid2",
// "end"); emitter "em0" (kind 2, node "#child").
//
// With segments, the vertex data lies in segment 0 and the index data in segment 1 (flags
// 1), the skin data in segment 2 (flags 2, named by the skin record's first word), which
// also holds at 16 a slot naming the text "inside" and at 20 one naming byte 8 of segment 0.
#pragma once

#include <string>
#include <vector>

#include "BdaeWriter.h"

namespace kestrtest {

struct SBdaeSample {
  int Segments = 0;  // 0 none, 1 one block, 2 separate blocks
  std::vector<unsigned char> OnDemand;
  std::string Version = "0,0,0,779";
};

// Writes the sample into w; refs of interest come back through the struct.
struct SBdaeSampleRefs {
  BdaeWriter::Ref Geometry, Shared, Group, Skin, Segment0, Segment1, Segment2;
};
SBdaeSampleRefs writeSample(BdaeWriter& w, const SBdaeSample& sample);
std::vector<unsigned char> sampleBytes(const SBdaeSample& sample);

}  // namespace kestrtest

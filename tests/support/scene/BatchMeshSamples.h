// Batch meshes made from code for the archive tests, the fuzz target and its seeds: a
// material of one pass over a position-and-colour shader, a stand-in for the asset
// database that builds the batches' materials by index, and a small sorted mesh.
//
//   CBatchMeshSamples samples(driver);
//   intrusive_ptr<CBatchMesh> mesh = samples.mesh();       // two batches, five segments
//   std::vector<uint8_t> zip = samples.archive(*mesh, os::EE_BIG, true, true);
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <vector>

#include "os/EEndian.h"
#include "scene/batch/CBatchMesh.h"
#include "video/material/CMaterial.h"
#include "video/shader/IShader.h"

namespace strova {
namespace video {
class IVideoDriver;
}  // namespace video
}  // namespace strova

namespace kestrtest {

class CBatchMeshSamples {
 public:
  // Registers its shader with the driver and installs the database stand-in, which hands
  // out materials()[index] for any non-empty "materials.bdae"; removed again at the end.
  explicit CBatchMeshSamples(strova::video::IVideoDriver* driver);
  ~CBatchMeshSamples();
  CBatchMeshSamples(const CBatchMeshSamples&) = delete;
  CBatchMeshSamples& operator=(const CBatchMeshSamples&) = delete;

  boost::intrusive_ptr<strova::video::CMaterial> material(const char* name, bool blend);
  // A sorted mesh with boxes: a blended batch of two quads and a solid one of three,
  // built in that order, so that the solid batch is sorted first.
  boost::intrusive_ptr<strova::scene::CBatchMesh> mesh();
  // A flat ground of columns x rows tiles (0.9 wide, 1 apart, on y = 0, centred on the
  // origin), one segment each, split in order into `batches` equal batches of the
  // "ground" material; unsorted, without segment boxes.
  boost::intrusive_ptr<strova::scene::CBatchMesh> ground(int columns, int rows, int batches);
  // The saved archive, with an added "materials.bdae" member when asked.
  std::vector<uint8_t> archive(const strova::scene::CBatchMesh& mesh, strova::os::E_ENDIAN endian, bool streaming,
                               bool withMaterials);

  std::vector<boost::intrusive_ptr<strova::video::CMaterial>> Materials;
  int Opened = 0;

 private:
  strova::video::IVideoDriver* Driver;
  boost::intrusive_ptr<strova::video::IShader> Shader;
};

}  // namespace kestrtest

// The base of stencil shadow volume nodes. All of them draw with one shadow material,
// made from the effect "ShadowVolume" of "ShadowVolume.bdae" by the first setupMaterials
// and released by the matching last unSetupMaterials; the technique ids of its depth-pass,
// depth-fail and shadow-zone passes are kept class-wide with it.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "core/CMatrix4.h"
#include "scene/mesh/IMesh.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace io {
class IReadFile;
}
namespace video {
class CMaterial;
class IVideoDriver;
}  // namespace video
namespace scene {

class IShadowVolumeSceneNode : public ISceneNode {
 public:
  explicit IShadowVolumeSceneNode(int id);

  virtual void setShadowMesh(const boost::intrusive_ptr<const IMesh>& mesh) = 0;
  virtual void updateShadowVolumes() = 0;
  // Volumes are not read back: false.
  virtual bool load(io::IReadFile* file) = 0;
  // Writes the current volumes to the file (not appending) when write is set; bytes written.
  virtual int save(const char* fileName, bool write, const core::CMatrix4<float>& transformation) = 0;

  // Makes the shared material when there is none; counts every call.
  static void setupMaterials(video::IVideoDriver* driver);
  // Releases the material with the last unmatched setupMaterials.
  static void unSetupMaterials();

  static boost::intrusive_ptr<video::CMaterial> Material;
  static int MaterialCount;
  static uint8_t TechniqueZPass[2];  // "DepthPassFirstPass", "DepthPassSecondPass"
  static uint8_t TechniqueZFail[2];  // "DepthFailFirstPass", "DepthFailSecondPass"
  static uint8_t TechniqueDraw;      // "DrawShadowZone"

 protected:
  // Read by the concrete node when it registers.
  bool VolumeFlag;
};

}  // namespace scene
}  // namespace strova

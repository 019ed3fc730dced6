/*
 * Manages one shadow material for the whole class by counting its users. The first setup loads the
 * effect and looks up its technique ids; later ones only raise the count, and the last release
 * frees the material. Each setupMaterials call therefore needs one unSetupMaterials.
 */
#include "scene/nodes/IShadowVolumeSceneNode.h"

#include "os/Printer.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/ColladaDatabaseHooks.h"

namespace strova {
namespace scene {

boost::intrusive_ptr<video::CMaterial> IShadowVolumeSceneNode::Material;
int IShadowVolumeSceneNode::MaterialCount = 0;
uint8_t IShadowVolumeSceneNode::TechniqueZPass[2] = {0, 0};
uint8_t IShadowVolumeSceneNode::TechniqueZFail[2] = {0, 0};
uint8_t IShadowVolumeSceneNode::TechniqueDraw = 0;

IShadowVolumeSceneNode::IShadowVolumeSceneNode(int id)
    : ISceneNode(id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)), VolumeFlag(false) {}

void IShadowVolumeSceneNode::setupMaterials(video::IVideoDriver* driver) {
  // The test is on the material, not the count, so after a failed load the next call tries again.
  if (!Material) {
    collada::CColladaDatabase* database = video::detail::openColladaDatabase("ShadowVolume.bdae", nullptr);
    boost::intrusive_ptr<video::CMaterialRenderer> renderer =
        video::detail::constructColladaEffect(database, driver, "ShadowVolume", nullptr);
    if (renderer) {
      Material = video::CMaterial::allocate(renderer, "ShadowVolume", 0);
      TechniqueZPass[0] = renderer->getTechniqueID("DepthPassFirstPass");
      TechniqueZPass[1] = renderer->getTechniqueID("DepthPassSecondPass");
      TechniqueZFail[0] = renderer->getTechniqueID("DepthFailFirstPass");
      TechniqueZFail[1] = renderer->getTechniqueID("DepthFailSecondPass");
      TechniqueDraw = renderer->getTechniqueID("DrawShadowZone");
    } else {
      os::Printer::log("Shadow volumes: no effect", "ShadowVolume", ELOG_ERROR);
    }
    renderer.reset();
    video::detail::closeColladaDatabase(database);
  }
  // Counted even when the effect is missing, which keeps the paired release in balance.
  ++MaterialCount;
}

void IShadowVolumeSceneNode::unSetupMaterials() {
  // After two setups the first release leaves a count of 1 and keeps the material. The technique
  // ids are not reset; the next successful setup overwrites them.
  if (--MaterialCount == 0) Material.reset();
}

}  // namespace scene
}  // namespace strova

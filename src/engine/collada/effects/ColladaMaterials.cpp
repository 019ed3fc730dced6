/*
 * Turns a material record into an instance of a renderer: it allocates the instance first, then
 * walks the record's parameter list once, in order, and hands each value the renderer knows by
 * name to assignParameterValue.
 */
#include "collada/effects/ColladaMaterials.h"

#include "collada/effects/EffectRenderers.h"
#include "collada/file/SceneRecords.h"

namespace strova {
namespace collada {

namespace {
// The asset's "technique" value type.
const uint32_t kAssetTechnique = 20;
}  // namespace

boost::intrusive_ptr<video::CMaterial> createMaterial(const CColladaDatabase&, video::IVideoDriver*,
                                                      const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
                                                      const res::Record& material, CRootSceneNode* root) {
  if (!renderer) return nullptr;
  const char* name = material.string(rec::material::Id).text();
  boost::intrusive_ptr<video::CMaterial> result = video::CMaterial::allocate(renderer, name, 0);
  if (!result) return nullptr;
  const res::vector values = material.list(rec::material::Params, rec::ParamSize);
  for (int32_t i = 0; i < values.size(); ++i) {
    const res::Record value = values[i];
    const char* valueName = value.string(rec::param::Name).text();
    const uint32_t type = value.u32(rec::param::Type);
    const uint16_t id = renderer->getParameterID(valueName);
    // 0xffff means the renderer has no parameter of that name. This test comes first, so a type 20
    // value whose name is also a parameter is assigned and selects no technique.
    if (id != 0xffff) {
      const SAssetValue asset = {value, valueName, type, rec::param::DimensionCount, rec::param::Dimensions,
                                 rec::param::Values};
      assignParameterValue(*result, name, id, asset, root);
    } else if (type == kAssetTechnique) {
      const res::Record block = value.ref(rec::param::Values);
      const uint8_t technique = renderer->getTechniqueID(block.string(4).text());
      // 255 means not found and leaves Technique as it was; with several technique values, the
      // last one found wins.
      if (technique != 255) result->Technique = technique;
    }
  }
  return result;
}

}  // namespace collada
}  // namespace strova

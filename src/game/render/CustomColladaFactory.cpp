/*
 * Adapts the engine's scene-building steps to the game, mostly by changing an argument or a piece
 * of data and then delegating to the base factory. The material step is the delicate one: it edits
 * the loaded file's own bytes for the length of one base call. The mesh step bypasses the base and
 * builds its node directly, after giving the loading screen a frame.
 */
#include "game/render/CustomColladaFactory.h"

#include <cstring>

#include "collada/database/CColladaDatabase.h"
#include "collada/effects/SEffectList.h"
#include "collada/file/SceneRecords.h"
#include "collada/nodes/CMeshSceneNode.h"
#include "menu/flash/Loading.h"
#include "platform/Application.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

using namespace strova;

// The choice is made on each call, so a reference taken before the application exists stays with
// the standalone object, and settings written there do not reach the application's factory.
CustomColladaFactory& GameColladaFactory() {
  static CustomColladaFactory standalone;
  return Application::s_pInstance ? Application::s_pInstance->m_colladaFactory : standalone;
}

// The size is fixed by the declaration: removing a name without lowering 11 would leave a null
// last entry, which getAdditionalEffects would hand to the list.
const char* const CustomColladaFactory::aAdditionalEffects[11] = {
    "CustomSphereMap.bdae#ProfileCOMMON_Body_Refl",
    "CustomSphereMap.bdae#ProfileCOMMON_Window_Refl",
    "CustomSphereMap.bdae#ProfileCOMMON_Body_Refl_Menu",
    "CustomSphereMap.bdae#ProfileCOMMON_Window_Refl_Menu",
    "CustomEffects.bdae#Road Specular Map",
    "CustomEffects.bdae#Road Specular Light",
    "SphereMap.bdae#SphereMap-fx",
    "SphereMapVC.bdae#SphereMapVC-fx",
    "SphereMapLightMap.bdae#SphereMapLightMap-fx",
    "SphereMapVCLightMap.bdae#SphereMapVCLightMap-fx",
    "Minimap.bdae#Minimap-fx",
};

void CustomColladaFactory::getAdditionalEffects(const collada::CColladaDatabase&, const res::Record&,
                                                collada::SEffectList& list) {
  for (const char* effect : aAdditionalEffects) list.add(effect);
}

boost::intrusive_ptr<video::CMaterialRenderer> CustomColladaFactory::createMaterialRenderer(
    const collada::CColladaDatabase& database, video::IVideoDriver* driver, const res::Record& effect,
    const char* effectName, const char* fileName, collada::CRootSceneNode* root) {
  // A null effect name becomes an empty one, and the local copy outlives the base call that reads
  // it.
  const core::stringc name(effectName ? effectName : "");
  return CColladaFactory::createMaterialRenderer(database, driver, effect, name.c_str(), fileName, root);
}

boost::intrusive_ptr<video::CMaterial> CustomColladaFactory::createMaterial(const collada::CColladaDatabase& database,
                                                                            video::IVideoDriver* driver,
                                                                            const res::Record& material,
                                                                            collada::CRootSceneNode* root) {
  // A null material gives an empty effect record, hence a null id and length 0, and the base call
  // then runs with nothing patched.
  const res::Record effect = material ? database.getMaterialEffect(material) : res::Record();
  // The id lives in the loaded file's image, which the loader keeps writable.
  char* id = effect ? const_cast<char*>(effect.string(collada::rec::effect::Id).c_str()) : nullptr;
  const size_t length = id ? std::strlen(id) : 0;
  // An empty id has no last character; going on would index with length - 1, which wraps round to
  // a huge unsigned value.
  if (length == 0) return CColladaFactory::createMaterial(database, driver, material, root);
  const char kept = id[length - 1];
  // The base call reads the patched text in place: an id "paint0" reads "paint1" during the call
  // and "paint0" again afterwards. Only one byte changes, so the length and the terminator stay
  // valid.
  id[length - 1] = '1';
  boost::intrusive_ptr<video::CMaterial> result = CColladaFactory::createMaterial(database, driver, material, root);
  // Must follow the base call and precede the return, since the record stays in the loaded file
  // and later readers need its stored id.
  id[length - 1] = kept;
  return result;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap> CustomColladaFactory::createMaterialVertexAttributeMap(
    const collada::CColladaDatabase& database, const res::Record& instanceMaterial,
    const boost::intrusive_ptr<collada::IMesh>& mesh, const boost::intrusive_ptr<video::CMaterial>& material,
    uint32_t meshBuffer, bool) {
  // The caller's own flag is ignored; the base always receives true.
  return CColladaFactory::createMaterialVertexAttributeMap(database, instanceMaterial, mesh, material, meshBuffer,
                                                           true);
}

scene::ISceneNode* CustomColladaFactory::createMeshNode(const collada::CColladaDatabase&,
                                                        const boost::intrusive_ptr<collada::IMesh>& mesh,
                                                        const res::Record&) {
  Loading::DisplayFrame();
  // The node gets an empty record; the one passed in is not forwarded.
  return new collada::CMeshSceneNode(mesh, res::Record(), -1, core::vector3df(0, 0, 0),
                                     core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
}

void CustomColladaFactory::getShaderCompilerOptions(const collada::CColladaDatabase&, const res::Record&,
                                                    const res::Record&, const res::Record& pass,
                                                    core::stringc& vertexOptions, core::stringc& fragmentOptions) {
  // Both outputs are overwritten, so options the caller had put there are lost; effect and
  // technique play no part.
  vertexOptions = pass.string(collada::rec::pass::VertexOptions).text();
  fragmentOptions = pass.string(collada::rec::pass::FragmentOptions).text();
}

bool CustomColladaFactory::isSharingMorphingBuffer(const collada::CColladaDatabase&, const res::Record&) {
  return false;
}

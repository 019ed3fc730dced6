// The track scene's geometry step: the level's top-level nodes sorted by name into the
// road, general and low-detail holders and baked into batched grids, the extra-models
// scene with its animator and sky, the sun light and fog; then the road effects step.
#include <cfloat>
#include <cstring>
#include <vector>

#include "collada/database/CColladaDatabase.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "game/career/TrackManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/render/CustomAnimator.h"
#include "game/render/CarsSceneNode.h"
#include "game/render/CustomBatchGridSceneNode.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackInfoFields.h"
#include "game/scene/TrackScene.h"
#include "game/scene/TrackEffects.h"
#include "game/scene/TrackSunLight.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/CSceneManager.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "scene/nodes/CSkyBoxSceneNode.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "video/CLight.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterial.h"
#include "video/texture/CTextureManager.h"

using namespace strova;
using core::vector3df;

namespace {

// The first four values index the holders array in CreateLevelGeometry, and the first three also
// index the one in BakeHolders. H_SUN has no holder, so it must be handled before any indexing.
enum eHolder { H_ROAD, H_GENERAL, H_LOW, H_DISCARD, H_SUN };

// The order of the tests decides names with several marks: "a_road_low" goes to the road and
// "a_low_node" to the low-detail holder. A mark counts anywhere in the name, and a name without
// one is general geometry.
eHolder HolderFor(const char* name) {
  if (std::strstr(name, "_road")) return H_ROAD;
  if (std::strstr(name, "_skybox")) return H_DISCARD;
  if (std::strstr(name, "_sun")) return H_SUN;
  if (std::strstr(name, "_low")) return H_LOW;
  if (std::strstr(name, "_node")) return H_DISCARD;
  return H_GENERAL;
}

int trackInfo(int field) { return TrackManager::GetInstance()->GetTrackInfo(BaseScene::m_currentTrack, field); }

// Red is in bits 16 to 23, so 0x102030 gives red 16, green 32 and blue 48. The top byte is ignored
// and alpha is always 255.
video::SColor rgb(int packed) {
  return video::SColor((packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF, 255);
}
video::SColorf colorf(const video::SColor& c) {
  const unsigned int v = c.color;  // red in the low byte, alpha in the top one
  return video::SColorf((v & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f,
                        ((v >> 24) & 0xFF) / 255.0f);
}

// The first collada mesh node ("daem") at or below node, depth first.
scene::ISceneNode* FirstColladaMesh(scene::ISceneNode* node) {
  if (!node) return nullptr;
  if (node->getType() == collada::ESNT_COLLADA_MESH) return node;
  for (scene::ISceneNode* child : node->getChildren())
    if (scene::ISceneNode* found = FirstColladaMesh(child)) return found;
  return nullptr;
}

// Texture-coordinate sets 0 to 2 that the shader reads.
int texCoordSets(const video::IShader* shader) {
  int sets = 0;
  // The index 0xff means the shader does not declare the attribute. Each comparison adds 0 or 1,
  // and a null shader counts as no sets.
  for (int a = video::EVA_TEXCOORD0; a <= video::EVA_TEXCOORD2; ++a)
    sets += shader && shader->getVertexAttributeDefIndex(static_cast<video::E_VERTEX_ATTRIBUTE>(a)) != 0xff;
  return sets;
}

// The road specular technique of each material of the child's first collada mesh node;
// a technique the renderer lacks leaves the material's own.
void SetRoadSpecular(scene::ISceneNode* child) {
  scene::ISceneNode* mesh = FirstColladaMesh(child);
  if (!mesh) return;
  for (unsigned int i = 0; i < mesh->getMaterialCount(); ++i) {
    boost::intrusive_ptr<video::CMaterial> material = mesh->getMaterial(i);
    if (!material || !material->Renderer) continue;
    const video::STechnique& technique = material->Renderer->getTechnique(material->Technique);
    // A technique without passes has no first pass to read the blend state and shader from.
    if (!technique.PassCount) continue;
    const video::SRenderPass& pass = technique.Passes[0];
    const bool blends = pass.RenderState.BlendEnable;
    // Exactly one coordinate set selects the plain technique; any other count, zero included,
    // selects the map version. Blending of the first pass then picks between the transparent and
    // opaque forms.
    const char* name = texCoordSets(pass.Shader.get()) == 1
                           ? (blends ? "roadspecular_trans" : "roadspecular_opaque")
                           : (blends ? "roadspecularmap_trans" : "roadspecularmap_opaque");
    const int id = SceneHelper::GetMaterialTechniqueID(material->Renderer.get(), name);
    if (id >= 0) material->Technique = static_cast<uint8_t>(id);
  }
}

// Tries the plain name first and then the name with "0" added, such as "FogColor0". The id 0xffff
// means not found, and a parameter missing under both names is skipped silently.
template <typename T>
void setGlobal(video::CGlobalMaterialParameterManager* globals, const char* name, const T& value) {
  if (!globals) return;
  uint16_t id = globals->getId(name);
  if (id == 0xffff) id = globals->getId((std::string(name) + "0").c_str());
  if (id != 0xffff) globals->setParameter(id, 0u, value);
}

}  // namespace

// Runs once per level: it empties m_sceneNode into holders, bakes them, and clears the pointer at
// the end, so a second call returns at the first test. The sun position must be known before the
// lens flare and sun light are made, and the sun light step must run before the fog globals are
// set.
void TrackScene::CreateLevelGeometry() {
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  if (!m_levelBuilt || !m_sceneNode || !smgr) return;
  scene::ISceneNode* root = smgr->getRootSceneNode();
  video::IVideoDriver* driver = smgr->getVideoDriver();
  const std::string stem = PackStem();
  // The array follows the order of eHolder. Each holder keeps its creation reference until
  // BakeHolders drops the first three and this method drops the discard one.
  scene::ISceneNode* holders[4] = {new scene::CEmptySceneNode(-1), new scene::CEmptySceneNode(-1),
                                   new scene::CEmptySceneNode(-1), new scene::CEmptySceneNode(-1)};
  if (m_nitroLineNode) root->addChild(m_nitroLineNode);

  scene::ISceneNode* sky = nullptr;
  const std::string extra = stem + "Extra.bdae";
  m_extraNode = collada::CColladaDatabase::constructScene(driver, extra.c_str(), nullptr);
  if (m_extraNode && collada::CResFileManager::Inst) collada::CResFileManager::Inst->get(extra.c_str(), true);
  if (m_extraNode) {
    root->addChild(m_extraNode);
    CustomAnimator animator = CustomAnimator::createAnimator(m_extraNode, extra.c_str());
    if (animator) m_animator = new CustomAnimator(animator);
    for (scene::ISceneNode* child : m_extraNode->getChildren()) {
      if (!std::strstr(child->getName(), "_skybox")) continue;
      child->setFlag(scene::ESNF_ANIMATED, false);
      // The sky is only noted here and detached after the loop, because removing it now would
      // change the child list being walked. If several names match, the last one is used.
      sky = child;
    }
    if (sky) {
      // The extra reference keeps the sky alive once its parent lets go. It is given back after
      // MakeSky has taken the mesh.
      sky->grab();
      m_extraNode->removeChild(sky);
    }
  }

  scene::ISceneNode* sun = nullptr;
  // The loop below moves children to other parents, so it walks a copy of the list and not the
  // live one.
  std::vector<scene::ISceneNode*> children;
  for (scene::ISceneNode* child : m_sceneNode->getChildren()) children.push_back(child);
  for (scene::ISceneNode* child : children) {
    child->setFlag(scene::ESNF_ANIMATED, false);
    const eHolder holder = HolderFor(child->getName());
    if (holder == H_SUN) {
      // The last sun node found supplies the position; the others are removed below. The continue
      // keeps H_SUN from being used as an index into the four holders.
      sun = child;
      continue;
    }
    if (holder == H_ROAD && DeviceConfig::s_useRoadReflexion) SetRoadSpecular(child);
    holders[holder]->addChild(child);
  }
  if (sun) {
    // Held past its removal because its position is still read below, then dropped.
    sun->grab();
    for (scene::ISceneNode* child : children)
      if (child != sun && HolderFor(child->getName()) == H_SUN) child->remove();
    m_sceneNode->removeChild(sun);
  }
  // Discarded nodes go before the bake, so they never reach a grid. From here on the fourth holder
  // must not be used, and BakeHolders reads only the first three.
  holders[H_DISCARD]->removeAll();
  holders[H_DISCARD]->drop();

  BakeHolders(holders);
  MakeSky(sky, driver);
  // Track 1 uses a fixed position even when the level has a sun node. Other tracks take the node's
  // position, or a default when there is none.
  m_sunPosition = m_currentTrack == 1 ? vector3df(-50406.0f, 84342.203125f, 291619.0f)
                  : sun             ? sun->getPosition()
                                    : vector3df(80000.0f, 5000.0f, 80000.0f);
  if (sky) sky->drop();
  if (sun) sun->drop();
  MakeLensFlare(driver);
  if (CCollisionManager::s_pInstance) CCollisionManager::s_pInstance->RegisterDebugSceneNodes(root);
  // Lights already under the root are cleared before MakeSunLight adds its own; the other way
  // round would remove the new sun light as well.
  SceneHelper::RemoveChildNodeType(root, scene::ESNT_LIGHT);
  MakeSunLight(root);
  video::CGlobalMaterialParameterManager* globals = driver->getGlobalMaterialParameterManager();
  setGlobal(globals, "FogDensity", 0.4f);
  // MakeSunLight has just read m_fogColor from the track info, so this must stay after it.
  setGlobal(globals, "FogColor", m_fogColor);
  setGlobal(globals, "FogStartEnd", core::vector2d<float>(5000.0f, DEFAULT_FAR_CLIP_FIXED));
  // All useful children have been moved out by now. The null pointer also makes this node an empty
  // entry in GetNodesToHideAtEnd.
  m_sceneNode->remove();
  m_sceneNode = nullptr;
  Effects().ActivatePostEffect(0);
}

// Turns each filled holder into one batched grid under the root, then releases the holder and its
// source nodes. It takes over the caller's reference to all three holders, so they may not be used
// afterwards.
void TrackScene::BakeHolders(scene::ISceneNode* holders[3]) {
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  scene::ISceneNode* root = smgr->getRootSceneNode();
  // This array and order are read with the same k, so the two must be changed together.
  scene::ISceneNode** members[3] = {&m_roadBatchNode, &m_batchGridNode, &m_lowResBatchNode};
  const int order[3] = {H_ROAD, H_GENERAL, H_LOW};
  for (int k = 0; k < 3; ++k) {
    scene::ISceneNode* holder = holders[order[k]];
    // An empty holder gets no grid and its member pointer keeps its earlier value, but the holder
    // is still released below.
    if (!holder->getChildren().empty()) {
      boost::intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
      scene::CBatchSceneNode* grid =
          order[k] == H_ROAD  ? Effects().MakeRoadBatchGrid(mesh)
          : order[k] == H_LOW ? Effects().MakeLowResBatchGrid(mesh)
                              : new CustomBatchGridSceneNode(core::dimension2d<unsigned int>(16, 16), 1, -1, mesh);
      *members[k] = grid;
      root->addChild(holder);
      if (order[k] != H_LOW) SceneHelper::SetNodeFogLightingEnabled(holder, true, false);
      // The culling switch belongs to the scene manager, not to this bake, so it has to be turned
      // on again straight after the compile.
      smgr->setCullingEnabled(false);
      smgr->compile(holder, grid, false, nullptr, nullptr, vector3df(12000.0f, FLT_MAX, 12000.0f));
      smgr->setCullingEnabled(true);
      root->addChild(grid);
      // The root now keeps the grid alive; the member is a plain pointer without a reference of
      // its own.
      grid->drop();
    }
    holder->removeAll();
    // Detaching the holder from the root ends the root's reference, and the drop then gives up the
    // one from its creation.
    holder->remove();
    holder->drop();
  }
}

// A sky node from the extra scene takes precedence, and the sky texture is asked for only without
// one. If the sky node has no collada mesh, no sky is made at all: the texture is not a fallback
// for that case.
void TrackScene::MakeSky(scene::ISceneNode* sky, video::IVideoDriver* driver) {
  scene::ISceneNode* node = nullptr;
  const char* skyTexture = sky ? nullptr : SceneObjectManager::ManageInstance(false)->GetSkyTexture();
  if (sky) {
    scene::ISceneNode* meshNode = FirstColladaMesh(sky);
    // The cast relies on FirstColladaMesh returning either null or a node whose type it has
    // checked.
    scene::IMeshSceneNode* mesh = static_cast<scene::IMeshSceneNode*>(meshNode);
    if (mesh) node = Effects().MakeSkyBox(mesh->getMesh());
  } else if (skyTexture) {
    SceneHelper::TexturePtr texture = SceneHelper::GetTexture(skyTexture, true, video::ETFT_LINEAR, video::ETFT_LINEAR);
    // The same texture serves every face except the second, which gets none.
    node = new scene::CSkyBoxSceneNode(driver, texture, nullptr, texture, texture, texture, texture, -1);
  }
  if (!node) return;
  m_skyBoxNode = node;
  BaseScene::SceneManager()->getRootSceneNode()->addChild(node);
  node->drop();
}

// A missing file or an image that cannot be decoded does not stop the flare: the node is still
// requested, with m_lensFlareTexture as it stands.
void TrackScene::MakeLensFlare(video::IVideoDriver* driver) {
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  video::CTextureManager* textures = driver->getTextureManager();
  if (io::IReadFile* file = smgr->getFileSystem()->createAndOpenFile("lens_flare.tga")) {
    boost::intrusive_ptr<video::CImage> image = textures->createImageFromFile(file);
    if (image) m_lensFlareTexture = textures->addTexture("LensFlareTexture", image, true, video::ETL_LINEAR);
    file->drop();
  }
  m_lensFlareNode = Effects().MakeLensFlare(driver, m_lensFlareTexture, m_sunPosition);
  if (m_lensFlareNode) {
    smgr->getRootSceneNode()->addChild(m_lensFlareNode);
    m_lensFlareNode->drop();
  }
}

void TrackScene::MakeSunLight(scene::ISceneNode* root) {
  // The direction is stored as whole numbers in three consecutive track fields, X first.
  m_sunDirection = vector3df(static_cast<float>(trackInfo(TIF_SUN_DIRECTION)),
                             static_cast<float>(trackInfo(TIF_SUN_DIRECTION + 1)),
                             static_cast<float>(trackInfo(TIF_SUN_DIRECTION + 2)));
  // A zero vector gives no direction to build a rotation from, so the sun's position stands in for
  // it. That is why m_sunPosition must be set before this method runs.
  if (m_sunDirection.X == 0 && m_sunDirection.Y == 0 && m_sunDirection.Z == 0) m_sunDirection = m_sunPosition;
  core::CMatrix4<float> matrix = SunMatrixFor(SunRotationFor(m_sunDirection));
  // The colours are kept as members because SetLightColor and SetCarInShadow compute from them
  // later.
  m_ambientColor = rgb(trackInfo(TIF_AMBIENT_COLOR));
  m_diffuseColor = rgb(trackInfo(TIF_DIFFUSE_COLOR));
  m_fogColor = rgb(trackInfo(TIF_FOG_COLOR));
  // Unlike the other colours, specular is the same for every track: red 164, green 117, blue 77,
  // alpha 255.
  m_specularColor = video::SColor(164, 117, 77, 255);
  scene::CLightSceneNode* light = new scene::CLightSceneNode(0, vector3df(0, 0, 0), colorf(m_diffuseColor), 100000.0f);
  m_sunLight = light;
  video::CLight& data = *light->getLight();
  data.Type = video::ELT_DIRECTIONAL;
  data.AmbientColor = colorf(m_ambientColor);
  data.DiffuseColor = colorf(m_diffuseColor);
  data.SpecularColor = colorf(m_specularColor);
  // Only the constant term is set, so the light does not weaken with distance.
  data.Attenuation = vector3df(1, 0, 0);
  light->doLightRecalc();
  light->setAbsoluteTransformation(matrix);
  root->addChild(light);
  // The root holds the light from here on, and m_sunLight is a plain pointer that is good only
  // while the node lives.
  light->drop();
}

void TrackScene::LoadRoadEffects() {
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  if (!m_levelBuilt || !smgr) return;
  m_carsNode = new CarsSceneNode();
  video::CTextureManager* textures = smgr->getVideoDriver()->getTextureManager();
  struct Row {
    const char* file;
    const char* name;
    // The index into m_trailTextures, which differs from the row order: the second row fills
    // element 2 and the third fills element 1. SetAdrenalineModeActivated depends on 0 and 2 being
    // the plain and nitro skid marks.
    int element;
  } const rows[3] = {{"Car_Skidmark.tga", "CarSkidMarkTexture", 0},
                     {"Car_SkidmarkTurbo.tga", "CarSkidMarkNitroTexture", 2},
                     {"Car_Nitro_Streak.tga", "CarNitroTrailTexture", 1}};
  // A file that is missing or cannot be decoded leaves its element unchanged, and the trails are
  // still requested.
  for (int r = 0; r < 3; ++r) {
    if (io::IReadFile* file = smgr->getFileSystem()->createAndOpenFile(rows[r].file)) {
      boost::intrusive_ptr<video::CImage> image = textures->createImageFromFile(file);
      if (image) m_trailTextures[rows[r].element] = textures->addTexture(rows[r].name, image, true, video::ETL_LINEAR);
      file->drop();
    }
    if (r == 0)
      m_trails[0] = Effects().AddTrail(DeviceConfig::s_skidMarksTrailLength, m_trailTextures[0], 48, 24, 0, false);
  }
  // The nitro trail uses element 1, which the last row fills, so it can only be made after the
  // loop. The skid trail needs just the first row and is made during the first pass. Either
  // pointer can be null if AddTrail finds no trail manager.
  m_trails[1] = Effects().AddTrail(DeviceConfig::s_nitroTrailLength, m_trailTextures[1], 60, 32, 1, true);
}

// The race car's scene: which scene file is loaded, its named mesh nodes, layers, wheel
// records and morphing meshes, the body root and head nodes, and the paint it starts with.
#include <android/log.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "collada/database/CColladaDatabase.h"
#include "collada/database/IMesh.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/skin/CMorphingMesh.h"
#include "game/car/CarRandom.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/network/PlayerInfo.h"
#include "game/render/ColoredSceneNode.h"
#include "game/render/CustomColladaFactory.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackScene.h"
#include "io/CLimitReadFile.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "IDevice.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/IMesh.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributeValueType.h"
#include "video/EVertexAttributes.h"
#include "video/SVertexStream.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"

using namespace strova;

// The position of a name is its slot in m_meshNodes, and code elsewhere uses bare slot numbers, so
// the order must not change. Slots 0 to 3 are the body for levels of detail 0 to 3. Groups of four
// run front left, front right, back left, back right. "GlassLights" stands at both 29 and 41, so
// both slots look up the same name.
const char* const CAR_MESH_NAMES[CAR_MESH_COUNT] = {
    "BoxRes",          "LowRes",          "FullRes",         "HiRes",           "Interior",
    "InteriorBack",    "Seats",           "SeatsBack",       "Driver",          "Rim_FL",
    "Rim_FR",          "Rim_BL",          "Rim_BR",          "Wheel_FL",        "Wheel_FR",
    "Wheel_BL",        "Wheel_BR",        "RimHiRes_FL",     "RimHiRes_FR",     "RimHiRes_BL",
    "RimHiRes_BR",     "WheelHiRes_FL",   "WheelHiRes_FR",   "WheelHiRes_BL",   "WheelHiRes_BR",
    "GlowHead",        "GlowReverse",     "GlowStop",        "LightsHeadOn",    "GlassLights",
    "LightsStopOn",    "ShadowPlane",     "ParticleWheelFL", "ParticleWheelFR", "ParticleWheelBL",
    "ParticleWheelBR", "ParticleFireL",   "ParticleFireR",   "BrakeL",          "BrakeR",
    "Rank",            "GlassLights",     "Damage_Effect",
};

namespace {

const char* const kTag = "RaceCar";
const int CAR_INDEX_UNADJUSTED = 22;

// Without an application object the scene is built with the library's default factory.
collada::CColladaFactory* GameFactory() {
  return Application::s_pInstance ? &Application::s_pInstance->m_colladaFactory
                                  : &collada::CColladaDatabase::DefaultFactory;
}

bool InRaceState() {
  BaseState* state = Game::GetCurrentState();
  return state && state->IsStateOfKind("GS_Race");
}

io::IFileSystem* FileSystem() {
  IDevice* device = GetGameDevice();
  return device ? device->getFileSystem() : nullptr;
}

bool IsResFileLoaded(const std::string& name) {
  return collada::CResFileManager::Inst && collada::CResFileManager::Inst->get(name.c_str(), false) != nullptr;
}

// The layer goes to the mesh node that GetMeshFromNode finds, not to the node passed in; a slot
// without a mesh is skipped.
void SetLayer(scene::ISceneNode* node, int layer) {
  if (scene::ISceneNode* mesh = SceneHelper::GetMeshFromNode(node)) mesh->setRenderingLayer(layer);
}

// The 1-based position of the first target of that exact name, 0 when none.
int FindTarget(collada::CMorphingMesh* mesh, const char* name) {
  if (!mesh || !name) return 0;
  const auto& targets = mesh->getTargets();
  for (size_t i = 0; i < targets.size(); ++i) {
    const collada::IMesh* target = dynamic_cast<const collada::IMesh*>(targets[i].Mesh.get());
    // Targets that are not collada meshes are passed over but still count in the position. A match
    // at index 0 returns 1, which leaves 0 free to mean none; users subtract 1 before indexing.
    if (target && std::strcmp(target->getName(), name) == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7, and the top byte is ignored: 0x9B1616
// becomes 155, 22, 22.
void SplitColour(int word, uint8_t rgb[3]) {
  rgb[0] = static_cast<uint8_t>((word >> 16) & 0xFF);
  rgb[1] = static_cast<uint8_t>((word >> 8) & 0xFF);
  rgb[2] = static_cast<uint8_t>(word & 0xFF);
}

}  // namespace

bool RaceCar::IsInRaceState() const { return InRaceState(); }

// Picks between the scene files with and without morph targets. An animated driver needs the morph
// file whatever the device setting says; damage morphing also needs the setting. Outside the race
// state the answer is false for both.
bool RaceCar::UsesMorphMesh() const {
  const bool morph = (m_carFeatures & FEATURE_ANIMATED_DRIVER) ||
                     (DeviceConfig::s_useCarMorphMesh && (m_carFeatures & FEATURE_MORPH_DAMAGE));
  return morph && InRaceState();
}

// Loads the car in a fixed order: feature bits, file name, scene, then the named nodes and morph
// targets found in it. The feature bits must come first, because UsesMorphMesh reads them to
// choose the file. A missing pack, file or scene is logged and ends the method before any node is
// looked up.
void RaceCar::InitCar(int carIndex) {
  BaseCar::InitCar(carIndex);
  if (!InRaceState() || DeviceConfig::s_DrawInteriorIngameplay) m_displayFlags |= DISPLAY_INTERIOR;
  CarManager* cars = Game::GetCarMgr();
  if (cars->GetCarInfo(carIndex, 12) == 1) m_carFeatures |= FEATURE_NITRO_INTRO_HOLD;
  if (cars->GetCarInfo(carIndex, 15) == 1) m_carFeatures |= FEATURE_NITRO_STAGE_CLIPS;
  if (cars->GetCarInfo(carIndex, 13) == 1) m_carFeatures |= FEATURE_TWO_WHEELS;
  if (cars->GetCarInfo(carIndex, 18) == 1) m_carFeatures |= FEATURE_ANIMATED_DRIVER;
  if (cars->GetCarInfo(carIndex, 17) == 1) m_carFeatures |= FEATURE_INTERIOR;
  if (cars->GetCarInfo(carIndex, 16) != 0) m_carFeatures |= FEATURE_MORPH_DAMAGE;

  io::IReadFile* pack = cars->GetPackFile(carIndex, cars->GetObjectId());
  if (!pack) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "car %d has no scene entry in its pack", carIndex);
    return;
  }
  // The name is copied into a string before the pack file is dropped, because the characters
  // belong to that file.
  const std::string packName = pack->getFileName().c_str();
  pack->drop();
  const size_t slash = packName.find_last_of("/\\");
  const size_t dot = packName.find_last_of('.');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string base = dot == std::string::npos ? packName : packName.substr(0, dot);
  // For "cars/abc.pak", base is "cars/abc" and keeps the folder for opening files, while the car's
  // name is the part between slash and dot, "abc".
  SetName(packName.substr(nameStart, dot == std::string::npos || dot < nameStart ? std::string::npos : dot - nameStart)
              .c_str());
  // Asked before this car's own scene is built, so the answer is about scene files that were
  // already held.
  if (m_lowDetail) m_modelShared = IsResFileLoaded(base + ".bdae") || IsResFileLoaded(base + "_NoMorph.bdae");

  const bool morph = UsesMorphMesh();
  std::string sceneFile;
  // With base "cars/abc" the four choices are "cars/abc_HiRes.bdae", "cars/abc_HiResNoMorph.bdae",
  // "cars/abc.bdae" and "cars/abc_NoMorph.bdae". Only the last two set m_lod here; the
  // high-resolution branch leaves it as it was.
  if (Game::UseHiResCarMeshType(IsPlayerCar())) {
    sceneFile = base + (morph ? "_HiRes.bdae" : "_HiResNoMorph.bdae");
  } else {
    sceneFile = base + (morph ? ".bdae" : "_NoMorph.bdae");
    m_lod = LOD_FULL;
  }
  io::IFileSystem* files = FileSystem();
  io::IReadFile* file = files ? files->createAndOpenFile(sceneFile.c_str()) : nullptr;
  if (!file) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "cannot open the car scene \"%s\"", sceneFile.c_str());
    return;
  }
  // The window runs from the file's current position to its end, so the size is what remains, not
  // the full length. From here on the scene is read through the window.
  io::CLimitReadFile* window = new io::CLimitReadFile(file, file->getSize() - file->getPos(), sceneFile.c_str(),
                                                      file->getFullPath().c_str(), true);
  file->drop();
  video::IVideoDriver* driver = GetGameDriver();
  // The hub's low-detail loading byte is held while the car's scene is built.
  if (Game::s_pInstance) Game::s_pInstance->m_lowDetailLoading = m_lowDetail;
  m_node = collada::CColladaDatabase::constructScene(driver, window, false, GameFactory());
  // Cleared before the result is tested, so a failed build does not leave the flag on for the next
  // load.
  if (Game::s_pInstance) Game::s_pInstance->m_lowDetailLoading = false;
  window->drop();
  if (!m_node) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "the car scene \"%s\" did not build", sceneFile.c_str());
    return;
  }
  // Light nodes that came with the scene file are taken out before the car joins the track's car
  // node.
  SceneHelper::RemoveChildNodeType(m_node, scene::ESNT_LIGHT);
  if (m_scene && m_scene->m_carsNode) m_scene->m_carsNode->addChild(m_node);
  InitMeshNodes();
  InitMeshMorph();
  // These layers must follow InitMeshNodes, which gives a layer to every slot and would overwrite
  // them: slot 26 gets -1 there and -4 here.
  SetLayer(m_meshNodes[28], -2);
  SetLayer(m_meshNodes[30], -2);
  SetLayer(m_meshNodes[41], -3);
  SetLayer(m_meshNodes[26], -4);
  SetLayer(m_meshNodes[27], -4);
  if (m_meshNodes[MESH_GLOW_HEAD]) m_meshNodes[MESH_GLOW_HEAD]->setRenderingLayer(-5);
  if (Application::m_DriverType == 0) SceneHelper::SetNodeFogLightingEnabled(m_node, false, true);
}

// Fills m_meshNodes by name, swaps the head glow for a coloured node, sets the layers and then
// binds the wheel records. Names missing from the scene are tolerated: the later steps test for
// null. The result is 1 in every case.
int RaceCar::InitMeshNodes() {
  for (int i = 0; i < CAR_MESH_COUNT; ++i) m_meshNodes[i] = SceneHelper::FindNodeByName(m_node, CAR_MESH_NAMES[i]);
  ReplaceShadowPlane();
  if (scene::ISceneNode* glow = m_meshNodes[MESH_GLOW_HEAD]) {
    const boost::intrusive_ptr<scene::IMesh> mesh = SceneHelper::MeshOf(SceneHelper::GetMeshFromNode(glow));
    // The replacement needs a mesh to draw and a parent to hang from; without either the original
    // glow node stays in the slot.
    if (mesh && glow->getParent()) {
      ColoredSceneNode* coloured =
          new ColoredSceneNode(mesh, -1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1));
      coloured->setName(glow->getName());
      coloured->setPosition(glow->getPosition());
      coloured->setRotation(glow->getRotation());
      coloured->setScale(glow->getScale());
      glow->getParent()->addChild(coloured);
      // The parent now holds the new node, so the reference from new is given up and the slot
      // keeps a plain pointer.
      coloured->drop();
      glow->remove();
      // The slot must point at the replacement, since the old node has just left the tree.
      m_meshNodes[MESH_GLOW_HEAD] = coloured;
    }
  }
  for (int i = 0; i < CAR_MESH_COUNT; ++i) {
    // Interior, seats and driver (4 to 8) go to layer 1, both sets of wheels (13 to 16 and 21 to
    // 24) to layer 0, and the rest, rims included, to -1.
    int layer = -1;
    if (i >= 4 && i <= 8) layer = 1;
    if ((i >= 13 && i <= 16) || (i >= 21 && i <= 24)) layer = 0;
    SetLayer(m_meshNodes[i], layer);
  }
  SetLayer(m_meshNodes[MESH_RANK], -2);

  const int menu = CurrentMenu();
  // The records use the plain wheels below the highest level of detail and in menus 24 to 32,
  // otherwise the high-resolution set. The index w follows the name table, so w = 2 is the back
  // left wheel in either set.
  const bool plain = m_lod != LOD_HIGH || (menu >= 24 && menu <= 32);
  const int rims = plain ? MESH_RIM_FL : MESH_RIMHI_FL;
  const int wheels = plain ? MESH_WHEEL_FL : MESH_WHEELHI_FL;
  for (int w = 0; w < 4; ++w) {
    PhysicWheel& wheel = m_wheels[w];
    wheel.m_wheelNode = m_meshNodes[wheels + w];
    wheel.m_rimNode = m_meshNodes[rims + w];
    // The height the wheel has in the scene file, or 0 without a node. UpdateWheelsAndBody adds
    // the suspension offset to it, so it has to be read before any offset is applied.
    wheel.m_restHeight = wheel.m_wheelNode ? wheel.m_wheelNode->getPosition().Y : 0.0f;
    wheel.m_heave = wheel.m_heaveSpeed = wheel.m_offset = wheel.m_offsetSpeed = 0;
    wheel.m_stiffness = m_attributes[79];
    wheel.m_damping = m_attributes[80];
    wheel.m_upperBound = m_attributes[81];
    wheel.m_lowerBound = m_attributes[82];
  }
  if (Application::m_DriverType == 0) {
    for (int slot : {MESH_FULLRES, MESH_HIRES}) {
      const boost::intrusive_ptr<scene::IMesh> mesh =
          SceneHelper::MeshOf(SceneHelper::GetMeshFromNode(m_meshNodes[slot]));
      if (!mesh) continue;
      for (unsigned m = 0; m < mesh->getMeshBufferCount(); ++m) {
        const boost::intrusive_ptr<video::CMaterial> material = mesh->getMaterial(m);
        // A material without a renderer has no parameters to set and is passed over.
        if (!material || !material->Renderer) continue;
        for (int p : {5, 6, 7}) material->setParameterCvt(static_cast<uint16_t>(p), 0, video::SColor(255, 255, 255, 255));
      }
    }
  }
  return 1;
}

// Finds the morphing meshes and the positions of their targets. It needs a collada root node; with
// any other node it sets nothing up and still returns 1.
int RaceCar::InitMeshMorph() {
  collada::CRootSceneNode* root = dynamic_cast<collada::CRootSceneNode*>(m_node);
  if (!root) return 1;
  if ((m_carFeatures & FEATURE_MORPH_DAMAGE) && DeviceConfig::s_useCarMorphMesh) {
    // Level 0 has no morphing mesh, so levels 1 to 3 are stored at 0 to 2. In m_morphTargets the
    // second index is 0 for the front and 1 for the back, and a value of 0 means that the mesh has
    // no such target.
    for (int lod = 1; lod <= 3; ++lod) {
      collada::CMorphingMesh* mesh =
          dynamic_cast<collada::CMorphingMesh*>(root->getMorphingMesh(GetCarMorphingMeshName(eLOD(lod))));
      m_morphMeshes[lod - 1] = mesh;
      if (!mesh) continue;
      char name[24];
      GetCarMorphingSubMeshName(eLOD(lod), CAR_DAMAGE_FRONT, name);
      m_morphTargets[lod - 1][0] = FindTarget(mesh, name);
      GetCarMorphingSubMeshName(eLOD(lod), CAR_DAMAGE_BACK, name);
      m_morphTargets[lod - 1][1] = FindTarget(mesh, name);
    }
  }
  if (Game::GetCarMgr()->GetCarInfo(BaseCar::m_carIndex, 18) == 1) {
    m_driverMorpher = dynamic_cast<collada::CMorphingMesh*>(root->getMorphingMesh("Driver-mesh-morpher"));
    // Without a driver morpher FindTarget returns 0 for each pose, and the driver weight methods
    // then do nothing for it.
    for (int pose = 0; pose < MOTO_DRIVER_COUNT; ++pose)
      m_driverTargets[pose] = FindTarget(m_driverMorpher, GetCarMorphingSubMeshName(eMotoDriver(pose)));
  }
  return 1;
}

// Chooses a scheme through a chain of overrides in which the last match wins, then reads its three
// colours. Race index 0 comes last and takes the scheme from car info 42, whatever was drawn or
// forced before.
void RaceCar::ChoosePaint(int raceIndex, const PlayerInfo* info, CarCustomizeColor& colour) {
  CarManager* cars = Game::GetCarMgr();
  colour = CarCustomizeColor{};
  const int schemes = cars->GetCarInfo(BaseCar::m_carIndex, 58);
  // A car without schemes gets three fixed colours; info is not looked at and m_colorScheme keeps
  // its old value.
  if (schemes < 1) {
    const uint8_t fixed[3][3] = {{155, 22, 22}, {245, 245, 245}, {128, 128, 128}};
    std::memcpy(colour.rgb, fixed, sizeof(fixed));
  } else {
    static CarRandom s_schemes("paint_schemes", CarClockSeed());
    // The number is drawn before the overrides, so the generator advances even when the result is
    // replaced. It is static, so its seed is taken once, on first use.
    int s = s_schemes.Rand(0, schemes - 1);
    if (!InRaceState()) s = 0;
    if (IsPlayerCar()) s = 0;
    if (TrackScene::m_ForceOneCarModel) s = raceIndex;
    if (raceIndex == 0) s = cars->GetCarInfo(BaseCar::m_carIndex, 42);
    m_colorScheme = s;
    // Each scheme takes three entries from 59 on, so scheme 2 uses 65, 66 and 67. When info is
    // given its colours replace these, though m_colorScheme still holds the chosen scheme.
    for (int c = 0; c < 3; ++c)
      SplitColour(info ? static_cast<int>(info->m_colours[c]) : cars->GetCarInfo(BaseCar::m_carIndex, 59 + c + 3 * s), colour.rgb[c]);
  }
  if (BaseCar::m_carIndex != CAR_INDEX_UNADJUSTED)
    for (int c = 0; c < 3; ++c) AdjustSchemeColor(colour.rgb[c]);
}

// Gathers the parts that lean and bob with the body under one node, which UpdateWheelsAndBody then
// tilts and lifts as a whole. InitMeshNodes must have run, as the parts are taken from its slots.
void RaceCar::BuildBodyRoot() {
  if (!m_node) return;
  m_bodyRootNode = new scene::CEmptySceneNode(-1);
  m_bodyRootNode->setName("m_BodyRootNode");
  m_node->addChild(m_bodyRootNode);
  auto move = [this](int first, int last) {
    for (int i = first; i <= last; ++i) {
      scene::ISceneNode* node = m_meshNodes[i];
      // Empty slots are skipped, and so is a node already under the body root, which makes a
      // repeated slot harmless.
      if (!node || node == m_bodyRootNode || node->getParent() == m_bodyRootNode) continue;
      // The extra reference keeps the node alive between leaving its old parent and joining the
      // new one.
      node->grab();
      node->remove();
      m_bodyRootNode->addChild(node);
      node->drop();
    }
  };
  move(0, 8);
  move(25, 30);
  // Rims and wheels tilt with the body on a two-wheeler; on other cars they are not moved, so the
  // body leans over them.
  if (m_carFeatures & FEATURE_TWO_WHEELS) move(9, 24);
  // Brakes, fire particles and the damage effect follow the body. The shadow plane (31), wheel
  // particles (32 to 35) and rank marker (40) are not moved, so the tilt is not passed on to them.
  for (int slot : {38, 39, 36, 37, 42}) move(slot, slot);
}

// Needs BuildBodyRoot first and does nothing without its node.
void RaceCar::BuildHeadNode() {
  if (!m_bodyRootNode) return;
  m_headNode = new scene::CEmptySceneNode(-1);
  core::vector3df place(0, 100, 50);
  scene::ISceneNode* left = m_meshNodes[MESH_WHEEL_FL];
  scene::ISceneNode* right = m_meshNodes[MESH_WHEEL_FR];
  // The head sits at a fixed offset from the midpoint of the front wheels: wheels at (-70, 30,
  // 120) and (70, 30, 120) give (0, 130, 170). If either is missing, the offset alone is used.
  if (left && right) place += (left->getPosition() + right->getPosition()) * 0.5f;
  m_headNode->setPosition(place);
  m_bodyRootNode->addChild(m_headNode);
  m_headNode->drop();
  // The resting height of the body, to which UpdateWheelsAndBody adds the suspension height each
  // frame.
  m_bodyHeight = m_bodyRootNode->getPosition().Y;
}

std::string RaceCar::GetLocalizedCarName() const {
  CarManager* cars = Game::GetCarMgr();
  return std::string(cars->GetCarString(BaseCar::m_carIndex, 1, 0)) + " " + cars->GetCarString(BaseCar::m_carIndex, 1, 1);
}

// Finds how far the mesh reaches along positive x and z and adds a fifth: 80 and 200 become 96 and
// 240. Negative coordinates never count, since both maxima start at 0, and a node without a mesh
// yields 0 for both.
void getCarShadowBox(scene::ISceneNode* node, float& maxX, float& maxZ) {
  maxX = 0;
  maxZ = 0;
  const boost::intrusive_ptr<scene::IMesh> mesh = SceneHelper::MeshOf(node);
  for (unsigned b = 0; mesh && b < mesh->getMeshBufferCount(); ++b) {
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer = mesh->getMeshBuffer(b);
    video::CVertexStreams* streams = buffer ? buffer->getVertexStreams().get() : nullptr;
    video::SVertexStream* position = streams ? streams->getStream(video::EVA_POSITION) : nullptr;
    // The values are read as three floats per vertex, so a stream of another type or with fewer
    // components is skipped.
    if (!position || position->ValueType != video::EVAVT_FLOAT || position->ComponentCount < 3) continue;
    video::SVertexStream::SMapBuffer<core::vector3df> values(*position, video::EBMA_READ_WRITE);
    if (!values.isValid()) continue;
    for (unsigned v = 0; v < streams->getVertexCount(); ++v) {
      maxX = std::max(maxX, values[v].X);
      maxZ = std::max(maxZ, values[v].Z);
    }
  }
  maxX *= 1.2f;
  maxZ *= 1.2f;
}

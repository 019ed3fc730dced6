// The race car's textures and materials: the body and rim textures the paint rewrites
// (private copies for low-detail cars sharing one model), the mask names, the 15
// reflection textures, and the player car's window material and sphere-map techniques.
#include <cstring>
#include <string>

#include "game/car/RaceCar.h"
#include "game/career/TrackManager.h"
#include "game/scene/TrackScene.h"
#include "game/render/SceneHelper.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/IMesh.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/SRenderPass.h"
#include "video/texture/CTextureManager.h"

using namespace strova;

// Finds the textures a car's paint and reflections work on and rebinds the materials under m_node
// to them. InitBodyTexture must run before InitWheelTexture, which builds its mask name from
// m_bodyTextureName. Cars that need their own paint surface get a new texture swapped in for the
// model's, while the others keep the model's texture. The material passes share one tree walk,
// ForEachMaterial, and recognise body and window materials by their renderer's name.
#define REPEAT15(x) x, x, x, x, x, x, x, x, x, x, x, x, x, x, x
// The repeat count has to match CAR_REFLECTION_COUNT: too many names do not compile, and too few
// leave null entries that are later turned into strings.
const char* const SURFACE_TEXTURE_NAMES[CAR_REFLECTION_COUNT] = {REPEAT15("Car_Body_Reflection_ForShader.png")};
const char* const SURFACE_TEXTURE_NAMES_FIXED[CAR_REFLECTION_COUNT] = {
    REPEAT15("Car_Body_Reflection_Fixed.PVRTC4.tga")};
const char* const GARAGE_SURFACE_TEXTURE_NAMES[CAR_REFLECTION_COUNT] = {
    REPEAT15("Garage_Car_Body_Reflection_ForShader.png")};
const char* const GARAGE_SURFACE_TEXTURE_NAMES_FIXED[CAR_REFLECTION_COUNT] = {
    REPEAT15("Garage_Car_Body_Reflection.PVRTC4.tga")};
#undef REPEAT15

namespace {

typedef RaceCar::TexturePtr TexturePtr;
typedef RaceCar::MaterialPtr MaterialPtr;

// Null while there is no driver, so callers test the result before use.
video::CTextureManager* Textures() {
  video::IVideoDriver* driver = GetGameDriver();
  return driver ? driver->getTextureManager() : nullptr;
}

bool InRaceState() {
  BaseState* state = Game::GetCurrentState();
  return state && state->IsStateOfKind("GS_Race");
}

TexturePtr FirstTexture(const MaterialPtr& material, uint16_t start = 0) {
  TexturePtr texture;
  if (!material || !material->Renderer) return texture;
  // An id of 0xffff means the renderer has no such parameter; the result is then a null texture.
  const uint16_t id = material->Renderer->getParameterID(video::EPST_TEXTURE, start);
  if (id != 0xffff) material->getParameter(id, 0u, texture);
  return texture;
}

// The texture of the mesh's materials whose name holds word; the first material's when
// none does.
TexturePtr FindPaintTexture(scene::ISceneNode* node, const char* word) {
  const boost::intrusive_ptr<scene::IMesh> mesh = SceneHelper::MeshOf(SceneHelper::GetMeshFromNode(node));
  if (!mesh) return nullptr;
  TexturePtr first;
  for (unsigned m = 0; m < mesh->getMeshBufferCount(); ++m) {
    TexturePtr texture = FirstTexture(mesh->getMaterial(m));
    if (!texture) continue;
    if (!first) first = texture;
    if (std::strstr(texture->getName().c_str(), word)) return texture;
  }
  return first;
}

// "Comet_Body.tga" with "_Body" gives "Comet"; a name without the word comes back whole.
std::string Before(const std::string& name, const char* word) {
  const size_t at = name.find(word);
  return at == std::string::npos ? name : name.substr(0, at);
}

// Every material of the tree once, in tree order.
template <typename F>
void ForEachMaterial(scene::ISceneNode* node, F&& f) {
  if (!node) return;
  if (const boost::intrusive_ptr<scene::IMesh> mesh = SceneHelper::MeshOf(node))
    for (unsigned m = 0; m < mesh->getMeshBufferCount(); ++m)
      if (MaterialPtr material = mesh->getMaterial(m)) f(material);
  // f is passed down by reference, so one callable and what it captured serve the whole tree.
  for (scene::ISceneNode* child : node->getChildren()) ForEachMaterial(child, f);
}

// Tolerates a missing material, renderer or name, so callers can test any material directly.
bool RendererNamed(const MaterialPtr& material, const char* word) {
  return material && material->Renderer && material->Renderer->Name && std::strstr(material->Renderer->Name, word);
}

// A new texture of the description with an empty client buffer of its own.
TexturePtr NewPaintTarget(const std::string& name, const video::STextureDesc& desc, bool onlyLevel0) {
  video::CTextureManager* textures = Textures();
  if (!textures) return nullptr;
  TexturePtr texture = textures->addTexture(name.c_str(), desc, false);
  if (texture) texture->setData(nullptr, true, onlyLevel0);
  return texture;
}

// The low byte of the pass's first render-state word (its two blend factors); the pass is
// marked changed when the byte differed.
void SetFirstStateLowByte(video::SRenderPass& pass, uint8_t value) {
  uint32_t word;
  // The state is copied out and back as a plain word, leaving its upper bits as they were: 0x1234
  // with a value of 0x51 becomes 0x1251.
  std::memcpy(&word, static_cast<const void*>(&pass.RenderState), sizeof(word));
  // An equal byte returns early, so the pass is not marked dirty for nothing.
  if ((word & 0xFF) == value) return;
  word = (word & ~0xFFu) | value;
  std::memcpy(static_cast<void*>(&pass.RenderState), &word, sizeof(word));
  pass.RenderStateDirty = 1;
  pass.HashCodeDirty = 1;
}

}  // namespace

// Returns 1 on every path, so the result does not tell whether a texture was found; m_bodyTexture
// does.
int RaceCar::InitBodyTexture(int raceIndex) {
  scene::ISceneNode* node = m_meshNodes[MESH_HIRES] ? m_meshNodes[MESH_HIRES] : m_meshNodes[MESH_FULLRES];
  TexturePtr old = FindPaintTexture(node, "_Body");
  if (!old) return 1;
  m_bodyTexture = old;
  m_bodyTextureName = old->getName().c_str();
  m_bodyMaskName = Before(m_bodyTextureName, "_Body") + "_mask.tga";
  // A full-detail car stops here and keeps the model's own texture with the "_mask.tga" name.
  if (!m_lowDetail) return 1;

  const size_t tga = m_bodyTextureName.find(".tga");
  if (tga != std::string::npos) m_bodyTextureName.erase(tga);
  m_bodyMaskName = Before(m_bodyTextureName, "_Body") + "_mask_low.tga";
  // "Comet_Body.tga" was cut to "Comet_Body" and becomes "Comet_Body_low.tga";
  // "Comet_Body_low.tga" gets only its ending back, so the suffix is never doubled.
  m_bodyTextureName += m_bodyTextureName.find("_low", 1) != std::string::npos ? ".tga" : "_low.tga";
  video::CTextureManager* textures = Textures();
  if (!textures) return 1;
  TexturePtr low = textures->getTexture(m_bodyTextureName.c_str(), nullptr);
  // Without a low file the model's texture supplies the format and size instead.
  if (!low) low = old;
  std::string targetName = m_bodyTextureName;
  // A second car on the same model finds the name taken and adds its race index, as in
  // "Comet_Body_low.tga3". Only the target's name changes; m_bodyTextureName still names the
  // source file.
  if (m_modelShared && textures->getTextureId(targetName.c_str()) != 0xffff) targetName += std::to_string(raceIndex);
  video::STextureDesc desc;
  desc.PixelFormat = low->getPixelFormat();
  desc.Width = low->getWidth() == 512 ? 256 : low->getWidth();
  // The height follows the width test so that the proportions hold: 512 x 256 becomes 256 x 128,
  // while a texture of any other width keeps its size.
  desc.Height = low->getWidth() == 512 ? low->getHeight() / 2 : low->getHeight();
  desc.Depth = 1;
  desc.HasMipmaps = low->getMipmapCount() > 1;
  TexturePtr target = NewPaintTarget(targetName, desc, !desc.HasMipmaps);
  if (!target) return 1;
  // From here the car's materials use the new target, which has no picture yet; the paint has to
  // fill it.
  SceneHelper::SetNodeTexture(m_node, old, target);
  m_bodyTexture = target;
  return 1;
}

int RaceCar::InitWheelTexture(int raceIndex) {
  // The rim is chosen by whether the high-resolution body exists, not by whether the rim node
  // itself does.
  scene::ISceneNode* node = m_meshNodes[MESH_HIRES] ? m_meshNodes[MESH_RIMHI_BL] : m_meshNodes[MESH_RIM_FL];
  TexturePtr old = FindPaintTexture(node, "_wheel");
  if (!old) return 1;
  m_wheelTexture = old;
  m_wheelTextureName = old->getName().c_str();
  // Built from the body's name, not the wheel's, so m_bodyTextureName must already be set. The
  // low-detail suffix does no harm, as everything from "_Body" on is cut.
  m_wheelMaskName = Before(m_bodyTextureName, "_Body") + "_wheelMask.tga";
  // A car alone on its model can be painted in place; cars sharing one would otherwise repaint
  // each other's rims.
  if (!m_modelShared) return 1;
  video::STextureDesc desc;
  desc.PixelFormat = video::EPF_B8G8R8A8;
  desc.Width = old->getWidth();
  desc.Height = old->getHeight();
  desc.Depth = 1;
  // The race index keeps the copies apart in the texture manager, while m_wheelTextureName stays
  // the plain source name.
  const std::string name = m_wheelTextureName + std::to_string(raceIndex);
  video::CTextureManager* textures = Textures();
  TexturePtr target = textures ? textures->addTexture(name.c_str(), desc, false) : nullptr;
  if (!target) return 1;
  const unsigned size = static_cast<unsigned>(SceneHelper::GetTextureDataSize(old));
  if (void* buffer = size ? CustomAlloc(size) : nullptr) {
    std::memset(buffer, 0, size);
    target->setData(buffer, true, true);
  }
  SceneHelper::SetNodeTexture(m_node, old, target);
  m_wheelTexture = target;
  return 1;
}

void RaceCar::InitReflectionTextures() {
  const bool shader = Application::m_DriverType != 0;
  video::CTextureManager* textures = Textures();
  if (!textures) return;
  if (InRaceState()) {
    const std::string track = Game::GetTrackMgr()->GetTrackPathname(BaseScene::m_currentTrack).c_str();
    // In a race the names come from car 0, so all cars look for the same reflection set; without a
    // scene or a car 0 the car uses its own name.
    RaceCar* player = m_scene ? m_scene->GetCar(0) : this;
    const std::string car = player ? player->m_carName : m_carName;
    for (int i = 0; i < CAR_REFLECTION_COUNT; ++i) {
      const std::string file = shader ? SURFACE_TEXTURE_NAMES[i] : SURFACE_TEXTURE_NAMES_FIXED[i];
      // Ordered from most to least specific, and the first that loads wins. For car "Comet" and
      // track "Bay": Comet_Bay_file, Comet_file, Bay_file, then the plain file.
      for (const std::string& name : {car + "_" + track + "_" + file, car + "_" + file, track + "_" + file, file}) {
        m_reflectionTextures[i] = textures->getTexture(name.c_str(), nullptr);
        if (m_reflectionTextures[i]) break;
      }
    }
  } else {
    for (int i = 0; i < CAR_REFLECTION_COUNT; ++i)
      m_reflectionTextures[i] = textures->getTexture(
          shader ? GARAGE_SURFACE_TEXTURE_NAMES[i] : GARAGE_SURFACE_TEXTURE_NAMES_FIXED[i], nullptr);
  }
  // Only entry 0 is bound to the materials here; the others just stay in the array.
  const TexturePtr& first = m_reflectionTextures[0];
  ForEachMaterial(m_node, [&first](const MaterialPtr& material) {
    if (!material->Renderer) return;
    const uint16_t one = material->Renderer->getParameterID(video::EPST_TEXTURE, 0);
    if (one == 0xffff) return;
    // The search resumes after the first texture parameter, so the reflection goes into the second
    // one and the base texture is untouched. Materials with a single texture are skipped.
    const uint16_t two = material->Renderer->getParameterID(video::EPST_TEXTURE, static_cast<uint16_t>(one + 1));
    if (two != 0xffff) material->setParameter(two, 0u, first);
  });
}

void RaceCar::ReplacePlayerWindowMaterial() {
  if (!IsPlayerCar() || !Game::UseHiResCarMeshType(true) || !InRaceState() || DeviceConfig::s_DrawInteriorIngameplay)
    return;
  MaterialPtr body, window;
  // If several materials match, the last one in tree order is kept.
  ForEachMaterial(m_node, [&](const MaterialPtr& material) {
    if (RendererNamed(material, "Body_Refl")) body = material;
    if (RendererNamed(material, "Window_Refl")) window = material;
  });
  if (body && window && m_meshNodes[MESH_HIRES]) SceneHelper::ReplaceMaterial(m_meshNodes[MESH_HIRES], body, window);
  // These slots are addressed by number, so reordering the mesh slots would change which parts are
  // hidden.
  for (int slot = 4; slot <= 7; ++slot)
    if (m_meshNodes[slot]) m_meshNodes[slot]->setVisible(false);
  // Two-wheeled cars keep their driver visible.
  if (!(m_carFeatures & FEATURE_TWO_WHEELS) && m_meshNodes[MESH_DRIVER]) m_meshNodes[MESH_DRIVER]->setVisible(false);
}

void RaceCar::SetSphereMapTechniques() {
  ForEachMaterial(m_node, [](const MaterialPtr& material) {
    const bool body = RendererNamed(material, "Body_Refl");
    // A name holding both words counts as body, so a material is never treated as both.
    const bool window = !body && RendererNamed(material, "Window_Refl");
    if (!body && !window) return;
    const int technique =
        SceneHelper::GetMaterialTechniqueID(material->Renderer.get(), body ? "customspheremap_opaque" : "customspheremap_trans");
    // A negative id means the renderer lacks the technique; the material then keeps its current
    // one but still gets the reflection value below.
    if (technique >= 0 && material->Technique != technique) {
      material->Technique = static_cast<uint8_t>(technique);
    }
    const uint16_t reflection = material->Renderer->getParameterID("minReflection");
    // Body paint gets the higher minimum, 0.95 against 0.8 for windows.
    if (reflection != 0xffff) material->setParameterCvt(reflection, 0u, body ? 0.95f : 0.8f);
    if (window && technique >= 0) {
      const video::STechnique& t = material->Renderer->getTechnique(static_cast<uint8_t>(technique));
      // The pass is reached through the renderer rather than the material, so the new blend byte
      // is not private to this one material. Only the first pass is changed, and only for windows.
      if (t.PassCount > 0) SetFirstStateLowByte(t.Passes[0], 0x51);
    }
  });
}

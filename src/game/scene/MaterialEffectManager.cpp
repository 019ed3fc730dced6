// The colour ramp over the track's materials and the material table it works on.
#include "game/scene/MaterialEffectManager.h"

#include <cstring>

#include "game/objects/BaseSceneObject.h"
#include "game/objects/SceneObjectManager.h"
#include "scene/ISceneNode.h"
#include "scene/ESceneNodeTypes.h"
#include "video/EShaderParameterTypes.h"
#include "video/SColor.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

using namespace strova;

// Shared by all managers: Init empties and refills it, so the records of an earlier Init are gone
// after the next one.
MaterialTable origMaterialInfo;

namespace {

typedef boost::intrusive_ptr<video::CMaterial> MaterialPtr;

const uint16_t kNoParameter = 0xFFFF;
const uint8_t kNoTechnique = 255;
// The placed-object handlers whose nodes take the tint: breakables, props, animated props.
const int kObjectHandlers[] = {12, 11, 13};

// The recorded colour is plain white, not read from the material, so RestoreColors brings
// materials back to white.
MaterialInfo whiteRecord(uint8_t adrenaline, uint8_t base) {
  MaterialInfo info;
  info.colour = video::SColor(255, 255, 255, 255);
  info.adrenalineTechnique = adrenaline;
  info.baseTechnique = base;
  info.index = -1;
  return info;
}

// Also gives kNoParameter when there is no renderer, so a caller holding a valid id may use the
// renderer without a test.
uint16_t diffuseParameter(const video::CMaterial& material) {
  return material.Renderer ? material.Renderer->getParameterID(video::EPST_DIFFUSE_COLOR, 0) : kNoParameter;
}

void setColour(video::CMaterial& material, uint16_t id, const video::SColorf& colour) {
  if (id != kNoParameter && material.Renderer->getParameterDef(id)) material.setParameterCvt(id, 0u, colour);
}

template <typename F>
void forEachMaterial(scene::ISceneNode* node, F f) {
  // Visits a node's own materials, then its children, depth first. A null node is simply skipped.
  // A material shared by two nodes is visited twice, so f must give the same result when repeated.
  if (!node) return;
  for (unsigned int i = 0; i < node->getMaterialCount(); ++i) {
    const MaterialPtr material = node->getMaterial(i);
    if (material) f(node, material);
  }
  for (scene::ISceneNode* child : node->getChildren()) forEachMaterial(child, f);
}

template <typename F>
void forEachPlacedObjectNode(F f) {
  SceneObjectManager* objects = SceneObjectManager::PeekInstance();
  if (!objects) return;
  for (int type : kObjectHandlers) {
    BaseSceneObject* handler = objects->GetObj(type);
    if (!handler) continue;
    // Passes on just the item's top node; the callers walk its children.
    for (sAnimatedObjectItem* item : handler->m_items)
      if (item && item->m_node) f(item->m_node);
  }
}

// Decides by the node that owns the material. The children of a node of another type are still
// visited and judged by their own type.
bool treatedType(uint32_t type) {
  return type == scene::makeSceneNodeType('b', 'g', 's', 'n') || type == scene::makeSceneNodeType('b', 'a', 's', 'n') ||
         type == scene::makeSceneNodeType('d', 'a', 'e', 'm') || type == scene::makeSceneNodeType('d', 'a', 'e', 's') ||
         type == scene::ESNT_MESH;
}

// Gives the adrenaline technique's first pass the blending of the base technique's.
void copyBlend(video::CMaterialRenderer& renderer, uint8_t base, uint8_t adrenaline) {
  const video::STechnique& from = renderer.getTechnique(base);
  const video::STechnique& to = renderer.getTechnique(adrenaline);
  if (from.PassCount == 0 || to.PassCount == 0) return;
  const video::detail::renderpass::SRenderState& source = from.Passes[0].RenderState;
  // Starts from the target's whole state and replaces the five blend fields, so its other settings
  // survive. Only pass 0 is changed, and in the renderer rather than in the material.
  video::detail::renderpass::SRenderState state = to.Passes[0].RenderState;
  state.BlendEnable = source.BlendEnable;
  state.BlendColor = source.BlendColor;
  state.BlendEquation = source.BlendEquation;
  state.BlendFactorSrc = source.BlendFactorSrc;
  state.BlendFactorDest = source.BlendFactorDest;
  renderer.setRenderState(adrenaline, 0, state);
}

void prepareMaterial(const MaterialPtr& material, MaterialTable& table) {
  const char* name = material->Name.get();
  // A material that leaves early gets no technique record here, but keeps the colour record it may
  // have from RecursiveExtractNodeColor and is still tinted.
  if (name && std::strstr(name, "_reflection")) return;
  video::CMaterialRenderer* renderer = material->Renderer.get();
  if (!renderer) return;
  // A name such as "road_alphatest" selects the alpha variant; "road", or no name at all, selects
  // the plain one.
  const char* technique = name && std::strstr(name, "_alphatest") ? "col-tex-comb-alpha" : "col-tex-comb";
  const uint8_t adrenaline = renderer->getTechniqueID(technique);
  if (adrenaline == kNoTechnique) return;
  const uint8_t base = material->Technique;
  material->Technique = adrenaline;
  const uint16_t env = renderer->getParameterID("env-color", 0);
  setColour(*material, env, video::SColorf(1.0f, 1.0f, 1.0f, 1.0f));
  copyBlend(*renderer, base, adrenaline);
  // The adrenaline technique was current only during the set-up; the material goes on with the
  // technique it came with.
  material->Technique = base;
  material->setDirty();
  // Replaces an earlier colour-only record with one that knows both techniques.
  table[material] = whiteRecord(adrenaline, base);
}

}  // namespace

// Until the next Init, tinting and RestoreColors then find nothing to work on.
void ClearMaterialTable() { origMaterialInfo.clear(); }

void RestoreColors() {
  for (const auto& entry : origMaterialInfo) {
    video::CMaterial& material = *entry.first;
    const uint16_t id = diffuseParameter(material);
    if (id == kNoParameter) continue;
    const video::SColorf colour(entry.second.colour);
    setColour(material, id, colour);
    // A second parameter, looked up by name, is reset as well; setColour passes over it when the
    // renderer has none.
    setColour(material, material.Renderer->getParameterID("Diffuse Color", 0), colour);
  }
}

void RecursiveExtractNodeColor(scene::ISceneNode* node) {
  forEachMaterial(node, [](scene::ISceneNode*, const MaterialPtr& material) {
    if (diffuseParameter(*material) != kNoParameter) origMaterialInfo[material] = whiteRecord(kNoTechnique, kNoTechnique);
  });
}

// Adds to the table without clearing it, so it can be called for one node after another.
void constructMaterialInfo(scene::ISceneNode* node, MaterialTable& table) {
  forEachMaterial(node, [&table](scene::ISceneNode* owner, const MaterialPtr& material) {
    if (treatedType(owner->getType())) prepareMaterial(material, table);
  });
}

MaterialEffectManager::MaterialEffectManager()
    : m_color1(255, 255, 255, 255),
      m_color2(255, 255, 255, 255),
      m_color3(255, 255, 255, 255),
      m_rampUpTime(200),
      m_rampDownTime(1400),
      m_phaseLength(200),
      m_phaseTime(0),
      m_nodes{nullptr, nullptr, nullptr, nullptr, nullptr},
      m_isActive(false) {}

void MaterialEffectManager::Init(scene::ISceneNode* node0, scene::ISceneNode* node1, scene::ISceneNode* node2,
                                 scene::ISceneNode* node3, scene::ISceneNode* node4) {
  scene::ISceneNode* nodes[5] = {node0, node1, node2, node3, node4};
  for (int i = 0; i < 5; ++i) m_nodes[i] = nodes[i];
  origMaterialInfo.clear();
  // Colour records come first for all five nodes. Run after constructMaterialInfo, this would
  // overwrite the technique ids with 255. Nodes 0 and 1 get colour records only.
  for (scene::ISceneNode* node : nodes) RecursiveExtractNodeColor(node);
  constructMaterialInfo(node4, origMaterialInfo);
  constructMaterialInfo(node3, origMaterialInfo);
  constructMaterialInfo(node2, origMaterialInfo);
  // Placed objects skip the colour step, so only materials with a suitable technique are recorded.
  // Objects placed after Init aren't in the table and stay untinted.
  forEachPlacedObjectNode([](scene::ISceneNode* node) { constructMaterialInfo(node, origMaterialInfo); });
}

// Reads 0xRRGGBB and ignores the top byte; alpha is 1. For example 0xFF8000 gives about (1, 0.502,
// 0, 1).
MaterialEffectManager::Colour MaterialEffectManager::ConvertRGBInt2Vector4df(uint32_t c) {
  return Colour(((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, 1.0f);
}

// A ramp of 0 ms (or less) would make the blend weight a division by zero: 1 ms instead.
static int rampTime(int ms) { return ms < 1 ? 1 : ms; }

void MaterialEffectManager::StartEffect(int up, int down, const Colour& c1, const Colour& c2, const Colour& c3) {
  up = rampTime(up);
  down = rampTime(down);
  // A start during a running effect or its fade-out begins again at weight 0. When idle,
  // m_phaseTime is already 0 and SetRampUpTime adjusts the length. No material changes until the
  // next UpdateEffect.
  if (m_isActive || m_phaseTime > 0) {
    m_phaseLength = up;
    m_phaseTime = 0;
  }
  m_isActive = true;
  SetRampUpTime(up);
  SetRampDownTime(down);
  m_color1 = c1;
  m_color2 = c2;
  m_color3 = c3;
}

void MaterialEffectManager::StartEffect(int up, int down, uint32_t c1, uint32_t c2, uint32_t c3) {
  StartEffect(up, down, ConvertRGBInt2Vector4df(c1), ConvertRGBInt2Vector4df(c2), ConvertRGBInt2Vector4df(c3));
}

void MaterialEffectManager::SetRampUpTime(int ms) {
  ms = rampTime(ms);
  // The length follows only a changed time, so setting the same value again leaves a running phase
  // alone.
  if (ms != m_rampUpTime) m_phaseLength = ms;
  m_rampUpTime = ms;
}

void MaterialEffectManager::SetRampDownTime(int ms) { m_rampDownTime = rampTime(ms); }

float MaterialEffectManager::Weight() const {
  return m_phaseLength != 0 ? static_cast<float>(m_phaseTime) / static_cast<float>(m_phaseLength) : 0.0f;
}

// While active, the weight climbs to 1 and is held; once m_isActive is false it falls back to 0.
// With ramps of 200 and 1400 ms and steps of 50, the weights are 0.25, 0.5, 0.75, 1, and on the
// way down 1350 / 1400 and so on.
void MaterialEffectManager::UpdateEffect(int dt) {
  if (m_isActive) {
    // Equal values mean the full tint is already applied, so there is nothing to do.
    if (m_phaseTime == m_phaseLength) return;
    RestoreColors();
    m_phaseTime += dt;
    // Time and length both take the ramp-down time: the weight is exactly 1 and the fade-out has
    // its full duration ahead.
    if (m_phaseTime >= m_rampUpTime) m_phaseLength = m_phaseTime = m_rampDownTime;
    SetSceneMaterial();
    return;
  }
  if (m_phaseTime == 0) return;
  RestoreColors();
  if (m_phaseTime < 0) return;
  // An effect ended halfway up, at 100 of 200 ms, fades from weight 0.5 within 100 ms, because the
  // length is still that of the ramp up.
  m_phaseTime -= dt;
  if (m_phaseTime > 0) {
    SetSceneMaterial();
  } else {
    m_phaseTime = 0;
    // Ready for the next start; the colours were already restored above.
    m_phaseLength = m_rampUpTime;
  }
}

void MaterialEffectManager::SetSceneMaterial() {
  RestoreColors();
  const float w = Weight();
  auto factor = [w](const Colour& c) {
    // Blends from 1, no change, towards the effect colour: a component of 0.2 gives 0.6 at weight
    // 0.5 and 0.2 at weight 1.
    return Colour(1 + w * (c.X - 1), 1 + w * (c.Y - 1), 1 + w * (c.Z - 1), 1 + w * (c.W - 1));
  };
  const Colour f1 = factor(m_color1), f2 = factor(m_color2), f3 = factor(m_color3);
  RecursiveSetNodeMaterial(m_nodes[0], f1);
  // The colours don't follow the node order: node 1 takes the third, node 2 the second, and the
  // other nodes and the placed objects the first.
  RecursiveSetNodeMaterial(m_nodes[1], f3);
  RecursiveSetNodeMaterial(m_nodes[2], f2);
  RecursiveSetNodeMaterial(m_nodes[3], f1);
  RecursiveSetNodeMaterial(m_nodes[4], f1);
  forEachPlacedObjectNode([this, &f1](scene::ISceneNode* node) { RecursiveSetNodeMaterial(node, f1); });
}

void MaterialEffectManager::RecursiveSetNodeMaterial(scene::ISceneNode* node, const Colour& f) {
  forEachMaterial(node, [&f](scene::ISceneNode*, const MaterialPtr& material) {
    const uint16_t id = diffuseParameter(*material);
    if (id == kNoParameter) return;
    const auto found = origMaterialInfo.find(material);
    if (found == origMaterialInfo.end()) return;
    // Multiplies the recorded colour, not the current one, so repeated calls and shared materials
    // aren't tinted twice.
    const video::SColor& c = found->second.colour;
    setColour(*material, id,
              video::SColorf(c.getRed() / 255.0f * f.X, c.getGreen() / 255.0f * f.Y, c.getBlue() / 255.0f * f.Z,
                             c.getAlpha() / 255.0f * f.W));
  });
}

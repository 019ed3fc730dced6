// The parameter objects of the post effects: each keeps its material and the ids and
// values it would set into it.
#include "game/render/PostEffects.h"

#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ITimelineController.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/texture/CTextureManager.h"

using namespace strova;

PostEffects::EffectParam::EffectParam() : m_textureMatrix(), m_enabled(true), m_textureMatrixId(0xffff) {
  // Steps of 5 hit elements 0, 5, 10 and 15, the diagonal of the 4x4 matrix, which makes it the
  // identity.
  for (int i = 0; i < 16; i += 5) m_textureMatrix[i] = 1.0f;
}

PostEffects::EffectParam::~EffectParam() {}

// The material must be stored before ParameterID is called, since that looks names up in
// m_material. The derived Init methods call this one first for the same reason.
void PostEffects::EffectParam::Init(boost::intrusive_ptr<video::CMaterial> material) {
  m_material = std::move(material);
  m_textureMatrixId = ParameterID("TextureMatrix0");
}

// 0xffff stands for "no such parameter" and is also the answer without a material or renderer.
uint16_t PostEffects::EffectParam::ParameterID(const char* name) const {
  return m_material && m_material->Renderer ? m_material->Renderer->getParameterID(name) : 0xffff;
}

// The owner and its scene manager must be set beforehand for the normal map to be bound. If they
// or the texture are absent, that step is skipped and the ids and values are still filled in.
void PostEffects::EffectParamLens::Init(boost::intrusive_ptr<video::CMaterial> material) {
  EffectParam::Init(std::move(material));
  video::IVideoDriver* driver = m_owner && m_owner->m_sceneManager ? m_owner->m_sceneManager->getVideoDriver() : nullptr;
  video::CTextureManager* textures = driver ? driver->getTextureManager() : nullptr;
  boost::intrusive_ptr<video::ITexture> normals = textures ? textures->getTexture("sphere_normal.tga", nullptr) : nullptr;
  if (normals) {
    normals->setMinFilter(video::ETFT_LINEAR);
    normals->setMagFilter(video::ETFT_LINEAR);
    // Clamping makes lookups beyond the edge repeat the border texel instead of wrapping to the
    // opposite side.
    normals->setWrapS(video::ETC_CLAMP_TO_EDGE);
    normals->setWrapT(video::ETC_CLAMP_TO_EDGE);
    const uint16_t id = ParameterID("texture1");
    if (id != 0xffff && m_material) m_material->setParameter(id, 0u, normals);
  }
  m_scaleId = ParameterID("scale");
  m_uvScaleId = ParameterID("uvScale");
  m_offsetXId = ParameterID("offsetX");
  m_offsetYId = ParameterID("offsetY");
  // These values are just stored here; the material receives them in Apply, so a later change to a
  // field shows after the next Apply.
  m_scale = -0.25f;
  m_uvScale = 1.0f;
  m_offsetX = 0.03125f;
  m_offsetY = 0.1875f;
}

void PostEffects::EffectParamLens::Apply() {
  if (!m_material) return;
  m_material->setParameter(m_scaleId, 0u, m_scale);
  m_material->setParameter(m_uvScaleId, 0u, m_uvScale);
  m_material->setParameter(m_offsetXId, 0u, m_offsetX);
  m_material->setParameter(m_offsetYId, 0u, m_offsetY);
}

// Rewinds the timeline of the lens scene's first animator, so its animation starts over at each
// activation. Further animators are left alone, and a lens without animators is ignored.
void PostEffects::EffectParamLens::Activate() {
  scene::ISceneNode* lens = m_owner ? m_owner->m_lensScene : nullptr;
  if (!lens || lens->getAnimators().empty()) return;
  if (scene::ITimelineController* timeline = (*lens->getAnimators().begin())->getTimelineCtrl()) timeline->jumpTo(0);
}

void PostEffects::EffectParamRadialBlur::Init(boost::intrusive_ptr<video::CMaterial> material) {
  EffectParam::Init(std::move(material));
  m_centerXId = ParameterID("center_x");
  m_centerYId = ParameterID("center_y");
  m_scaleId = ParameterID("scale");
  m_centerX = 0.50731f;
  m_centerY = 0.33222f;
  m_scale = k_BlurRadialValue;
}

void PostEffects::EffectParamRadialBlur::Apply() {
  if (!m_material) return;
  m_material->setParameter(m_centerXId, 0u, m_centerX);
  m_material->setParameter(m_centerYId, 0u, m_centerY);
  // Unlike the centre, the scale is refreshed on every Apply: its id is looked up again and
  // k_BlurRadialValue replaces whatever m_scale held.
  m_scaleId = ParameterID("scale");
  m_scale = k_BlurRadialValue;
  m_material->setParameter(m_scaleId, 0u, m_scale);
}

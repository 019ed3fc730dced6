/*
 * Owns the off-screen target, the quads and the effect parameter objects, and keeps track of which
 * effect is selected. Construction makes the target first, then loads the effects and binds the
 * colour texture to their materials. Those bindings hold references to the texture, so both Reload
 * and the destructor let go of them before the texture is removed. Selection goes through one path
 * that runs an effect's activation only when the number changes, while deactivation just resets
 * the number.
 */
#include "game/render/PostEffects.h"

#include <android/log.h>

#include <limits>

#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ITimelineController.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/IMultipleRenderTarget.h"
#include "video/IRenderBuffer.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/texture/CTextureManager.h"

using namespace strova;

float k_BlurRadialValue = 0.0f;
// Static, so shared by every instance; readScreenSize rewrites it at construction and on each
// Reload.
int PostEffects::k_screenSize[2] = {0, 0};
int PostEffects::m_textureSize[2] = {0, 0};

namespace {

const char kTag[] = "PostEffects";
// The driver's texture-creation option that is off while the target is made.
const unsigned int kTextureOption = 16;
// Four vertices of five floats: 4 * 20 = 80 bytes.
const unsigned int kQuadBytes = 4 * sizeof(PostEffects::SQuadVertex);
static_assert(sizeof(PostEffects::SQuadVertex) == 20, "the quads' stride");

// Option 16 off for the life of the object, then as it was.
class TextureOptionOff {
 public:
  // The old state is read before the option is switched off, so the destructor can put back either
  // value. With a null driver both ends do nothing.
  explicit TextureOptionOff(video::IVideoDriver* driver)
      : m_driver(driver), m_was(driver && (driver->getOptions() & kTextureOption) != 0) {
    if (m_driver) m_driver->setOption(kTextureOption, false);
  }
  ~TextureOptionOff() {
    if (m_driver) m_driver->setOption(kTextureOption, m_was);
  }

 private:
  video::IVideoDriver* m_driver;
  bool m_was;
};

}  // namespace

// The order counts: the screen size feeds the rectangles, the quads must exist before
// SetScreenRatio fills them, and the colour texture must exist before the loaders bind it. The
// option guard lives to the end of the body, so the loading of both files also runs with option 16
// off. A low-resolution platform starts with no effect (-1), others with effect 0.
PostEffects::PostEffects(scene::CSceneManager* manager)
    : m_sceneManager(manager),
      m_currentEffect(DeviceConfig::s_isLowResPlatform ? EPE_NONE : EPE_NULL),
      m_effectParams(),
      m_lensScene(nullptr),
      m_fullRect(0, 0, 0, 0),
      m_scaledRect(0, 0, 0, 0),
      m_scaledRect2(0, 0, 0, 0),
      m_ratio(0.0f) {
  readScreenSize();
  TextureOptionOff option(driver());
  createTarget();
  m_fullRect = core::rect<int>(0, 0, k_screenSize[0], k_screenSize[1]);
  setRectangles(DeviceConfig::s_renderTargetScreenRatio);
  for (int i = 0; i < PYRAMID_LEVELS; ++i) m_pyramidQuads[i] = createQuad();
  m_screenQuad = createQuad();
  // The stored ratio starts equal to no ratio, so that the first call fills the quads.
  m_ratio = std::numeric_limits<float>::quiet_NaN();
  SetScreenRatio(DeviceConfig::s_renderTargetScreenRatio);
  loadPostEffects();
  loadLens();
}

// Parameter objects and the lens scene go first because their materials refer to the colour
// texture, which releaseTarget can remove only once nothing else holds it.
PostEffects::~PostEffects() {
  for (EffectParam*& param : m_effectParams) {
    delete param;
    param = nullptr;
  }
  // The lens material lives in the lens scene: it lets the texture go with it.
  if (m_lensScene) m_lensScene->drop();
  m_lensScene = nullptr;
  m_screenQuad = nullptr;
  for (auto& quad : m_pyramidQuads) quad = nullptr;
  releaseTarget();
}

// Looked up on each call, so a scene manager replaced in Reload takes effect at once.
video::IVideoDriver* PostEffects::driver() const { return m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr; }

// Measures whichever target is current, so it has to run while the screen is bound. Without a
// driver or a target the size becomes 0 by 0.
void PostEffects::readScreenSize() {
  video::IVideoDriver* d = driver();
  video::IRenderTarget* screen = d ? d->getCurrentRenderTarget() : nullptr;
  k_screenSize[0] = screen ? screen->getSize().Width : 0;
  k_screenSize[1] = screen ? screen->getSize().Height : 0;
}

// The size is fixed and independent of the screen. Each piece may fail alone: the target gets
// whichever attachments exist, and without a texture manager nothing is made.
void PostEffects::createTarget() {
  video::IVideoDriver* d = driver();
  if (!d || !d->getTextureManager()) return;
  const core::dimension2d<int> size(TARGET_WIDTH, TARGET_HEIGHT);
  m_colorTexture = d->getTextureManager()->addTexture(size, "MRTColorTarget", video::EPF_R8G8B8A8, false);
  if (m_colorTexture) {
    m_colorTexture->setMinFilter(video::ETFT_NEAREST);
    m_colorTexture->setMagFilter(video::ETFT_LINEAR);
  }
  m_depthBuffer = d->createRenderBuffer(size, video::EPF_DEPTH16);
  m_renderTarget = d->createMultipleRenderTarget();
  if (!m_renderTarget) return;
  if (m_colorTexture) m_renderTarget->addTarget(video::IRenderTarget::EAT_COLOR, m_colorTexture, video::ETCMF_POSITIVE_X, 0);
  if (m_depthBuffer) m_renderTarget->addTarget(video::IRenderTarget::EAT_DEPTH, m_depthBuffer);
}

void PostEffects::releaseTarget() {
  // The manager removes a texture only when it holds the last reference: the target and
  // the depth buffer go first, and the handle is cleared by the removal itself.
  m_renderTarget = nullptr;
  m_depthBuffer = nullptr;
  video::IVideoDriver* d = driver();
  if (m_colorTexture && d && d->getTextureManager()) d->getTextureManager()->removeTexture(m_colorTexture);
  // Covers the case where no driver or texture manager was there to do the removal.
  m_colorTexture = nullptr;
}

void PostEffects::setRectangles(float ratio) {
  // The cast truncates: a width of 853 at ratio 0.5 gives 426.5 and is stored as 426.
  const int w = static_cast<int>(static_cast<float>(k_screenSize[0]) * ratio);
  const int h = static_cast<int>(static_cast<float>(k_screenSize[1]) * ratio);
  m_scaledRect = core::rect<int>(0, 0, w, h);
  m_scaledRect2 = m_scaledRect;
}

boost::intrusive_ptr<video::CVertexStreams> PostEffects::createQuad() {
  video::IVideoDriver* d = driver();
  if (!d) return nullptr;
  const unsigned int mask = (1u << video::EVA_POSITION) | (1u << video::EVA_TEXCOORD0);
  boost::intrusive_ptr<video::CVertexStreams> quad = video::CVertexStreams::allocate(4, mask);
  boost::intrusive_ptr<video::IBuffer> buffer =
      d->createBuffer(video::EBT_VERTEX, video::EBU_STATIC, kQuadBytes, new unsigned char[kQuadBytes](), true);
  if (!quad || !buffer) return nullptr;
  quad->setupStreams(buffer, mask);
  quad->setVertexCount(4);
  return quad;
}

void PostEffects::loadPostEffects() {
  video::IVideoDriver* d = driver();
  if (!d) return;
  collada::CColladaDatabase database("PostEffect.bdae");
  if (!database.getResFile()) {
    __android_log_print(ANDROID_LOG_WARN, kTag, "no \"PostEffect.bdae\": effects 0 and 8 have no parameters");
    return;
  }
  struct {
    int Effect;
    const char* Name;
  } const effects[] = {{EPE_NULL, "Null"}, {EPE_RADIAL_BLUR, "RadialBlur"}};
  for (const auto& e : effects) {
    // The database answers a renderer of its own for an effect it does not hold.
    if (database.getEffect(e.Name).isNull()) {
      __android_log_print(ANDROID_LOG_WARN, kTag, "no effect \"%s\" in \"PostEffect.bdae\": effect %d has no parameters",
                          e.Name, e.Effect);
      // One missing effect does not stop the other from loading.
      continue;
    }
    boost::intrusive_ptr<video::CMaterialRenderer> renderer = database.constructEffect(d, e.Name, nullptr);
    boost::intrusive_ptr<video::CMaterial> material = renderer ? video::CMaterial::allocate(renderer, nullptr, 0) : nullptr;
    if (!material) {
      __android_log_print(ANDROID_LOG_WARN, kTag, "effect \"%s\" could not be built: effect %d has no parameters",
                          e.Name, e.Effect);
      continue;
    }
    EffectParam* param = e.Effect == EPE_NULL ? static_cast<EffectParam*>(new EffectParamNull())
                                              : static_cast<EffectParam*>(new EffectParamRadialBlur());
    param->Init(material);
    // The slot is filled before the binding because bindColorTexture finds the parameter object
    // through it.
    m_effectParams[e.Effect] = param;
    bindColorTexture(e.Effect, "texture0", m_colorTexture);
  }
}

void PostEffects::loadLens() {
  video::IVideoDriver* d = driver();
  if (!d) return;
  collada::CColladaDatabase database("LensAnimation.bdae");
  if (!database.getResFile()) {
    __android_log_print(ANDROID_LOG_WARN, kTag, "no \"LensAnimation.bdae\": effect 6 has no parameters");
    return;
  }
  m_lensScene = database.constructScene(d, true);
  if (m_lensScene) {
    const scene::ISceneNode::AnimatorList& animators = m_lensScene->getAnimators();
    // Only the first animator's timeline is taken and stopped from looping, so the animation plays
    // through once per rewind.
    scene::ITimelineController* timeline = animators.empty() ? nullptr : (*animators.begin())->getTimelineCtrl();
    if (timeline) timeline->setLoop(false);
  }
  // The cast of a null scene is null too, so a failed scene and a missing material end in the same
  // log line. A scene without the material is still kept and dropped by the destructor.
  collada::CRootSceneNode* root = dynamic_cast<collada::CRootSceneNode*>(m_lensScene);
  boost::intrusive_ptr<video::CMaterial> material = root ? root->getMaterial("LensAnimation", d) : nullptr;
  if (!material) {
    __android_log_print(ANDROID_LOG_WARN, kTag, "no material \"LensAnimation\" in \"LensAnimation.bdae\": effect 6 has no parameters");
    return;
  }
  EffectParamLens* lens = new EffectParamLens(this);
  lens->Init(material);
  m_effectParams[EPE_LENS] = lens;
  bindColorTexture(EPE_LENS, "DiffuseMap", m_colorTexture);
}

// The effect number indexes the array unchecked, so callers pass only valid ones. An empty slot, a
// missing material or an unknown parameter name is passed over silently; a null texture clears the
// binding.
void PostEffects::bindColorTexture(int effect, const char* parameter, const boost::intrusive_ptr<video::ITexture>& texture) {
  EffectParam* param = m_effectParams[effect];
  if (!param || !param->m_material) return;
  const uint16_t id = param->ParameterID(parameter);
  if (id != 0xffff) param->m_material->setParameter(id, 0u, texture);
}

// The names must match those used by the two loaders: a name the effect lacks would be skipped
// without a log line and leave the old texture bound.
void PostEffects::bindColorTextures(const boost::intrusive_ptr<video::ITexture>& texture) {
  bindColorTexture(EPE_NULL, "texture0", texture);
  bindColorTexture(EPE_RADIAL_BLUR, "texture0", texture);
  bindColorTexture(EPE_LENS, "DiffuseMap", texture);
}

// The materials release the old texture before releaseTarget, which needs the last reference, and
// get the new one after createTarget. Parameter objects, materials and the selected effect are
// kept. The inner block ends the option guard as soon as the textures are done.
void PostEffects::Reload() {
  if (Game::s_pInstance && Game::s_pInstance->m_pSceneManager) m_sceneManager = Game::s_pInstance->m_pSceneManager;
  readScreenSize();
  video::IVideoDriver* d = driver();
  {
    TextureOptionOff option(d);
    bindColorTextures(nullptr);
    releaseTarget();
    createTarget();
    bindColorTextures(m_colorTexture);
  }
  __android_log_print(ANDROID_LOG_INFO, kTag, "render target made again after the context loss");
}

// The range check also takes in -1, so the "no effect" state gives null instead of reading before
// the array.
PostEffects::EffectParam* PostEffects::GetEffectParam(int effect) const {
  return effect >= 0 && effect < EPE_COUNT ? m_effectParams[effect] : nullptr;
}

PostEffects::EffectParam* PostEffects::GetActiveEffectParam() const { return GetEffectParam(m_currentEffect); }

void PostEffects::select(int effect) {
  // Selecting the current effect again runs nothing: the lens animation is rewound a second time
  // only if another effect was selected in between, for instance by DesactivateEffect.
  if (effect == m_currentEffect) return;
  m_currentEffect = effect;
  // Numbers without a parameter object are selected and run nothing.
  if (EffectParam* param = GetEffectParam(effect)) param->Activate();
}

void PostEffects::SetEffect(int effect) {
  if (effect < EPE_NONE || effect >= EPE_COUNT) {
    DesactivateEffect();
    return;
  }
  select(effect);
}

// Differs from SetEffect only at -1, which here falls back to effect 0 instead of selecting
// "none".
void PostEffects::ActivateEffect(int effect) {
  if (effect < 0 || effect >= EPE_COUNT) {
    DesactivateEffect();
    return;
  }
  select(effect);
}

// Sets the number directly, so effect 0's Activate is not run, unlike a change to 0 through
// select.
void PostEffects::DesactivateEffect() { m_currentEffect = EPE_NULL; }

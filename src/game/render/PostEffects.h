// The game's post-effect chain: an off-screen colour target the 3D scene could be drawn
// into, the screen quad and the eight halving pyramid quads that would draw it back, and
// one parameter object per effect number, selected one at a time.
//
//   PostEffects* chain = new PostEffects(smgr);   // Game::Init, OpenGL driver only
//   chain->ActivateEffect(PostEffects::EPE_LENS); // runs the effect's activation once
//   chain->DesactivateEffect();                   // back to effect 0
//   chain->Reload();                              // after the OpenGL context was lost
//   delete chain;
//
// Effects with a parameter object: 0 "Null" and 8 "RadialBlur" of "PostEffect.bdae", 6 the
// material "LensAnimation" of the scene of "LensAnimation.bdae" (whose animation its
// activation rewinds). A missing file or effect leaves its slot empty (a log line); a
// number whose slot is empty is selected without running anything.
//
// Not here: drawing. PreDraw and PostDraw are hooks that draw nothing in this game, so
// neither the target nor the quads are ever drawn. Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "core/rect.h"

namespace strova {
namespace scene {
class CSceneManager;
class ISceneNode;
}  // namespace scene
namespace video {
class CMaterial;
class CVertexStreams;
class IMultipleRenderTarget;
class IRenderBuffer;
class ITexture;
class IVideoDriver;
}  // namespace video
}  // namespace strova

// The blur strength of the radial blur; nothing in the game changes it.
extern float k_BlurRadialValue;

class PostEffects {
 public:
  enum EPostEffects { EPE_NONE = -1, EPE_NULL = 0, EPE_LENS = 6, EPE_RADIAL_BLUR = 8, EPE_COUNT = 18 };
  enum { PYRAMID_LEVELS = 8, TARGET_WIDTH = 1024, TARGET_HEIGHT = 512 };

  // One effect's material and values. Apply would set the values into the material before
  // a draw; Activate runs when the effect is selected.
  class EffectParam {
   public:
    EffectParam();
    virtual ~EffectParam();
    virtual void Init(boost::intrusive_ptr<strova::video::CMaterial> material);
    virtual void Apply() {}
    virtual void Activate() {}
    virtual bool NeedsBufferRefresh() { return true; }
    // A parameter id of the material's renderer, 0xffff when it has none.
    uint16_t ParameterID(const char* name) const;

    boost::intrusive_ptr<strova::video::CMaterial> m_material;
    float m_textureMatrix[16];
    bool m_enabled;
    uint16_t m_textureMatrixId;
  };

  class EffectParamNull : public EffectParam {};

  // The lens distortion: a normal map "sphere_normal.tga" as "texture1" and four values.
  class EffectParamLens : public EffectParam {
   public:
    explicit EffectParamLens(PostEffects* owner) : m_owner(owner) {}
    void Init(boost::intrusive_ptr<strova::video::CMaterial> material) override;
    void Apply() override;
    // Rewinds the lens scene's animation to its start.
    void Activate() override;

    PostEffects* m_owner;
    float m_scale = -0.25f, m_uvScale = 1.0f, m_offsetX = 0.03125f, m_offsetY = 0.1875f;
    uint16_t m_scaleId = 0xffff, m_uvScaleId = 0xffff, m_offsetXId = 0xffff, m_offsetYId = 0xffff;
  };

  class EffectParamRadialBlur : public EffectParam {
   public:
    void Init(boost::intrusive_ptr<strova::video::CMaterial> material) override;
    void Apply() override;

    float m_centerX = 0.50731f, m_centerY = 0.33222f, m_scale = 0.0f;
    uint16_t m_centerXId = 0xffff, m_centerYId = 0xffff, m_scaleId = 0xffff;
  };

  // One quad: four vertices of position x, y, z and texture u, v.
  struct SQuadVertex {
    float X, Y, Z, U, V;
  };

  explicit PostEffects(strova::scene::CSceneManager* manager);
  virtual ~PostEffects();

  // -1 to 17; any other number deactivates.
  void SetEffect(int effect);
  // 0 to 17; any other number (-1 included) deactivates.
  void ActivateEffect(int effect);
  // Selects effect 0.
  void DesactivateEffect();
  int GetCurrentEffect() const { return m_currentEffect; }
  // Null when no effect is selected or the effect has no parameter object.
  EffectParam* GetActiveEffectParam() const;
  EffectParam* GetEffectParam(int effect) const;
  // A new target, colour texture and depth buffer, bound again to the effects.
  void Reload();
  void SetScreenRatio(float ratio);
  void PreDraw() {}
  void PostDraw() {}

  static int k_screenSize[2];
  static int m_textureSize[2];

  strova::scene::CSceneManager* m_sceneManager;
  int m_currentEffect;
  EffectParam* m_effectParams[EPE_COUNT];
  boost::intrusive_ptr<strova::video::IMultipleRenderTarget> m_renderTarget;
  boost::intrusive_ptr<strova::video::ITexture> m_colorTexture;
  boost::intrusive_ptr<strova::video::IRenderBuffer> m_depthBuffer;
  strova::scene::ISceneNode* m_lensScene;
  boost::intrusive_ptr<strova::video::CVertexStreams> m_pyramidQuads[PYRAMID_LEVELS];
  boost::intrusive_ptr<strova::video::CVertexStreams> m_screenQuad;
  strova::core::rect<int> m_fullRect;
  strova::core::rect<int> m_scaledRect;
  strova::core::rect<int> m_scaledRect2;
  float m_ratio;

 private:
  strova::video::IVideoDriver* driver() const;
  void readScreenSize();
  // The colour texture, depth buffer and target; option 16 is handled by the caller.
  void createTarget();
  void setRectangles(float ratio);
  boost::intrusive_ptr<strova::video::CVertexStreams> createQuad();
  void loadPostEffects();
  void loadLens();
  // The colour texture's handle dropped and the texture removed from the manager.
  void releaseTarget();
  // A texture (the colour texture, or none) as a texture parameter of an effect's
  // material; of all three effects that sample the target.
  void bindColorTexture(int effect, const char* parameter, const boost::intrusive_ptr<strova::video::ITexture>& texture);
  void bindColorTextures(const boost::intrusive_ptr<strova::video::ITexture>& texture);
  void writeQuad(const boost::intrusive_ptr<strova::video::CVertexStreams>& quad, const SQuadVertex* vertices);
  void select(int effect);
};

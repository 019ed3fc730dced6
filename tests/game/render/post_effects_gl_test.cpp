// The post-effect chain on Mesa through the OpenGL ES 2 driver: its off-screen target as
// OpenGL reports it, its quads against a python3 computation of their rules, the effect
// selection with the lens animation's timeline read back, a real context loss followed by
// Reload, and the missing sample files.
#include <GLES3/gl31.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <kestrhost/log_capture.h>

#include "collada/database/CColladaDatabase.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/PostEffects.h"
#include "io/IFileSystem.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ITimelineController.h"
#include "scene/SceneServiceHooks.h"
#include "support/AssetSceneWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/PostEffectSamples.h"
#include "support/TempDataFolder.h"
#include "video/CVertexStreams.h"
#include "video/IBuffer.h"
#include "video/gles2/CCommonGLDriverBase.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace video {
namespace test {
namespace {

// Shared ground for the chain's tests: SetUp makes the folder, file manager and scene manager,
// chain() builds the object under test on first use, and TearDown takes everything apart in the
// opposite order. Derived fixtures change only the screen size or whether the sample files exist.
class PostEffectsGLTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    // The base fixture may skip or fail, and a return here leaves the pointers null. GoogleTest
    // still calls TearDown after that, which is why TearDown tests m_device, m_smgr and m_files
    // before using them.
    if (IsSkipped() || HasFatalFailure()) return;
    scene::detail::resetSceneServiceHooks();
    // Both settings are statics that outlive a test, and tests below overwrite them, so they are
    // saved here and put back in TearDown.
    m_savedRatio = DeviceConfig::s_renderTargetScreenRatio;
    m_savedLowRes = DeviceConfig::s_isLowResPlatform;
    ASSERT_TRUE(kestrtest::writeDefaultEffects(m_data.path()));
    if (writeSamples()) {
      ASSERT_TRUE(kestrtest::writePostEffectFiles(m_data.path()));
    }
    io::IFileSystem* fs = m_device->getFileSystem();
    // Kept as a copy of the text. A null directory leaves the string empty, and TearDown then
    // skips the change back.
    if (const char* directory = fs->getWorkingDirectory()) m_savedDirectory = directory;
    // Files are opened by bare name, such as "object.bdae", so the temporary folder has to be the
    // working directory before anything is loaded.
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(m_data.path().c_str()));
    m_files = collada::createResFileManager(m_device);
    m_smgr = new CustomSceneManager(driver(), nullptr, nullptr, nullptr, nullptr);
    m_device->borrowDriverAndScene(driver(), m_smgr);
  }
  void TearDown() override {
    // The chain was built on m_smgr, so it goes before the scene manager does. Deleting null is
    // harmless when a test never called chain().
    delete m_chain;
    // The device is made to forget the borrowed driver and scene manager before the latter is
    // dropped, so that it holds no pointer to a dead object.
    if (m_device) m_device->borrowDriverAndScene(nullptr, nullptr);
    if (m_smgr) m_smgr->drop();
    if (m_files) collada::dropResFileManager(m_files);
    if (m_device && !m_savedDirectory.empty())
      m_device->getFileSystem()->changeWorkingDirectoryTo(m_savedDirectory.c_str());
    DeviceConfig::s_renderTargetScreenRatio = m_savedRatio;
    DeviceConfig::s_isLowResPlatform = m_savedLowRes;
    scene::detail::resetSceneServiceHooks();
    // The base teardown comes last because the steps above still use m_device.
    GLDriverFixture::TearDown();
  }
  // Called from SetUp rather than from a constructor, so an override in a derived fixture takes
  // effect.
  virtual bool writeSamples() const { return true; }

  // Built on the first call and shared by later ones. This lets a test set DeviceConfig, add files
  // or start a log capture before construction; anything meant to affect construction must come
  // before the first call, including indirect ones through boundTexture or lensTimeline.
  PostEffects* chain() {
    if (!m_chain) m_chain = new PostEffects(m_smgr);
    return m_chain;
  }
  // Takes the timeline of the first animator only. Null means that there is no lens scene or that
  // it has no animators, so callers must check before use.
  scene::ITimelineController* lensTimeline() {
    scene::ISceneNode* lens = chain()->m_lensScene;
    if (!lens || lens->getAnimators().empty()) return nullptr;
    return (*lens->getAnimators().begin())->getTimelineCtrl();
  }
  // Reads back what the effect's material really holds, looking the parameter up by name. An empty
  // slot or a missing material gives a null pointer instead of a crash.
  boost::intrusive_ptr<ITexture> boundTexture(int effect, const char* parameter) {
    PostEffects::EffectParam* param = chain()->GetEffectParam(effect);
    boost::intrusive_ptr<ITexture> texture;
    if (param && param->m_material) param->m_material->getParameter(param->ParameterID(parameter), 0u, texture);
    return texture;
  }
  // The target's attachments and the colour texture as OpenGL reports them, with the
  // target bound.
  struct STargetReport {
    // Zero is not an accepted value for any of these fields in expectCompleteTarget, so a query
    // that writes nothing shows up as a failure.
    GLenum Status = 0;
    GLint ColourType = 0, TextureWidth = 0, TextureHeight = 0, TextureFormat = 0, MinFilter = 0, MagFilter = 0;
    GLint DepthType = 0, DepthFormat = 0, DepthWidth = 0, DepthHeight = 0;
  };
  STargetReport reportTarget() {
    STargetReport r;
    driver()->beginScene();
    // Pushing the target binds its framebuffer, which the GL_FRAMEBUFFER queries below need. The
    // pop has to come before endScene.
    driver()->pushRenderTarget(chain()->m_renderTarget);
    r.Status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    GLint texture = 0, depth = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &r.ColourType);
    // The attachment's object name is the OpenGL id, needed because size, format and filters can
    // only be asked of a bound texture or renderbuffer.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &r.DepthType);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &depth);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    // Level queries entered OpenGL ES with 3.1, hence the gl31.h header although the driver under
    // test is the ES 2 one.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &r.TextureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &r.TextureHeight);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &r.TextureFormat);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &r.MinFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &r.MagFilter);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(depth));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &r.DepthFormat);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &r.DepthWidth);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &r.DepthHeight);
    // Ties the two views together: the texture OpenGL has attached must be the very one the chain
    // hands to its effects.
    EXPECT_EQ(static_cast<GLuint>(texture),
              static_cast<CCommonGLDriverBase::CTextureBase*>(chain()->m_colorTexture.get())->getTextureName());
    // The bindings above went behind the driver's back.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The driver's record of bound objects is stale after the direct calls, so it is cleared
    // before the pop makes the driver work with its state again.
    driver()->resetStateCache();
    driver()->popRenderTarget();
    driver()->endScene();
    // An OpenGL call that is refused only records an error, so this catches a rejected query that
    // would otherwise pass silently.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    return r;
  }
  // Used both on a new chain and after a context loss, so the remade target is held to the same
  // size, formats and filters as the first.
  void expectCompleteTarget() {
    const STargetReport r = reportTarget();
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), r.Status);
    EXPECT_EQ(GL_TEXTURE, r.ColourType);
    EXPECT_EQ(1024, r.TextureWidth);
    EXPECT_EQ(512, r.TextureHeight);
    // Implementations may report the unsized or the sized name for the same format, so either is
    // accepted.
    EXPECT_TRUE(r.TextureFormat == GL_RGBA || r.TextureFormat == GL_RGBA8) << std::hex << r.TextureFormat;
    EXPECT_EQ(GL_NEAREST, r.MinFilter);
    EXPECT_EQ(GL_LINEAR, r.MagFilter);
    EXPECT_EQ(GL_RENDERBUFFER, r.DepthType);
    EXPECT_EQ(GL_DEPTH_COMPONENT16, r.DepthFormat);
    EXPECT_EQ(1024, r.DepthWidth);
    EXPECT_EQ(512, r.DepthHeight);
  }

  // As a member it is destroyed after TearDown, so the files stay available for as long as the
  // chain and the file manager exist.
  kestrtest::TempDataFolder m_data;
  std::string m_savedDirectory;
  collada::CResFileManager* m_files = nullptr;
  // The fixture holds the reference from new and gives it up with drop(), unlike m_chain, which is
  // deleted.
  CustomSceneManager* m_smgr = nullptr;
  PostEffects* m_chain = nullptr;
  float m_savedRatio = 1.0f;
  bool m_savedLowRes = false;
};

TEST_F(PostEffectsGLTest, TheTargetIsA1024By512ColourTextureWithADepth16Buffer) {
  // Must precede expectCompleteTarget, whose call to chain() creates the target. The two checks
  // after it show that the target has a single level and that the driver's option is on again, or
  // still on, afterwards.
  driver()->setOption(16, true);  // mipmaps on: the target is made without them
  expectCompleteTarget();
  EXPECT_NE(0u, driver()->getOptions() & 16u);
  EXPECT_EQ(1, chain()->m_colorTexture->getMipmapCount());
  EXPECT_STREQ("MRTColorTarget", chain()->m_colorTexture->getName().c_str());
  // Every effect samples it.
  EXPECT_EQ(chain()->m_colorTexture, boundTexture(PostEffects::EPE_NULL, "texture0"));
  EXPECT_EQ(chain()->m_colorTexture, boundTexture(PostEffects::EPE_RADIAL_BLUR, "texture0"));
  EXPECT_EQ(chain()->m_colorTexture, boundTexture(PostEffects::EPE_LENS, "DiffuseMap"));
  // The lens's normal map, linear and clamped, and its values.
  boost::intrusive_ptr<ITexture> normals = boundTexture(PostEffects::EPE_LENS, "texture1");
  // Fatal, because the following lines dereference the pointer.
  ASSERT_TRUE(normals);
  EXPECT_EQ(ETFT_LINEAR, normals->getMinFilter());
  EXPECT_EQ(ETFT_LINEAR, normals->getMagFilter());
  EXPECT_EQ(ETC_CLAMP_TO_EDGE, normals->getWrapS());
  EXPECT_EQ(ETC_CLAMP_TO_EDGE, normals->getWrapT());
  auto* lens = static_cast<PostEffects::EffectParamLens*>(chain()->GetEffectParam(PostEffects::EPE_LENS));
  EXPECT_FLOAT_EQ(-0.25f, lens->m_scale);
  EXPECT_FLOAT_EQ(0.1875f, lens->m_offsetY);
  EXPECT_NE(0xffff, lens->m_scaleId);
  EXPECT_NE(0xffff, lens->m_textureMatrixId);
  // Apply is expected to carry m_scale into the material, so the value is read back through the
  // parameter id instead of from the field.
  lens->Apply();
  float scale = 0;
  EXPECT_TRUE(lens->m_material->getParameter(lens->m_scaleId, 0u, scale));
  EXPECT_FLOAT_EQ(-0.25f, scale);
  // Effect 0 is current; a low-resolution device starts with none.
  EXPECT_EQ(0, chain()->GetCurrentEffect());
  // The flag matters at construction, so a second object is built while the first keeps its
  // effect. Being a local, it is destroyed before TearDown drops the scene manager it uses.
  DeviceConfig::s_isLowResPlatform = true;
  PostEffects lowRes(m_smgr);
  EXPECT_EQ(-1, lowRes.GetCurrentEffect());
}

// A rewind is detected through the clock: the timeline is put at 700 before each call, so it reads
// 0 afterwards if the call rewound it and 700 if not.
TEST_F(PostEffectsGLTest, SelectionRunsTheActivationOnlyOnAChange) {
  scene::ITimelineController* timeline = lensTimeline();
  ASSERT_NE(nullptr, timeline);
  EXPECT_FALSE(timeline->getLoop());
  // Each step: the call, the number after it, whether the lens was rewound.
  struct Step {
    char Call;  // 's' SetEffect, 'a' ActivateEffect, 'd' DesactivateEffect
    int Effect;
    int Current;
    bool Rewound;
    // Whether an active parameter object exists. A number can be current without one, as 3 and 17
    // are.
    bool HasParam;
  };
  // Only a move to 6 from another number rewinds: the first step does, the repeat does not, and
  // going to 0 and back does again. The two calls differ on -1: SetEffect stores it, while
  // ActivateEffect goes from 6 to 0. From 0, the numbers 18 and -2 leave 0 current.
  const Step steps[] = {
      {'a', 6, 6, true, true},   {'a', 6, 6, false, true},  {'a', 0, 0, false, true}, {'a', 6, 6, true, true},
      {'s', 6, 6, false, true},  {'s', -1, -1, false, false}, {'s', 6, 6, true, true}, {'d', 0, 0, false, true},
      {'s', 18, 0, false, true}, {'a', 6, 6, true, true},   {'a', -1, 0, false, true}, {'s', -2, 0, false, true},
      {'a', 18, 0, false, true}, {'a', 3, 3, false, false}, {'s', 17, 17, false, false}, {'s', 8, 8, false, true},
      {'d', 0, 0, false, true},  {'a', 0, 0, false, true},
  };
  // Each step starts from the effect the previous one left, so the rows depend on their order and
  // a row inserted in the middle can change what later rows should expect.
  for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
    const Step& s = steps[i];
    timeline->jumpTo(700);
    if (s.Call == 's')
      chain()->SetEffect(s.Effect);
    else if (s.Call == 'a')
      chain()->ActivateEffect(s.Effect);
    else
      chain()->DesactivateEffect();
    EXPECT_EQ(s.Current, chain()->GetCurrentEffect()) << "step " << i;
    EXPECT_EQ(s.Rewound ? 0 : 700, timeline->getTime()) << "step " << i;
    EXPECT_EQ(s.HasParam, chain()->GetActiveEffectParam() != nullptr) << "step " << i;
  }
}

TEST_F(PostEffectsGLTest, ReloadAfterAContextLossBindsTheNewTargetEverywhere) {
  PostEffects* c = chain();
  // A bare pointer, compared but not dereferenced, so that the test itself does not keep the old
  // target alive.
  ITexture* old = c->m_colorTexture.get();
  // Held by reference, so equality at the end means the same quad object and not a new one at a
  // reused address.
  boost::intrusive_ptr<CVertexStreams> screen = c->m_screenQuad;
  const unsigned int texturesBefore = driver()->getTextureManager()->getTextureCount();
  ASSERT_TRUE(loseAndRestoreContext());
  // The application's resume: the driver re-initialised, its textures reloaded, then the
  // chain.
  driver()->resetTexturesLoader();
  // The order matters: the context must be back before the driver is initialised, and the driver
  // ready before textures are loaded into it.
  ASSERT_TRUE(driver()->ReinitDriver());
  // Each call does part of the work and returns true while there is more, so the loop body is
  // empty.
  while (driver()->reloadTexturesData()) {
  }
  kestrhost::LogCapture log;
  c->Reload();
  EXPECT_TRUE(log.contains("PostEffects", "render target made again"));
  EXPECT_NE(old, c->m_colorTexture.get());
  EXPECT_STREQ("MRTColorTarget", c->m_colorTexture->getName().c_str());
  // An unchanged count means the new target replaced the old one in the manager instead of being
  // added beside it.
  EXPECT_EQ(texturesBefore, driver()->getTextureManager()->getTextureCount());
  EXPECT_EQ(c->m_colorTexture, boundTexture(PostEffects::EPE_NULL, "texture0"));
  EXPECT_EQ(c->m_colorTexture, boundTexture(PostEffects::EPE_RADIAL_BLUR, "texture0"));
  EXPECT_EQ(c->m_colorTexture, boundTexture(PostEffects::EPE_LENS, "DiffuseMap"));
  EXPECT_EQ(screen, c->m_screenQuad);  // the quads stay
  expectCompleteTarget();
}

// Effect names are the engine's across every loaded file: a textured scene loaded after
// the lens animation draws with its own effect's parameters, the lens's own effect keeping
// "DiffuseMap".
TEST_F(PostEffectsGLTest, AnObjectSceneLoadedAfterTheLensKeepsItsOwnEffect) {
  // This call to chain() loads the lens animation, which puts its effects in place before the
  // object's file is opened below.
  ASSERT_NE(nullptr, chain()->m_lensScene);
  m_data.write("object.bdae", kestrtest::assetSceneBytes());
  const kestrtest::SAssetScene scene;
  m_data.write("tex.tga", kestrtest::solidTga(scene.TextureColour));
  collada::CColladaDatabase db("object.bdae");
  collada::CRootSceneNode* root = db.constructScene(driver());
  ASSERT_NE(root, nullptr);
  scene::ISceneNode* mesh = root->getSceneNodeFromType(collada::ESNT_COLLADA_MESH);
  ASSERT_NE(mesh, nullptr);
  const boost::intrusive_ptr<CMaterial> textured = mesh->getMaterial(0);
  ASSERT_TRUE(textured && textured->Renderer);
  // Had the object been given the lens's effect, its renderer would lack "Tex". The checks on the
  // lens cover the opposite mix-up, and the last one demands two separate renderers.
  EXPECT_NE(0xffff, textured->Renderer->getParameterID("Tex")) << textured->Renderer->Name;
  PostEffects::EffectParam* lens = chain()->GetEffectParam(PostEffects::EPE_LENS);
  ASSERT_TRUE(lens && lens->m_material);
  EXPECT_NE(0xffff, lens->m_material->Renderer->getParameterID("DiffuseMap"));
  EXPECT_NE(lens->m_material->Renderer, textured->Renderer);
  // The test owns the constructed scene's root and releases it here.
  root->drop();
}

// The quads of one screen size at ratios 1.0 and 0.75 against the python computation.
class PostEffectsQuadsGLTest : public PostEffectsGLTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // Set in the constructor because SetUp, which runs later, needs the size in place. GoogleTest
  // makes GetParam() available by then.
  PostEffectsQuadsGLTest() {
    m_screenWidth = GetParam().first;
    m_screenHeight = GetParam().second;
  }
  bool writeSamples() const override { return false; }
  // Runs the script through the shell and reads numbers until one fails to parse. If the script
  // cannot run, the list comes back empty or short and the caller's check on 180 values fails, so
  // a missing python3 is not taken for a match.
  static std::vector<float> expected(int w, int h, float ratio) {
    const std::string command = std::string("python3 ") + KESTR_SOURCE_DIR +
                                "/tests/game/render/oracle/post_effect_quads.py " + std::to_string(w) + " " +
                                std::to_string(h) + " " + std::to_string(ratio);
    std::vector<float> values;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      double v = 0;
      while (std::fscanf(pipe, "%lf", &v) == 1) values.push_back(static_cast<float>(v));
      pclose(pipe);
    }
    return values;
  }
  // Collects 20 floats a quad from the start of stream 0's buffer, the screen quad first and then
  // the pyramid quads. The order has to match the script's output, since values are compared by
  // index.
  std::vector<float> written() {
    std::vector<float> values;
    auto add = [&](const boost::intrusive_ptr<CVertexStreams>& quad) {
      const SVertexStream* s = quad->getStreams();
      const float* f = static_cast<const float*>(s[0].Buffer->getData());
      values.insert(values.end(), f, f + 20);
    };
    add(chain()->m_screenQuad);
    for (const auto& quad : chain()->m_pyramidQuads) add(quad);
    return values;
  }
};

TEST_P(PostEffectsQuadsGLTest, QuadsFollowTheRulesAtBothRatios) {
  const int w = GetParam().first, h = GetParam().second;
  // Set before chain() builds the object, so the result does not depend on what the static held
  // earlier.
  DeviceConfig::s_renderTargetScreenRatio = 1.0f;
  PostEffects* c = chain();
  EXPECT_EQ(w, PostEffects::k_screenSize[0]);
  EXPECT_EQ(h, PostEffects::k_screenSize[1]);
  for (float ratio : {1.0f, 0.75f}) {
    c->SetScreenRatio(ratio);
    const std::vector<float> want = expected(w, h, ratio);
    const std::vector<float> got = written();
    // Nine quads of 20 values: the screen quad and eight pyramid quads. Both sizes are checked
    // first because the loop indexes the two lists together.
    ASSERT_EQ(180u, want.size());
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(want[i], got[i], 1e-6) << w << "x" << h << " at " << ratio << ": quad " << i / 20 << ", value "
                                         << i % 20;
    // The cast drops the fraction: a width of 854 at 0.75 is 640.5 and must give 640.
    EXPECT_EQ(static_cast<int>(w * ratio), c->m_scaledRect.LowerRightCorner.X);
    EXPECT_EQ(static_cast<int>(h * ratio), c->m_scaledRect2.LowerRightCorner.Y);
    // The texture keeps its size at either ratio; only the scaled rectangles follow the ratio.
    EXPECT_EQ(1024, PostEffects::m_textureSize[0]);
    EXPECT_EQ(512, PostEffects::m_textureSize[1]);
  }
  EXPECT_EQ(w, c->m_fullRect.LowerRightCorner.X);
  // The stored ratio changes nothing.
  const std::vector<float> before = written();
  // A marker no calculation would produce. If the repeated 0.75 were not recognised, the corner
  // would be worked out again, to 600 on an 800 wide screen, and the marker would be lost.
  c->m_scaledRect.LowerRightCorner.X = -5;
  c->SetScreenRatio(0.75f);
  EXPECT_EQ(-5, c->m_scaledRect.LowerRightCorner.X);
  EXPECT_EQ(before, written());
}

INSTANTIATE_TEST_SUITE_P(Screens, PostEffectsQuadsGLTest,
                         ::testing::Values(std::make_pair(800, 480), std::make_pair(854, 480),
                                           std::make_pair(1280, 720)));

// No "PostEffect.bdae" nor "LensAnimation.bdae": every slot stays empty, each named in the
// log, and selecting any number only changes it.
class PostEffectsWithoutFilesGLTest : public PostEffectsGLTest {
 protected:
  // Both tests of this fixture start in a folder without the two files, and the second writes its
  // own "PostEffect.bdae".
  bool writeSamples() const override { return false; }
};

TEST_F(PostEffectsWithoutFilesGLTest, MissingFilesLeaveTheirSlotsEmpty) {
  // Started before chain(), because the messages appear while the chain is constructed.
  kestrhost::LogCapture log;
  PostEffects* c = chain();
  EXPECT_TRUE(log.contains("PostEffects", "no \"PostEffect.bdae\""));
  EXPECT_TRUE(log.contains("PostEffects", "no \"LensAnimation.bdae\""));
  for (int e = 0; e < PostEffects::EPE_COUNT; ++e) EXPECT_EQ(nullptr, c->GetEffectParam(e)) << e;
  for (int e : {6, 8, 3, 0}) {
    c->ActivateEffect(e);
    EXPECT_EQ(e, c->GetCurrentEffect());
  }
  // With no material to bind to, Reload must still get through and leave a target in place.
  c->Reload();
  EXPECT_TRUE(c->m_colorTexture);
}

TEST_F(PostEffectsWithoutFilesGLTest, AMissingEffectLeavesOnlyItsSlotEmpty) {
  kestrtest::CustomEffectsWriter blurOnly;
  const kestrtest::CustomEffectsWriter both = kestrtest::postEffectEffects();
  for (const kestrtest::SGameEffect& e : both.effects())
    if (e.Name == "RadialBlur") blurOnly.add(e);
  // Written before the first chain() call, which is when the file is read.
  ASSERT_TRUE(blurOnly.write(m_data.path(), "PostEffect.bdae"));
  kestrhost::LogCapture log;
  PostEffects* c = chain();
  EXPECT_TRUE(log.contains("PostEffects", "no effect \"Null\" in \"PostEffect.bdae\""));
  EXPECT_EQ(nullptr, c->GetEffectParam(PostEffects::EPE_NULL));
  ASSERT_NE(nullptr, c->GetEffectParam(PostEffects::EPE_RADIAL_BLUR));
  EXPECT_EQ(c->m_colorTexture, boundTexture(PostEffects::EPE_RADIAL_BLUR, "texture0"));
  // The effect current at the start is the one whose slot is empty here, so there is no active
  // parameter object even though the blur was loaded.
  EXPECT_EQ(nullptr, c->GetActiveEffectParam());
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova

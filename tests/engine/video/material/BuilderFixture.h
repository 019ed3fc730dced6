// Building material renderers through the renderer manager in tests: a recording driver
// with the dynamic light, ambient and fog globals registered the way the driver's
// initialisation registers them, a null shader manager, shaders with hand-made uniform
// tables, and a recorder of engine log lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EngineInit.h"
#include "engine/video/RecordingLogger.h"
#include "engine/video/texture/RecordingTexture.h"
#include "support/video/CRecordingVideoDriver.h"
#include "thread/this_thread.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/null/CNullShaderManager.h"
#include "video/shader/IShader.h"

namespace strova {
namespace video {
namespace test {

// Sets up what a material renderer builder needs and tears it down again in dependency order. Rows
// of SUniform describe shader stages, CUniformShader turns them into the tables the builder reads,
// and BuilderDriver supplies the global parameters that uniforms can refer to. BuilderFixture owns
// one set of these per test and wraps the begin, add pass and end calls. A test makes shaders
// first, feeds them to the manager, and then inspects the renderer or the recorded log lines. The
// shaders and managers hold the driver by raw pointer, so it is created before them and destroyed
// after them.
struct SUniform {
  const char* Name;
  unsigned Type;
  unsigned ValueType;
  unsigned SubID;
  unsigned ArraySize;
};

// A shader whose stage tables are given as they stand: the first automatic[s] uniforms of
// stage s are the engine-supplied ones, the rest are material uniforms.
class CUniformShader : public IShader {
 public:
  CUniformShader(uint16_t id, const char* name, IVideoDriver* driver, const std::vector<SUniform>& vertex,
                 const std::vector<SUniform>& fragment, uint16_t vertexAutomatic = 0, uint16_t fragmentAutomatic = 0,
                 uint8_t lowestLight = 255)
      : IShader(id, name, driver) {
    // Index 0 is the vertex stage and index 1 the fragment stage, in step with the automatic
    // counts below.
    const std::vector<SUniform>* stages[2] = {&vertex, &fragment};
    const uint16_t automatic[2] = {vertexAutomatic, fragmentAutomatic};
    for (int s = 0; s < 2; ++s) {
      // An empty table allocates nothing and leaves the stage as the base class set it up.
      if (stages[s]->empty()) continue;
      m_stages[s].Parameters = new SShaderParameterDef[stages[s]->size()];
      for (size_t i = 0; i < stages[s]->size(); ++i) {
        const SUniform& u = (*stages[s])[i];
        // The last argument is the uniform's position in its own stage, so numbering restarts at 0
        // for the fragment table.
        m_stages[s].Parameters[i] = SShaderParameterDef(core::SSharedString(u.Name, true),
                                                        static_cast<unsigned short>(u.Type),
                                                        static_cast<unsigned char>(u.ValueType),
                                                        static_cast<unsigned char>(u.SubID), u.ArraySize,
                                                        static_cast<unsigned>(i));
      }
      // Count covers the whole table, automatic uniforms included: five rows with two automatic
      // ones give Count 5 and AutomaticCount 2, which leaves rows 2 to 4 for the material.
      m_stages[s].Count = static_cast<unsigned short>(stages[s]->size());
      m_stages[s].AutomaticCount = automatic[s];
    }
    m_lowestLightIndex = lowestLight;
  }
  ~CUniformShader() override {
    // Releases the arrays made with new[] in the constructor; references obtained from
    // getParameters() end here too.
    for (SStageTable& stage : m_stages) delete[] stage.Parameters;
  }
  void releaseDriverSpecificResources() override {}
};

class BuilderDriver : public kestrtest::CRecordingVideoDriver {
 public:
  // A test can change this to have the manager see another driver type.
  uint32_t Type = 0;
  int BatchCacheReleases = 0;

  uint32_t getDriverType() const override { return Type; }
  // Counts the call and still forwards it, so the base driver's own behaviour is kept.
  void releaseBatchCache() override {
    ++BatchCacheReleases;
    kestrtest::CRecordingVideoDriver::releaseBatchCache();
  }

  // The globals of the driver's initialisation, in its order, for n dynamic lights.
  void registerGlobals(CGlobalMaterialParameterManager& globals, unsigned lights) {
    // The driver learns of the manager before any parameter is added to it.
    setGlobalParameterManager(&globals);
    DynamicLightSlots = static_cast<uint16_t>(lights);
    // With four lights this registers DynamicLight0 to DynamicLight3, with SubIDs 0 to 3 telling
    // them apart; the other globals use 255.
    for (unsigned k = 0; k < lights; ++k)
      globals.addParameter(("DynamicLight" + std::to_string(k)).c_str(), EPST_LIGHT, ESPVT_LIGHT, 1,
                           static_cast<uint8_t>(k));
    SceneAmbientLightId = globals.addParameter("SceneAmbientLight", EPST_SCENE_AMBIENT_LIGHT, ESPVT_COLORF, 1, 255);
    for (unsigned i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i);
      // Of each fog set, the driver remembers just the colour's id; density and start/end are
      // registered directly after it.
      FogColorIds[i] = globals.addParameter(("FogColor" + n).c_str(), EPST_FOG_COLOR, ESPVT_COLOR, 1, 255);
      globals.addParameter(("FogDensity" + n).c_str(), EPST_FOG_DENSITY, ESPVT_FLOAT, 1, 255);
      globals.addParameter(("FogStartEnd" + n).c_str(), EPST_FOG_START_END, ESPVT_FLOAT2, 1, 255);
    }
  }
};

class BuilderFixture : public ::testing::Test {
 protected:
  typedef CMaterialRendererManager::STemporaryID TID;

  void SetUp() override {
    // The engine's steps (the name bank that binding fills is released by the last exit)
    // and the shared strings.
    strova::detail::resetInitCount();
    strova::init();
    core::initSharedStringHeap(true);
    m_driver.reset(new BuilderDriver);
    m_globals.reset(new CGlobalMaterialParameterManager(m_driver.get()));
    // The globals exist before the renderer manager is constructed, so uniforms can be matched
    // against them from the first technique on.
    m_driver->registerGlobals(*m_globals, 4);
    m_shaders.reset(new CNullShaderManager);
    m_shaders->init(m_driver.get(), false);
    m_driver->shaderManager = m_shaders.get();
    m_manager.reset(new CMaterialRendererManager(m_driver.get()));
    // The recorder starts last, which keeps lines logged during the setup out of the tests'
    // counts.
    m_log.reset(new ScopedRecordingLogger);
  }
  // Undoes SetUp from the top down. Renderers go before the shaders they use, the kept shaders
  // before the driver they point to, and the string heap last, because parameter names live in it.
  void TearDown() override {
    m_log.reset();
    m_manager.reset();
    m_keep.clear();
    m_shaders.reset();
    m_globals->clearParameters();
    m_globals.reset();
    m_driver.reset();
    strova::exit();
    core::initSharedStringHeap(false);
  }

  boost::intrusive_ptr<IShader> shader(const std::vector<SUniform>& vertex, const std::vector<SUniform>& fragment = {},
                                       uint16_t vertexAutomatic = 0, uint8_t lowestLight = 255,
                                       const char* name = "shader") {
    // Ids start at 100 and follow the number of shaders kept so far: the first shader gets 100,
    // the second 101.
    boost::intrusive_ptr<IShader> s(new CUniformShader(static_cast<uint16_t>(m_keep.size() + 100), name,
                                                       m_driver.get(), vertex, fragment, vertexAutomatic, 0,
                                                       lowestLight));
    // The fixture's own reference keeps the shader alive until TearDown, even if the test drops
    // the returned pointer.
    m_keep.push_back(s);
    return s;
  }

  // The result refers into the shader's table, so it holds as long as the shader lives; u is not
  // checked against the stage's count.
  const SShaderParameterDef& uniform(const boost::intrusive_ptr<IShader>& s, E_SHADER_STAGE stage, uint16_t u) {
    return s->getParameters(stage)[u];
  }

  TID param(const char* name, unsigned type, unsigned valueType, uint32_t size, bool unique = true) {
    return m_manager->addParameterInternal(core::SSharedString(name, true), type, valueType, size, unique);
  }

  // Opens a renderer and one technique with one pass of s, and ends the technique.
  TID oneTechnique(const char* renderer, const boost::intrusive_ptr<IShader>& s, bool autoBind = false,
                   uint16_t lights = 0) {
    EXPECT_TRUE(m_manager->beginMaterialRenderer(renderer, true));
    EXPECT_TRUE(m_manager->beginTechnique("T", true));
    EXPECT_TRUE(m_manager->addRenderPass(s, detail::renderpass::SRenderState()));
    // The renderer is still open on return, so the caller can add techniques or parameters before
    // calling endMaterialRenderer().
    return m_manager->endTechnique(autoBind, lights);
  }

  const boost::intrusive_ptr<CMaterialRenderer>& renderer(uint16_t id) {
    return m_manager->getMaterialRenderers().get(id);
  }

  // An empty renderer registered under name (one pink technique).
  uint16_t registerNamed(const char* name) {
    EXPECT_TRUE(m_manager->beginMaterialRenderer(name, true));
    return m_manager->endMaterialRenderer();
  }

  // Matches any line that contains the text. A negative level accepts every severity, otherwise
  // the line's level must be equal.
  bool logged(const std::string& text, int level = -1) const {
    for (const auto& line : m_log->lines())
      if (line.second.find(text) != std::string::npos && (level < 0 || line.first == level)) return true;
    return false;
  }
  // Counts lines, not occurrences: a line containing the text twice counts once.
  int countLogged(const std::string& text) const {
    return static_cast<int>(std::count_if(m_log->lines().begin(), m_log->lines().end(), [&](const auto& line) {
      return line.second.find(text) != std::string::npos;
    }));
  }

  std::unique_ptr<BuilderDriver> m_driver;
  std::unique_ptr<CGlobalMaterialParameterManager> m_globals;
  std::unique_ptr<CNullShaderManager> m_shaders;
  std::unique_ptr<CMaterialRendererManager> m_manager;
  std::unique_ptr<ScopedRecordingLogger> m_log;
  std::vector<boost::intrusive_ptr<IShader>> m_keep;
};

}  // namespace test
}  // namespace video
}  // namespace strova

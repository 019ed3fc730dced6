// Building material renderers for tests the way the renderer builder hands them over: a
// technique list of pass records, parameter definitions laid out back to back, and the
// binding entries pass after pass. Shaders are table shaders with hand-built uniforms.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/video/texture/RecordingTexture.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace video {
namespace test {

// Builds finished material renderers directly from plain descriptions, without going through a
// renderer manager. A test lists techniques, their passes and the parameters, and renderer() turns
// them into the records and pointers that CMaterialRenderer::allocate takes. shader() supplies the
// shaders for the passes. SetUp opens the shared string heap before anything that stores a name,
// and TearDown closes it last.
struct STestPass {
  boost::intrusive_ptr<IShader> Shader;
  detail::renderpass::SRenderState State;
};

struct STestTechnique {
  const char* Name;
  std::vector<STestPass> Passes;
};

struct STestParameter {
  const char* Name;
  unsigned Type;
  unsigned ValueType;
  // Counts elements, not bytes; renderer() multiplies it by the size of the value type.
  uint32_t ArraySize;
};

class RendererFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    core::initSharedStringHeap(true);
    m_driver.reset(new kestrtest::CRecordingVideoDriver);
    m_globals.reset(new CGlobalMaterialParameterManager(m_driver.get()));
    m_driver->setGlobalParameterManager(m_globals.get());
  }
  void TearDown() override {
    // The globals go before the driver, whose pointer their manager was given.
    m_globals->clearParameters();
    m_globals.reset();
    m_driver.reset();
    core::initSharedStringHeap(false);
  }

  // A shader with the given numbers of material uniforms in each stage, each named
  // "v<i>" or "f<i>"; an automatic "Time" uniform comes first in stage 0.
  boost::intrusive_ptr<IShader> shader(uint16_t id, unsigned vertexUniforms, unsigned fragmentUniforms) {
    // The automatic uniform takes index 0 of stage 0, so "v0" sits at 1 there, while "f0" sits at
    // 0 of stage 1.
    std::vector<SShaderParameterDef> stages[2];
    stages[0].emplace_back(core::SSharedString("time", true), EPST_TIME, ESPVT_FLOAT, 255, 1, 0);
    for (unsigned i = 0; i < vertexUniforms; ++i)
      stages[0].emplace_back(core::SSharedString(("v" + std::to_string(i)).c_str(), true), EPST_CONSTANT,
                             ESPVT_FLOAT4, 255, 1, i + 1);
    for (unsigned i = 0; i < fragmentUniforms; ++i)
      stages[1].emplace_back(core::SSharedString(("f" + std::to_string(i)).c_str(), true), EPST_CONSTANT,
                             ESPVT_FLOAT4, 255, 1, i);
    return boost::intrusive_ptr<IShader>(
        new kestrtest::CTableShader(id, "shader", m_driver.get(), {}, stages[0], stages[1]));
  }

  boost::intrusive_ptr<CMaterialRenderer> renderer(const char* name, const std::vector<STestTechnique>& techniques,
                                                   const std::vector<STestParameter>& parameters,
                                                   const std::vector<uint16_t>& bindings, uint16_t id = 1) {
    // Sized up front and kept until the end of the method, because the technique records hold bare
    // pointers into these inner vectors.
    std::vector<std::vector<SRenderPass>> passes(techniques.size());
    detail::material_renderer_manager::STechniqueList list;
    for (size_t t = 0; t < techniques.size(); ++t) {
      for (const STestPass& p : techniques[t].Passes) {
        SRenderPass pass;
        pass.Shader = p.Shader;
        pass.RenderState = p.State;
        passes[t].push_back(pass);
      }
      STechnique technique;
      technique.Name = core::SSharedString(techniques[t].Name, true);
      technique.PassCount = static_cast<uint8_t>(passes[t].size());
      // The address is taken after the technique's last pass has been added; a later push_back
      // could move the array and leave the pointer dangling.
      technique.Passes = passes[t].data();
      list.push_back(technique);
    }
    std::vector<SShaderParameterDef> defs;
    // Runs along as a byte position. The first parameter starts at 0, the next at the first one's
    // ArraySize times its element size, and the final value is the size of the whole block.
    uint32_t offset = 0;
    for (const STestParameter& p : parameters) {
      defs.emplace_back(core::SSharedString(p.Name, true), static_cast<unsigned short>(p.Type),
                        static_cast<unsigned char>(p.ValueType), 255, p.ArraySize, offset);
      offset += p.ArraySize * detail::SShaderParameterTypeInspection::ValueTypeSize[p.ValueType];
    }
    std::vector<const SShaderParameterDef*> pointers;
    // Collected in a second loop because adding to defs can move the definitions already there.
    for (const SShaderParameterDef& d : defs) pointers.push_back(&d);
    return CMaterialRenderer::allocate(m_driver.get(), id, name, list, static_cast<uint16_t>(defs.size()),
                                       pointers.data(), offset, static_cast<uint16_t>(bindings.size()),
                                       bindings.data());
  }

  std::unique_ptr<kestrtest::CRecordingVideoDriver> m_driver;
  std::unique_ptr<CGlobalMaterialParameterManager> m_globals;
};

}  // namespace test
}  // namespace video
}  // namespace strova

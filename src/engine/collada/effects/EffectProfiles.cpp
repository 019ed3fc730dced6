// The two profiles' records and shaders, and the render-state mapping they share.
#include <cstdio>
#include <cstring>
#include <string>

#include "collada/database/CColladaFactory.h"
#include "collada/effects/EffectRenderers.h"
#include "collada/file/SceneRecords.h"
#include "video/gles2/CGLSLShaderManager.h"
#include "video/null/CNullShaderManager.h"

namespace strova {
namespace collada {

// The templates in the builder read both record layouts through these constants, so a layout
// difference needs no branch there. PassSize is the stride of a technique's pass list: if it does
// not match the records, passes after the first are read from the wrong place.
const uint32_t SProfileGLES2Traits::TechniquesOffset = rec::effect::ProgrammableTechniques;
const uint32_t SProfileGLES2Traits::ParamsOffset = rec::effect::ProgrammableParams;
const uint32_t SProfileGLES2Traits::PassSize = rec::ProgrammablePassSize;
const uint32_t SProfileGLES2Traits::StatesOffset = rec::pass::ProgrammableStates;
const uint32_t SProfileGLES2Traits::BindsOffset = rec::pass::ProgrammableBinds;
const uint32_t SProfileNullTraits::TechniquesOffset = rec::effect::FixedTechniques;
const uint32_t SProfileNullTraits::ParamsOffset = rec::effect::FixedParams;
const uint32_t SProfileNullTraits::PassSize = rec::FixedPassSize;
const uint32_t SProfileNullTraits::StatesOffset = rec::pass::FixedStates;
const uint32_t SProfileNullTraits::BindsOffset = rec::pass::FixedBinds;

namespace {
// Takes count bits starting at bit first. The count must stay below 32, because a shift by the
// full width of the word is undefined. With word 0x3000, first 12 and count 3, the shift gives 3
// and the mask 7 keeps it.
uint32_t bits(uint32_t word, unsigned first, unsigned count) { return (word >> first) & ((1u << count) - 1u); }
int g_fixedShaderCounter = 0;
}  // namespace

video::detail::renderpass::SRenderState renderStateFromBlock(const res::Record& block) {
  video::detail::renderpass::SRenderState s;
  // Gives members not assigned below, and any padding, a defined value instead of whatever lay on
  // the stack.
  std::memset(static_cast<void*>(&s), 0, sizeof(s));
  const uint8_t factors = block.u8(rec::states::BlendFactors);
  const uint32_t a = block.u32(rec::states::WordA);
  const uint32_t b = block.u32(rec::states::WordB);
  // One byte holds both factors, the source in the low four bits and the destination in the high
  // four: 0x76 gives source 6 and destination 7.
  s.BlendFactorSrc = factors & 0xf;
  s.BlendFactorDest = factors >> 4;
  // From word A only bits 12 to 14 and the top two are used: 0x40005000 gives BlendEquation 5 and
  // CullFace 1.
  s.BlendEquation = bits(a, 12, 3);
  s.CullFace = bits(a, 30, 2);
  // Word B is used from bit 12 to bit 30, with bit 24 passed over. For example, 0x00c03000 gives
  // DepthFunc 3 and sets DepthTestEnable and DepthMask.
  s.DepthFunc = bits(b, 12, 3);
  s.PolygonModeFront = bits(b, 15, 2);
  s.PolygonModeBack = bits(b, 17, 2);
  s.BlendEnable = bits(b, 19, 1);
  s.CullFaceEnable = bits(b, 20, 1);
  s.FrontFace = bits(b, 21, 1);
  s.DepthTestEnable = bits(b, 22, 1);
  s.DepthMask = bits(b, 23, 1);
  s.PolygonOffsetFillEnable = bits(b, 25, 1);
  s.PolygonOffsetLineEnable = bits(b, 26, 1);
  s.PolygonOffsetPointEnable = bits(b, 27, 1);
  s.SampleAlphaToCoverageEnable = bits(b, 28, 1);
  s.SampleCoverageEnable = bits(b, 29, 1);
  s.SampleCoverageInvert = bits(b, 30, 1);
  s.BlendColor = video::SColor(block.u32(rec::states::BlendColor));
  s.LineWidth = block.f32(rec::states::LineWidth);
  s.PointSize = block.f32(rec::states::PointSize);
  s.PolygonOffsetFactor = block.f32(rec::states::PolygonOffsetFactor);
  s.PolygonOffsetUnits = block.f32(rec::states::PolygonOffsetUnits);
  s.SampleCoverageValue = block.f32(rec::states::SampleCoverageValue);
  return s;
}

boost::intrusive_ptr<video::IShader> SProfileGLES2Traits::createShader(video::IShaderManager* manager,
                                                                       const CColladaDatabase& database,
                                                                       const res::Record& effect,
                                                                       const res::Record& technique,
                                                                       const res::Record& pass,
                                                                       CColladaFactory* factory) {
  video::CGLSLShaderManager* glsl = dynamic_cast<video::CGLSLShaderManager*>(manager);
  // The cast also yields null for a manager of another kind. The caller then adds the pass with a
  // null shader, and its binds find no uniform.
  if (!glsl) return nullptr;
  core::stringc vertexOptions, fragmentOptions;
  // The options are needed before the lookup because they are part of the shader's name: the same
  // two files with other options make another shader.
  factory->getShaderCompilerOptions(database, effect, technique, pass, vertexOptions, fragmentOptions);
  const char* vertex = pass.string(rec::pass::VertexShader).text();
  const char* fragment = pass.string(rec::pass::FragmentShader).text();
  core::stringc name(vertex);
  name += vertexOptions;
  name += fragment;
  name += fragmentOptions;
  // Passes with the same files and options share one shader, so it is created only the first time.
  boost::intrusive_ptr<video::IShader> known = glsl->getShader(name.c_str());
  if (known) return known;
  return glsl->createShader(name.c_str(), vertex, vertexOptions.c_str(), fragment, fragmentOptions.c_str(), nullptr,
                            nullptr);
}

// Hands out the current number and then steps it, so the first call in a process returns 0 and the
// second 1.
int SProfileNullTraits::nextShaderNumber() { return g_fixedShaderCounter++; }

void SProfileNullTraits::setNextShaderNumber(int number) { g_fixedShaderCounter = number; }

boost::intrusive_ptr<video::IShader> SProfileNullTraits::createShader(video::IShaderManager* manager,
                                                                      const CColladaDatabase&, const res::Record&,
                                                                      const res::Record&, const res::Record&,
                                                                      CColladaFactory*) {
  // Sized for any int, sign included.
  char name[16];
  // The number is taken before the manager is checked, so a call that returns null uses one up
  // too.
  std::snprintf(name, sizeof(name), "%d", nextShaderNumber());
  video::CNullShaderManager* null = dynamic_cast<video::CNullShaderManager*>(manager);
  return null ? null->createShader(name) : nullptr;
}

}  // namespace collada
}  // namespace strova

// The state cache's setters and appliers, the clears and the scene brackets.
#include <algorithm>

#include "IDevice.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/material/CMaterial.h"
#include "video/gles2/GLHeldCalls.h"
#include "video/gles2/GLMappingTables.h"

namespace strova {
namespace video {

using namespace detail::glmap;

namespace {
// Maps a colour byte to OpenGL's 0 to 1 range: 0 gives 0.0, 51 gives 0.2 and 255 exactly 1.0.
float byteToFloat(unsigned int byte) { return static_cast<float>(byte) / 255.0f; }
}  // namespace

template <class TDerived, class TFunctions>
CCommonGLDriver<TDerived, TFunctions>::CCommonGLDriver(IDevice* device, IShaderManager* shaderManager)
    : CCommonGLDriverBase(device, shaderManager), GL(detail::glFunctions()), StencilBits(0), BatchingBefore2D(false) {}

template <class TDerived, class TFunctions>
CCommonGLDriver<TDerived, TFunctions>::~CCommonGLDriver() {
  // Draws held back for a scene that never ended still reach OpenGL, before the names go.
  detail::CHeldGLCalls::makeHeldCalls();
  // The buffers are released while their names are still listed; the lists are emptied after that.
  clearBufferMap();
  // Render targets and textures that the driver's base releases after this point still
  // give their names back: they find nothing to release.
  HeldBufferNames.Names.clear();
  HeldTextureNames.Names.clear();
  HeldFramebufferNames.Names.clear();
  HeldRenderbufferNames.Names.clear();
}

// Sends the switch without comparing and without touching the cached flag. Callers do both: a
// caller that forgets to store the flag makes its next comparison work on an old value.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::enableCap(unsigned int cap, bool on) {
  if (on)
    GL.glEnable(cap);
  else
    GL.glDisable(cap);
  countStateCall(EIS_ENABLE, cap, on);
}

// Sends the colour unconditionally and leaves BlendColor to the caller, so that the setter, the
// pass states and resetStateCache can share it. The other issue functions follow the same rule.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::issueBlendColor(SColor c) {
  GL.glBlendColor(byteToFloat(c.getRed()), byteToFloat(c.getGreen()), byteToFloat(c.getBlue()),
                  byteToFloat(c.getAlpha()));
  countStateCall(EIS_BLEND_COLOR, 0, c.color);
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::issueClearColor(SColor c) {
  GL.glClearColor(byteToFloat(c.getRed()), byteToFloat(c.getGreen()), byteToFloat(c.getBlue()),
                  byteToFloat(c.getAlpha()));
  countStateCall(EIS_CLEAR_COLOR, 0, c.color);
}

// Sends the whole stencil test from StencilFuncWord: comparison in bits 0 to 7, reference in 8 to
// 15, read mask in 16 to 23. The word must be updated before the call, as OpenGL takes all three
// values at once.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::issueStencilFunc() {
  // The extra mask keeps the table index between 0 and 7 whatever the low byte holds.
  GL.glStencilFunc(CompareFuncMap[(StencilFuncWord & 0xff) & 7], static_cast<GLint>((StencilFuncWord >> 8) & 0xff),
                   (StencilFuncWord >> 16) & 0xff);
  countStateCall(EIS_STENCIL_FUNC, 0, StencilFuncWord);
}

// StencilOpWord holds three operations, one per byte, in the order glStencilOp takes them: stencil
// test failed, depth test failed, both passed. As with the function word, it must be up to date
// before the call.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::issueStencilOp() {
  GL.glStencilOp(StencilOpMap[(StencilOpWord & 0xff) & 7], StencilOpMap[((StencilOpWord >> 8) & 0xff) & 7],
                 StencilOpMap[((StencilOpWord >> 16) & 0xff) & 7]);
  countStateCall(EIS_STENCIL_OP, 0, StencilOpWord);
}

// Scissor and viewport are cached as logical rectangles together with this key. Equal rectangles
// under different keys can mean different window pixels, so a cached one counts as set only if
// both match.
template <class TDerived, class TFunctions>
uint32_t CCommonGLDriver<TDerived, TFunctions>::currentAreaKey() const {
  // The screen converts a rectangle by its orientation, an off-screen target takes it as it
  // is: the key of off-screen targets is one no orientation has, so a rectangle the screen
  // set at orientation 0 is not taken as set for a target, nor the other way round.
  return getRenderTargetCount() == 1 ? static_cast<uint32_t>(Orientation) : OffscreenAreaKey;
}

// Converts the logical rectangle for the current target and orientation, then sends it. Scissor
// and ScissorKey are left to the caller, which must store both.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::issueScissor(const core::rect<int>& area) {
  int x, y, width, height;
  fixUpScreenArea(area, x, y, width, height, true, false);
  // OpenGL refuses negative sizes; an inverted rectangle scissors everything away.
  GL.glScissor(x, y, width > 0 ? width : 0, height > 0 ? height : 0);
  countStateCall(EIS_SCISSOR, 0, x, y, width > 0 ? width : 0, height > 0 ? height : 0);
}

// The pattern of the setters in this file: return if the cache already has the value, flush, call
// OpenGL, store. The flush comes before the call because geometry still held in a batch was
// submitted under the old state and must be drawn with it.
#define STROVA_ENABLE_SETTER(Setter, Field, Cap)                   \
  template <class TDerived, class TFunctions>                      \
  void CCommonGLDriver<TDerived, TFunctions>::Setter(bool on) {    \
    if (Field == on) return;                                       \
    flush();                                                       \
    enableCap(Cap, on);                                            \
    Field = on;                                                    \
  }

STROVA_ENABLE_SETTER(setBlendEnable, BlendEnable, GL_BLEND)
STROVA_ENABLE_SETTER(setCullFaceEnable, CullFaceEnable, GL_CULL_FACE)
STROVA_ENABLE_SETTER(setDepthTestEnable, DepthTestEnable, GL_DEPTH_TEST)
STROVA_ENABLE_SETTER(setDitherEnable, DitherEnable, GL_DITHER)
STROVA_ENABLE_SETTER(setPolygonOffsetFillEnable, PolygonOffsetFillEnable, GL_POLYGON_OFFSET_FILL)
STROVA_ENABLE_SETTER(setSampleAlphaToCoverageEnable, SampleAlphaToCoverageEnable, GL_SAMPLE_ALPHA_TO_COVERAGE)
STROVA_ENABLE_SETTER(setSampleCoverageEnable, SampleCoverageEnable, GL_SAMPLE_COVERAGE)
STROVA_ENABLE_SETTER(setScissorEnable, ScissorEnable, GL_SCISSOR_TEST)
STROVA_ENABLE_SETTER(setStencilTestEnable, StencilTestEnable, GL_STENCIL_TEST)
#undef STROVA_ENABLE_SETTER

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setBlendColor(SColor colour) {
  // An equal value returns before the flush, so setting the same state again does not break up a
  // batch.
  if (BlendColor == colour) return;
  flush();
  issueBlendColor(colour);
  BlendColor = colour;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setClearColor(SColor colour) {
  if (ClearColor == colour) return;
  flush();
  issueClearColor(colour);
  ClearColor = colour;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setBlendEquation(E_BLEND_EQUATION equation) {
  // Out-of-range values are ignored without a flush and the cache stays as it was. The unsigned
  // cast catches negative values too, so the table is never indexed outside its range from here.
  if (BlendEquation == equation || static_cast<unsigned>(equation) > EBE_MAX) return;
  flush();
  GL.glBlendEquation(BlendEquationMap[equation]);
  countStateCall(EIS_BLEND_EQUATION, 0, equation);
  BlendEquation = equation;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setBlendFunc(E_BLEND_FACTOR source, E_BLEND_FACTOR destination) {
  if (static_cast<unsigned>(source) > EBF_SRC_ALPHA_SATURATE ||
      static_cast<unsigned>(destination) > EBF_SRC_ALPHA_SATURATE)
    return;
  // Both factors are packed into one word, source in the low byte, so that one comparison covers
  // the pair: source 1 with destination 2 gives 0x0201. restoreRenderState unpacks it the same
  // way.
  const uint16_t word = static_cast<uint16_t>(source | (destination << 8));
  if (BlendFunc == word) return;
  flush();
  GL.glBlendFunc(BlendFactorMap[source], BlendFactorMap[destination]);
  countStateCall(EIS_BLEND_FUNC, 0, word);
  BlendFunc = word;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setColorMask(bool red, bool green, bool blue, bool alpha) {
  // OpenGL takes the four channels in one call, so a change in one of them sends them all.
  if (ColorMask[0] == red && ColorMask[1] == green && ColorMask[2] == blue && ColorMask[3] == alpha) return;
  flush();
  GL.glColorMask(red, green, blue, alpha);
  countStateCall(EIS_COLOR_MASK, 0, red, green, blue, alpha);
  ColorMask[0] = red;
  ColorMask[1] = green;
  ColorMask[2] = blue;
  ColorMask[3] = alpha;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setCullFace(E_FACE_SIDE side) {
  if (CullFace == side || static_cast<unsigned>(side) >= EFS_COUNT) return;
  flush();
  GL.glCullFace(FaceCullingMap[side]);
  countStateCall(EIS_CULL_FACE, 0, side);
  CullFace = side;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setFrontFace(E_FACE_WINDING winding) {
  // Two windings are assumed, with values 0 and 1, which is what makes winding ^ 1 the opposite
  // one.
  if (FrontFace == winding || static_cast<unsigned>(winding) >= EFW_COUNT) return;
  flush();
  // Rendering into a texture flips the vertical axis, which reverses the winding.
  GL.glFrontFace(FaceWindingMap[RenderToTextureFlip ? (winding ^ 1) : winding]);
  countStateCall(EIS_FRONT_FACE, 0, RenderToTextureFlip ? (winding ^ 1) : winding);
  // The cache keeps the winding asked for, not the swapped one that was sent; CFramebuffer::bind
  // and restoreRenderState rely on this to work out the right one for the target in use.
  FrontFace = winding;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setDepthFunc(E_COMPARE_FUNC func) {
  if (DepthFunc == func || static_cast<unsigned>(func) > ECF_ALWAYS) return;
  flush();
  GL.glDepthFunc(CompareFuncMap[func]);
  countStateCall(EIS_DEPTH_FUNC, 0, func);
  DepthFunc = func;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setDepthMask(bool on) {
  if (DepthMask == on) return;
  flush();
  GL.glDepthMask(on);
  countStateCall(EIS_DEPTH_MASK, 0, on);
  DepthMask = on;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setClearDepth(float depth) {
  if (ClearDepth == depth) return;
  flush();
  GL.glClearDepthf(depth);
  countStateCall(EIS_CLEAR_DEPTH, 0, floatBits(depth));
  ClearDepth = depth;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setDepthRange(float nearValue, float farValue) {
  // Near and far travel in one call, so they are compared and stored as a pair.
  if (DepthRange[0] == nearValue && DepthRange[1] == farValue) return;
  flush();
  GL.glDepthRangef(nearValue, farValue);
  countStateCall(EIS_DEPTH_RANGE, 0, floatBits(nearValue), floatBits(farValue));
  DepthRange[0] = nearValue;
  DepthRange[1] = farValue;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setLineWidth(float width) {
  if (LineWidth == width) return;
  flush();
  GL.glLineWidth(width);
  countStateCall(EIS_LINE_WIDTH, 0, floatBits(width));
  LineWidth = width;
}

// Point size is a shader input and polygon modes are drawn in software: cache only.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setPointSize(float size) {
  PointSize = size;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setPolygonModeFront(E_POLYGON_MODE mode) {
  PolygonModeFront = mode;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setPolygonModeBack(E_POLYGON_MODE mode) {
  PolygonModeBack = mode;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setPolygonOffset(float factor, float units) {
  // The values are kept up to date even while the offset is disabled, so
  // setPolygonOffsetFillEnable can switch it on without sending them again.
  if (PolygonOffset[0] == factor && PolygonOffset[1] == units) return;
  flush();
  GL.glPolygonOffset(factor, units);
  countStateCall(EIS_POLYGON_OFFSET, 0, floatBits(factor), floatBits(units));
  PolygonOffset[0] = factor;
  PolygonOffset[1] = units;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setSampleCoverageInvert(bool on) {
  if (SampleCoverageInvert == on) return;
  flush();
  // glSampleCoverage takes value and inversion together. This setter sends the cached value along
  // with the new flag, and setSampleCoverageValue does the reverse.
  GL.glSampleCoverage(SampleCoverageValue, on);
  countStateCall(EIS_SAMPLE_COVERAGE, 0, floatBits(SampleCoverageValue), on);
  SampleCoverageInvert = on;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setSampleCoverageValue(float value) {
  if (SampleCoverageValue == value) return;
  flush();
  GL.glSampleCoverage(value, SampleCoverageInvert);
  countStateCall(EIS_SAMPLE_COVERAGE, 0, floatBits(value), SampleCoverageInvert);
  SampleCoverageValue = value;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setScissor(const core::rect<int>& area) {
  const uint32_t key = currentAreaKey();
  // The same rectangle is sent again when the key differs, for instance after a change from the
  // screen to an off-screen target.
  if (Scissor == area && ScissorKey == key) return;
  flush();
  issueScissor(area);
  Scissor = area;
  ScissorKey = key;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setStencilFunc(E_COMPARE_FUNC func) {
  if (static_cast<unsigned>(func) > ECF_ALWAYS || (StencilFuncWord & 0xff) == static_cast<uint32_t>(func)) return;
  flush();
  // The word is changed before issueStencilFunc, which reads comparison, reference and mask from
  // it; the other two bytes are kept. The same holds for the reference and mask setters below.
  StencilFuncWord = (StencilFuncWord & ~0xffu) | func;
  issueStencilFunc();
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setStencilFuncRef(unsigned char ref) {
  if (((StencilFuncWord >> 8) & 0xff) == ref) return;
  flush();
  // Replaces bits 8 to 15: with a reference of 5, 0x00FF0107 becomes 0x00FF0507.
  StencilFuncWord = (StencilFuncWord & ~0xff00u) | (static_cast<uint32_t>(ref) << 8);
  issueStencilFunc();
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setStencilFuncMask(unsigned char mask) {
  if (((StencilFuncWord >> 16) & 0xff) == mask) return;
  flush();
  // Replaces bits 16 to 23. This is the mask applied when comparing; the mask for writing is
  // StencilMask, set by setStencilMask.
  StencilFuncWord = (StencilFuncWord & ~0xff0000u) | (static_cast<uint32_t>(mask) << 16);
  issueStencilFunc();
}

// Each setter owns one byte of StencilOpWord, found by its shift: operation 2 at shift 8 turns
// 0x00000000 into 0x00000200. The unused top byte is kept. The flush comes before the word
// changes, and issueStencilOp then sends all three.
#define STROVA_STENCIL_OP_SETTER(Setter, Shift)                                                         \
  template <class TDerived, class TFunctions>                                                           \
  void CCommonGLDriver<TDerived, TFunctions>::Setter(E_STENCIL_OP op) {                                 \
    if (static_cast<unsigned>(op) > ESO_INVERT || ((StencilOpWord >> Shift) & 0xff) == static_cast<uint32_t>(op)) \
      return;                                                                                           \
    flush();                                                                                            \
    StencilOpWord = (StencilOpWord & ~(0xffu << Shift)) | (static_cast<uint32_t>(op) << Shift);         \
    issueStencilOp();                                                                                   \
  }

STROVA_STENCIL_OP_SETTER(setStencilOpFail, 0)
STROVA_STENCIL_OP_SETTER(setStencilOpZFail, 8)
STROVA_STENCIL_OP_SETTER(setStencilOpZPass, 16)
#undef STROVA_STENCIL_OP_SETTER

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setStencilMask(unsigned char mask) {
  // This mask limits what glClear writes to the stencil buffer as well as what draws write, which
  // is why clearBuffers lifts it for a while.
  if (StencilMask == mask) return;
  flush();
  GL.glStencilMask(mask);
  countStateCall(EIS_STENCIL_MASK, 0, mask);
  StencilMask = mask;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setClearStencil(unsigned char value) {
  if (ClearStencil == value) return;
  flush();
  GL.glClearStencil(value);
  countStateCall(EIS_CLEAR_STENCIL, 0, value);
  ClearStencil = value;
}

// Makes the rectangle current for the bound target. Unlike the other setters it flushes even when
// nothing changes.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setViewportImpl(const core::rect<int>& viewport) {
  flush();
  const uint32_t key = currentAreaKey();
  if (Viewport == viewport && ViewportKey == key) return;
  int x, y, width, height;
  // A rectangle that cannot be converted leaves OpenGL and the cache as they were, so the next
  // call with a valid one is compared with what is really set.
  if (!fixUpScreenArea(viewport, x, y, width, height, false, false)) return;
  GL.glViewport(x, y, width, height);
  countStateCall(EIS_VIEWPORT, 0, x, y, width, height);
  // Compared before Viewport is overwritten; afterwards both sizes would be equal and the 2D
  // projection would not follow.
  const bool resized = Viewport.getWidth() != viewport.getWidth() || Viewport.getHeight() != viewport.getHeight();
  Viewport = viewport;
  ViewportKey = key;
  // The 2D projection follows the viewport's size, not its position, so a move alone needs no new
  // one. It is set after the cache holds the new rectangle.
  if (is2DMode() && resized) set2DProjection();
}

// Brings OpenGL to the states of a pass, sending those that differ from the cache. There is no
// flush here, unlike in the setters: geometry that needs the old states must have been drawn
// before.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::applyRenderPassState(const detail::renderpass::SRenderState& s) {
  // The blend details are looked at only while blending is on. With it off they have no effect,
  // and the cache goes on saying what OpenGL really holds, not what the pass asked for.
  if (s.BlendEnable) {
    if (!BlendEnable) {
      enableCap(GL_BLEND, true);
      BlendEnable = true;
    }
    const E_BLEND_EQUATION equation = static_cast<E_BLEND_EQUATION>(s.BlendEquation);
    if (BlendEquation != equation && equation <= EBE_MAX) {
      GL.glBlendEquation(BlendEquationMap[equation]);
      countStateCall(EIS_BLEND_EQUATION, 0, equation);
      BlendEquation = equation;
    }
    const uint16_t word = static_cast<uint16_t>(s.BlendFactorSrc | (s.BlendFactorDest << 8));
    // A factor outside the table skips the call and leaves the cached word alone, so cache and
    // OpenGL still agree.
    if (BlendFunc != word && s.BlendFactorSrc <= EBF_SRC_ALPHA_SATURATE &&
        s.BlendFactorDest <= EBF_SRC_ALPHA_SATURATE) {
      GL.glBlendFunc(BlendFactorMap[s.BlendFactorSrc], BlendFactorMap[s.BlendFactorDest]);
      countStateCall(EIS_BLEND_FUNC, 0, word);
      BlendFunc = word;
    }
    if (BlendColor != s.BlendColor) {
      issueBlendColor(s.BlendColor);
      BlendColor = s.BlendColor;
    }
  } else if (BlendEnable) {
    // Just the switch goes off. Equation, factors and colour stay cached, so a later pass that
    // blends the same way costs one call.
    enableCap(GL_BLEND, false);
    BlendEnable = false;
  }

  // The same scheme as for blending: the side is compared while culling is on, and a pass without
  // culling leaves it as it is.
  if (s.CullFaceEnable) {
    if (!CullFaceEnable) {
      enableCap(GL_CULL_FACE, true);
      CullFaceEnable = true;
    }
    const E_FACE_SIDE side = static_cast<E_FACE_SIDE>(s.CullFace);
    if (CullFace != side && side < EFS_COUNT) {
      GL.glCullFace(FaceCullingMap[side]);
      countStateCall(EIS_CULL_FACE, 0, side);
      CullFace = side;
    }
  } else if (CullFaceEnable) {
    enableCap(GL_CULL_FACE, false);
    CullFaceEnable = false;
  }

  if (s.DepthTestEnable) {
    if (!DepthTestEnable) {
      enableCap(GL_DEPTH_TEST, true);
      DepthTestEnable = true;
    }
    const E_COMPARE_FUNC func = static_cast<E_COMPARE_FUNC>(s.DepthFunc);
    if (DepthFunc != func) {
      GL.glDepthFunc(CompareFuncMap[func & 7]);
      countStateCall(EIS_DEPTH_FUNC, 0, func & 7);
      DepthFunc = func;
    }
  } else if (DepthTestEnable) {
    enableCap(GL_DEPTH_TEST, false);
    DepthTestEnable = false;
  }

  if (s.PolygonOffsetFillEnable || s.PolygonOffsetLineEnable || s.PolygonOffsetPointEnable) {
    if (s.PolygonOffsetFillEnable && !PolygonOffsetFillEnable) {
      enableCap(GL_POLYGON_OFFSET_FILL, true);
      PolygonOffsetFillEnable = true;
    }
    if (PolygonOffset[0] != s.PolygonOffsetFactor || PolygonOffset[1] != s.PolygonOffsetUnits) {
      GL.glPolygonOffset(s.PolygonOffsetFactor, s.PolygonOffsetUnits);
      countStateCall(EIS_POLYGON_OFFSET, 0, floatBits(s.PolygonOffsetFactor), floatBits(s.PolygonOffsetUnits));
      PolygonOffset[0] = s.PolygonOffsetFactor;
      PolygonOffset[1] = s.PolygonOffsetUnits;
    }
  } else if (PolygonOffsetFillEnable) {
    enableCap(GL_POLYGON_OFFSET_FILL, false);
    PolygonOffsetFillEnable = false;
  }

  // The flags of a pass arrive as numbers and are reduced with != 0 before they meet the cached
  // booleans. A 2 would otherwise differ from true each time and be sent again and again.
  if (s.SampleCoverageEnable) {
    if (!SampleCoverageEnable) {
      enableCap(GL_SAMPLE_COVERAGE, true);
      SampleCoverageEnable = true;
    }
    if (SampleCoverageValue != s.SampleCoverageValue || SampleCoverageInvert != (s.SampleCoverageInvert != 0)) {
      GL.glSampleCoverage(s.SampleCoverageValue, s.SampleCoverageInvert != 0);
      countStateCall(EIS_SAMPLE_COVERAGE, 0, floatBits(s.SampleCoverageValue), s.SampleCoverageInvert != 0);
      SampleCoverageValue = s.SampleCoverageValue;
      SampleCoverageInvert = s.SampleCoverageInvert != 0;
    }
  } else if (SampleCoverageEnable) {
    enableCap(GL_SAMPLE_COVERAGE, false);
    SampleCoverageEnable = false;
  }

  const E_FACE_WINDING winding = static_cast<E_FACE_WINDING>(s.FrontFace);
  // Compared in unflipped form, as cached; the swap for texture targets is applied just to what is
  // sent. A change of RenderToTextureFlip by itself is not noticed here.
  if (FrontFace != winding) {
    GL.glFrontFace(FaceWindingMap[RenderToTextureFlip ? (winding ^ 1) : winding]);
    countStateCall(EIS_FRONT_FACE, 0, RenderToTextureFlip ? (winding ^ 1) : winding);
    FrontFace = winding;
  }
  // From here on the states have no enable switch that governs them in the pass, so they are
  // compared whatever the groups above did.
  if (DepthMask != (s.DepthMask != 0)) {
    GL.glDepthMask(s.DepthMask != 0);
    countStateCall(EIS_DEPTH_MASK, 0, s.DepthMask != 0);
    DepthMask = s.DepthMask != 0;
  }
  if (LineWidth != s.LineWidth) {
    GL.glLineWidth(s.LineWidth);
    countStateCall(EIS_LINE_WIDTH, 0, floatBits(s.LineWidth));
    LineWidth = s.LineWidth;
  }
  PointSize = s.PointSize;
  PolygonModeFront = static_cast<E_POLYGON_MODE>(s.PolygonModeFront);
  PolygonModeBack = static_cast<E_POLYGON_MODE>(s.PolygonModeBack);
  if (SampleAlphaToCoverageEnable != (s.SampleAlphaToCoverageEnable != 0)) {
    enableCap(GL_SAMPLE_ALPHA_TO_COVERAGE, s.SampleAlphaToCoverageEnable != 0);
    SampleAlphaToCoverageEnable = s.SampleAlphaToCoverageEnable != 0;
  }
}

// The counterpart of applyRenderPassState for the states that belong to the driver and not to a
// material's pass: scissor, stencil, masks, clear values, depth range and dithering. It does not
// flush either.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::applyDriverRenderState(const detail::driver::SRenderState& s) {
  if (ScissorEnable != (s.ScissorEnable != 0)) {
    enableCap(GL_SCISSOR_TEST, s.ScissorEnable != 0);
    ScissorEnable = s.ScissorEnable != 0;
  }
  const core::rect<int> scissor(s.ScissorLeft, s.ScissorTop, s.ScissorRight, s.ScissorBottom);
  const uint32_t key = currentAreaKey();
  // The rectangle is sent even while the scissor test is off, because setScissorEnable switches
  // the test on without sending a rectangle.
  if (Scissor != scissor || ScissorKey != key) {
    issueScissor(scissor);
    Scissor = scissor;
    ScissorKey = key;
  }
  if (StencilTestEnable != (s.StencilTestEnable != 0)) {
    enableCap(GL_STENCIL_TEST, s.StencilTestEnable != 0);
    StencilTestEnable = s.StencilTestEnable != 0;
  }
  // The flag was brought up to date just above, so this tests the new state. With the test off,
  // the function and operation words wait until a state that enables it.
  if (StencilTestEnable) {
    // Packed in the layout issueStencilFunc reads: comparison 7, reference 1 and read mask 255
    // give 0x00FF0107. Each value must fit in one byte, or it would spill into its neighbour.
    const uint32_t func = s.StencilFunc | (s.StencilRef << 8) | (s.StencilReadMask << 16);
    if (StencilFuncWord != func) {
      StencilFuncWord = func;
      issueStencilFunc();
    }
    const uint32_t op = s.StencilOpFail | (s.StencilOpZFail << 8) | (s.StencilOpZPass << 16);
    if (StencilOpWord != op) {
      StencilOpWord = op;
      issueStencilOp();
    }
  }
  // The states outside the groups above.
  if (ColorMask[0] != (s.ColorMaskRed != 0) || ColorMask[1] != (s.ColorMaskGreen != 0) ||
      ColorMask[2] != (s.ColorMaskBlue != 0) || ColorMask[3] != (s.ColorMaskAlpha != 0)) {
    GL.glColorMask(s.ColorMaskRed, s.ColorMaskGreen, s.ColorMaskBlue, s.ColorMaskAlpha);
    countStateCall(EIS_COLOR_MASK, 0, s.ColorMaskRed != 0, s.ColorMaskGreen != 0, s.ColorMaskBlue != 0, s.ColorMaskAlpha != 0);
    ColorMask[0] = s.ColorMaskRed != 0;
    ColorMask[1] = s.ColorMaskGreen != 0;
    ColorMask[2] = s.ColorMaskBlue != 0;
    ColorMask[3] = s.ColorMaskAlpha != 0;
  }
  // The clear values have no effect on draws, but clearBuffers relies on OpenGL holding them, as
  // it calls glClear without sending them first.
  if (ClearColor != s.ClearColor) {
    issueClearColor(s.ClearColor);
    ClearColor = s.ClearColor;
  }
  if (ClearDepth != s.ClearDepth) {
    GL.glClearDepthf(s.ClearDepth);
    countStateCall(EIS_CLEAR_DEPTH, 0, floatBits(s.ClearDepth));
    ClearDepth = s.ClearDepth;
  }
  if (DepthRange[0] != s.DepthRangeNear || DepthRange[1] != s.DepthRangeFar) {
    GL.glDepthRangef(s.DepthRangeNear, s.DepthRangeFar);
    countStateCall(EIS_DEPTH_RANGE, 0, floatBits(s.DepthRangeNear), floatBits(s.DepthRangeFar));
    DepthRange[0] = s.DepthRangeNear;
    DepthRange[1] = s.DepthRangeFar;
  }
  if (DitherEnable != (s.DitherEnable != 0)) {
    enableCap(GL_DITHER, s.DitherEnable != 0);
    DitherEnable = s.DitherEnable != 0;
  }
  if (StencilMask != s.StencilWriteMask) {
    GL.glStencilMask(s.StencilWriteMask);
    countStateCall(EIS_STENCIL_MASK, 0, s.StencilWriteMask);
    StencilMask = static_cast<unsigned char>(s.StencilWriteMask);
  }
  if (ClearStencil != s.ClearStencil) {
    GL.glClearStencil(s.ClearStencil);
    countStateCall(EIS_CLEAR_STENCIL, 0, s.ClearStencil);
    ClearStencil = static_cast<unsigned char>(s.ClearStencil);
  }
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setRenderState(const detail::driver::SRenderState& state) {
  applyDriverRenderState(state);
}

// Sends cached states without comparing, for a context whose own state cannot be relied on. Blend
// colour, stencil function, operations and write mask, and the stencil clear value are not among
// them; resetStateCache sends those itself.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::restoreRenderState() {
  enableCap(GL_BLEND, BlendEnable);
  if (Capabilities & (1u << 18)) {
    GL.glBlendEquation(BlendEquationMap[BlendEquation]);
    countStateCall(EIS_BLEND_EQUATION, 0, BlendEquation);
  }
  // Unpacks the word built by setBlendFunc: 0x0201 gives source 1 and destination 2.
  GL.glBlendFunc(BlendFactorMap[BlendFunc & 0xff], BlendFactorMap[BlendFunc >> 8]);
  countStateCall(EIS_BLEND_FUNC, 0, BlendFunc);
  GL.glColorMask(ColorMask[0], ColorMask[1], ColorMask[2], ColorMask[3]);
  countStateCall(EIS_COLOR_MASK, 0, ColorMask[0], ColorMask[1], ColorMask[2], ColorMask[3]);
  issueClearColor(ClearColor);
  enableCap(GL_CULL_FACE, CullFaceEnable);
  GL.glCullFace(FaceCullingMap[CullFace]);
  countStateCall(EIS_CULL_FACE, 0, CullFace);
  // FrontFace is the winding as asked for, so the swap for texture targets has to be applied again
  // here.
  GL.glFrontFace(FaceWindingMap[RenderToTextureFlip ? (FrontFace ^ 1) : FrontFace]);
  countStateCall(EIS_FRONT_FACE, 0, RenderToTextureFlip ? (FrontFace ^ 1) : FrontFace);
  enableCap(GL_DEPTH_TEST, DepthTestEnable);
  GL.glDepthFunc(CompareFuncMap[DepthFunc]);
  countStateCall(EIS_DEPTH_FUNC, 0, DepthFunc);
  GL.glDepthMask(DepthMask);
  countStateCall(EIS_DEPTH_MASK, 0, DepthMask);
  GL.glClearDepthf(ClearDepth);
  countStateCall(EIS_CLEAR_DEPTH, 0, floatBits(ClearDepth));
  GL.glDepthRangef(DepthRange[0], DepthRange[1]);
  countStateCall(EIS_DEPTH_RANGE, 0, floatBits(DepthRange[0]), floatBits(DepthRange[1]));
  enableCap(GL_DITHER, DitherEnable);
  GL.glLineWidth(LineWidth);
  countStateCall(EIS_LINE_WIDTH, 0, floatBits(LineWidth));
  enableCap(GL_POLYGON_OFFSET_FILL, PolygonOffsetFillEnable);
  GL.glPolygonOffset(PolygonOffset[0], PolygonOffset[1]);
  countStateCall(EIS_POLYGON_OFFSET, 0, floatBits(PolygonOffset[0]), floatBits(PolygonOffset[1]));
  enableCap(GL_SAMPLE_ALPHA_TO_COVERAGE, SampleAlphaToCoverageEnable);
  enableCap(GL_SAMPLE_COVERAGE, SampleCoverageEnable);
  GL.glSampleCoverage(SampleCoverageValue, SampleCoverageInvert);
  countStateCall(EIS_SAMPLE_COVERAGE, 0, floatBits(SampleCoverageValue), SampleCoverageInvert);
  enableCap(GL_SCISSOR_TEST, ScissorEnable);
  issueScissor(Scissor);
  // issueScissor has converted the rectangle for the current target and orientation, so the key is
  // renewed with it. An old key would make the next setScissor send the same rectangle again.
  ScissorKey = currentAreaKey();
  enableCap(GL_STENCIL_TEST, StencilTestEnable);
  // Sent directly and not through bindBuffer, which would see the names already in the cache and
  // do nothing.
  GL.glBindBuffer(GL_ARRAY_BUFFER, ShadowState.BufferBinding[EBT_VERTEX]);
  countStateCall(EIS_BIND_BUFFER, GL_ARRAY_BUFFER, ShadowState.BufferBinding[EBT_VERTEX]);
  GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ShadowState.BufferBinding[EBT_INDEX]);
  countStateCall(EIS_BIND_BUFFER, GL_ELEMENT_ARRAY_BUFFER, ShadowState.BufferBinding[EBT_INDEX]);
}

// Puts cache and OpenGL back to the defaults, for use after code outside the driver has changed
// OpenGL's state. The flush comes first, while the cache still describes the states the held draws
// were made for; the defaults must be in the cache before restoreRenderState sends it.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::resetStateCache() {
  flush();
  // OpenGL may hold anything now: nothing this driver issued before counts as held.
  forgetIssuedState();
  IVideoDriver::resetStateCache();
  setCacheDefaults();
  restoreRenderState();
  // What restoreRenderState leaves out, so that OpenGL matches the defaults everywhere.
  issueBlendColor(BlendColor);
  issueStencilFunc();
  issueStencilOp();
  GL.glStencilMask(StencilMask);
  countStateCall(EIS_STENCIL_MASK, 0, StencilMask);
  GL.glClearStencil(ClearStencil);
  countStateCall(EIS_CLEAR_STENCIL, 0, ClearStencil);
  // 4 is OpenGL's own initial value for the row alignment of uploads.
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  countStateCall(EIS_UNPACK_ALIGNMENT, 0, 4);
  // Each unit has separate bindings for 2D and cube map textures, so both are cleared on every
  // unit in use.
  for (unsigned int unit = 0; unit < TextureUnitCount; ++unit) {
    GL.glActiveTexture(GL_TEXTURE0 + unit);
    countStateCall(EIS_ACTIVE_TEXTURE, 0, unit);
    GL.glBindTexture(GL_TEXTURE_2D, 0);
    // The binding is recorded per unit and target in one number, unit above bit 16: unit 2 with
    // GL_TEXTURE_2D (0x0DE1) gives 0x20DE1.
    countStateCall(EIS_BIND_TEXTURE, (unit << 16) | GL_TEXTURE_2D, 0);
    GL.glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    countStateCall(EIS_BIND_TEXTURE, (unit << 16) | GL_TEXTURE_CUBE_MAP, 0);
  }
  // The loop ends with the last unit active; unit 0 is the one OpenGL itself starts with.
  GL.glActiveTexture(GL_TEXTURE0);
  countStateCall(EIS_ACTIVE_TEXTURE, 0, 0);
  // With no target there is no rectangle to restore, and the viewport is left to the next call
  // that sets one.
  if (IRenderTarget* target = getCurrentRenderTarget()) {
    core::rect<int> viewport = target->getViewport();
    setViewportImpl(viewport);
  }
}

// Binds through the cache. Code that calls glBindBuffer directly must keep BufferBinding in step,
// or a later bind here is skipped and uploads or draws use the wrong buffer. Types without an
// OpenGL target are ignored.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::bindBuffer(E_BUFFER_TYPE type, uint32_t name) {
  if (static_cast<unsigned>(type) >= EBT_COUNT || !BufferTypeMap[type]) return;
  if (ShadowState.BufferBinding[type] == name) return;
  GL.glBindBuffer(BufferTypeMap[type], name);
  countStateCall(EIS_BIND_BUFFER, BufferTypeMap[type], name);
  ShadowState.BufferBinding[type] = name;
}

// The unit is not checked here; setTexture checks it against TextureUnitCount before it calls
// this. Bindings, uploads and texture parameters act on the active unit, so this has to come
// before them.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setActiveTexture(unsigned int unit) {
  if (ShadowState.ActiveTextureUnit == unit) return;
  GL.glActiveTexture(GL_TEXTURE0 + unit);
  countStateCall(EIS_ACTIVE_TEXTURE, 0, unit);
  ShadowState.ActiveTextureUnit = unit;
}

// The alignment must be 1, 2, 4 or 8, the values OpenGL accepts. It describes the rows of the data
// handed in and has to be right before an upload: with 4, a row of three RGB pixels is read as 12
// bytes.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::setUnpackAlignment(unsigned int alignment) {
  if (ShadowState.UnpackAlignment == alignment) return;
  GL.glPixelStorei(GL_UNPACK_ALIGNMENT, static_cast<GLint>(alignment));
  countStateCall(EIS_UNPACK_ALIGNMENT, 0, alignment);
  ShadowState.UnpackAlignment = alignment;
}

// Removes the texture from every unit of the cache without touching OpenGL. It has to run before
// the texture's memory is freed: a new texture could get the same address, and setTexture would
// then take it for the one already bound. Pointers are compared here, never followed.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::forgetTexture(const ITexture* texture) {
  for (auto& units : BoundTextures)
    for (ITexture*& bound : units)
      if (bound == texture) bound = nullptr;
}

// Binds a texture to a unit through the cache and brings its OpenGL object up to date. False means
// that unit or type is out of range. A null texture unbinds. A texture without an object yet goes
// to bindNewTexture.
template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::setTexture(unsigned int unit, ITexture* texture, E_TEXTURE_TYPE type) {
  if (unit >= TextureUnitCount || unit >= MaxTextureUnits || static_cast<unsigned>(type) >= ETT_COUNT) return false;
  CTexture* glTexture = static_cast<CTexture*>(texture);
  // A reference into the cache, not a copy: the assignment below records the texture for this type
  // and unit. 2D and cube map textures are cached apart, as OpenGL keeps a binding for each.
  ITexture*& cached = BoundTextures[type][unit];
  if (cached != texture) {
    cached = texture;
    if (texture) {
      texture->setLastUsedFrame(FrameNumber);
      ++TextureBindings;
    }
    setActiveTexture(unit);
    if (!texture) {
      GL.glBindTexture(TextureTypeMap[type], 0);
      countStateCall(EIS_BIND_TEXTURE, (ShadowState.ActiveTextureUnit << 16) | TextureTypeMap[type], 0);
    } else if (glTexture->getTextureName()) {
      GL.glBindTexture(TextureTypeMap[type], glTexture->getTextureName());
      countStateCall(EIS_BIND_TEXTURE, (ShadowState.ActiveTextureUnit << 16) | TextureTypeMap[type], glTexture->getTextureName());
      // Pending changes are applied after the bind, because OpenGL changes the texture bound to
      // the active unit.
      if (texture->getDirtyFlags() & ITexture::ETD_PARAMETERS) glTexture->updateParameters();
      if (texture->getDirtyFlags() & ITexture::ETD_DATA) glTexture->updateData(false);
    } else {
      bindNewTexture(unit, glTexture, type);
    }
    return true;
  }
  // The texture is already bound here. It may still have changed since, so its dirty flags are
  // checked without binding it again.
  if (!texture) return true;
  texture->setLastUsedFrame(FrameNumber);
  const uint16_t dirty = texture->getDirtyFlags();
  if (glTexture->getTextureName() && (dirty & (ITexture::ETD_PARAMETERS | ITexture::ETD_DATA))) {
    // The texture is bound on this unit, but another one may be active; without this the update
    // would reach whatever is bound there.
    setActiveTexture(unit);
    if (dirty & ITexture::ETD_PARAMETERS) glTexture->updateParameters();
    if (dirty & ITexture::ETD_DATA) glTexture->updateData(false);
  } else if (!glTexture->getTextureName() && (dirty & ITexture::ETD_DATA)) {
    bindNewTexture(unit, glTexture, type);
  }
  return true;
}

// A texture's first bind creates and uploads its object on the upload unit (the last one);
// the unit the caller asked for must then hold the new object too, as the cache says it does.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::bindNewTexture(unsigned int unit, CTexture* texture,
                                                           E_TEXTURE_TYPE type) {
  // OpenGL shows the texture on no unit yet, whatever the cache was just told: the upload
  // unit must really bind it (also when it is the unit asked for).
  for (unsigned int u = 0; u < MaxTextureUnits; ++u)
    if (BoundTextures[type][u] == texture) BoundTextures[type][u] = nullptr;
  // Creates the object and uploads the data, which can leave another unit active and change the
  // cache entries cleared above.
  texture->bind(false);
  // If no object came of it, the cache entry stays empty, so the next setTexture finds a
  // difference and tries again.
  if (!texture->getTextureName()) return;
  setActiveTexture(unit);
  GL.glBindTexture(TextureTypeMap[type], texture->getTextureName());
  // Written after the real bind, so the cache again says what OpenGL holds on this unit.
  BoundTextures[type][unit] = texture;
  countStateCall(EIS_BIND_TEXTURE, (ShadowState.ActiveTextureUnit << 16) | TextureTypeMap[type], texture->getTextureName());
}

// Clears by flags: 1 colour, 2 depth, 4 stencil, so 5 clears colour and stencil, and 0 does no
// more than a pending clear of a changed screen. Write masks and the scissor switch may change on
// the way and are put back at the end.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::clearBuffers(int flags) {
  // Held draws belong before the clear; drawn later they would appear on top of it.
  flush();
  const bool depthMaskWas = DepthMask;
  const unsigned char stencilMaskWas = StencilMask;
  const bool scissorWas = ScissorEnable;
  // glClear obeys the write masks: with depth writes off, or some stencil bits masked, the buffer
  // would keep old values. The colour mask is not lifted, so a masked colour channel keeps its
  // contents.
  if ((flags & 2) && !DepthMask) {
    GL.glDepthMask(GL_TRUE);
    DepthMask = true;
  }
  if ((flags & 4) && StencilMask != 255) {
    GL.glStencilMask(255);
    StencilMask = 255;
  }
  // Set when the screen's area has changed. The flag is dropped inside, so this runs once per
  // change, whatever buffers the caller asked for.
  if (InternalFlags & EVDIF_FRAMEBUFFER_SCREEN_CHANGED) {
    // The whole surface, borders included, is cleared to black once.
    if (ScissorEnable) {
      enableCap(GL_SCISSOR_TEST, false);
      ScissorEnable = false;
    }
    // With a black clear colour already set, one clear is enough; its alpha is not looked at.
    // Otherwise black is set for a moment and the cached colour sent again afterwards.
    if (ClearColor.getRed() == 0 && ClearColor.getGreen() == 0 && ClearColor.getBlue() == 0) {
      GL.glClear(GL_COLOR_BUFFER_BIT);
    } else {
      GL.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
      GL.glClear(GL_COLOR_BUFFER_BIT);
      forgetIssuedState(EIS_CLEAR_COLOR);  // OpenGL holds the black, not the cached colour
      issueClearColor(ClearColor);
    }
    InternalFlags &= ~EVDIF_FRAMEBUFFER_SCREEN_CHANGED;
    // The cached rectangles are logical: on a moved area the same ones lie on other rows,
    // so both go to OpenGL again.
    ViewportKey = ScissorKey = ~0u;
    if (const IRenderTarget* target = getCurrentRenderTarget()) setViewportImpl(target->getViewport());
    const core::rect<int> scissor = Scissor;
    setScissor(scissor);
  }
  // The flags are the driver's own and differ from OpenGL's bits, so they are translated one by
  // one.
  GLbitfield bits = 0;
  if (flags & 1) bits |= GL_COLOR_BUFFER_BIT;
  if (flags & 2) bits |= GL_DEPTH_BUFFER_BIT;
  if (flags & 4) bits |= GL_STENCIL_BUFFER_BIT;
  if (bits) {
    // Applies to the screen alone, which is the target when the count is 1. An off-screen target,
    // or a screen without a border, is cleared under the caller's own scissor setting.
    const IFramebuffer* screen = getFramebufferScreen();
    // With a border only the area is cleared: the border keeps its black.
    if (getRenderTargetCount() == 1 && screen && (screen->Border.Width != 0 || screen->Border.Height != 0)) {
      if (!ScissorEnable) {
        enableCap(GL_SCISSOR_TEST, true);
        ScissorEnable = true;
      }
      // The clear is limited to the viewport: glClear ignores the viewport itself and obeys the
      // scissor rectangle.
      setScissor(screen->getViewport());
    }
    GL.glClear(bits);
  }
  // Put back last, each one only if it was changed above, so a clear that needed no change costs
  // no further state calls.
  if (ScissorEnable != scissorWas) {
    enableCap(GL_SCISSOR_TEST, scissorWas);
    ScissorEnable = scissorWas;
  }
  if (DepthMask != depthMaskWas) {
    GL.glDepthMask(depthMaskWas);
    DepthMask = depthMaskWas;
  }
  if (StencilMask != stencilMaskWas) {
    GL.glStencilMask(stencilMaskWas);
    StencilMask = stencilMaskWas;
  }
}

// Hands the finished frame to the device first and then clears for the next one; the other way
// round the frame would be wiped before it is shown. Flags of 0 keep the buffers as they are.
template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::swapBuffers(int flags) {
  if (Device) Device->flush();
  if (flags) clearBuffers(flags);
  return true;
}

template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::beginScene() {
  // The counters start from zero before the base opens the scene, so they cover one frame.
  resetFrameStatistics();
  return IVideoDriver::beginScene();
}

template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::endScene() {
  // Batched geometry goes to OpenGL first, then glFlush pushes the queued commands on. In the
  // other order the last batch of the scene would miss that glFlush.
  flush();
  GL.glFlush();
  return IVideoDriver::endScene();
}

// Switches to pixel coordinates for 2D drawing and keeps what endScene2D needs to return. There is
// one slot for the matrices and the batching flag, so the two calls must come in pairs and not
// nest: a second begin would overwrite the 3D matrices with the 2D ones.
template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::beginScene2D() {
  // Held 3D geometry has to be drawn before the matrices and the batching option change.
  flush();
  BatchingBefore2D = (Options & EVDO_BATCHING) != 0;
  // Batching is switched on for the many small quads of 2D drawing; endScene2D switches it off
  // again if it was off before.
  if (!BatchingBefore2D) setOption(EVDO_BATCHING, true);
  for (unsigned int i = 0; i < ETS_COUNT; ++i) Saved3DMatrices[i] = Matrices[i];
  const core::CMatrix4<float> identity(core::CMatrix4<float>::EM4CONST_IDENTITY);
  setTransform(ETS_VIEW, identity);
  setTransform(ETS_WORLD, identity);
  // The mode is set before the projection is made. It also lets setViewportImpl renew the
  // projection when the viewport is resized during 2D drawing.
  Mode = 1;
  set2DProjection();
  return true;
}

template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::endScene2D() {
  // The 2D quads still in the batch need the 2D matrices, so they are drawn before anything is put
  // back.
  flush();
  if (!BatchingBefore2D) setOption(EVDO_BATCHING, false);
  // The mode leaves 2D before the matrices return, so the saved projection is set as a 3D one.
  Mode = 2;
  setTransform(ETS_WORLD, Saved3DMatrices[ETS_WORLD]);
  setTransform(ETS_VIEW, Saved3DMatrices[ETS_VIEW]);
  setTransform(ETS_PROJECTION, Saved3DMatrices[ETS_PROJECTION]);
  return true;
}

// Draws one rectangle with the current material, textured if the material's renderer has a first
// texture parameter and the material a texture in it. The source rectangle is in texels and
// matters for textured drawing alone.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::draw2DRectangle(const core::rect<int>& destination,
                                                            const core::rect<int>& source, const SColor* colours,
                                                            const core::rect<int>* clip) {
  static const SColor white[4] = {SColor(255, 255, 255, 255), SColor(255, 255, 255, 255),
                                  SColor(255, 255, 255, 255), SColor(255, 255, 255, 255)};
  SColor corners[4];
  // Always a local set of four corner colours, white when none are given. Clipping gets this copy,
  // so the caller's array stays untouched.
  for (int i = 0; i < 4; ++i) corners[i] = colours ? colours[i] : white[i];
  ITexture* texture = nullptr;
  // Holds a reference to the texture until the function returns; the plain pointer beside it is
  // valid no longer than that.
  boost::intrusive_ptr<ITexture> value;
  if (CurrentMaterial && CurrentMaterial->Renderer) {
    const uint16_t id = CurrentMaterial->Renderer->getParameterID(EPST_TEXTURE, 0);
    // 0xffff is the answer for a renderer without such a parameter; the rectangle is then drawn
    // with the corner colours alone.
    if (id != 0xffff && CurrentMaterial->getParameter(id, 0u, value)) texture = value.get();
  }
  core::rect<int> target = destination;
  if (texture) {
    const float w = static_cast<float>(texture->getWidth());
    const float h = static_cast<float>(texture->getHeight());
    // Texels become 0 to 1 coordinates: on a 256 by 128 texture the source (64, 32) to (128, 64)
    // gives (0.25, 0.25) to (0.5, 0.5).
    core::rect<float> coordinates(source.UpperLeftCorner.X / w, source.UpperLeftCorner.Y / h,
                                  source.LowerRightCorner.X / w, source.LowerRightCorner.Y / h);
    // The texture coordinates must be cut together with the target, or the visible part would show
    // the whole source squeezed into it. False ends the call with nothing drawn.
    if (clip && !IVideoDriver::clip(target, coordinates, *clip, corners)) return;
    drawQuads(target, coordinates, corners);
    return;
  }
  if (clip) {
    core::rect<int>& t = target;
    // Without a texture there are no coordinates to adjust, so the target is simply intersected
    // with the clip rectangle.
    t.UpperLeftCorner.X = std::max(t.UpperLeftCorner.X, clip->UpperLeftCorner.X);
    t.UpperLeftCorner.Y = std::max(t.UpperLeftCorner.Y, clip->UpperLeftCorner.Y);
    t.LowerRightCorner.X = std::min(t.LowerRightCorner.X, clip->LowerRightCorner.X);
    t.LowerRightCorner.Y = std::min(t.LowerRightCorner.Y, clip->LowerRightCorner.Y);
    // A target outside the clip comes out inverted and is collapsed to zero size: X from 0 to 50
    // against a clip from 100 to 200 gives left 100 and right 50, and left is then set to 50.
    if (t.UpperLeftCorner.X > t.LowerRightCorner.X) t.UpperLeftCorner.X = t.LowerRightCorner.X;
    if (t.UpperLeftCorner.Y > t.LowerRightCorner.Y) t.UpperLeftCorner.Y = t.LowerRightCorner.Y;
  }
  drawQuads(target, core::rect<float>(0.0f, 0.0f, 0.0f, 0.0f), corners);
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::commitMaterialRenderer(CMaterialRenderer* renderer) {
  if (!renderer || CurrentTechnique >= renderer->TechniqueCount) return;
  SRenderPass& pass = renderer->Techniques[CurrentTechnique].Passes[0];
  // Applies the states of the current technique's first pass directly, without asking whether they
  // were committed before, and marks them as sent.
  applyRenderPassState(pass.RenderState);
  pass.RenderStateDirty = 0;
}

// Makes the current material ready to draw. The order is needed: states, then the shader, then the
// parameters, because OpenGL ES 2 writes uniforms to the program in use. Without a material,
// renderer, valid technique or pass, nothing changes.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::commitCurrentMaterial() {
  if (!CurrentMaterial || !CurrentMaterial->Renderer) return;
  CMaterialRenderer* renderer = CurrentMaterial->Renderer.get();
  if (CurrentTechnique >= renderer->TechniqueCount || renderer->Techniques[CurrentTechnique].PassCount == 0) return;
  detail::applyRenderStates(CurrentMaterial, CurrentTechnique, 0, derived());
  SRenderPass& pass = renderer->Techniques[CurrentTechnique].Passes[0];
  derived()->commitShader(pass.Shader.get());
  derived()->commitCurrentMaterialDirectParameters(pass);
}

namespace detail {

// Applies a pass's states unless they are known to be in force already, which saves comparing
// every state when draws share a renderer.
template <class TDriver>
void applyRenderStates(const CMaterial* material, uint8_t technique, uint8_t pass, TDriver* driver) {
  // The technique and pass applied last, kept across calls. 255 stands for none at the start, so
  // the first commit of a low index is not skipped.
  static uint8_t lastTechnique = 255;
  static uint8_t lastPass = 255;
  if (!material || !material->Renderer) return;
  CMaterialRenderer* renderer = material->Renderer.get();
  if (technique >= renderer->TechniqueCount || pass >= renderer->Techniques[technique].PassCount) return;
  STechnique& entry = renderer->Techniques[technique];
  const CMaterial* last = driver->getLastCommittedMaterial();
  // Skipped only if all of this holds: the last committed material has the same renderer, the
  // technique has a single pass, its states are unchanged, and technique and pass are those
  // applied last. With more passes the states alternate between draws, so they are applied each
  // time.
  if (last && last->Renderer == material->Renderer && entry.PassCount <= 1 && !entry.Passes[0].RenderStateDirty &&
      technique == lastTechnique && pass == lastPass)
    return;
  apply(entry.Passes[pass].RenderState, driver);
  lastTechnique = technique;
  lastPass = pass;
  // The flag of pass 0 is the one the test above reads. Code that edits the pass's states must set
  // it again, or the change is not sent while the same renderer stays in use.
  entry.Passes[0].RenderStateDirty = 0;
}

}  // namespace detail

// Instantiates the members defined in this source file, so that other files can link to them.
template class CCommonGLDriver<CProgrammableGLDriver<CGLSLShaderHandler>, detail::CProgrammableGLFunctionPointerSet>;
// One instantiation, so that the last technique and pass are one pair for all drivers.
template void detail::applyRenderStates<CProgrammableGLDriver<CGLSLShaderHandler>>(
    const CMaterial*, uint8_t, uint8_t, CProgrammableGLDriver<CGLSLShaderHandler>*);

}  // namespace video
}  // namespace strova

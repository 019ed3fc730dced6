/*
 * Nothing here calls OpenGL directly: the code keeps the driver's view of the context and converts
 * engine conventions on the way to it. The constructor fills the state cache with defaults, and
 * the getters unpack it again, one by one or as a render state block. Next to the cache, a record
 * of issued values shows which state calls repeated themselves. Rectangles and projection matrices
 * keep the engine's top-left origin and 0..1 depth until the two fix-up methods convert them,
 * while 2D quads pass through a helper vertex buffer to the ordinary draw path.
 */
#include "video/gles2/CCommonGLDriverBase.h"

#include <cstring>

#include "core/ProcessBuffer.h"
#include "os/Printer.h"
#include "video/CLight.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/driver/SDriverRenderState.h"

namespace strova {
namespace video {

CCommonGLDriverBase::CCommonGLDriverBase(IDevice* device, IShaderManager* shaderManager)
    : IVideoDriver(device, shaderManager, nullptr, nullptr, nullptr, nullptr),
      Version(0),
      MaxColorAttachments(0),
      MaxAnisotropy(0.0f),
      TextureUnitCount(0),
      Mode(0) {
  std::memset(ExtensionFlags, 0, sizeof(ExtensionFlags));
  // An internal format of 0 means no native upload, so no format counts as supported until the
  // table is filled.
  for (SDriverFormat& row : FormatTable) row = SDriverFormat{EPF_UNKNOWN, EPF_UNKNOWN, 0, 0, 0, 0};
  setCacheDefaults();
}

CCommonGLDriverBase::~CCommonGLDriverBase() {}

// Reached from countStateCall, which has already counted the state change; only the redundancy is
// decided here.
void CCommonGLDriverBase::countMappedStateCall(E_ISSUED_STATE state, uint32_t target, uint32_t a, uint32_t b,
                                               uint32_t c, uint32_t d) {
  // State in the high half, target in the low half: EIS_ENABLE (1) with target 0x0BE2 gives
  // 0x100000BE2, so equal targets of different states do not collide.
  const uint64_t key = (static_cast<uint64_t>(state) << 32) | target;
  const SIssuedValues values = {{a, b, c, d}};
  auto held = IssuedState.find(key);
  // After a forget, what OpenGL holds is unknown, so the first call is recorded but not counted as
  // redundant.
  if (held == IssuedState.end()) {
    IssuedState.emplace(key, values);
    return;
  }
  if (std::memcmp(held->second.Values, values.Values, sizeof(values.Values)) == 0) ++Statistics.RedundantStateCalls;
  held->second = values;
}

// Unlike the overload without arguments, this leaves the attribute pointer and constant caches
// alone.
void CCommonGLDriverBase::forgetIssuedState(E_ISSUED_STATE state) {
  // A state without a target has its own number as slot. The array and element array bindings sit
  // past EIS_PROGRAM, so a forgotten EIS_BIND_BUFFER must clear those two as well.
  for (unsigned int slot = 0; slot < IssuedSlotCount; ++slot)
    if (slot == state || (state == EIS_BIND_BUFFER && slot >= IssuedArraySlot)) IssuedSlots[slot].Known = false;
  for (auto entry = IssuedState.begin(); entry != IssuedState.end();) {
    if ((entry->first >> 32) == state)
      entry = IssuedState.erase(entry);
    else
      ++entry;
  }
}

// Gives the exact bit pattern for the issued-value record. Compared this way, 0.0 and -0.0 count
// as different values. The copy avoids the undefined behaviour of reading a float through an
// integer pointer.
uint32_t CCommonGLDriverBase::floatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// Some of these values differ from OpenGL's own initial state, which has depth test off, depth
// function LESS and dithering on. The cache therefore matches the context only once it has been
// issued, as resetStateCache does.
void CCommonGLDriverBase::setCacheDefaults() {
  BlendEnable = false;
  CullFaceEnable = false;
  DepthTestEnable = true;
  DepthMask = true;
  DitherEnable = false;
  PolygonOffsetFillEnable = PolygonOffsetLineEnable = PolygonOffsetPointEnable = false;
  SampleAlphaToCoverageEnable = false;
  SampleCoverageEnable = SampleCoverageInvert = false;
  ScissorEnable = false;
  StencilTestEnable = false;
  CullFace = EFS_BACK;
  FrontFace = EFW_CCW;
  DepthFunc = ECF_LEQUAL;
  PolygonModeFront = PolygonModeBack = EPM_FILL;
  ColorMask[0] = ColorMask[1] = ColorMask[2] = ColorMask[3] = true;
  // Function in byte 0, reference 0 in byte 1, read mask 255 in byte 2: the word is 0x00FF0000
  // plus the function. getRenderState relies on the same layout.
  StencilFuncWord = ECF_ALWAYS | (0u << 8) | (255u << 16);
  StencilOpWord = ESO_KEEP | (ESO_KEEP << 8) | (ESO_KEEP << 16);
  StencilMask = 255;
  ClearStencil = 0;
  BlendEquation = EBE_ADD;
  BlendFunc = static_cast<uint16_t>(EBF_ONE | (EBF_ZERO << 8));
  BlendColor = SColor(0, 0, 0, 0);
  ClearColor = SColor(0, 0, 0, 255);
  ClearDepth = 1.0f;
  DepthRange[0] = 0.0f;
  DepthRange[1] = 1.0f;
  LineWidth = 1.0f;
  PointSize = 1.0f;
  PolygonOffset[0] = 0.0f;
  PolygonOffset[1] = 1.0f;
  SampleCoverageValue = 1.0f;
  Scissor = core::rect<int>(0, 0, 0, 0);
  ScissorKey = 0;
  Viewport = core::rect<int>(0, 0, 0, 0);
  ViewportKey = 0;
  std::memset(&ShadowState, 0, sizeof(ShadowState));
  // Must follow the memset; 4 is the alignment OpenGL starts with, and 0 is not a legal one.
  ShadowState.UnpackAlignment = 4;
  // The entries are plain pointers: clearing them releases no texture.
  std::memset(BoundTextures, 0, sizeof(BoundTextures));
  ColorFormat = EPF_R8G8B8;
  for (core::CMatrix4<float>& m : Matrices) m.makeIdentity();
  RenderToTextureFlip = false;
}

const core::CMatrix4<float>& CCommonGLDriverBase::getTransform(E_TRANSFORMATION_STATE state) const {
  // The cast turns a negative state into a large number, so one comparison catches both ends; a
  // bad state yields the world matrix.
  return Matrices[static_cast<unsigned>(state) < ETS_COUNT ? state : ETS_WORLD];
}

void CCommonGLDriverBase::getBlendFunc(E_BLEND_FACTOR& source, E_BLEND_FACTOR& destination) const {
  source = static_cast<E_BLEND_FACTOR>(BlendFunc & 0xff);
  destination = static_cast<E_BLEND_FACTOR>(BlendFunc >> 8);
}

void CCommonGLDriverBase::getColorMask(bool& red, bool& green, bool& blue, bool& alpha) const {
  red = ColorMask[0];
  green = ColorMask[1];
  blue = ColorMask[2];
  alpha = ColorMask[3];
}

void CCommonGLDriverBase::getDepthRange(float& nearValue, float& farValue) const {
  nearValue = DepthRange[0];
  farValue = DepthRange[1];
}

void CCommonGLDriverBase::getPolygonOffset(float& factor, float& units) const {
  factor = PolygonOffset[0];
  units = PolygonOffset[1];
}

void CCommonGLDriverBase::getRenderState(detail::driver::SRenderState& state) const {
  // Clears the unused bits too, so equal states give an equal word 1.
  state = detail::driver::SRenderState();
  state.StencilRef = (StencilFuncWord >> 8) & 0xff;
  state.StencilReadMask = (StencilFuncWord >> 16) & 0xff;
  state.StencilWriteMask = StencilMask;
  state.ClearStencil = ClearStencil;
  state.ColorMaskRed = ColorMask[0];
  state.ColorMaskGreen = ColorMask[1];
  state.ColorMaskBlue = ColorMask[2];
  state.ColorMaskAlpha = ColorMask[3];
  state.StencilFunc = StencilFuncWord & 0xff;
  state.StencilOpFail = StencilOpWord & 0xff;
  state.StencilOpZFail = (StencilOpWord >> 8) & 0xff;
  state.StencilOpZPass = (StencilOpWord >> 16) & 0xff;
  state.DitherEnable = DitherEnable;
  state.ScissorEnable = ScissorEnable;
  state.StencilTestEnable = StencilTestEnable;
  state.ClearColor = ClearColor;
  state.ClearDepth = ClearDepth;
  state.DepthRangeNear = DepthRange[0];
  state.DepthRangeFar = DepthRange[1];
  state.ScissorLeft = Scissor.UpperLeftCorner.X;
  state.ScissorTop = Scissor.UpperLeftCorner.Y;
  state.ScissorRight = Scissor.LowerRightCorner.X;
  state.ScissorBottom = Scissor.LowerRightCorner.Y;
}

// Bits are only added, so a second call extends the set; a null list changes nothing.
void CCommonGLDriverBase::initExtensions(const char* extensions) {
  if (!extensions) return;
  const size_t length = std::strlen(extensions);
  // The list is cut up in place, which needs a writable copy with room for the terminator.
  char* copy = static_cast<char*>(core::allocProcessBuffer(static_cast<int>(length + 1)));
  if (!copy) return;
  std::memcpy(copy, extensions, length + 1);
  os::Printer::log("Available OpenGL extensions:", ELOG_INFORMATION);

  const char* const* names = getStringsInternal(static_cast<E_GL_EXTENSION*>(nullptr));
  char* name = copy;
  for (char* p = copy;; ++p) {
    if (*p != ' ' && *p != '\0') continue;
    // Has to be read before the separator is overwritten, or the end of the list would look like
    // any other gap.
    const bool last = *p == '\0';
    *p = '\0';
    // Two spaces in a row leave an empty name, which is skipped.
    if (*name) {
      for (unsigned int id = 0; id < EGLE_COUNT; ++id) {
        // Whole names are compared, so a name that is merely the prefix of a longer one sets no
        // bit.
        if (std::strcmp(names[id], name) == 0) {
          // Identifier 37, for example, is bit 5 of word 1.
          ExtensionFlags[id / 32] |= 1u << (id % 32);
          break;
        }
      }
      os::Printer::logf(ELOG_INFORMATION, "\t%s", name);
    }
    if (last) break;
    name = p + 1;
  }
  core::releaseProcessBuffer(copy);
}

bool CCommonGLDriverBase::fixUpScreenArea(const core::rect<int>& area, int& x, int& y, int& width, int& height,
                                          bool scissor, bool forceScreen) const {
  width = area.LowerRightCorner.X - area.UpperLeftCorner.X;
  height = area.LowerRightCorner.Y - area.UpperLeftCorner.Y;
  // On failure x and y are left unwritten. A scissor area may be empty and carries on.
  if (!scissor && (width <= 0 || height <= 0)) return false;
  // With more than one render target the area keeps its rows as they are, unless the caller forces
  // screen coordinates.
  if (getRenderTargetCount() > 1 && !forceScreen) {
    x = area.UpperLeftCorner.X;
    y = area.UpperLeftCorner.Y;
    return true;
  }
  core::rect<int> device = area;
  screen2Device(device);
  const IFramebuffer* screen = getFramebufferScreen();
  const bool quarter = Orientation == EOO_90 || Orientation == EOO_270;
  int reference = 0;
  // OpenGL counts rows from the bottom of the whole surface: the area plus its border.
  if (screen) {
    if (getRenderTargetCount() == 1 && quarter) {
      // The exchange comes before y is computed, because y subtracts the height as seen on the
      // device.
      const int exchanged = width;
      width = height;
      height = exchanged;
      reference = screen->getSize().Width + screen->Border.Width;
    } else {
      reference = screen->getSize().Height + screen->Border.Height;
    }
  }
  x = device.UpperLeftCorner.X;
  // On an unrotated screen 480 high without border, an area from row 20 to row 70 has height 50
  // and gives y = 480 - 20 - 50 = 410.
  y = reference - device.UpperLeftCorner.Y - height;
  return true;
}

void CCommonGLDriverBase::fixUpProjectionMatrix(core::CMatrix4<float>& matrix) const {
  matrix.setDefinitelyIdentityMatrix(false);
  float* m = matrix.pointer();
  // The new depth is 2z - w. Without a z term in w (m[11] is 0, w is 1) the -1 goes into the
  // translation; with w equal to z it goes into the z factor. For near 1 and far 2, m[10] = 2 and
  // m[14] = -2 become 3 and -4: z = 1 gives -1/1 = -1, z = 2 gives 2/2 = 1.
  if (m[11] == 0.0f) {
    m[14] = 2.0f * m[14] - 1.0f;
    m[10] = 2.0f * m[10];
  } else {
    m[10] = 2.0f * m[10] - 1.0f;
    m[14] = 2.0f * m[14];
  }
  if (RenderToTextureFlip) {
    // These four entries produce clip-space y, so negating them turns the picture upside down.
    m[1] = -m[1];
    m[5] = -m[5];
    m[9] = -m[9];
    m[13] = -m[13];
  }
  fixUpProjectionMatrixOrientation(matrix);
}

// Only the viewport's size is used, so coordinates count from its upper left corner with y
// downwards. At 200 by 100, pixel (0, 0) lands at (-0.99625, 0.9925). Without a current target the
// projection stays as it was.
void CCommonGLDriverBase::set2DProjection() {
  const IRenderTarget* target = getCurrentRenderTarget();
  if (!target) return;
  const core::rect<int>& viewport = target->getViewport();
  const float w = static_cast<float>(viewport.LowerRightCorner.X - viewport.UpperLeftCorner.X);
  const float h = static_cast<float>(viewport.LowerRightCorner.Y - viewport.UpperLeftCorner.Y);
  core::CMatrix4<float> m(core::CMatrix4<float>::EM4CONST_NOTHING);
  float* e = m.pointer();
  for (int i = 0; i < 16; ++i) e[i] = 0.0f;
  e[0] = 2.0f / w;
  e[5] = -2.0f / h;
  e[10] = 0.5f;
  // A shift of 0.375 pixel puts pixel centres inside the rasterised texels.
  e[12] = -1.0f + 0.375f * (2.0f / w);
  e[13] = 1.0f + 0.375f * (-2.0f / h);
  e[14] = 0.5f;
  e[15] = 1.0f;
  m.setDefinitelyIdentityMatrix(false);
  setTransform(ETS_PROJECTION, m);
}

// False means the helper buffer or its streams do not exist; true does not report whether the draw
// itself succeeded.
bool CCommonGLDriverBase::drawQuads(const core::rect<int>& destination, const core::rect<float>& texCoords,
                                    const SColor colours[4]) {
  if (!HelperVertexBuffer || !TexturedStreams) return false;
  // The vertices live in a member, so they outlast this call; the next quad overwrites them.
  fill2DQuad(QuadVertices, destination, texCoords, colours);
  // The helper buffer is a memory buffer: reset marks the data of any other kind pending.
  HelperVertexBuffer->reset(sizeof(QuadVertices), QuadVertices, false);
  TexturedStreams->setVertexCount(4);
  CPrimitiveStream strip;
  strip.IndexCount = 4;
  strip.VertexStart = 0;
  strip.VertexEnd = 4;
  strip.IndexType = 255;
  strip.PrimitiveType = EPT_TRIANGLE_STRIP;
  draw(TexturedStreams, strip, nullptr, nullptr);
  return true;
}

const CCommonGLDriverBase::SDriverFormat& CCommonGLDriverBase::getDriverFormat(E_PIXEL_FORMAT format) const {
  // Out-of-range formats share this empty row, so callers can read the result without a null
  // check.
  static const SDriverFormat none = {EPF_UNKNOWN, EPF_UNKNOWN, 0, 0, 0, 0};
  const unsigned value = static_cast<unsigned>(format);
  return value < EPF_COUNT ? FormatTable[value] : none;
}

ITexture* CCommonGLDriverBase::getBoundTexture(E_TEXTURE_TYPE type, unsigned int unit) const {
  if (static_cast<unsigned>(type) >= ETT_COUNT || unit >= MaxTextureUnits) return nullptr;
  return BoundTextures[type][unit];
}


CCommonGLDriverBase::CTextureBase::CTextureBase(const char* name, CCommonGLDriverBase* driver,
                                                const STextureDesc& desc)
    : ITexture(name, driver, desc), m_textureName(0), m_respecify(0) {}

// Hands out client memory, not OpenGL's; the level is marked dirty for a later upload.
void* CCommonGLDriverBase::CTextureBase::mapImpl(uint8_t access, E_TEXTURE_CUBE_MAP_FACE face, uint8_t level) {
  if (getClientData()) {
    setDirtyFlags(ETD_DATA, 0);
    setLevelDirty(static_cast<uint8_t>(face), level, true);
  } else {
    const uint32_t size = getSizeInBytes();
    // The new memory is uninitialised and nothing is read back from OpenGL, so the caller has to
    // write what it needs.
    unsigned char* memory = new unsigned char[size];
    setData(memory, true, hasOnlyClientLevel0());
    os::Printer::log("CTexture::mapImpl", "reallocating client data", ELOG_WARNING);
  }
  // The texture's own layout: with level-0-only data a face is level 0 long.
  unsigned char* pointer = static_cast<unsigned char*>(getClientData()) +
                           getClientOffset(static_cast<uint8_t>(face), level);
  setMapState(1, (access & 1) ? 5 : 4, static_cast<uint8_t>(face), level);
  if (face == ETCMF_POSITIVE_X && level == 0) setStateFlags(ETS_LEVEL_0_MAPPED, 0);
  return pointer;
}

// Name 0 stands for no OpenGL object yet; bufferless construction lets the first bind create it.
CCommonGLDriverBase::CBufferBase::CBufferBase(CCommonGLDriverBase* driver, E_BUFFER_TYPE type, E_BUFFER_USAGE usage,
                                              unsigned int size, void* data, bool ownData)
    : IBuffer(type, usage, size, data, ownData ? EF_OWNS_DATA : 0),
      m_glDriver(driver),
      m_bufferName(0),
      m_mappedPointer(nullptr) {}

}  // namespace video
}  // namespace strova

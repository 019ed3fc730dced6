// Driver start-up: versions, extensions, limits, capability bits, the driver format table,
// the screen framebuffer; and the re-initialisation after a lost context.
#include <cstdio>
#include <cstring>

#include "IDevice.h"
#include "os/Printer.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/gles2/GLMappingTables.h"
#include "video/shader/IShaderManager.h"

namespace strova {
namespace video {

namespace {

// GL_VERSION: everything up to the first digit skipped, then major.minor.
unsigned int parseGLVersion(const char* text) {
  if (!text) return 0;
  while (*text && (*text < '0' || *text > '9')) ++text;
  // The result is major * 100 + minor: "OpenGL ES 2.0 build 7" is read from the 2 and gives 200,
  // "OpenGL ES-CM 1.1" gives 101. Text whose first number is not followed by a dot and a second
  // number gives 0, the same answer as a null pointer, so callers need one test for both.
  unsigned int major = 0, minor = 0;
  if (std::sscanf(text, "%u.%u", &major, &minor) != 2) major = minor = 0;
  return major * 100 + minor;
}

// Values of extensions that OpenGL ES 2's own headers may lack.
const uint32_t GL_BGRA = 0x80E1;
const uint32_t GL_RGB8 = 0x8051;
const uint32_t GL_RGBA8 = 0x8058;
const uint32_t GL_RGB16F_ = 0x881B;
const uint32_t GL_RGBA16F_ = 0x881A;
const uint32_t GL_RGB32F_ = 0x8815;
const uint32_t GL_RGBA32F_ = 0x8814;
const uint32_t GL_HALF_FLOAT_OES_ = 0x8D61;
const uint32_t GL_UINT_2_10_10_10_REV = 0x8368;
const uint32_t GL_DEPTH24 = 0x81A6;
const uint32_t GL_DEPTH32 = 0x81A7;
const uint32_t GL_DEPTH24_STENCIL8 = 0x88F0;
const uint32_t GL_STENCIL1 = 0x8D46;
const uint32_t GL_STENCIL4 = 0x8D47;
const uint32_t GL_DXT1_RGB = 0x83F0;
const uint32_t GL_DXT1_RGBA = 0x83F1;
const uint32_t GL_DXT3 = 0x83F2;
const uint32_t GL_DXT5 = 0x83F3;
const uint32_t GL_PVRTC_RGB_4 = 0x8C00;
const uint32_t GL_PVRTC_RGB_2 = 0x8C01;
const uint32_t GL_PVRTC_RGBA_4 = 0x8C02;
const uint32_t GL_PVRTC_RGBA_2 = 0x8C03;
const uint32_t GL_ATC_RGB = 0x8C92;
const uint32_t GL_ATC_RGBA_EXPLICIT = 0x8C93;
const uint32_t GL_ATC_RGBA_INTERPOLATED = 0x87EE;
// Bit of Capabilities that genericDriverInit sets in its fixed group. With it, CFramebuffer::bind
// binds by name; without it, the window surface is the one drawing surface and bind clears it
// instead.
const uint32_t CapabilityFramebufferObjectsBit = 1u << 11;

}  // namespace

// Rebuilds FormatTable from the extension list, so initExtensions must have run; an extension not
// yet registered would leave its formats on their fallbacks. The flags gathered first decide the
// rows below.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::fillFormatTable() {
  const auto has = [this](E_GL_EXTENSION e) { return queryExtension(e); };
  // OpenGL ES 2 itself guarantees only 16-bit colour renderbuffers (RGBA4, RGB5_A1, RGB565).
  // Either of these extensions adds RGBA8, and without them the render column falls back to a
  // 16-bit format.
  const bool rgba8Render = has(EGLE_OES_rgb8_rgba8) || has(EGLE_ARM_rgba8);
  // The dxt1 extension covers DXT1 alone, while s3tc covers DXT1, DXT3 and DXT5. Hence two flags:
  // a device with just the first gets native DXT1 rows but fallbacks for DXT3 and DXT5.
  const bool dxt = has(EGLE_EXT_texture_compression_dxt1) || has(EGLE_EXT_texture_compression_s3tc);
  const bool s3tc = has(EGLE_EXT_texture_compression_s3tc);
  const bool bgra = has(EGLE_EXT_texture_format_BGRA8888) || has(EGLE_APPLE_texture_format_BGRA8888) ||
                    has(EGLE_IMG_texture_format_BGRA8888);
  const bool pvrtc = has(EGLE_IMG_texture_compression_pvrtc);
  const bool halfFloat = has(EGLE_OES_texture_half_float) ||
                         (has(EGLE_ARB_texture_float) && (has(EGLE_ARB_half_float_pixel) || has(EGLE_NV_half_float)));
  const bool floatExt = has(EGLE_ARB_texture_float) || has(EGLE_OES_texture_float);
  const bool packedDepthStencil =
      has(EGLE_EXT_packed_depth_stencil) || has(EGLE_NV_packed_depth_stencil) || has(EGLE_OES_packed_depth_stencil);

  // One row for format f: the format its texture data goes up in, the format used when it is
  // rendered to, then the OpenGL internal format, format, type and renderbuffer storage. Where the
  // upload format differs from f, the OpenGL values to use are those of the upload format's own
  // row: EPF_A8R8G8B8 has zeros here and points to EPF_R8G8B8A8, whose row has GL_RGBA and
  // GL_UNSIGNED_BYTE.
  const auto set = [this](E_PIXEL_FORMAT f, E_PIXEL_FORMAT upload, E_PIXEL_FORMAT render, uint32_t internal,
                          uint32_t format, uint32_t type, uint32_t renderBuffer) {
    FormatTable[f] = SDriverFormat{static_cast<uint16_t>(upload), static_cast<uint16_t>(render), internal, format,
                                   type, renderBuffer};
  };
  const E_PIXEL_FORMAT rgba8Or4444 = rgba8Render ? EPF_R8G8B8A8 : EPF_R4G4B4A4;
  // The OES extension offers RGB8 and RGBA8, the ARM one RGBA8 alone. With just the ARM one a
  // target without alpha therefore carries an alpha channel it did not ask for, and with neither
  // it drops to 5-6-5.
  const E_PIXEL_FORMAT rgbRender =
      has(EGLE_OES_rgb8_rgba8) ? EPF_R8G8B8 : has(EGLE_ARM_rgba8) ? EPF_R8G8B8A8 : EPF_R5G6B5;

  set(EPF_L8, EPF_L8, rgba8Render ? EPF_R8G8B8A8 : EPF_R5G6B5, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 0);
  set(EPF_L16, EPF_L8, rgba8Render ? EPF_R8G8B8A8 : EPF_R5G6B5, 0, 0, 0, 0);
  set(EPF_A8, EPF_A8, EPF_R8G8B8A8, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0);
  set(EPF_A8L8, EPF_L8A8, rgba8Or4444, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0);
  set(EPF_L8A8, EPF_L8A8, rgba8Or4444, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 0);
  set(EPF_R5G6B5, EPF_R5G6B5, EPF_R5G6B5, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB565);
  set(EPF_A4R4G4B4, EPF_R4G4B4A4, EPF_R4G4B4A4, 0, 0, 0, 0);
  set(EPF_R4G4B4A4, EPF_R4G4B4A4, EPF_R4G4B4A4, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, GL_RGBA4);
  set(EPF_A1R5G5B5, EPF_R5G5B5A1, EPF_R5G5B5A1, 0, 0, 0, 0);
  set(EPF_R5G5B5A1, EPF_R5G5B5A1, EPF_R5G5B5A1, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGB5_A1);
  set(EPF_R8G8B8, EPF_R8G8B8, rgbRender, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, has(EGLE_OES_rgb8_rgba8) ? GL_RGB8 : 0);
  set(EPF_B8G8R8, EPF_R8G8B8, rgbRender, 0, 0, 0, 0);
  set(EPF_A8R8G8B8, EPF_R8G8B8A8, EPF_R8G8B8A8, 0, 0, 0, 0);
  // The Apple extension wants GL_RGBA as internal format with GL_BGRA data, the others want
  // GL_BGRA for both; mixing them up is an OpenGL error. Without any of them the upload goes
  // through the EPF_R8G8B8A8 row.
  if (bgra) {
    set(EPF_B8G8R8A8, EPF_B8G8R8A8, rgba8Render ? EPF_R8G8B8A8 : EPF_A4R4G4B4,
        has(EGLE_APPLE_texture_format_BGRA8888) ? GL_RGBA : GL_BGRA, GL_BGRA, GL_UNSIGNED_BYTE, 0);
  } else {
    set(EPF_B8G8R8A8, EPF_R8G8B8A8, rgba8Render ? EPF_R8G8B8A8 : EPF_A4R4G4B4, 0, 0, 0, 0);
  }
  set(EPF_R8G8B8A8, EPF_R8G8B8A8, rgba8Or4444, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, rgba8Render ? GL_RGBA8 : 0);
  set(EPF_A8B8G8R8, EPF_R8G8B8A8, rgba8Or4444, 0, 0, 0, 0);
  // Without the packed type the ten-bit channels have no upload path of their own, so the data
  // goes up with eight bits per channel.
  if (has(EGLE_EXT_texture_type_2_10_10_10_REV))
    set(EPF_A2B10G10R10, EPF_A2B10G10R10, rgba8Render ? EPF_R8G8B8A8 : EPF_R5G5B5A1, GL_RGBA, GL_RGBA,
        GL_UINT_2_10_10_10_REV, 0);
  else
    set(EPF_A2B10G10R10, EPF_R8G8B8A8, rgba8Render ? EPF_R8G8B8A8 : EPF_R5G5B5A1, 0, GL_RGBA, 0, 0);

  set(EPF_COMPRESSED_RGB_S3TC_DXT1, dxt ? EPF_COMPRESSED_RGB_S3TC_DXT1 : EPF_R5G6B5, EPF_R5G6B5, GL_DXT1_RGB, 0, 0,
      0);
  set(EPF_COMPRESSED_RGBA_S3TC_DXT1, dxt ? EPF_COMPRESSED_RGBA_S3TC_DXT1 : EPF_R5G5B5A1, EPF_R8G8B8A8, GL_DXT1_RGBA,
      0, 0, 0);
  // One message stands for both DXT1 rows, as the same flag decides them.
  os::Printer::log(dxt ? "Setting EPF_COMPRESSED_RGBA_S3TC_DXT1" : "NO Setting EPF_COMPRESSED_RGBA_S3TC_DXT1",
                   ELOG_WARNING);
  set(EPF_COMPRESSED_RGBA_S3TC_DXT3, s3tc ? EPF_COMPRESSED_RGBA_S3TC_DXT3 : EPF_R8G8B8A8, EPF_R8G8B8A8, GL_DXT3, 0,
      0, 0);
  os::Printer::log(s3tc ? "Setting EPF_COMPRESSED_RGBA_S3TC_DXT3" : "NO Setting EPF_COMPRESSED_RGBA_S3TC_DXT3",
                   ELOG_WARNING);
  set(EPF_COMPRESSED_RGBA_S3TC_DXT5, s3tc ? EPF_COMPRESSED_RGBA_S3TC_DXT5 : EPF_R8G8B8A8, EPF_R8G8B8A8, GL_DXT5, 0,
      0, 0);
  os::Printer::log(s3tc ? "Setting EPF_COMPRESSED_RGBA_S3TC_DXT5" : "NO Setting EPF_COMPRESSED_RGBA_S3TC_DXT5",
                   ELOG_WARNING);

  set(EPF_COMPRESSED_RGB_PVRTC_2BPP, pvrtc ? EPF_COMPRESSED_RGB_PVRTC_2BPP : EPF_R8G8B8A8, EPF_R5G6B5,
      GL_PVRTC_RGB_2, 0, 0, 0);
  set(EPF_COMPRESSED_RGB_PVRTC_4BPP, pvrtc ? EPF_COMPRESSED_RGB_PVRTC_4BPP : EPF_R8G8B8A8, EPF_R5G6B5,
      GL_PVRTC_RGB_4, 0, 0, 0);
  set(EPF_COMPRESSED_RGBA_PVRTC_2BPP, pvrtc ? EPF_COMPRESSED_RGBA_PVRTC_2BPP : EPF_R8G8B8A8, EPF_R4G4B4A4,
      GL_PVRTC_RGBA_2, 0, 0, 0);
  set(EPF_COMPRESSED_RGBA_PVRTC_4BPP, pvrtc ? EPF_COMPRESSED_RGBA_PVRTC_4BPP : EPF_R8G8B8A8, EPF_R4G4B4A4,
      GL_PVRTC_RGBA_4, 0, 0, 0);

  // No float format has itself as render format: a target asked for in one gets an eight-bit or
  // 16-bit integer format, so values outside 0 to 1 do not survive rendering into it.
  const E_PIXEL_FORMAT floatRender = has(EGLE_OES_rgb8_rgba8) ? EPF_R8G8B8 : has(EGLE_ARM_rgba8) ? EPF_R8G8B8A8
                                                                                                  : EPF_R5G6B5;
  const E_PIXEL_FORMAT floatAlphaRender = has(EGLE_OES_rgb8_rgba8) ? EPF_R8G8B8
                                          : has(EGLE_ARM_rgba8)    ? EPF_R8G8B8A8
                                                                   : EPF_R4G4B4A4;
  const bool oesHalf = has(EGLE_OES_texture_half_float);
  const bool oesFloat = has(EGLE_OES_texture_float);
  set(EPF_RGB16F, halfFloat ? EPF_RGB16F : oesFloat ? EPF_RGB32F : EPF_R8G8B8A8, floatRender,
      oesHalf ? GL_RGB16F_ : 0, oesHalf ? GL_RGB : 0, oesHalf ? GL_HALF_FLOAT_OES_ : 0, 0);
  set(EPF_RGBA16F, halfFloat ? EPF_RGBA16F : oesFloat ? EPF_RGBA32F : EPF_R8G8B8A8, floatAlphaRender,
      oesHalf ? GL_RGBA16F_ : 0, oesHalf ? GL_RGBA : 0, oesHalf ? GL_HALF_FLOAT_OES_ : 0, 0);
  // Shared fallback of the 32-bit float rows. Precision is given up in steps: 32-bit float, then
  // half float, then eight bits per channel, where the range is lost as well.
  const E_PIXEL_FORMAT rgb32Upload = floatExt ? EPF_RGBA32F : oesHalf ? EPF_RGBA16F : EPF_R8G8B8A8;
  set(EPF_RGB32F, rgb32Upload, floatRender, oesFloat ? GL_RGB32F_ : 0, floatExt ? GL_RGB : 0,
      floatExt ? GL_FLOAT : 0, 0);
  set(EPF_RGBA32F, floatExt ? EPF_RGBA32F : rgb32Upload, rgba8Or4444, floatExt ? GL_RGBA32F_ : 0,
      floatExt ? GL_RGBA : 0, floatExt ? GL_FLOAT : 0, 0);

  // Depth textures are an extension of OpenGL ES 2, and EPF_UNKNOWN in the upload column marks a
  // depth format that cannot be a texture. The 16-bit depth renderbuffer is core, so it needs no
  // test and ends the fallback chain 32, 24, 16.
  const bool depthTexture = has(EGLE_OES_depth_texture);
  const bool depth24 = has(EGLE_OES_depth24);
  const bool depth32 = has(EGLE_OES_depth32);
  set(EPF_DEPTH16, depthTexture ? EPF_DEPTH16 : EPF_UNKNOWN, EPF_DEPTH16, depthTexture ? GL_DEPTH_COMPONENT : 0,
      depthTexture ? GL_DEPTH_COMPONENT : 0, depthTexture ? GL_UNSIGNED_SHORT : 0, GL_DEPTH_COMPONENT16);
  set(EPF_DEPTH24, depthTexture ? EPF_DEPTH24 : EPF_UNKNOWN, depth24 ? EPF_DEPTH24 : EPF_DEPTH16, 0, 0, 0,
      depth24 ? GL_DEPTH24 : 0);
  set(EPF_DEPTH32, depthTexture ? EPF_DEPTH32 : EPF_UNKNOWN,
      depth32 ? EPF_DEPTH32 : depth24 ? EPF_DEPTH24 : EPF_DEPTH16, depthTexture ? GL_DEPTH_COMPONENT : 0,
      depthTexture ? GL_DEPTH_COMPONENT : 0, depthTexture ? GL_UNSIGNED_INT : 0, depth32 ? GL_DEPTH32 : 0);
  set(EPF_DEPTH24_STENCIL8, EPF_UNKNOWN, packedDepthStencil ? EPF_DEPTH24_STENCIL8 : EPF_UNKNOWN, 0, 0, 0,
      packedDepthStencil ? GL_DEPTH24_STENCIL8 : 0);
  // Eight-bit stencil renderbuffers are core and their row is unconditional. The other two rows
  // prefer a deeper format to a shallower one: a request for 4 bits tries 4, then 8, then 1.
  const bool s1 = has(EGLE_OES_stencil1), s4 = has(EGLE_OES_stencil4), s8 = has(EGLE_OES_stencil8);
  set(EPF_STENCIL1, EPF_UNKNOWN,
      s1 ? EPF_STENCIL1 : s4 ? EPF_STENCIL4 : s8 ? EPF_STENCIL8 : EPF_UNKNOWN, 0, 0, 0, s1 ? GL_STENCIL1 : 0);
  set(EPF_STENCIL4, EPF_UNKNOWN,
      s4 ? EPF_STENCIL4 : s8 ? EPF_STENCIL8 : s1 ? EPF_STENCIL1 : EPF_UNKNOWN, 0, 0, 0, s4 ? GL_STENCIL4 : 0);
  set(EPF_STENCIL8, EPF_UNKNOWN, EPF_STENCIL8, 0, 0, 0, GL_STENCIL_INDEX8);
  set(EPF_COMPRESSED_ATC_RGB, EPF_COMPRESSED_ATC_RGB, EPF_R5G6B5, GL_ATC_RGB, 0, 0, 0);
  set(EPF_COMPRESSED_ATC_RGBA, EPF_COMPRESSED_ATC_RGBA, EPF_R4G4B4A4, GL_ATC_RGBA_EXPLICIT, 0, 0, 0);
  const bool atc = has(EGLE_AMD_compressed_ATC_texture);
  set(EPF_COMPRESSED_ATC_RGBI, atc ? EPF_COMPRESSED_ATC_RGBI : EPF_R8G8B8A8, EPF_R4G4B4A4,
      atc ? GL_ATC_RGBA_INTERPOLATED : 0, 0, 0, 0);
}

// Takes a fresh, current context to a usable driver. The order matters: version, extension list,
// limits and capability bits, format table, then the base's init, the screen target, and at the
// end the state cache. False comes back from a failed version check alone, before anything but
// Version is set.
template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::genericDriverInit(const core::dimension2d<int>& screenSize, bool) {
  const char* versionText = reinterpret_cast<const char*>(GL.glGetString(GL_VERSION));
  Version = parseGLVersion(versionText);
  // 100 stands for version 1.0 and 0 for unreadable text; both only warn here. Whether the driver
  // goes on is decided by doVersionCheck.
  if (Version <= 100)
    os::Printer::log("    Warning: OpenGL|ES driver version is not 1.1 or better.", ELOG_WARNING);
  else
    os::Printer::log("    OpenGL|ES driver version is 1.1 or better.", ELOG_INFORMATION);

  if (!derived()->doVersionCheck()) return false;

  // This must come before the first queryExtension, and so before the capability bits and
  // fillFormatTable, which are built from it.
  initExtensions(reinterpret_cast<const char*>(GL.glGetString(GL_EXTENSIONS)));
  // Asked only under its extension, since otherwise OpenGL records GL_INVALID_ENUM and leaves
  // MaxAnisotropy as it was.
  if (queryExtension(EGLE_EXT_texture_filter_anisotropic)) GL.glGetFloatv(0x84FF, &MaxAnisotropy);

  GLint units = 0;
  GL.glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  // At most 8 units are used whatever the hardware offers: 16 becomes 8, 4 stays 4, and a negative
  // answer becomes 0.
  TextureUnitCount = units < 0 ? 0u : units > 8 ? 8u : static_cast<unsigned int>(units);

  // Bits set on every device; the tests below add those that depend on it. Bit 11 is
  // CapabilityFramebufferObjectsBit, and bit 18 is the one restoreRenderState checks before it
  // sends the blend equation.
  uint32_t caps = (1u << 0) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 8) | (1u << 11) | (1u << 12) | (1u << 18) |
                  (1u << 19) | (1u << 21) | (1u << 24);
  if (TextureUnitCount > 1) caps |= 1u << 1;
  if (queryExtension(EGLE_ARB_texture_non_power_of_two) || queryExtension(EGLE_OES_texture_npot) ||
      queryExtension(EGLE_APPLE_texture_2D_limited_npot))
    caps |= 1u << 5;
  if (queryExtension(EGLE_EXT_texture3D) || queryExtension(EGLE_OES_texture_3D)) caps |= 1u << 7;
  if (queryExtension(EGLE_ARB_texture_rectangle) || queryExtension(EGLE_NV_texture_rectangle)) caps |= 1u << 9;
  if (queryExtension(EGLE_EXT_texture_filter_anisotropic)) caps |= 1u << 17;
  // Bits that were set before this call stay set.
  Capabilities |= caps;

  GL.glGetIntegerv(GL_STENCIL_BITS, &StencilBits);
  MaxColorAttachments = 1;

  fillFormatTable();

  os::Printer::log("Driver informations:", ELOG_INFORMATION);
  DriverName = versionText ? versionText : "";
  // Makes sure the name contains "OpenGL ": "OpenGL ES 2.0" stays as it is, "ES 2.0" becomes
  // "OpenGL ES 2.0", and a missing version text leaves just the prefix.
  if (DriverName.size() <= 6 || !std::strstr(DriverName.c_str(), "OpenGL ")) {
    core::stringc named("OpenGL ");
    named += DriverName;
    DriverName = named;
  }
  os::Printer::log("    Driver ", DriverName.c_str(), ELOG_INFORMATION);
  const char* renderer = reinterpret_cast<const char*>(GL.glGetString(GL_RENDERER));
  const char* vendor = reinterpret_cast<const char*>(GL.glGetString(GL_VENDOR));
  // glGetString may return null, for instance without a current context; then both texts keep
  // their former values.
  if (renderer && vendor) {
    os::Printer::log("    Renderer ", renderer, ELOG_INFORMATION);
    os::Printer::log("    Vendor ", vendor, ELOG_INFORMATION);
    VendorText = vendor;
    // Narrow text widens byte by byte, each byte taken as a signed value.
    RendererText.clear();
    for (const char* c = renderer; *c; ++c) RendererText += static_cast<wchar_t>(static_cast<signed char>(*c));
  }

  const unsigned short lights = derived()->queryMaxLightCount();
  // The second count is capped at 8: 4 lights give 4 and 4, 16 give 16 and 8.
  init(lights, lights < 8 ? lights : 8, static_cast<unsigned char>(StencilBits));

  boost::intrusive_ptr<CFramebuffer> screen(new CFramebuffer(this, screenSize));
  if (Capabilities & CapabilityFramebufferObjectsBit) {
    GLint binding = 0;
    // The window's framebuffer is not name 0 on every platform; on iOS it is an ordinary
    // framebuffer object. The name bound at start-up is therefore kept as the screen's, and bind()
    // returns to it.
    GL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    screen->setFramebufferName(static_cast<uint32_t>(binding));
  }
  // The screen becomes the first entry of the target stack. Later code relies on that: a target
  // count of 1 means that the screen is being drawn to, and ReinitDriver binds the front entry.
  pushRenderTarget(screen);

  // Rows read back are packed without padding: three RGB pixels take 9 bytes, where the default
  // alignment of 4 would make it 12.
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  derived()->driverInit(screenSize);
  // OpenGL and the binding cache are brought together here, because bindBuffer later skips a name
  // the cache already holds. Types without an OpenGL target have 0 in the map and are passed over.
  for (unsigned int type = 0; type < EBT_COUNT; ++type)
    if (detail::glmap::BufferTypeMap[type]) GL.glBindBuffer(detail::glmap::BufferTypeMap[type], ShadowState.BufferBinding[type]);
  derived()->restoreShadowState();
  clearBuffers(1);
  initImplementationDependentData();
  return true;
}

template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::CFramebuffer::bind() {
  CCommonGLDriver* d = static_cast<CCommonGLDriver*>(m_driver);
  // With framebuffer objects a bind leaves the contents alone. Otherwise the targets share one
  // surface, and colour, depth and stencil (1 + 2 + 4) are cleared so that nothing of the former
  // target shows through.
  if (d->Capabilities & CapabilityFramebufferObjectsBit)
    d->GL.glBindFramebuffer(GL_FRAMEBUFFER, m_framebufferName);
  else
    d->clearBuffers(7);
  d->setViewportImpl(getViewport());
  // Coming back from a flipped texture target. FrontFace holds the winding as the caller set it,
  // so it is sent straight, without the swap. The flag drops before setTransform runs, so that the
  // projection is set again under the unflipped state.
  if (d->RenderToTextureFlip) {
    d->RenderToTextureFlip = false;
    d->GL.glFrontFace(detail::glmap::FaceWindingMap[d->FrontFace]);
    const core::CMatrix4<float> projection = d->getTransform(ETS_PROJECTION);
    d->setTransform(ETS_PROJECTION, projection);
  }
  return true;
}

// After a lost context the shader objects in the manager still exist, but their programs do not;
// each is generated again in place, so pointers to the shaders held elsewhere stay valid. No
// manager or an empty entry is skipped.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::reloadShaders() {
  IShaderManager* manager = getShaderManager();
  if (!manager) return;
  IShaderManager::TShaderCollection& shaders = manager->getShaderCollection();
  for (auto entry = shaders.idBegin(); entry != shaders.idEnd(); ++entry) {
    boost::intrusive_ptr<IShader> shader = shaders.get(entry->second.Id);
    if (shader) derived()->regenerateShader(shader.get());
  }
}

template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::ReinitDriver() {
  // Every buffer object under its old name with its latest data, before anything in the
  // fresh context can be given one of those names.
  ReloadbufferMap();
  reloadShaders();
  // The front entry is the screen; off-screen targets further up the stack are not bound here.
  if (!RenderTargets.empty() && RenderTargets.front()) RenderTargets.front()->bind();
  // Without a device the size is 0 by 0, and both the viewport and driverInit get that.
  const core::dimension2d<int> size =
      Device ? Device->getCreationParameters().windowSize : core::dimension2d<int>(0, 0);
  GL.glViewport(0, 0, size.Width, size.Height);
  GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // From here on the steps repeat the end of genericDriverInit: driver set-up, buffer bindings
  // from the cache, shadow state, then a colour clear. A step added there for a fresh context is
  // needed here too.
  derived()->driverInit(size);
  for (unsigned int type = 0; type < EBT_COUNT; ++type)
    if (detail::glmap::BufferTypeMap[type]) GL.glBindBuffer(detail::glmap::BufferTypeMap[type], ShadowState.BufferBinding[type]);
  derived()->restoreShadowState();
  clearBuffers(1);
  return true;
}

// The members are defined in this source file, not in a header, so they must be instantiated here
// for other files to link to them. A further driver class needs its own line.
template class CCommonGLDriver<CProgrammableGLDriver<CGLSLShaderHandler>, detail::CProgrammableGLFunctionPointerSet>;

}  // namespace video
}  // namespace strova

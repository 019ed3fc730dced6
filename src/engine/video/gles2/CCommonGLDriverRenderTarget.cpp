// Off-screen render targets of the OpenGL driver: framebuffer objects built from the
// target's attachments at the first bind after a change, the render-to-texture flip, the
// copy into the texture without framebuffer objects, and the screenshot.
#include <cstdio>

#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "core/SScopedProcessArray.h"
#include "os/Printer.h"
#include "video/image/CImage.h"
#include "video/gles2/COpenGLES2Driver.h"
#include "video/gles2/CRenderTargetBase.h"
#include "video/gles2/GLMappingTables.h"

namespace strova {
namespace video {

namespace {

// Bit 11, value 2048, of the capability mask. bind() and unbind() must test the same bit: with it
// drawing goes to a framebuffer object, without it the result is copied out of the back buffer.
const uint32_t CapabilityFramebufferObjects = 1u << 11;

// A status not listed leaves text null and logs nothing.
void logFramebufferStatus(GLenum status) {
  const char* text = nullptr;
  switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: text = "Some attachments are incomplete"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: text = "Some attachments are missing"; break;
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: text = "Dimensions are not the same"; break;
    case 0x8CDA: text = "Some attachments formats are not legal"; break;  // incomplete formats
    case 0x8CDB: text = "Draw buffer is not set"; break;                  // incomplete draw buffer
    case 0x8CDC: text = "Read buffer is not set"; break;                  // incomplete read buffer
    case GL_FRAMEBUFFER_UNSUPPORTED: text = "Framebuffer objects are not supported"; break;
    default: break;
  }
  if (text) os::Printer::log(text, ELOG_ERROR);
}

}  // namespace

template <class TDerived, class TFunctions>
CCommonGLDriver<TDerived, TFunctions>::CRenderTarget::CRenderTarget(CCommonGLDriver* driver)
    : CRenderTargetBase(driver) {}

template <class TDerived, class TFunctions>
CCommonGLDriver<TDerived, TFunctions>::CRenderTarget::~CRenderTarget() {
  // The name is 0 if the target was never built. The framebuffer goes before the attachments are
  // cleared, so it does not outlive the images it refers to.
  if (FramebufferName) {
    driver()->GL.glDeleteFramebuffers(1, &FramebufferName);
    driver()->HeldFramebufferNames.release(FramebufferName);
  }
  Attachments[ES_STENCIL].clear();
  Attachments[ES_DEPTH].clear();
  // Relies on the colour slots lying directly before ES_DEPTH. The signed index lets the loop end
  // even if ES_COLOR0 is 0.
  for (int slot = ES_DEPTH - 1; slot >= ES_COLOR0; --slot) Attachments[slot].clear();
}

// Attaches one image to the framebuffer currently bound to GL_FRAMEBUFFER, so build() must bind
// its own first. The attachment must hold a render buffer or a texture; a render buffer takes
// precedence.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CRenderTarget::compileAttachment(GLenum point, const SAttachment& a) {
  CCommonGLDriver* d = driver();
  const TFunctions& gl = d->GL;
  if (a.RenderBuffer) {
    const uint32_t name = static_cast<CRenderBuffer*>(a.RenderBuffer.get())->ensureName();
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, name);
    return;
  }
  CTexture* texture = static_cast<CTexture*>(a.Texture.get());
  // The texture's OpenGL object and data first, on the unit kept for uploads.
  if (!texture->isBound() || texture->getDirtyFlags())
    d->setTexture(d->getTextureUnitCount() - 1, texture, texture->getType());
  // The six cube face targets are consecutive values: Face 3 gives GL_TEXTURE_CUBE_MAP_POSITIVE_X
  // + 3, which is GL_TEXTURE_CUBE_MAP_NEGATIVE_Y.
  const GLenum target =
      texture->getType() == ETT_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + a.Face : texture->getTarget();
  // The texture name is read only now because the setTexture call above may have just created it.
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, point, target, texture->getTextureName(), a.MipLevel);
}

// Attaches the current slots to the framebuffer and clears NeedsRebuild. The name is generated
// once and reused by later rebuilds.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CRenderTarget::build() {
  CCommonGLDriver* d = driver();
  const TFunctions& gl = d->GL;
  if (!FramebufferName)
    FramebufferName = d->HeldFramebufferNames.generate([d](GLuint* name) { d->GL.glGenFramebuffers(1, name); });
  gl.glBindFramebuffer(GL_FRAMEBUFFER, FramebufferName);
  // Colour slots map one to one onto attachment points: with ColorCount 2, slot ES_COLOR0 + 1 goes
  // to GL_COLOR_ATTACHMENT0 + 1.
  for (unsigned int i = 0; i < ColorCount; ++i) compileAttachment(GL_COLOR_ATTACHMENT0 + i, Attachments[ES_COLOR0 + i]);
  if (!Attachments[ES_DEPTH].isEmpty()) compileAttachment(GL_DEPTH_ATTACHMENT, Attachments[ES_DEPTH]);
  if (!Attachments[ES_STENCIL].isEmpty()) compileAttachment(GL_STENCIL_ATTACHMENT, Attachments[ES_STENCIL]);
  // Completeness depends on the whole set of attachments, so it is checked after the last one is
  // in place.
  const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) logFramebufferStatus(status);
  // Logged once per change: an incomplete target is used as it is.
  NeedsRebuild = 0;
}

template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::CRenderTarget::bind() {
  CCommonGLDriver* d = driver();
  d->setViewportImpl(getViewport());
  if (d->getCapabilities() & CapabilityFramebufferObjects) {
    if (needsBuild()) build();
    // Needed when no rebuild took place; after build() it repeats the binding already made.
    d->GL.glBindFramebuffer(GL_FRAMEBUFFER, FramebufferName);
  }
  // The flag keeps the flip from being applied again when one off-screen target follows another.
  if (!d->RenderToTextureFlip) {
    // Rows of a texture target run bottom-up: the projection flips, so does the winding.
    d->RenderToTextureFlip = true;
    // Only the winding given to OpenGL is swapped; d->FrontFace keeps the caller's choice. With
    // EFW_CCW stored, OpenGL is given the entry for EFW_CW.
    d->GL.glFrontFace(detail::glmap::FaceWindingMap[d->FrontFace == EFW_CCW ? EFW_CW : EFW_CCW]);
    // The same matrix is set again so that it is applied with the flip flag now raised, which is
    // why the flag is set first. It is held by value, independent of the driver's own storage.
    const core::CMatrix4<float> projection = d->getTransform(ETS_PROJECTION);
    d->setTransform(ETS_PROJECTION, projection);
  }
  return true;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CRenderTarget::unbind() {
  CCommonGLDriver* d = driver();
  // With framebuffer objects the drawing went straight into the attachments, so there is nothing
  // to copy.
  if (d->getCapabilities() & CapabilityFramebufferObjects) return;
  // Without framebuffer objects the target was drawn into the back buffer: copy it.
  const SAttachment* colour = &Attachments[ES_COLOR0];
  // A render buffer cannot receive the copy, so the first colour slot with a texture is taken
  // instead. If slot 0 holds a render buffer and slot 1 a texture, slot 1 gets the pixels. Only
  // one texture is filled.
  if (colour->Kind == EAK_RENDER_BUFFER) {
    colour = nullptr;
    for (unsigned int i = 0; i < ColorCount; ++i)
      if (Attachments[ES_COLOR0 + i].Texture) {
        colour = &Attachments[ES_COLOR0 + i];
        break;
      }
  }
  // Covers both a search that found nothing and a first slot that holds no texture.
  if (!colour || !colour->Texture) return;
  ITexture* texture = colour->Texture.get();
  const unsigned int unit = d->getTextureUnitCount() - 1;
  d->setTexture(unit, texture, texture->getType());
  // glCopyTexSubImage2D writes to the texture bound on the active unit, so the unit must be
  // selected as well as bound.
  d->setActiveTexture(unit);
  // Copies from the lower left corner of the back buffer into level 0, over the texture's full
  // size.
  d->GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, static_cast<GLsizei>(texture->getWidth()),
                            static_cast<GLsizei>(texture->getHeight()));
}

template <class TDerived, class TFunctions>
boost::intrusive_ptr<IRenderTarget> CCommonGLDriver<TDerived, TFunctions>::createRenderTarget(
    const boost::intrusive_ptr<ITexture>& texture, unsigned int mipLevel) {
  if (!texture) return nullptr;
  const E_PIXEL_FORMAT format = texture->getPixelFormat();
  // A format can be rendered to only if the driver table maps it to itself; any other result is
  // the format suggested in the log.
  const E_PIXEL_FORMAT renderFormat = static_cast<E_PIXEL_FORMAT>(getDriverFormat(format).RenderFormat);
  if (renderFormat != format) {
    char hint[96];
    std::snprintf(hint, sizeof(hint), "%s (%s is suggested instead)", getPixelFormatName(format),
                  getPixelFormatName(renderFormat));
    os::Printer::log("Texture has an unsupported render target pixel format", hint, ELOG_ERROR);
    return nullptr;
  }
  boost::intrusive_ptr<CRenderTarget> target(new CRenderTarget(this));
  // If the attachment is refused, the smart pointer deletes the new target on return.
  if (!target->addTarget(IRenderTarget::EAT_COLOR, texture, ETCMF_POSITIVE_X, static_cast<uint8_t>(mipLevel)))
    return nullptr;
  return target;
}

template <class TDerived, class TFunctions>
boost::intrusive_ptr<IMultipleRenderTarget> CCommonGLDriver<TDerived, TFunctions>::createMultipleRenderTarget() {
  // The target starts without attachments, and no framebuffer is generated until the first bind
  // that builds it.
  return boost::intrusive_ptr<IMultipleRenderTarget>(new CRenderTarget(this));
}

template <class TDerived, class TFunctions>
boost::intrusive_ptr<CImage> CCommonGLDriver<TDerived, TFunctions>::createScreenShot() {
  // Queued drawing has to reach OpenGL before the pixels are read.
  flush();
  // The screen is read in the device's own layout.
  const bool screen = RenderTargets.size() == 1;
  const E_ORIENTATION orientation = getOrientation();
  // readPixels compares the mapped area with the requested size, and a rotated screen could swap
  // the two sides. The orientation is put back below even when the read fails.
  if (screen) setOrientation(EOO_0);
  boost::intrusive_ptr<CImage> image;
  IRenderTarget* target = getCurrentRenderTarget();
  if (target) image = readPixels(target->getSize());
  if (screen) setOrientation(orientation);
  return image;
}

template <class TDerived, class TFunctions>
boost::intrusive_ptr<CImage> CCommonGLDriver<TDerived, TFunctions>::readPixels(const core::dimension2d<int>& size) {
  if (size.Width <= 0 || size.Height <= 0) return nullptr;
  boost::intrusive_ptr<CImage> image(new CImage(EPF_R8G8B8, size));
  if (!image->getData()) return nullptr;
  // Where the target lies in OpenGL's window coordinates: the screen's area on the
  // surface (orientation 0 here), an off-screen target's own pixels.
  int x = 0, y = 0, width = 0, height = 0;
  if (!fixUpScreenArea(core::rect<int>(0, 0, size.Width, size.Height), x, y, width, height, false, false))
    return nullptr;
  // A clipped or rotated area would not fill the image row for row, so it is rejected.
  if (width != size.Width || height != size.Height) return nullptr;
  // OpenGL ES 2 reads RGBA bytes everywhere (RGB only where the implementation says so):
  // read those and drop the alpha, turning the bottom-up rows into the image's top-down.
  core::SScopedEnableProcessBufferHeapExcess excess;
  // A 800 by 480 target needs 3200 bytes a row and 1536000 in all. Four bytes a pixel also keep
  // each row a multiple of 4, so OpenGL's default pack alignment adds no padding.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  core::SScopedProcessArray<unsigned char> pixels =
      core::SScopedProcessArray<unsigned char>::allocate(static_cast<int>(rowBytes * height));
  if (!pixels.get()) return nullptr;
  GL.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
  unsigned char* out = static_cast<unsigned char*>(image->getData());
  for (int r = 0; r < height; ++r) {
    // With a height of 480, image row 0 comes from source row 479 and image row 479 from source
    // row 0.
    const unsigned char* in = pixels.get() + (height - 1 - r) * rowBytes;
    // Destination rows are stepped by the image's own pitch, which may be larger than width * 3.
    unsigned char* row = out + static_cast<size_t>(r) * image->getPitch();
    for (int c = 0; c < width; ++c) {
      // Three of every four bytes are kept: pixel 2 goes from source bytes 8 to 10 into row bytes
      // 6 to 8, and byte 11, the alpha, is skipped.
      row[3 * c] = in[4 * c];
      row[3 * c + 1] = in[4 * c + 1];
      row[3 * c + 2] = in[4 * c + 2];
    }
  }
  return image;
}

template class CCommonGLDriver<CProgrammableGLDriver<CGLSLShaderHandler>, detail::CProgrammableGLFunctionPointerSet>;

}  // namespace video
}  // namespace strova

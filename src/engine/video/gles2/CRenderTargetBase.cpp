/*
 * Collects the colour, depth and stencil attachments of a render target and refuses the
 * combinations it does not allow. The four addTarget and setTarget overloads wrap their argument
 * in an SAttachment and hand it to attach(), which runs the common checks, then those for the
 * attachment type, and writes a slot through store(). Slot changes raise NeedsRebuild, which
 * needsBuild() reports together with attached objects that have lost their OpenGL side. The first
 * accepted attachment fixes m_size, and later ones are measured against it. No OpenGL call is made
 * here.
 */
#include "video/gles2/CRenderTargetBase.h"

#include "os/Printer.h"

namespace strova {
namespace video {

namespace {

// Reads the size from whichever pointer is set. An attachment with neither gives (0, 0), which
// differs from the (-1, -1) that marks a target without a size.
core::dimension2d<int> objectSize(const CCommonGLDriverBase::CRenderTargetBase::SAttachment& a) {
  if (a.Texture) return core::dimension2d<int>(static_cast<int>(a.Texture->getWidth()), static_cast<int>(a.Texture->getHeight()));
  if (a.RenderBuffer) return a.RenderBuffer->getSize();
  return core::dimension2d<int>(0, 0);
}

// Tested against the driver's getCapabilities() in acceptsObject(), so the bit has to agree with
// the mask the driver reports.
const uint32_t CapabilityFramebufferObjects = 1u << 11;

void refuse(const char* text, ELOG_LEVEL level) { os::Printer::log(text, level); }

}  // namespace

// The class is nested in the driver class; the short name lets its members be defined below
// without the driver's prefix.
typedef CCommonGLDriverBase::CRenderTargetBase CRenderTargetBase;

// Serves as the identity of an attachment: two slots that hold the same texture compare equal here
// even if their face or mip level differs.
const IReferenceCounted* CRenderTargetBase::SAttachment::object() const {
  if (Texture) return Texture.get();
  return RenderBuffer.get();
}

// An empty slot reports EPF_UNKNOWN, so the depth and stencil checks can compare formats without
// asking isEmpty() first.
E_PIXEL_FORMAT CRenderTargetBase::SAttachment::format() const {
  if (Texture) return Texture->getPixelFormat();
  if (RenderBuffer) return RenderBuffer->getPixelFormat();
  return EPF_UNKNOWN;
}

void CRenderTargetBase::SAttachment::clear() {
  Kind = EAK_EMPTY;
  Face = 0;
  MipLevel = 0;
  Texture.reset();
  RenderBuffer.reset();
}

// NeedsRebuild starts at 1, so needsBuild() is true even before anything is attached. The negative
// width is what acceptsObject() and adoptSize() test to see that no size has been set.
CRenderTargetBase::CRenderTargetBase(CCommonGLDriverBase* driver)
    : IMultipleRenderTarget(driver, core::dimension2d<int>(-1, -1)),
      FramebufferName(0),
      ColorFormat(EPF_UNKNOWN),
      ColorCount(0),
      NeedsRebuild(1) {}

// The slots drop their references as members are destroyed; FramebufferName is a plain number and
// is not handed to OpenGL here.
CRenderTargetBase::~CRenderTargetBase() {}

// Kind is set even when the pointer is null; attach() then refuses the candidate, so no slot ends
// up marked as filled without an object. The index 0 is a placeholder, since appending picks the
// slot itself.
bool CRenderTargetBase::addTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<IRenderBuffer>& buffer) {
  SAttachment candidate;
  candidate.Kind = EAK_RENDER_BUFFER;
  candidate.RenderBuffer = buffer;
  return attach(type, candidate, true, 0);
}

bool CRenderTargetBase::addTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<ITexture>& texture,
                                  E_TEXTURE_CUBE_MAP_FACE face, uint8_t mipLevel) {
  SAttachment candidate;
  candidate.Kind = EAK_TEXTURE;
  candidate.Face = static_cast<uint8_t>(face);
  candidate.MipLevel = mipLevel;
  candidate.Texture = texture;
  return attach(type, candidate, true, 0);
}

// Unlike addTarget(), this may overwrite an occupied slot. The index matters for colour only,
// where it must name an existing attachment; an empty depth or stencil slot can be filled this way
// too.
bool CRenderTargetBase::setTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<IRenderBuffer>& buffer,
                                  uint32_t index) {
  SAttachment candidate;
  candidate.Kind = EAK_RENDER_BUFFER;
  candidate.RenderBuffer = buffer;
  return attach(type, candidate, false, index);
}

bool CRenderTargetBase::setTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<ITexture>& texture,
                                  E_TEXTURE_CUBE_MAP_FACE face, uint8_t mipLevel, uint32_t index) {
  SAttachment candidate;
  candidate.Kind = EAK_TEXTURE;
  candidate.Face = static_cast<uint8_t>(face);
  candidate.MipLevel = mipLevel;
  candidate.Texture = texture;
  return attach(type, candidate, false, index);
}

// Checks that apply whatever the attachment type, made before anything is changed. These refusals
// are silent. The null test comes first because the later tests read the object's properties.
bool CRenderTargetBase::acceptsObject(E_ATTACHMENT_TYPE type, const SAttachment& candidate) const {
  if (!candidate.object()) return false;
  // OpenGL ES 2.0 attaches 2D textures and cube map faces to a framebuffer, not 3D textures.
  if (candidate.Texture && candidate.Texture->getType() == ETT_3D) return false;
  const bool framebufferObjects = (glDriver()->getCapabilities() & CapabilityFramebufferObjects) != 0;
  // Without framebuffer objects a target can hold colour textures only: depth and stencil types
  // are refused, and so are render buffers of every type.
  if (!framebufferObjects && (type != EAT_COLOR || candidate.RenderBuffer)) return false;
  // Every attachment of a target has the target's size.
  if (m_size.Width >= 0 && objectSize(candidate) != m_size) return false;
  return true;
}

// Changes the target only when both the common and the type-specific checks pass. The size is
// adopted last, so a refused first attachment leaves the target at (-1, -1) and open to an object
// of another size. A type outside the four cases leaves accepted false.
bool CRenderTargetBase::attach(E_ATTACHMENT_TYPE type, SAttachment& candidate, bool append, uint32_t index) {
  if (!acceptsObject(type, candidate)) return false;
  bool accepted = false;
  switch (type) {
    case EAT_COLOR: accepted = attachColor(candidate, append, index); break;
    case EAT_DEPTH: accepted = attachDepth(candidate, append); break;
    case EAT_STENCIL: accepted = attachStencil(candidate, append); break;
    case EAT_DEPTH_STENCIL: accepted = attachDepthStencil(candidate, append); break;
  }
  if (accepted) adoptSize(candidate);
  return accepted;
}

// Keeps two rules: colour attachments fill the slots from ES_COLOR0 without gaps, and they all
// share ColorFormat. With two attached, appending writes slot 2 and raises ColorCount to 3.
bool CRenderTargetBase::attachColor(SAttachment& candidate, bool append, uint32_t index) {
  const E_PIXEL_FORMAT format = candidate.format();
  if (append) {
    if (ColorCount >= glDriver()->getMaxColorAttachments()) {
      refuse("Color attachment overflow!", ELOG_WARNING);
      return false;
    }
    if (ColorCount > 0 && format != ColorFormat) return false;
    ColorFormat = static_cast<uint8_t>(format);
    store(ES_COLOR0 + ColorCount, candidate);
    ++ColorCount;
    return true;
  }
  if (index >= ColorCount) {
    refuse("color attachment index out of bounds", ELOG_INFORMATION);
    return false;
  }
  // A sole colour attachment may be replaced by one of another format, as no other has to match
  // it. With two or more, the replacement must keep the common format.
  if (ColorCount == 1)
    ColorFormat = static_cast<uint8_t>(format);
  else if (format != ColorFormat)
    return false;
  store(ES_COLOR0 + index, candidate);
  return true;
}

// A packed depth-stencil object is accepted as depth only if the stencil slot already holds that
// same object. A plain depth object is refused while the stencil slot holds a packed one. An empty
// stencil slot has format EPF_UNKNOWN and so allows plain depth.
bool CRenderTargetBase::attachDepth(SAttachment& candidate, bool append) {
  const SAttachment& stencil = Attachments[ES_STENCIL];
  if (append && !Attachments[ES_DEPTH].isEmpty()) {
    refuse("depth attachement already added", ELOG_ERROR);
    return false;
  }
  if (candidate.format() == EPF_DEPTH24_STENCIL8) {
    if (stencil.isEmpty() || stencil.object() != candidate.object()) {
      refuse("invalid packed depth stencil attachment (does not match added stencil attachment)", ELOG_ERROR);
      return false;
    }
  } else if (stencil.format() == EPF_DEPTH24_STENCIL8) {
    refuse("invalid depth attachment (does not match added packed depth stencil attachment)", ELOG_ERROR);
    return false;
  }
  store(ES_DEPTH, candidate);
  return true;
}

// Mirrors attachDepth() with the slots exchanged. For example, after packed object A was attached
// to both slots and the stencil was removed, only A can go back into the stencil slot; another
// packed object or a plain stencil is refused until the depth slot changes.
bool CRenderTargetBase::attachStencil(SAttachment& candidate, bool append) {
  const SAttachment& depth = Attachments[ES_DEPTH];
  if (append && !Attachments[ES_STENCIL].isEmpty()) {
    refuse("depth attachement already added", ELOG_ERROR);
    return false;
  }
  if (candidate.format() == EPF_DEPTH24_STENCIL8) {
    if (depth.isEmpty() || depth.object() != candidate.object()) {
      refuse("invalid packed depth stencil attachment (does not match added depth attachment)", ELOG_ERROR);
      return false;
    }
  } else if (depth.format() == EPF_DEPTH24_STENCIL8) {
    refuse("invalid stencil attachment (does not match added packed depth stencil attachment)", ELOG_ERROR);
    return false;
  }
  store(ES_STENCIL, candidate);
  return true;
}

// The way to attach a packed object to a target whose depth and stencil slots are empty, since
// attachDepth() and attachStencil() each want it in the other slot first. Appending needs both
// slots empty; replacing overwrites both, whatever they held.
bool CRenderTargetBase::attachDepthStencil(SAttachment& candidate, bool append) {
  if (candidate.format() != EPF_DEPTH24_STENCIL8) {
    refuse("invalid depth stencil pixel format", ELOG_ERROR);
    return false;
  }
  if (append) {
    if (!Attachments[ES_DEPTH].isEmpty() || !Attachments[ES_STENCIL].isEmpty()) {
      refuse("depth or stencil attachment already added", ELOG_ERROR);
      return false;
    }
  } else {
    Attachments[ES_STENCIL].clear();
  }
  // Both slots receive the same object, each with its own reference. getTargetCount() recognises
  // the packed pair by this shared identity.
  store(ES_DEPTH, candidate);
  store(ES_STENCIL, candidate);
  return true;
}

void CRenderTargetBase::store(unsigned int slot, const SAttachment& candidate) {
  // The candidate holds its own reference, so releasing the old object cannot free it.
  Attachments[slot] = candidate;
  NeedsRebuild = 1;
}

// Acts once. A first attachment of 256 by 128 gives that size and a viewport from (0, 0) to (256,
// 128); later calls return at once and leave the viewport as it is.
void CRenderTargetBase::adoptSize(const SAttachment& candidate) {
  if (m_size.Width >= 0) return;
  m_size = objectSize(candidate);
  m_viewport = core::rect<int>(0, 0, m_size.Width, m_size.Height);
}

// Depth and stencil count separately, so a packed object counts as 1 for EAT_DEPTH, for
// EAT_STENCIL and for EAT_DEPTH_STENCIL. Two different objects in those slots give 0 for the last.
// The non-empty test is needed because two empty slots also compare equal, both being null.
uint32_t CRenderTargetBase::getTargetCount(E_ATTACHMENT_TYPE type) const {
  switch (type) {
    case EAT_COLOR: return ColorCount;
    case EAT_DEPTH: return Attachments[ES_DEPTH].isEmpty() ? 0 : 1;
    case EAT_STENCIL: return Attachments[ES_STENCIL].isEmpty() ? 0 : 1;
    case EAT_DEPTH_STENCIL:
      return !Attachments[ES_DEPTH].isEmpty() && Attachments[ES_DEPTH].object() == Attachments[ES_STENCIL].object()
                 ? 1
                 : 0;
  }
  return 0;
}

// The index is used for colour only. The size is kept even when the last attachment goes, so
// whatever is attached next must still match it.
void CRenderTargetBase::removeTarget(E_ATTACHMENT_TYPE type, uint32_t index) {
  switch (type) {
    case EAT_COLOR:
      if (index >= ColorCount) return;
      // Closes the gap so that the colour slots stay contiguous. Removing index 0 of three moves
      // slot 1 to 0 and slot 2 to 1, then clears slot 2 and leaves ColorCount at 2. Once the last
      // colour is gone, the next one may have any format.
      for (uint32_t i = index; i + 1 < ColorCount; ++i) Attachments[ES_COLOR0 + i] = Attachments[ES_COLOR0 + i + 1];
      Attachments[ES_COLOR0 + ColorCount - 1].clear();
      if (--ColorCount == 0) ColorFormat = EPF_UNKNOWN;
      break;
    case EAT_DEPTH: Attachments[ES_DEPTH].clear(); break;
    case EAT_STENCIL: Attachments[ES_STENCIL].clear(); break;
    case EAT_DEPTH_STENCIL:
      Attachments[ES_DEPTH].clear();
      Attachments[ES_STENCIL].clear();
      break;
  }
  NeedsRebuild = 1;
}

bool CRenderTargetBase::needsBuild() const {
  if (NeedsRebuild) return true;
  // An object can lose its OpenGL side without the target being changed, which NeedsRebuild would
  // not show. Empty slots hold two null pointers and pass both tests.
  for (const SAttachment& a : Attachments) {
    if (a.Texture && !a.Texture->isBound()) return true;
    // The cast is unchecked: an attached render buffer has to be a CRenderBufferBase of this
    // driver. A name of 0 means that it has no OpenGL object.
    if (a.RenderBuffer &&
        !static_cast<const CCommonGLDriverBase::CRenderBufferBase*>(a.RenderBuffer.get())->getRenderBufferName())
      return true;
  }
  return false;
}

}  // namespace video
}  // namespace strova

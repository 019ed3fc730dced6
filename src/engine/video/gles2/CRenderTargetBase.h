// The description of an OpenGL off-screen render target: its attachments and the checks
// that decide which attachments a target accepts. The driver's render target
// (CCommonGLDriver::CRenderTarget) builds the framebuffer object from it when bound.
//
//   target->addTarget(EAT_COLOR, texture, ETCMF_POSITIVE_X, 0);   // sets the size
//   target->addTarget(EAT_DEPTH_STENCIL, packed);                 // DEPTH24_STENCIL8 only
//   target->needsBuild()       // true after every change, or when an object lost its name
//
// Slots: four colour attachments, then depth, then stencil. A packed depth-stencil object
// sits in both the depth and the stencil slot. Refusals return false; the ones that say
// why log at level 3 (the colour overflow at level 2, a bad colour index at level 1).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "video/gles2/CCommonGLDriverBase.h"
#include "video/IMultipleRenderTarget.h"

namespace strova {
namespace video {

class CCommonGLDriverBase::CRenderTargetBase : public IMultipleRenderTarget {
 public:
  enum E_ATTACHMENT_KIND : uint16_t { EAK_TEXTURE = 0, EAK_RENDER_BUFFER = 1, EAK_EMPTY = 255 };
  enum E_SLOT { ES_COLOR0 = 0, ES_DEPTH = 4, ES_STENCIL = 5, ES_COUNT = 6 };

  struct SAttachment {
    uint16_t Kind = EAK_EMPTY;
    uint8_t Face = 0;
    uint8_t MipLevel = 0;
    boost::intrusive_ptr<ITexture> Texture;
    boost::intrusive_ptr<IRenderBuffer> RenderBuffer;

    bool isEmpty() const { return Kind == EAK_EMPTY; }
    // The attached object whichever its kind; null when empty.
    const IReferenceCounted* object() const;
    E_PIXEL_FORMAT format() const;
    void clear();
  };

  // Size (-1, -1) until the first attachment.
  explicit CRenderTargetBase(CCommonGLDriverBase* driver);
  ~CRenderTargetBase() override;

  E_PIXEL_FORMAT getColorFormat() const override { return static_cast<E_PIXEL_FORMAT>(ColorFormat); }
  bool addTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<IRenderBuffer>& buffer) override;
  bool addTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<ITexture>& texture, E_TEXTURE_CUBE_MAP_FACE face,
                 uint8_t mipLevel) override;
  bool setTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<IRenderBuffer>& buffer, uint32_t index) override;
  bool setTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<ITexture>& texture, E_TEXTURE_CUBE_MAP_FACE face,
                 uint8_t mipLevel, uint32_t index) override;
  uint32_t getTargetCount(E_ATTACHMENT_TYPE type) const override;
  void removeTarget(E_ATTACHMENT_TYPE type, uint32_t index) override;

  const SAttachment& getAttachment(unsigned int slot) const { return Attachments[slot]; }
  uint8_t getColorAttachmentCount() const { return ColorCount; }
  uint32_t getFramebufferName() const { return FramebufferName; }
  bool getNeedsRebuild() const { return NeedsRebuild != 0; }
  // Whether the framebuffer object must be (re)built: after a change, or when an attached
  // texture or render buffer has no OpenGL object.
  bool needsBuild() const;

 protected:
  CCommonGLDriverBase* glDriver() const { return static_cast<CCommonGLDriverBase*>(m_driver); }

  uint32_t FramebufferName;
  SAttachment Attachments[ES_COUNT];
  uint8_t ColorFormat;  // E_PIXEL_FORMAT; EPF_UNKNOWN while there is no colour attachment
  uint8_t ColorCount;
  uint8_t NeedsRebuild;

 private:
  // The checks of every kind of attachment; on success the slot is filled.
  bool attach(E_ATTACHMENT_TYPE type, SAttachment& candidate, bool append, uint32_t index);
  bool acceptsObject(E_ATTACHMENT_TYPE type, const SAttachment& candidate) const;
  bool attachColor(SAttachment& candidate, bool append, uint32_t index);
  bool attachDepth(SAttachment& candidate, bool append);
  bool attachStencil(SAttachment& candidate, bool append);
  bool attachDepthStencil(SAttachment& candidate, bool append);
  void store(unsigned int slot, const SAttachment& candidate);
  // The first attachment sets the size and the viewport.
  void adoptSize(const SAttachment& candidate);
};

}  // namespace video
}  // namespace strova

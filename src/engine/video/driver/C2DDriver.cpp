/*
 * Draws flat shapes by choosing one of three cached materials, making it current on the video
 * driver and passing on a rectangle with four corner colours. The materials come from init(),
 * which runs on the first request for one. The textured materials are reused, so each image
 * overwrites the texture parameter left by the one before. The static forms find the 2D driver
 * through the video driver's device and forward to the member forms, except for lines and
 * rectangles with a source, which go straight to the driver. The helpers at the end edit the
 * render state of a material's first pass and mark it dirty only on a real change.
 */
#include "video/driver/C2DDriver.h"

#include <cmath>
#include <cstdlib>

#include "IDevice.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/EShaderParameterTypes.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {

// All four channels full; used as the corner colour when an image is drawn without colours from
// the caller.
const SColor White(0xFFFFFFFFu);

// Looks up the id of the first texture parameter. 0xffff stands for "none" and is also the answer
// for a null material or one without a renderer.
uint16_t textureParameterOf(const boost::intrusive_ptr<CMaterial>& material) {
  if (!material || !material->Renderer) return 0xffff;
  return material->Renderer->getParameterID(EPST_TEXTURE, 0);
}

// Does nothing for a null material or the id 0xffff, so callers need not check whether init()
// found a renderer or a texture parameter. A null texture clears the slot.
void setTextureParameter(const boost::intrusive_ptr<CMaterial>& material, uint16_t id,
                         const boost::intrusive_ptr<ITexture>& texture) {
  if (material && id != 0xffff) material->setParameter(id, 0u, texture);
}

}  // namespace

// Keeps the driver as a plain pointer that is never released here, so it must outlive this object.
// No material is made yet, and both ids start at 0xffff, which setTextureParameter skips.
C2DDriver::C2DDriver(IVideoDriver* driver)
    : IReferenceCounted(1),
      Driver(driver),
      AlphaTextureParameter(0xffff),
      TextureParameter(0xffff),
      Initialized(false) {}

C2DDriver::~C2DDriver() {}

void C2DDriver::init() {
  if (Initialized) return;
  // Set before the manager is looked up, so there is one attempt only: without a manager the
  // materials stay null and later calls return at once.
  Initialized = true;
  CMaterialRendererManager* manager = Driver ? Driver->getMaterialRendererManager() : nullptr;
  if (!manager) return;
  UntexturedMaterial = manager->createMaterialInstance(static_cast<E_MATERIAL_TYPE>(UntexturedMaterialType));
  AlphaTexturedMaterial = manager->createMaterialInstance(static_cast<E_MATERIAL_TYPE>(AlphaTexturedMaterialType));
  TexturedMaterial = manager->createMaterialInstance(static_cast<E_MATERIAL_TYPE>(TexturedMaterialType));
  // The ids are looked up once here, so that drawing an image needs no search for the parameter.
  AlphaTextureParameter = textureParameterOf(AlphaTexturedMaterial);
  TextureParameter = textureParameterOf(TexturedMaterial);
}

// Returns a shared material, not a fresh one. Asking for texture A and then texture B with the
// same alpha flag gives the same material twice, and it then holds B. The result is null if init()
// could not create the material.
boost::intrusive_ptr<CMaterial> C2DDriver::get2DMaterial(const boost::intrusive_ptr<ITexture>& texture,
                                                         bool useTextureAlpha) {
  init();
  // Without a texture the alpha flag has no effect.
  if (!texture) return UntexturedMaterial;
  if (useTextureAlpha) {
    setTextureParameter(AlphaTexturedMaterial, AlphaTextureParameter, texture);
    return AlphaTexturedMaterial;
  }
  setTextureParameter(TexturedMaterial, TextureParameter, texture);
  return TexturedMaterial;
}

// Makes the chosen material current on the driver, which has to happen before the rectangle that
// uses it is drawn. With a null material, 255 is passed in place of a technique index.
boost::intrusive_ptr<CMaterial> C2DDriver::set2DTexture(const boost::intrusive_ptr<ITexture>& texture,
                                                        bool useTextureAlpha) {
  boost::intrusive_ptr<CMaterial> material = get2DMaterial(texture, useTextureAlpha);
  Driver->setMaterial(material, material ? material->getTechnique() : 255, nullptr);
  return material;
}

// Selects no material, unlike the image and plain colour calls.
void C2DDriver::draw2DLine(const core::position2d<int>& from, const core::position2d<int>& to, SColor colour) {
  Driver->draw2DLine(from, to, colour);
}

// Draws with whatever material is current, so a caller that wants a texture calls set2DTexture
// first.
void C2DDriver::draw2DRectangle(const core::rect<int>& destination, const core::rect<int>& source,
                                const SColor* colours, const core::rect<int>* clip) {
  Driver->draw2DRectangle(destination, source, colours, clip);
}

void C2DDriver::draw2DRectangle(const core::rect<int>& destination, SColor c1, SColor c2, SColor c3, SColor c4,
                                const core::rect<int>* clip) {
  set2DTexture(nullptr, false);
  // The arguments come as upper left, lower left, upper right, lower right, while the driver wants
  // the corners in turn around the rectangle. The last two are therefore swapped; passing them
  // straight through would exchange the colours on the right side.
  const SColor colours[4] = {c1, c2, c4, c3};
  Driver->draw2DRectangle(destination, core::rect<int>(0, 0, 0, 0), colours, clip);
}

void C2DDriver::draw2DRectangle(SColor colour, const core::rect<int>& destination, const core::rect<int>* clip) {
  set2DTexture(nullptr, false);
  const SColor colours[4] = {colour, colour, colour, colour};
  Driver->draw2DRectangle(destination, core::rect<int>(0, 0, 0, 0), colours, clip);
}

// Stretches the source over the destination. Null colours mean white at all four corners;
// otherwise the array must hold four entries.
void C2DDriver::draw2DImage(const boost::intrusive_ptr<ITexture>& texture, const core::rect<int>& destination,
                            const core::rect<int>& source, const core::rect<int>* clip, const SColor* colours,
                            bool useTextureAlpha) {
  set2DTexture(texture, useTextureAlpha);
  const SColor white[4] = {White, White, White, White};
  Driver->draw2DRectangle(destination, source, colours ? colours : white, clip);
}

void C2DDriver::draw2DImage(const boost::intrusive_ptr<ITexture>& texture, const core::position2d<int>& position,
                            const core::rect<int>& source, const core::rect<int>* clip, SColor colour,
                            bool useTextureAlpha) {
  set2DTexture(texture, useTextureAlpha);
  // The image is drawn at its source size. The absolute values keep the destination upright when
  // the source is mirrored: a source width of -32 at X 10 gives a destination from 10 to 38 + 4,
  // that is 42, while the source passed on keeps its sign.
  const core::rect<int> destination(position.X, position.Y, position.X + std::abs(source.getWidth()),
                                    position.Y + std::abs(source.getHeight()));
  const SColor colours[4] = {colour, colour, colour, colour};
  Driver->draw2DRectangle(destination, source, colours, clip);
}

// Draws a row of images from one texture, such as the glyphs of a text, with indices choosing the
// source rectangles in order. An index may occur more than once.
void C2DDriver::draw2DImage(const boost::intrusive_ptr<ITexture>& texture, const core::position2d<int>& position,
                            const core::vector<core::rect<int>>& sources, const core::vector<int>& indices,
                            int kerningWidth, const core::rect<int>* clip, SColor colour, bool useTextureAlpha) {
  core::position2d<int> at = position;
  for (int index : indices) {
    // An index outside the sources draws nothing and does not move the position.
    if (index < 0 || static_cast<std::size_t>(index) >= sources.size()) continue;
    const core::rect<int>& source = sources[static_cast<std::size_t>(index)];
    draw2DImage(texture, at, source, clip, colour, useTextureAlpha);
    // With a source 8 wide and a kerning of 1, an image at X 10 puts the next at X 19. A negative
    // kerning makes neighbours overlap; Y never changes.
    at.X += source.getWidth() + kerningWidth;
  }
}

// Draws the whole texture at its own size in white, without its alpha. A null texture gives an
// empty rectangle.
void C2DDriver::draw2DImage(const boost::intrusive_ptr<ITexture>& texture, const core::position2d<int>& position) {
  const core::rect<int> whole(0, 0, texture ? static_cast<int>(texture->getWidth()) : 0,
                              texture ? static_cast<int>(texture->getHeight()) : 0);
  draw2DImage(texture, position, whole, nullptr, White, false);
}

// Approximates a circle by a closed outline of count points; nothing is filled. A count below 1
// draws nothing, and a count of 1 gives a line from the point to itself.
void C2DDriver::draw2DPolygon(core::position2d<int> centre, float radius, SColor colour, int count) {
  if (count < 1) return;
  core::vector<core::position2d<int>> points(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // One full turn (2 pi) is split evenly. Sine goes to X and cosine to Y, so the first point
    // lies at centre Y plus radius. With count 4 and radius 10 the offsets are (0, 10), (10, 0),
    // (0, -10) and (-10, 0); fractions are cut towards zero.
    const float a = static_cast<float>(i) / static_cast<float>(count) * 6.2831855f;
    points[static_cast<std::size_t>(i)] = core::position2d<int>(centre.X + static_cast<int>(radius * std::sin(a)),
                                                                centre.Y + static_cast<int>(radius * std::cos(a)));
  }
  for (int i = 1; i < count; ++i) {
    Driver->draw2DLine(points[static_cast<std::size_t>(i - 1)], points[static_cast<std::size_t>(i)], colour);
  }
  // Closes the outline, as the loop above only joins each point to the one before it.
  Driver->draw2DLine(points[static_cast<std::size_t>(count - 1)], points[0], colour);
}

void C2DDriver::freeTextures() {
  // Flushed before the textures are cleared, so that pending drawing does not lose the texture it
  // was issued with.
  Driver->flush();
  // The materials themselves are kept, and the next image sets its texture again. Before init()
  // both calls are skipped.
  setTextureParameter(AlphaTexturedMaterial, AlphaTextureParameter, nullptr);
  setTextureParameter(TexturedMaterial, TextureParameter, nullptr);
}

// Gives null for a null driver or one without a device; the static forms below rely on this check.
C2DDriver* C2DDriver::of(IVideoDriver* driver) {
  return driver && driver->getDevice() ? driver->getDevice()->get2DDriver() : nullptr;
}

// Null when no 2D driver is found, which a caller cannot tell apart from a material that could not
// be created.
boost::intrusive_ptr<CMaterial> C2DDriver::get2DMaterial(IVideoDriver* driver,
                                                         const boost::intrusive_ptr<ITexture>& texture,
                                                         bool useTextureAlpha) {
  C2DDriver* d = of(driver);
  return d ? d->get2DMaterial(texture, useTextureAlpha) : nullptr;
}

boost::intrusive_ptr<CMaterial> C2DDriver::set2DTexture(IVideoDriver* driver,
                                                        const boost::intrusive_ptr<ITexture>& texture,
                                                        bool useTextureAlpha) {
  C2DDriver* d = of(driver);
  return d ? d->set2DTexture(texture, useTextureAlpha) : nullptr;
}

// Needs no device, because it skips the 2D driver altogether.
void C2DDriver::draw2DLine(IVideoDriver* driver, const core::position2d<int>& from, const core::position2d<int>& to,
                           SColor colour) {
  if (driver) driver->draw2DLine(from, to, colour);
}

void C2DDriver::draw2DRectangle(IVideoDriver* driver, const core::rect<int>& destination,
                                const core::rect<int>& source, const SColor* colours, const core::rect<int>* clip) {
  if (driver) driver->draw2DRectangle(destination, source, colours, clip);
}

void C2DDriver::draw2DRectangle(IVideoDriver* driver, SColor colour, const core::rect<int>& destination,
                                const core::rect<int>* clip) {
  if (C2DDriver* d = of(driver)) d->draw2DRectangle(colour, destination, clip);
}

void C2DDriver::draw2DRectangle(IVideoDriver* driver, const core::rect<int>& destination, SColor c1, SColor c2,
                                SColor c3, SColor c4, const core::rect<int>* clip) {
  if (C2DDriver* d = of(driver)) d->draw2DRectangle(destination, c1, c2, c3, c4, clip);
}

void C2DDriver::draw2DImage(IVideoDriver* driver, const boost::intrusive_ptr<ITexture>& texture,
                            const core::rect<int>& destination, const core::rect<int>& source,
                            const core::rect<int>* clip, const SColor* colours, bool useTextureAlpha) {
  if (C2DDriver* d = of(driver)) d->draw2DImage(texture, destination, source, clip, colours, useTextureAlpha);
}

void C2DDriver::draw2DImage(IVideoDriver* driver, const boost::intrusive_ptr<ITexture>& texture,
                            const core::position2d<int>& position, const core::vector<core::rect<int>>& sources,
                            const core::vector<int>& indices, int kerningWidth, const core::rect<int>* clip,
                            SColor colour, bool useTextureAlpha) {
  if (C2DDriver* d = of(driver))
    d->draw2DImage(texture, position, sources, indices, kerningWidth, clip, colour, useTextureAlpha);
}

void C2DDriver::draw2DImage(IVideoDriver* driver, const boost::intrusive_ptr<ITexture>& texture,
                            const core::position2d<int>& position) {
  if (C2DDriver* d = of(driver)) d->draw2DImage(texture, position);
}

void C2DDriver::draw2DImage(IVideoDriver* driver, const boost::intrusive_ptr<ITexture>& texture,
                            const core::position2d<int>& position, const core::rect<int>& source,
                            const core::rect<int>* clip, SColor colour, bool useTextureAlpha) {
  if (C2DDriver* d = of(driver)) d->draw2DImage(texture, position, source, clip, colour, useTextureAlpha);
}

void C2DDriver::draw2DPolygon(IVideoDriver* driver, core::position2d<int> centre, float radius, SColor colour,
                              int count) {
  if (C2DDriver* d = of(driver)) d->draw2DPolygon(centre, radius, colour, count);
}

void C2DDriver::freeTextures(IVideoDriver* driver) {
  if (C2DDriver* d = of(driver)) d->freeTextures();
}

namespace {

// Finds the first pass of the active technique. It gives null when there is no material or
// renderer, the technique index is out of range, or the technique has no passes. The pass pointer
// is written only on success, so callers must test the result before using it.
detail::renderpass::SRenderState* firstPassState(const boost::intrusive_ptr<CMaterial>& material,
                                                 SRenderPass** pass) {
  if (!material || !material->Renderer) return nullptr;
  const CMaterialRenderer& renderer = *material->Renderer;
  const uint8_t technique = material->getTechnique();
  if (technique >= renderer.TechniqueCount) return nullptr;
  const STechnique& t = renderer.getTechnique(technique);
  if (t.PassCount == 0 || !t.Passes) return nullptr;
  *pass = &t.Passes[0];
  return &t.Passes[0].RenderState;
}

// The pass is shared by every instance of the renderer: both its applied state and the
// technique's render-state hash must be refreshed.
void markChanged(SRenderPass& pass) {
  // Two separate flags: one for the state to be applied again, one for the hash computed from it.
  // The material sort keys are invalidated as well, so they are not reused after the change.
  pass.RenderStateDirty = 1;
  pass.HashCodeDirty = 1;
  detail::invalidateMaterialSortKeys();
}

}  // namespace

// Goes straight to the renderer's driver and touches no pass, so nothing is marked dirty and the
// mask is not tied to this material.
void setColorMask(const boost::intrusive_ptr<CMaterial>& material, bool red, bool green, bool blue, bool alpha) {
  if (!material || !material->Renderer || !material->Renderer->Driver) return;
  material->Renderer->Driver->setColorMask(red, green, blue, alpha);
}

// Leaves early when the value is already set, which spares the shared pass a needless refresh. The
// other state setters follow the same pattern.
void setBlendEnable(const boost::intrusive_ptr<CMaterial>& material, bool on) {
  SRenderPass* pass = nullptr;
  detail::renderpass::SRenderState* state = firstPassState(material, &pass);
  if (!state || state->BlendEnable == (on ? 1u : 0u)) return;
  state->BlendEnable = on ? 1 : 0;
  markChanged(*pass);
}

void setDepthTestEnable(const boost::intrusive_ptr<CMaterial>& material, bool on) {
  SRenderPass* pass = nullptr;
  detail::renderpass::SRenderState* state = firstPassState(material, &pass);
  if (!state || state->DepthTestEnable == (on ? 1u : 0u)) return;
  state->DepthTestEnable = on ? 1 : 0;
  markChanged(*pass);
}

void setDepthMask(const boost::intrusive_ptr<CMaterial>& material, bool on) {
  SRenderPass* pass = nullptr;
  detail::renderpass::SRenderState* state = firstPassState(material, &pass);
  if (!state || state->DepthMask == (on ? 1u : 0u)) return;
  state->DepthMask = on ? 1 : 0;
  markChanged(*pass);
}

void setLineWidth(const boost::intrusive_ptr<CMaterial>& material, float width) {
  SRenderPass* pass = nullptr;
  detail::renderpass::SRenderState* state = firstPassState(material, &pass);
  // An exact comparison, so even the smallest difference in width counts as a change.
  if (!state || state->LineWidth == width) return;
  state->LineWidth = width;
  markChanged(*pass);
}

void setDepthFunc(const boost::intrusive_ptr<CMaterial>& material, E_COMPARE_FUNC func) {
  SRenderPass* pass = nullptr;
  detail::renderpass::SRenderState* state = firstPassState(material, &pass);
  if (!state || state->DepthFunc == static_cast<uint32_t>(func)) return;
  state->DepthFunc = func;
  markChanged(*pass);
}

// Each face's mode marks the pass when it changes.
void setPolygonModes(const boost::intrusive_ptr<CMaterial>& material, E_POLYGON_MODE front, E_POLYGON_MODE back) {
  // Front and back are compared separately, so changing one face leaves the other's mode alone. If
  // both change the pass is marked twice, which only sets the same flags again.
  SRenderPass* pass = nullptr;
  detail::renderpass::SRenderState* state = firstPassState(material, &pass);
  if (!state) return;
  if (state->PolygonModeFront != static_cast<uint32_t>(front)) {
    state->PolygonModeFront = front;
    markChanged(*pass);
  }
  if (state->PolygonModeBack != static_cast<uint32_t>(back)) {
    state->PolygonModeBack = back;
    markChanged(*pass);
  }
}

}  // namespace video
}  // namespace strova

// Flat drawing in screen pixels over a video driver: rectangles, lines, circles and images.
//
//   C2DDriver* d = device->get2DDriver();
//   d->draw2DRectangle(SColor(255, 0, 0, 255), rect, nullptr);      // untextured
//   d->draw2DImage(texture, position2d<int>(10, 20), source, nullptr, white, true);
//
// Three cached 2D materials (untextured; textured; textured with the texture's alpha),
// made on first use; each call makes one current and hands the rectangle, with corner
// colours upper left, lower left, lower right, upper right, to the driver's
// draw2DRectangle, whose implementation builds the vertices. The static forms take a driver
// and use its device's C2DDriver. Not done here: vertex building, clipping (the driver's).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"
#include "core/SAllocator.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "video/ERenderStates.h"
#include "video/SColor.h"

namespace strova {
namespace video {

class CMaterial;
class ITexture;
class IVideoDriver;

class C2DDriver : public IReferenceCounted {
 public:
  // The built-in renderers of the three materials (E_MATERIAL_TYPE values).
  static const unsigned int UntexturedMaterialType = 4;   // "Unlit Non Textured Blend No Depth"
  static const unsigned int TexturedMaterialType = 7;     // "Unlit Textured Blend No Depth"
  static const unsigned int AlphaTexturedMaterialType = 10;  // "... Texture Alpha No Culling No Depth"

  explicit C2DDriver(IVideoDriver* driver);
  ~C2DDriver() override;

  // Creates the materials once; later calls do nothing.
  void init();
  boost::intrusive_ptr<CMaterial> get2DMaterial(const boost::intrusive_ptr<ITexture>& texture, bool useTextureAlpha);
  boost::intrusive_ptr<CMaterial> set2DTexture(const boost::intrusive_ptr<ITexture>& texture, bool useTextureAlpha);

  void draw2DLine(const core::position2d<int>& from, const core::position2d<int>& to, SColor colour);
  void draw2DRectangle(const core::rect<int>& destination, const core::rect<int>& source, const SColor* colours,
                       const core::rect<int>* clip);
  void draw2DRectangle(const core::rect<int>& destination, SColor c1, SColor c2, SColor c3, SColor c4,
                       const core::rect<int>* clip);
  void draw2DRectangle(SColor colour, const core::rect<int>& destination, const core::rect<int>* clip);
  void draw2DImage(const boost::intrusive_ptr<ITexture>& texture, const core::rect<int>& destination,
                   const core::rect<int>& source, const core::rect<int>* clip, const SColor* colours,
                   bool useTextureAlpha);
  void draw2DImage(const boost::intrusive_ptr<ITexture>& texture, const core::position2d<int>& position,
                   const core::rect<int>& source, const core::rect<int>* clip, SColor colour, bool useTextureAlpha);
  void draw2DImage(const boost::intrusive_ptr<ITexture>& texture, const core::position2d<int>& position,
                   const core::vector<core::rect<int>>& sources, const core::vector<int>& indices, int kerningWidth,
                   const core::rect<int>* clip, SColor colour, bool useTextureAlpha);
  void draw2DImage(const boost::intrusive_ptr<ITexture>& texture, const core::position2d<int>& position);
  void draw2DPolygon(core::position2d<int> centre, float radius, SColor colour, int count);
  // Flushes and lets go of the textures the materials hold.
  void freeTextures();

  // The same through a driver: the driver directly for lines and rectangles with a source,
  // its device's C2DDriver for the rest (nothing without one).
  static boost::intrusive_ptr<CMaterial> get2DMaterial(IVideoDriver* driver,
                                                       const boost::intrusive_ptr<ITexture>& texture,
                                                       bool useTextureAlpha);
  static boost::intrusive_ptr<CMaterial> set2DTexture(IVideoDriver* driver,
                                                      const boost::intrusive_ptr<ITexture>& texture,
                                                      bool useTextureAlpha);
  static void draw2DLine(IVideoDriver* driver, const core::position2d<int>& from, const core::position2d<int>& to,
                         SColor colour);
  static void draw2DRectangle(IVideoDriver* driver, const core::rect<int>& destination,
                              const core::rect<int>& source, const SColor* colours, const core::rect<int>* clip);
  static void draw2DRectangle(IVideoDriver* driver, SColor colour, const core::rect<int>& destination,
                              const core::rect<int>* clip);
  // Corner colours upper left, lower left, upper right, lower right.
  static void draw2DRectangle(IVideoDriver* driver, const core::rect<int>& destination, SColor c1, SColor c2,
                              SColor c3, SColor c4, const core::rect<int>* clip);
  static void draw2DImage(IVideoDriver* driver, const boost::intrusive_ptr<ITexture>& texture,
                          const core::rect<int>& destination, const core::rect<int>& source,
                          const core::rect<int>* clip, const SColor* colours, bool useTextureAlpha);
  static void draw2DImage(IVideoDriver* driver, const boost::intrusive_ptr<ITexture>& texture,
                          const core::position2d<int>& position, const core::rect<int>& source,
                          const core::rect<int>* clip, SColor colour, bool useTextureAlpha);
  static void draw2DImage(IVideoDriver* driver, const boost::intrusive_ptr<ITexture>& texture,
                          const core::position2d<int>& position, const core::vector<core::rect<int>>& sources,
                          const core::vector<int>& indices, int kerningWidth, const core::rect<int>* clip,
                          SColor colour, bool useTextureAlpha);
  static void draw2DImage(IVideoDriver* driver, const boost::intrusive_ptr<ITexture>& texture,
                          const core::position2d<int>& position);
  static void draw2DPolygon(IVideoDriver* driver, core::position2d<int> centre, float radius, SColor colour,
                            int count);
  static void freeTextures(IVideoDriver* driver);

  IVideoDriver* getVideoDriver() const { return Driver; }

 private:
  static C2DDriver* of(IVideoDriver* driver);

  IVideoDriver* Driver;
  boost::intrusive_ptr<CMaterial> UntexturedMaterial;
  boost::intrusive_ptr<CMaterial> AlphaTexturedMaterial;
  uint16_t AlphaTextureParameter;
  boost::intrusive_ptr<CMaterial> TexturedMaterial;
  uint16_t TextureParameter;
  bool Initialized;
};

// Render-state helpers on a material's renderer. setColorMask changes the device state;
// the others change one bit of the first pass of the material's active technique, a pass
// every instance of the renderer shares, and mark it for the driver to apply again.
void setColorMask(const boost::intrusive_ptr<CMaterial>& material, bool red, bool green, bool blue, bool alpha);
void setBlendEnable(const boost::intrusive_ptr<CMaterial>& material, bool on);
void setDepthTestEnable(const boost::intrusive_ptr<CMaterial>& material, bool on);
void setDepthMask(const boost::intrusive_ptr<CMaterial>& material, bool on);
void setLineWidth(const boost::intrusive_ptr<CMaterial>& material, float width);
void setDepthFunc(const boost::intrusive_ptr<CMaterial>& material, E_COMPARE_FUNC func);
void setPolygonModes(const boost::intrusive_ptr<CMaterial>& material, E_POLYGON_MODE front, E_POLYGON_MODE back);

}  // namespace video
}  // namespace strova

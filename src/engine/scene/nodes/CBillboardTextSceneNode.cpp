#include "scene/nodes/CBillboardTextSceneNode.h"

#include <cstdint>

#include "gui/IGUISpriteBank.h"
#include "os/Printer.h"
#include "scene/CSceneManager.h"
#include "video/CPrimitiveStream.h"
#include "video/EMaterialTypes.h"
#include "video/EShaderParameterTypes.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/CMaterialRendererManager.h"

namespace strova {
namespace scene {

CBillboardTextSceneNode::CBillboardTextSceneNode(video::CMaterialRendererManager* renderers, int id,
                                                 gui::IGUIFont* font, const wchar_t* text,
                                                 const core::vector3df& position,
                                                 const core::dimension2d<float>& size, video::SColor top,
                                                 video::SColor bottom)
    : ITextSceneNode(id, position),
      TextColour(0),
      Size(0, 0),
      Box(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1)),
      ColorTop(top),
      ColorBottom(bottom) {
  if (font) {
    if (font->getType() != gui::EGFT_BITMAP) {
      os::Printer::logf(ELOG_INFORMATION, "%s", "Sorry, CBillboardTextSceneNode does not support this font type");
    } else {
      const video::E_MATERIAL_TYPE type = video::EMT_UNLIT_TEXTURED_BLEND_TEXTURE_ALPHA_NO_CULLING;
      uint16_t textureParameter = 0xFFFF;
      if (renderers) {
        const uint16_t rendererId = renderers->createMaterialRenderer(type);
        const boost::intrusive_ptr<video::CMaterialRenderer>& renderer =
            renderers->getMaterialRenderers().get(rendererId);
        if (renderer) textureParameter = renderer->getParameterID(video::EPST_TEXTURE, 0);
      }
      Font = font;
      Mesh = new CMesh();
      gui::IGUISpriteBank* bank = static_cast<gui::IGUIFontBitmap*>(font)->getSpriteBank();
      const uint32_t textures = bank ? bank->getTextureCount() : 0;
      for (uint32_t i = 0; i < textures; ++i) {
        boost::intrusive_ptr<video::CMaterial> material = renderers ? renderers->createMaterialInstance(type) : nullptr;
        if (material && textureParameter != 0xFFFF) material->setParameter(textureParameter, 0u, bank->getTexture(i));
        video::CPrimitiveStream primitives;
        primitives.IndexType = video::EIT_NONE;
        primitives.PrimitiveType = video::EPT_TRIANGLES;
        boost::intrusive_ptr<CMeshBuffer> buffer = new CMeshBuffer(video::getFirstPassAttributes(material.get()), primitives, 0);
        Mesh->addMeshBuffer(buffer, material, nullptr);
      }
    }
  }
  setText(text);
  setSize(size);
  setAutomaticCulling(ECT_BOX);
}

CBillboardTextSceneNode::~CBillboardTextSceneNode() {
  Font = nullptr;
  Mesh = nullptr;
}

void CBillboardTextSceneNode::setText(const wchar_t*) {}

void CBillboardTextSceneNode::setColor(const video::SColor&) {}

void CBillboardTextSceneNode::setColor(const video::SColor&, const video::SColor&) {}

void CBillboardTextSceneNode::getColor(video::SColor& top, video::SColor& bottom) const {
  top = ColorTop;
  bottom = ColorBottom;
}

void CBillboardTextSceneNode::setSize(const core::dimension2d<float>& size) {
  Size = size;
  if (Size.Width == 0.0f) Size.Width = 1.0f;
  if (Size.Height == 0.0f) Size.Height = 1.0f;
}

unsigned int CBillboardTextSceneNode::getMaterialCount() const { return Mesh ? Mesh->getMeshBufferCount() : 0; }

boost::intrusive_ptr<video::CMaterial> CBillboardTextSceneNode::getMaterial(unsigned int index) const {
  if (!Mesh || index >= Mesh->getMeshBufferCount()) return nullptr;
  return Mesh->getMaterial(index);
}

void CBillboardTextSceneNode::render(void* renderData) {
  if (!renderData || !Mesh) return;
  const uintptr_t index = reinterpret_cast<uintptr_t>(renderData) - 1;
  if (index >= Mesh->getMeshBufferCount()) return;
  CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!driver) return;
  const unsigned int i = static_cast<unsigned int>(index);
  boost::intrusive_ptr<CMeshBuffer> buffer = Mesh->getMeshBuffer(i);
  if (!buffer) return;
  const boost::intrusive_ptr<video::CMaterial> material = Mesh->getMaterial(i);
  const uint8_t technique = material ? material->getTechnique() : 255;
  const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> maps = Mesh->getMaterialVertexAttributeMap(i);
  driver->setTransform(video::ETS_WORLD, core::CMatrix4<float>());
  driver->setMaterial(material, technique, maps ? maps->getTechniqueMaps(technique) : nullptr);
  driver->draw(buffer->getVertexStreams(), buffer->getPrimitiveStream(), buffer->getDriverBindingSlot(), buffer.get());
}

}  // namespace scene
}  // namespace strova

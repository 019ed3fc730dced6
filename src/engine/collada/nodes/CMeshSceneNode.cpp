/*
 * Draws an asset mesh in two steps that meet in the render data. Registration asks the mesh to
 * prepare each buffer and files an entry under the pass its material needs; render turns the entry
 * back into a buffer index, prepares the buffer if required, draws it and releases it. Without a
 * mesh or a video driver both steps do nothing.
 */
#include "collada/nodes/CMeshSceneNode.h"

#include "collada/database/ColladaNodeTypes.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/CSceneManager.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace collada {

namespace {

// The first render pass of the material's current technique blends.
bool isBlended(const video::CMaterial& material) {
  // A material without a renderer counts as solid.
  if (!material.Renderer) return false;
  const video::STechnique& technique = material.Renderer->getTechnique(material.getTechnique());
  // The count is tested first, since a technique without passes has no Passes[0] to read.
  return technique.PassCount > 0 && technique.Passes[0].RenderState.BlendEnable;
}

// Static, so that a node without a mesh can return a reference that outlives the call.
const core::aabbox3df& emptyBox() {
  static const core::aabbox3df box(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
  return box;
}

}  // namespace

CMeshSceneNode::CMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, const res::Record& node, int id,
                               const core::vector3df& position, const core::quaternion& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), Node(node), Mesh(mesh) {
  setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
}

void CMeshSceneNode::setMesh(const boost::intrusive_ptr<scene::IMesh>&) {}

uint32_t CMeshSceneNode::getType() const { return ESNT_COLLADA_MESH; }

bool CMeshSceneNode::onRegisterSceneNode() {
  scene::CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!Mesh || !driver) return true;
  const unsigned count = Mesh->getMeshBufferCount();
  for (unsigned i = 0; i < count; ++i) {
    if (!Mesh->getMeshBuffer(i)) continue;
    const boost::intrusive_ptr<video::CMaterial> material = Mesh->getMaterial(i);
    // The mesh is asked before the material is checked, so a buffer that ends up undrawn still
    // gets its registration call.
    const uint32_t answer = Mesh->onPrepareBufferForRendering(EPBS_REGISTRATION, driver, i);
    if (answer == EPBR_PROCESS_BUFFER || answer == EPBR_READY) {
      // A buffer whose instance material found nothing has no material to draw with.
      if (!material) {
        if (!MissingMaterialLogged)
          os::Printer::logf(ELOG_ERROR, "asset mesh \"%s\": buffer %u has no material, not drawn", getUID(), i);
        MissingMaterialLogged = true;
        continue;
      }
      // The added 1 keeps buffer 0 apart from null render data: buffer 0 travels as 1, and render
      // subtracts the 1 again.
      void* data = reinterpret_cast<void*>(static_cast<uintptr_t>(i) + 1);
      // Chosen anew at each registration, so a change of technique can move the buffer to the
      // other pass.
      const scene::E_SCENE_NODE_RENDER_PASS pass = isBlended(*material) ? scene::ERP_TRANSPARENT : scene::ERP_SOLID;
      manager->registerNodeForRendering(this, material, data, pass, nullptr, 2147483647);
      // A shadow caster gets a second entry with the same data, in addition to its solid or
      // transparent one.
      if (Flags & scene::ESNF_SHADOW_CASTER)
        manager->registerNodeForRendering(this, material, data, scene::ERP_SHADOW_CASTER, nullptr, 2147483647);
    } else if (answer == EPBR_COMPUTE_BOX) {
      Mesh->getBoundingBox();
    }
  }
  return true;
}

void CMeshSceneNode::onAnimate(unsigned int timeMs) {
  // While the node is hidden, neither the base class nor the mesh is given the new time.
  if (!isVisible()) return;
  IMeshSceneNode::onAnimate(timeMs);
  if (Mesh) Mesh->onAnimate(timeMs);
}

void CMeshSceneNode::render(void* renderData) {
  scene::CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!Mesh || !driver) return;
  // The transform goes to the mesh even when the render data is null and nothing is drawn.
  Mesh->setTransform(driver, AbsoluteTransformation);
  const uintptr_t r = reinterpret_cast<uintptr_t>(renderData);
  if (r == 0) return;
  const unsigned i = static_cast<unsigned>(r - 1);
  const boost::intrusive_ptr<scene::CMeshBuffer> buffer = Mesh->getMeshBuffer(i);
  if (!buffer) return;
  bool release = false;
  // A set bit skips the preparation, and with it the release. The modulo keeps the shift below the
  // 32 bits of the mask, so buffer 33 tests bit 1.
  if (!(Mesh->getNoPreparationMask() & (1u << (i % 32))))
    release = (Mesh->onPrepareBufferForRendering(EPBS_RENDERING, driver, i) & EPBR_PROCESS_BUFFER) != 0;
  const boost::intrusive_ptr<video::CMaterial> material = Mesh->getMaterial(i);
  if (material) {
    // Read once, so that the material and its attribute map are used with the same technique.
    const uint8_t technique = material->getTechnique();
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> map = Mesh->getMaterialVertexAttributeMap(i);
    driver->setMaterial(material, technique, map ? map->getTechniqueMaps(technique) : nullptr);
    driver->draw(buffer->VertexStreams, buffer->PrimitiveStream, buffer->getDriverBindingSlot(), buffer.get());
  }
  // Comes after the draw, which still needs the prepared buffer, and also runs when there was no
  // material to draw with.
  if (release) Mesh->releaseProcessBuffer(driver, i);
}

int CMeshSceneNode::getRenderVertexCount(void* renderData) const {
  const uintptr_t r = reinterpret_cast<uintptr_t>(renderData);
  // Null render data counts as 0 vertices; a value of 3 asks for buffer 2.
  return Mesh && r ? static_cast<int>(Mesh->getMeshBufferVertexCount(static_cast<unsigned>(r - 1))) : 0;
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const { return Mesh ? Mesh->getBoundingBox() : emptyBox(); }

const char* CMeshSceneNode::getUID() const {
  // The scene node's own id wins over the mesh name, so two nodes that share a mesh can be told
  // apart.
  if (Node) return Node.string(rec::node::Id).text();
  return Mesh ? Mesh->getName() : "";
}

boost::intrusive_ptr<video::CMaterial> CMeshSceneNode::getMaterial(unsigned int index) const {
  return Mesh ? Mesh->getMaterial(index) : nullptr;
}

}  // namespace collada
}  // namespace strova

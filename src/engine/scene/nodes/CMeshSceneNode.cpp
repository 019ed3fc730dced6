/*
 * Sorts a mesh's buffers into solid and blended ones, twice: registration looks at the materials
 * to choose the passes to enter, and render repeats the test per buffer to draw those of the
 * current pass. Both tests and the compile registration flag must agree, or buffers would be
 * skipped or drawn twice. Buffers are read from the mesh's entry table when it has one, otherwise
 * through its getters. Saving and loading refer to the mesh by its name in the scene manager's
 * mesh cache.
 */
#include "scene/nodes/CMeshSceneNode.h"

#include "io/IAttributes.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/IAnimatedMesh.h"
#include "scene/mesh/IMeshCache.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace scene {

namespace {

// The first render pass of the material's technique blends.
bool isBlended(const video::CMaterial* material, uint8_t technique) {
  // A missing material or renderer counts as not blended, so such a buffer belongs to the solid
  // pass.
  if (!material || !material->Renderer) return false;
  const video::STechnique& t = material->Renderer->getTechnique(technique);
  return t.PassCount > 0 && t.Passes[0].RenderState.BlendEnable;
}

// The same for the material's current technique.
bool isBlended(const video::CMaterial* material) {
  return material && material->Renderer && isBlended(material, material->getTechnique());
}

// A static box, because getBoundingBox returns a reference and a node without a mesh has no box to
// refer to.
const core::aabbox3df& emptyBox() {
  static const core::aabbox3df box(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
  return box;
}

}  // namespace

CMeshSceneNode::CMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, int id, const core::vector3df& position,
                               const core::quaternion& rotation, const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), Mesh(mesh), RenderCount(0) {
  setAutomaticCulling(ECT_FRUSTUM_BOX);
}

// The noted addresses belong to the old mesh, which may be freed by this assignment, so they are
// cleared until the next render notes new ones.
void CMeshSceneNode::setMesh(const boost::intrusive_ptr<IMesh>& mesh) {
  Mesh = mesh;
  for (const void*& line : DrawnLines) line = nullptr;
}

bool CMeshSceneNode::onRegisterSceneNode() {
  if (!Mesh) return true;
  RenderCount = 0;
  int solid = 0, transparent = 0;
  const unsigned count = Mesh->getMeshBufferCount();
  const SMeshBufferEntry* entries = Mesh->getBufferEntries();
  // The scan ends once both kinds are found, since the counts are used only as yes or no. For
  // buffers opaque, blended, opaque it stops after the second and the node enters both passes.
  for (unsigned i = 0; i < count && !(solid && transparent); ++i) {
    const bool blended =
        entries ? isBlended(entries[i].Material.get()) : isBlended(Mesh->getMaterial(i).get());
    if (blended)
      ++transparent;
    else
      ++solid;
  }
  CSceneManager* manager = getSceneManager();
  if (!manager) return true;
  if (manager->isCompileRegistration()) {
    // While compiling both passes go to the solid list and one render draws every
    // buffer: a second entry would record the mesh twice.
    if (solid || transparent) manager->registerNodeForRendering(this, nullptr, nullptr, ERP_SOLID);
  } else {
    // A mixed mesh is rendered once per pass, so RenderCount, reset above, reaches 2 when both
    // passes have run.
    if (solid) manager->registerNodeForRendering(this, nullptr, nullptr, ERP_SOLID);
    if (transparent) manager->registerNodeForRendering(this, nullptr, nullptr, ERP_TRANSPARENT);
  }
  // Independent of the solid and transparent entries: the flag alone decides.
  if (Flags & ESNF_SHADOW_CASTER) manager->registerNodeForRendering(this, nullptr, nullptr, ERP_SHADOW_CASTER);
  return true;
}

void CMeshSceneNode::noteDrawnLines(const CMeshBuffer& buffer, const SMeshBufferEntry* entries) {
  const video::CVertexStreams* streams = buffer.VertexStreams.get();
  DrawnLines[0] = Mesh.get();
  DrawnLines[1] = entries;
  DrawnLines[2] = &buffer;
  // The address of the buffer object's last byte. The object can span more than one cache line, so
  // its start and its end are both noted.
  DrawnLines[3] = reinterpret_cast<const char*>(&buffer + 1) - 1;
  DrawnLines[4] = streams;
  // The first stream may be read only when the range is not empty.
  const bool anyStream = streams && streams->getStreams() != streams->getStreamsEnd();
  DrawnLines[5] = anyStream ? streams->getStreams()[0].Buffer.get() : nullptr;
}

void CMeshSceneNode::drawBuffer(video::IVideoDriver* driver, CMeshBuffer& buffer,
                                const boost::intrusive_ptr<video::CMaterial>& material,
                                const video::CMaterialVertexAttributeMap* maps, bool transparentPass,
                                bool everything) {
  // The current technique goes through the driver's technique map: looked up once.
  const uint8_t technique = material && material->Renderer ? material->getTechnique() : 0;
  if (!everything && isBlended(material.get(), technique) != transparentPass) return;
  driver->setMaterial(material, technique, maps ? &maps->get(technique, 0) : nullptr);
  driver->draw(buffer.VertexStreams, buffer.PrimitiveStream, buffer.getDriverBindingSlot(), &buffer);
}

void CMeshSceneNode::render(void*) {
  CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!Mesh || !driver) return;
  ++RenderCount;
  // Any pass other than the transparent one counts as solid here, so a shadow caster pass draws
  // the buffers that do not blend.
  const bool transparentPass = manager->getSceneNodeRenderPass() == ERP_TRANSPARENT;
  // Matches the single solid entry made by onRegisterSceneNode while compiling; without it the
  // blended buffers would be left out of the recording.
  const bool everything = manager->isCompileRegistration();
  // One world matrix serves all buffers, so it is set once before the loops.
  driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
  const unsigned count = Mesh->getMeshBufferCount();
  if (const SMeshBufferEntry* entries = Mesh->getBufferEntries()) {
    // The mesh holds the entries while the driver draws them: no reference taken.
    for (unsigned i = 0; i < count; ++i) {
      const SMeshBufferEntry& entry = entries[i];
      if (!entry.Buffer) continue;
      // Noted before the pass test in drawBuffer, so the addresses are kept even if this buffer is
      // not drawn now. If buffer 0 is missing, the earlier addresses stay.
      if (i == 0) noteDrawnLines(*entry.Buffer, entries);
      drawBuffer(driver, *entry.Buffer, entry.Material, entry.Map.get(), transparentPass, everything);
    }
    return;
  }
  for (unsigned i = 0; i < count; ++i) {
    // The getters return counted pointers; the locals keep buffer and map alive through the draw,
    // which is given the map as a plain pointer.
    boost::intrusive_ptr<CMeshBuffer> buffer = Mesh->getMeshBuffer(i);
    if (!buffer) continue;
    if (i == 0) noteDrawnLines(*buffer, nullptr);
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> maps = Mesh->getMaterialVertexAttributeMap(i);
    drawBuffer(driver, *buffer, Mesh->getMaterial(i), maps.get(), transparentPass, everything);
  }
}

const core::aabbox3df& CMeshSceneNode::getBoundingBox() const { return Mesh ? Mesh->getBoundingBox() : emptyBox(); }

// Null without a mesh or for an index past the last buffer. The material is the mesh's own, so
// changing it shows in other nodes drawing that mesh.
boost::intrusive_ptr<video::CMaterial> CMeshSceneNode::getMaterial(unsigned int index) const {
  if (!Mesh || index >= Mesh->getMeshBufferCount()) return nullptr;
  return Mesh->getMaterial(index);
}

// The copy starts with no noted addresses and a render count of 0; a node without a mesh clones to
// another without one.
ISceneNode* CMeshSceneNode::clone() {
  boost::intrusive_ptr<IMesh> mesh = Mesh ? Mesh->clone() : nullptr;
  CMeshSceneNode* copy = new CMeshSceneNode(mesh, getID(), getPosition(), getRotation(), getScale());
  copy->cloneMembers(this);
  return copy;
}

namespace {

// Gives an empty string, not null, when there is no manager, mesh, cache or known name, so callers
// can write or compare the result directly.
const char* cachedName(const CSceneManager* manager, const boost::intrusive_ptr<IMesh>& mesh) {
  if (!manager || !mesh || !manager->getMeshCache()) return "";
  const char* name = manager->getMeshCache()->getMeshFilename(boost::intrusive_ptr<const IMesh>(mesh));
  return name ? name : "";
}

}  // namespace

void CMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  ISceneNode::serializeAttributes(out, options);
  out->addString("Mesh", cachedName(getSceneManager(), Mesh), false);
}

// The mesh is replaced only if the stored name is not empty and differs from the current mesh's
// cached name. If loading fails, or the animated mesh yields no static one, the present mesh
// stays. The base attributes are read in every case.
void CMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  const core::stringc name = in->getString("Mesh");
  CSceneManager* manager = getSceneManager();
  if (manager && !name.empty() && name != cachedName(manager, Mesh)) {
    if (boost::intrusive_ptr<IAnimatedMesh> animated = manager->getMesh(name.c_str())) {
      if (boost::intrusive_ptr<IMesh> mesh = animated->getMesh(0, 255, -1, -1)) setMesh(mesh);
    }
  }
  ISceneNode::deserializeAttributes(in, options);
}

}  // namespace scene
}  // namespace strova

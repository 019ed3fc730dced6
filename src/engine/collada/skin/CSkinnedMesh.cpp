/*
 * Wraps a source mesh and gives each of its buffers an entry that pairs a proxy buffer with one of
 * four skinning techniques. Construction loads the source and checks weight coverage; attach then
 * hands the joint root to the techniques. Each frame onAnimate marks the joint cache stale, and
 * the prepare step re-chooses the technique, initialises it again if needed and lets it produce
 * the vertices. The techniques share the mesh's skin and cache by reference, so cache flags raised
 * here decide what they recompute.
 */
#include "collada/skin/CSkinnedMesh.h"
#include "collada/skin/ProcessStreams.h"

#include "collada/database/CColladaDatabase.h"
#include "collada/skin/CColladaHardwareMatrixSkinTechnique.h"
#include "collada/skin/CColladaHardwareQuatSkinTechnique.h"
#include "collada/skin/CColladaHardwareTextureSkinTechnique.h"
#include "collada/skin/CColladaSoftwareSkinTechnique.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/CDriverBinding.h"
#include "video/EVertexAttributeValueType.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace collada {

namespace {

const uint32_t kPositionNormal = (1u << video::EVA_POSITION) | (1u << video::EVA_NORMAL);

}  // namespace

CSkinnedMesh::CSkinnedMesh(const CColladaDatabase& database, video::IVideoDriver* driver,
                           const res::Record& controller, CRootSceneNode* root)
    : ISkinnedMesh(database), Skin(controller.ref(rec::controller::Data)) {
  // Set before the source is loaded, because the error logs of instanciateMesh print it.
  Id = controller.string(rec::controller::Id).text();
  // Matrices and joints are made on first use; the box stays the source's until the
  // joints move or the mesh is attached.
  Cache.Flags = ~uint32_t(SSkinCache::ES_BOUNDING_BOX);
  instanciateMesh(driver, root);
  Techniques[ETS_TEXTURE].reset(new detail::CColladaHardwareTextureSkinTechnique(Skin, Cache));
  Techniques[ETS_MATRIX].reset(new detail::CColladaHardwareMatrixSkinTechnique(Skin, Cache));
  Techniques[ETS_QUATERNION].reset(new detail::CColladaHardwareQuatSkinTechnique(Skin, Cache));
  Techniques[ETS_SOFTWARE].reset(new detail::CColladaSoftwareSkinTechnique(Skin, Cache));
}

CSkinnedMesh::~CSkinnedMesh() {
  // The root still lists this mesh for a later attach, so it has to drop the pointer before the
  // mesh goes.
  if (WaitingRoot) WaitingRoot->removeWaitingSkin(this);
  Cache.BoneTexture.reset();
  Buffers.clear();
  Source.reset();
  // Entries hold plain pointers to the techniques, so the buffers are cleared first. The
  // techniques refer to Skin and Cache and go here, while both members still exist.
  for (int slot = ETS_COUNT - 1; slot >= 0; --slot) Techniques[slot].reset();
}

void CSkinnedMesh::instanciateMesh(video::IVideoDriver* driver, CRootSceneNode* root) {
  const char* source = Skin.getSource();
  if (!*source) {
    os::Printer::log("skinned mesh: the skin names no source", Id.c_str(), ELOG_ERROR);
    return;
  }
  Source = Database.constructGeometry(driver, source);
  // The name may belong to another controller, which gets the same root. Geometry is tried first
  // and wins if both would match.
  if (!Source) Source = Database.constructController(driver, source, root);
  if (!Source) {
    os::Printer::log("skinned mesh: the source names no mesh", source, ELOG_ERROR);
    return;
  }
  Box = Source->getBoundingBox();
  const unsigned int count = Source->getMeshBufferCount();
  Buffers.assign(count, SSkinBuffer());
  if (!Skin.isReadable()) return;
  // Every vertex a source buffer holds or draws needs its weight record.
  for (unsigned int i = 0; i < count; ++i) {
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer = Source->getMeshBuffer(i);
    // A buffer without vertex data needs no weight records.
    if (!buffer || !buffer->VertexStreams) continue;
    const uint32_t vertices = buffer->VertexStreams->getVertexCount();
    const uint32_t drawn = buffer->PrimitiveStream.VertexEnd;
    // The larger count decides: with 100 vertices held and VertexEnd at 120, 120 records are
    // needed and a skin with 110 is refused.
    const uint32_t needed = vertices > drawn ? vertices : drawn;
    if (needed > Skin.getWeightRecordCount()) {
      os::Printer::logf(ELOG_ERROR, "skinned mesh %s: %u weight records for %u vertices, not built", Id.c_str(),
                        Skin.getWeightRecordCount(), needed);
      return;
    }
  }
  // Reached only when the skin is readable and no buffer failed; the earlier returns leave it
  // false.
  Built = true;
}

// Without this the destructor would call back into a root that no longer waits for the mesh.
void CSkinnedMesh::forgetWaitingRoot() { WaitingRoot = nullptr; }

// All four techniques get the node, since a later material change may pick a different one.
// Raising every flag forces the joint lookup, matrices and box to be made again under the new
// node.
void CSkinnedMesh::attach(scene::ISceneNode* node) {
  Attached = node;
  for (const std::unique_ptr<detail::IColladaSkinTechnique>& technique : Techniques) technique->attach(node);
  Cache.Flags = ~0u;
}

unsigned int CSkinnedMesh::getMeshBufferCount() const { return Source ? Source->getMeshBufferCount() : 0; }

scene::CMeshBuffer* CSkinnedMesh::sourceBuffer(uint32_t i) const {
  return Source && i < Source->getMeshBufferCount() ? Source->getMeshBuffer(i).get() : nullptr;
}

void CSkinnedMesh::setProcessBit(uint32_t i, bool on) {
  // The modulo keeps the shift inside 32 bits; buffer 33 maps to bit 1, as buffer 1 does.
  const uint32_t bit = 1u << (i % 32);
  NoPreparationMask = on ? (NoPreparationMask | bit) : (NoPreparationMask & ~bit);
}

// Walks the slots in order of preference and stops at the first that accepts the technique. It may
// run from const queries because the entries are mutable, and it only chooses: the init call is
// left to reinitialise.
void CSkinnedMesh::reverifySkinTechnique(SSkinBuffer& entry) const {
  const video::CMaterial* material = entry.Material.get();
  if (!material || !material->Renderer) {
    // Nothing to ask: the CPU draws it.
    if (!entry.Technique) entry.Technique = Techniques[ETS_SOFTWARE].get();
    return;
  }
  const uint8_t t = material->getTechnique();
  // The choice is kept while the material stays on the same technique, so calling this per frame
  // is cheap.
  if (t == entry.ChosenFor && entry.Technique) return;
  entry.ChosenFor = t;
  const video::STechnique& technique = material->Renderer->getTechnique(t);
  for (const std::unique_ptr<detail::IColladaSkinTechnique>& candidate : Techniques) {
    if (candidate->checkAvailability(technique)) {
      entry.Technique = candidate.get();
      return;
    }
  }
}

void CSkinnedMesh::init(video::IVideoDriver* driver, bool flag) {
  if (!Source) return;
  Source->init(driver, false);
  // Kept so that reinitialise can repeat the init later with the same flag.
  InitFlag = flag;
  for (uint32_t i = 0; i < Buffers.size(); ++i) {
    SSkinBuffer& entry = Buffers[i];
    reverifySkinTechnique(entry);
    scene::CMeshBuffer* source = sourceBuffer(i);
    if (!source) continue;
    setProcessBit(i, entry.Technique->init(entry, *source, driver, flag));
    entry.InitialisedFor = entry.ChosenFor;
  }
}

// Compares the technique chosen for with the one initialised for: after a switch from 0 to 2 they
// differ, init runs once and both hold 2. The index must be in range and the choice already made.
void CSkinnedMesh::reinitialise(uint32_t i) {
  SSkinBuffer& entry = Buffers[i];
  if (entry.ChosenFor == entry.InitialisedFor) return;
  scene::CMeshBuffer* source = sourceBuffer(i);
  if (!source) return;
  // Callers such as skin have no driver to pass, so it comes from the material's renderer, and is
  // null without one.
  video::IVideoDriver* driver = entry.Material && entry.Material->Renderer ? entry.Material->Renderer->Driver : nullptr;
  setProcessBit(i, entry.Technique->init(entry, *source, driver, InitFlag));
  entry.InitialisedFor = entry.ChosenFor;
}

void CSkinnedMesh::updateTechnique(uint32_t i) {
  if (i >= Buffers.size()) return;
  reverifySkinTechnique(Buffers[i]);
  reinitialise(i);
}

void CSkinnedMesh::skin(uint32_t i) {
  if (i >= Buffers.size()) return;
  updateTechnique(i);
  scene::CMeshBuffer* source = sourceBuffer(i);
  if (source && Buffers[i].Proxy) Buffers[i].Technique->skin(Buffers[i], *source);
}

void CSkinnedMesh::onAnimate(uint32_t timeMs) {
  // The source animates first, so a deformed source is up to date before its vertices are skinned.
  if (Source) Source->onAnimate(timeMs);
  Cache.Flags |= SSkinCache::ES_FRAME;
}

uint32_t CSkinnedMesh::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                                   uint32_t i) {
  if (!Source || i >= Buffers.size()) return EPBR_SKIP;
  const uint32_t r = Source->onPrepareBufferForRendering(step, driver, i);
  // One flag serves the whole mesh and each prepare overwrites it, so a buffer has to be released
  // before the next one is prepared.
  SourcePrepared = step == EPBS_RENDERING && (r & EPBR_PROCESS_BUFFER);
  SSkinBuffer& entry = Buffers[i];
  if (!SkinningEnabled) {
    const video::CDriverBinding* binding = entry.Proxy ? entry.Proxy->getDriverBinding() : nullptr;
    // With skinning off, a proxy that already holds process buffer data is skipped; otherwise the
    // source's own answer stands.
    return binding && binding->ProcessBuffer && binding->ProcessBuffer->getData() ? uint32_t(EPBR_SKIP) : r;
  }
  reverifySkinTechnique(entry);
  reinitialise(i);
  scene::CMeshBuffer* source = sourceBuffer(i);
  if (!source || !entry.Proxy) return EPBR_SKIP;
  return entry.Technique->onPrepareBufferForRendering(step, driver, entry, *source);
}

void CSkinnedMesh::releaseProcessBuffer(video::IVideoDriver* driver, uint32_t i) {
  if (SourcePrepared && Source) {
    Source->releaseProcessBuffer(driver, i);
    // Cleared so that a second release does not give the source's buffer back twice.
    SourcePrepared = false;
  }
  if (SkinningEnabled && i < Buffers.size()) ISkinnedMesh::releaseProcessBuffer(driver, i);
}

// Unskinned vertices still need the bind shape matrix applied before the node's. A bind shape
// moving by (0,2,0) under a node at (10,0,0) gives a move of (10,2,0).
core::CMatrix4<float> CSkinnedMesh::getTransform(const core::CMatrix4<float>& matrix) const {
  if (isWorldSpace()) return core::CMatrix4<float>();
  if (matrix.getDefinitelyIdentityMatrix()) return Skin.getBindShapeMatrix();
  core::CMatrix4<float> out(core::CMatrix4<float>::EM4CONST_NOTHING);
  matrix.mult34(Skin.getBindShapeMatrix(), out);
  return out;
}

void CSkinnedMesh::setIsSkinningEnabled(bool enabled) {
  // Tests the old state, which is why SkinningEnabled is assigned at the very end.
  if (!SkinningEnabled && enabled) Cache.Flags |= SSkinCache::ES_FRAME;
  // With bit 0 set, buffer 0 keeps its processed vertices, so no stream is switched over.
  if (!(NoPreparationMask & 1u)) {
    for (uint32_t i = 0; i < Buffers.size(); ++i) {
      SSkinBuffer& entry = Buffers[i];
      reverifySkinTechnique(entry);
      scene::CMeshBuffer* source = sourceBuffer(i);
      if (!entry.Technique->needOutputBuffer() || !entry.Proxy || !source) continue;
      video::CVertexStreams& streams = *entry.Proxy->VertexStreams;
      if (enabled) {
        process::clearFloat3Stream(streams, video::EVA_POSITION);
        process::clearFloat3Stream(streams, video::EVA_NORMAL);
      } else {
        // The unskinned source vertices are drawn.
        streams.setStreams(source->VertexStreams, kPositionNormal, 0, true);
      }
    }
  }
  SkinningEnabled = enabled;
}

// The box depends on the joints and not on a buffer's technique, so one fixed slot serves the
// whole mesh.
void CSkinnedMesh::computeBoundingBox() { Box = Techniques[ETS_TEXTURE]->computeBoundingBox(); }

const core::aabbox3d<float>& CSkinnedMesh::getBoundingBox() const {
  // Recomputed on demand, only when the joints were marked as changed since the last box.
  if (Cache.Flags & SSkinCache::ES_BOUNDING_BOX) const_cast<CSkinnedMesh*>(this)->computeBoundingBox();
  return Box;
}

void CSkinnedMesh::setMaterial(unsigned int i, const boost::intrusive_ptr<video::CMaterial>& material,
                               const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
  if (i < Buffers.size()) {
    SSkinBuffer& entry = Buffers[i];
    entry.Material = material;
    entry.Map = map;
    // Technique numbers are relative to a material. If old and new both use number 1, the entry
    // would otherwise keep the choice made for the old material.
    entry.ChosenFor = SSkinBuffer::None;
    entry.InitialisedFor = SSkinBuffer::None;
  }
  if (Source) Source->setMaterial(i, material, map);
}

// Refreshes each choice before asking, and stops at the first buffer that needs output.
bool CSkinnedMesh::needOutputBuffer() const {
  for (SSkinBuffer& entry : Buffers) {
    reverifySkinTechnique(entry);
    if (entry.Technique->needOutputBuffer()) return true;
  }
  return false;
}

}  // namespace collada
}  // namespace strova

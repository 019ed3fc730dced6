/*
 * Blends a base mesh and its weighted targets into output buffers that otherwise share the base's
 * vertex streams. Construction resolves the meshes and default weights, init creates the output
 * buffers, and the preparation calls obtain memory from the driver and run morph when it has to be
 * filled. Buffers runs parallel to the base's buffers, and one index selects the same buffer in
 * the base, the targets and the output. NoPreparationMask and RemorphMask carry the state between
 * calls: the first picks the path a registration takes, the second says which kept results are out
 * of date. Until init has run, a buffer has no output and is skipped.
 */
#include "collada/skin/CMorphingMesh.h"
#include "collada/skin/ProcessStreams.h"

#include <cmath>

#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"
#include "video/EVertexAttributeValueType.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterialRenderer.h"
#include "video/shader/IShader.h"

namespace strova {
namespace collada {

namespace {

// Morph record fields.
const uint32_t kSource = 0x00, kMethod = 0x04, kTargets = 0x10, kWeights = 0x1c;
// The complement of this mask selects the attributes that init shares with the base.
const uint32_t kPositionNormal = (1u << video::EVA_POSITION) | (1u << video::EVA_NORMAL);
const unsigned int kVectorSize = 3 * sizeof(float);

// The modulo keeps the shift below 32, since shifting a 32-bit value by 32 or more is undefined.
// Index 3 gives 8.
uint32_t bitOf(uint32_t i) { return 1u << (i % 32); }

// dst += w * src for count vectors; w exactly 1 adds unscaled.
void addWeightedVertex(unsigned char* dst, unsigned int dstStride, const unsigned char* src, unsigned int srcStride,
                       float w, unsigned int count) {
  // The destination is read before it is written, so it must already hold a valid sum. Copying
  // through locals keeps any stride or alignment legal.
  for (unsigned int k = 0; k < count; ++k, dst += dstStride, src += srcStride) {
    core::vector3df sum, value;
    std::memcpy(&sum, dst, kVectorSize);
    std::memcpy(&value, src, kVectorSize);
    if (w != 1.0f) value *= w;
    sum += value;
    std::memcpy(dst, &sum, kVectorSize);
  }
}

// Clears only the three floats at each step, so other attributes interleaved in the same stride
// keep their values.
void zeroVertices(unsigned char* dst, unsigned int stride, unsigned int count) {
  for (unsigned int k = 0; k < count; ++k, dst += stride) std::memset(dst, 0, kVectorSize);
}

}  // namespace

CMorphingMesh::CMorphingMesh(const CColladaDatabase& database, video::IVideoDriver* driver,
                             const res::Record& controller, CRootSceneNode* root)
    : IMesh(database), Morph(controller.ref(rec::controller::Data)), Root(root) {
  Id = controller.string(rec::controller::Id).text();
  instanciateMesh(driver, root);
}

// A root that goes away first calls forgetRoot, which leaves Root null, so the mesh does not call
// into a destroyed root here.
CMorphingMesh::~CMorphingMesh() {
  if (Root) Root->removeMorphingMesh(this);
}

void CMorphingMesh::instanciateMesh(video::IVideoDriver* driver, CRootSceneNode* root) {
  const res::vector targets = Morph.list(kTargets, 4);
  const res::Record weights = Morph.ref(kWeights);
  Targets.clear();
  Targets.reserve(static_cast<size_t>(targets.size()) + 1);
  const char* source = withoutHash(Morph.string(kSource).text());
  // The source name is tried as a geometry first and then as a controller, which lets a morph sit
  // on top of another controller's mesh.
  boost::intrusive_ptr<IMesh> base = Database.constructGeometry(driver, source);
  if (!base) base = Database.constructController(driver, source, root);
  if (!base) os::Printer::log("morphing mesh: the source names no mesh", source, ELOG_ERROR);
  // The base is pushed even when it is null, so that index 0 keeps meaning the base. The other
  // methods therefore test Targets[0].Mesh before using it.
  Targets.push_back(STarget{base, 1.0f});
  // Record entry t becomes Targets[t + 1], and its weight is the float at byte 4 * t: entry 2
  // reads byte 8 and fills Targets[3].
  for (int32_t t = 0; t < targets.size(); ++t) {
    const res::SRuntimeField* resolved = targets[t].runtime(0, false);
    const res::Record geometry = resolved ? res::Record(resolved->Link) : res::Record();
    Targets.push_back(STarget{Database.constructGeometry(driver, geometry), weights.f32(4u * static_cast<uint32_t>(t))});
  }
  Buffers.resize(base ? base->getMeshBufferCount() : 0);
  // The default weights count as already seen. The first blend does not depend on a change,
  // because RemorphMask starts with all bits set.
  SeenWeights.clear();
  for (size_t t = 1; t < Targets.size(); ++t) SeenWeights.push_back(Targets[t].Weight);
}

void CMorphingMesh::noticeWeightChanges() {
  // Compared bit for bit: a NaN weight does not count as a change on every frame.
  const size_t count = Targets.empty() ? 0 : Targets.size() - 1;
  // The count can differ because getTargets hands out the list for writing.
  bool changed = count != SeenWeights.size();
  for (size_t t = 0; t < count && !changed; ++t)
    changed = std::memcmp(&Targets[t + 1].Weight, &SeenWeights[t], sizeof(float)) != 0;
  if (!changed) return;
  // Weights are shared by all buffers, so every bit is set, while a registration clears only its
  // own. If buffer 0 notices a change, buffer 1 finds the weights already remembered but still
  // blends because its bit is set.
  RemorphMask = ~0u;
  SeenWeights.resize(count);
  for (size_t t = 0; t < count; ++t) SeenWeights[t] = Targets[t + 1].Weight;
}

unsigned int CMorphingMesh::getMeshBufferCount() const {
  return Targets.empty() || !Targets[0].Mesh ? 0 : Targets[0].Mesh->getMeshBufferCount();
}

boost::intrusive_ptr<scene::CMeshBuffer> CMorphingMesh::getMeshBuffer(unsigned int i) const {
  return i < Buffers.size() ? Buffers[i].Buffer : nullptr;
}

unsigned int CMorphingMesh::getMeshBufferVertexCount(unsigned int i) const {
  return i < Buffers.size() ? vertexCountOf(Buffers[i].Buffer.get()) : 0;
}

boost::intrusive_ptr<video::CMaterial> CMorphingMesh::getMaterial(unsigned int i) const {
  return i < Buffers.size() ? Buffers[i].Material : nullptr;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap> CMorphingMesh::getMaterialVertexAttributeMap(
    unsigned int i) const {
  return i < Buffers.size() ? Buffers[i].Map : nullptr;
}

// The base gets the material too, since it is prepared alongside this mesh. The copy kept here
// decides which attributes blendedAttributes asks for.
void CMorphingMesh::setMaterial(unsigned int i, const boost::intrusive_ptr<video::CMaterial>& material,
                                const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
  if (!Targets.empty() && Targets[0].Mesh) Targets[0].Mesh->setMaterial(i, material, map);
  if (i >= Buffers.size()) return;
  Buffers[i].Material = material;
  Buffers[i].Map = map;
}

// The box is the base mesh's own, so changing weights does not change it. The static box gives the
// returned reference something to name when there is no base.
const core::aabbox3d<float>& CMorphingMesh::getBoundingBox() const {
  static const core::aabbox3d<float> none;
  return Targets.empty() || !Targets[0].Mesh ? none : Targets[0].Mesh->getBoundingBox();
}

void CMorphingMesh::forgetRoot() { Root = nullptr; }

void CMorphingMesh::init(video::IVideoDriver* driver, bool flag) {
  IMesh* base = Targets.empty() ? nullptr : Targets[0].Mesh.get();
  if (!base) return;
  // The base goes first because its buffers and streams are read just below.
  base->init(driver, flag);
  const unsigned int count = base->getMeshBufferCount();
  for (unsigned int i = 0; i < count && i < Buffers.size(); ++i) {
    const boost::intrusive_ptr<scene::CMeshBuffer> source = base->getMeshBuffer(i);
    if (!source || !source->VertexStreams) continue;
    boost::intrusive_ptr<scene::CMeshBuffer>& output = Buffers[i].Buffer;
    // A repeated init keeps the existing output buffer and only refreshes its vertex count and
    // streams.
    if (!output) {
      video::CPrimitiveStream primitives = source->PrimitiveStream;
      output = new scene::CMeshBuffer(source->VertexStreams->getAttributeMask(), primitives, 1);
    }
    video::CVertexStreams& streams = *output->VertexStreams;
    streams.setVertexCount(source->VertexStreams->getVertexCount());
    // Positions and normals are left out of the sharing, so that blending never writes into the
    // base's own data.
    streams.setStreams(source->VertexStreams, ~kPositionNormal, 0, true);
    process::clearFloat3Stream(streams, video::EVA_POSITION);
    process::clearFloat3Stream(streams, video::EVA_NORMAL);
    if (!blendable(i)) {
      NoPreparationMask &= ~bitOf(i);
    } else if (flag) {
      // With the bit clear, each registration asks the driver for a binding buffer and blends only
      // when the answer calls for it.
      NoPreparationMask &= ~bitOf(i);
    } else {
      if (driver)
        driver->getProcessBuffer(video::EPBT_BINDING, output->PrimitiveStream.VertexStart,
                                 output->PrimitiveStream.VertexEnd, kPositionNormal, output->VertexStreams,
                                 output->getDriverBindingSlot(), true);
      // With the bit set, registration skips the driver request and blends only when the re-morph
      // bit is set.
      NoPreparationMask |= bitOf(i);
    }
  }
}

bool CMorphingMesh::blendable(uint32_t i) {
  const boost::intrusive_ptr<scene::CMeshBuffer> base =
      Targets.empty() || !Targets[0].Mesh ? nullptr : Targets[0].Mesh->getMeshBuffer(i);
  if (!base || !base->VertexStreams) return false;
  // VertexEnd is exclusive: a range from 10 to 50 covers 40 vertices. The test for first <= end
  // comes before the subtraction, which would wrap to a huge count for a reversed range.
  const unsigned int first = base->PrimitiveStream.VertexStart, end = base->PrimitiveStream.VertexEnd;
  const video::CVertexStreams& streams = *base->VertexStreams;
  uint32_t start = 0;
  // Process buffers are sized by the range: it must lie in the base's own positions.
  if (first <= end && process::isFloat3(streams.getStream(video::EVA_POSITION), streams.getStreamsEnd()) &&
      process::streamRange(streams.getStream(video::EVA_POSITION), streams.getStreamsEnd(), first, end - first,
                           process::kFloat3Size, &start))
    return true;
  reportUnreadableTarget(0, i);
  return false;
}

// The mask can leave normals out, for a material whose first pass reads only positions. morph
// allows for that by treating the normal output as optional.
uint32_t CMorphingMesh::blendedAttributes(uint32_t i) const {
  const video::CMaterial* material = i < Buffers.size() ? Buffers[i].Material.get() : nullptr;
  return kPositionNormal & video::getFirstPassAttributes(material);
}

uint32_t CMorphingMesh::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                                    uint32_t i) {
  IMesh* base = Targets.empty() ? nullptr : Targets[0].Mesh.get();
  // The base is prepared before anything is blended, because it may be a controller's mesh whose
  // vertices morph reads as input.
  const uint32_t r = base ? base->onPrepareBufferForRendering(step, driver, i) : EPBR_SKIP;
  if (i >= Buffers.size() || !Buffers[i].Buffer || !driver || !blendable(i)) return EPBR_SKIP;
  scene::CMeshBuffer& output = *Buffers[i].Buffer;
  const uint32_t bit = bitOf(i);
  if (step == EPBS_REGISTRATION) {
    if (NoPreparationMask & bit) {
      // The check must come before the mask test, so that a weight changed since the last
      // registration is blended in this one.
      noticeWeightChanges();
      if (RemorphMask & bit) {
        RemorphMask &= ~bit;
        morph(i);
      }
      return r;
    }
    const uint32_t answer = driver->getProcessBuffer(
        video::EPBT_BINDING, output.PrimitiveStream.VertexStart, output.PrimitiveStream.VertexEnd,
        blendedAttributes(i), output.VertexStreams, output.getDriverBindingSlot(), false);
    if (answer & EPBR_PROCESS_BUFFER) morph(i);
    return answer;
  }
  // Any step other than registration takes a scratch buffer, which is given back through
  // releaseProcessBuffer.
  const uint32_t answer = driver->getProcessBuffer(
      video::EPBT_SCRATCH, output.PrimitiveStream.VertexStart, output.PrimitiveStream.VertexEnd,
      blendedAttributes(i), output.VertexStreams, output.getDriverBindingSlot(), false);
  if (answer & EPBR_PROCESS_BUFFER) {
    // Marks the buffer as holding a process buffer until releaseProcessBuffer clears the bit.
    NoPreparationMask |= bit;
    morph(i);
  }
  return answer;
}

void CMorphingMesh::releaseProcessBuffer(video::IVideoDriver* driver, uint32_t i) {
  if (i >= Buffers.size() || !Buffers[i].Buffer) return;
  // The range start and attributes name the buffer being returned. The attributes are worked out
  // again from the current material, so they match the request only if the material's first pass
  // reads the same ones as then.
  if (driver)
    driver->releaseProcessBuffer(video::EPBT_SCRATCH, Buffers[i].Buffer->VertexStreams,
                                 Buffers[i].Buffer->PrimitiveStream.VertexStart, blendedAttributes(i), nullptr);
  NoPreparationMask &= ~bitOf(i);
}

void CMorphingMesh::reportUnreadableTarget(size_t target, uint32_t buffer) {
  if (ReportedUnreadable) return;
  ReportedUnreadable = true;
  os::Printer::logf(ELOG_WARNING, "morphing mesh %s: target %u buffer %u cannot be read, it adds nothing",
                    Id.c_str(), static_cast<unsigned>(target), buffer);
}

void CMorphingMesh::morph(uint32_t i) {
  if (i >= Buffers.size() || !Buffers[i].Buffer || Targets.empty() || !Targets[0].Mesh) return;
  const boost::intrusive_ptr<scene::CMeshBuffer> base = Targets[0].Mesh->getMeshBuffer(i);
  if (!base) return;
  // The base's range is applied to every target, so targets must list their vertices in the base's
  // order.
  const unsigned int s = base->PrimitiveStream.VertexStart;
  const unsigned int v = base->PrimitiveStream.VertexEnd > s ? base->PrimitiveStream.VertexEnd - s : 0;

  // The weight is reset on each blend, because the subtraction below would otherwise build up from
  // one call to the next.
  Targets[0].Weight = 1.0f;
  // With method 0 the base takes what the targets leave: weights 0.25 and 0.5 give it 0.25, so x
  // values 4, 8 and 12 blend to 1 + 2 + 6 = 9. With any other method the base keeps weight 1 and
  // the targets are added in full.
  if (Morph.u32(kMethod) == 0 && Targets.size() >= 2)
    for (size_t t = 1; t < Targets.size(); ++t) Targets[0].Weight -= Targets[t].Weight;

  video::CVertexStreams& out = *Buffers[i].Buffer->VertexStreams;
  process::SMappedStream position, normal;
  if (!position.mapFloat3(out.getStream(video::EVA_POSITION), out.getStreamsEnd(), s, v, true)) return;
  const bool outNormals = normal.mapFloat3(out.getStream(video::EVA_NORMAL), out.getStreamsEnd(), s, v, true);

  // first stays true until a contributor has written the positions, and normals turns true once
  // one has written the normals.
  bool first = true, normals = false;
  for (size_t t = 0; t < Targets.size(); ++t) {
    const float w = Targets[t].Weight;
    // Until something is written, weights within 1e-6 of zero are skipped, which covers the
    // rounding left when target weights sum to about 1. Later targets are skipped only at exactly
    // zero.
    if (first ? std::fabs(w) <= 1e-6f : w == 0.0f) continue;
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer = Targets[t].Mesh ? Targets[t].Mesh->getMeshBuffer(i) : nullptr;
    const video::CVertexStreams* in = buffer ? buffer->VertexStreams.get() : nullptr;
    process::SMappedStream from, fromNormal;
    if (!in || !from.mapFloat3(in->getStream(video::EVA_POSITION), in->getStreamsEnd(), s, v, false)) {
      reportUnreadableTarget(t, i);
      // first is left unchanged here, so if the base cannot be read the next readable target
      // starts the sum instead.
      continue;
    }
    // The first contributor decides about normals: if it has none, later ones are not added, since
    // there would be no valid sum to add them to.
    const bool hasNormals = (first ? outNormals : normals) &&
                            fromNormal.mapFloat3(in->getStream(video::EVA_NORMAL), in->getStreamsEnd(), s, v, false);
    // The first contributor overwrites instead of adding, so the output needs no clearing
    // beforehand and its old contents do not leak into the sum.
    if (first) {
      setWeightedVertex<core::vector3df>(position.Data, position.Stride, from.Data, from.Stride, w, v);
      if (hasNormals) {
        setWeightedVertex<core::vector3df>(normal.Data, normal.Stride, fromNormal.Data, fromNormal.Stride, w, v);
        normals = true;
      }
      first = false;
      continue;
    }
    addWeightedVertex(position.Data, position.Stride, from.Data, from.Stride, w, v);
    if (hasNormals) addWeightedVertex(normal.Data, normal.Stride, fromNormal.Data, fromNormal.Stride, w, v);
  }
  // With no contributor the output holds zeros rather than what the buffer held before
  // (a draw-time buffer holds whatever its memory held); so do output normals that no
  // contributor had.
  if (first) zeroVertices(position.Data, position.Stride, v);
  if (outNormals && !normals) zeroVertices(normal.Data, normal.Stride, v);
}

}  // namespace collada
}  // namespace strova

// Process buffers, the driver's own helper geometry (lines, boxes, the full-screen quad)
// and the 2D clip of a rectangle with its texture rectangle and corner colours.
#include <algorithm>
#include <cstring>

#include "IDevice.h"
#include "core/ProcessBuffer.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "scene/batch/CBatchMesh.h"
#include "video/material/CMaterial.h"
#include "video/CDriverBinding.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/CPrimitiveStream.h"
#include "video/texture/CTextureManager.h"
#include "video/CVertexAttributeMap.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/shader/IShaderManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {

// Each bit stands at the position of its attribute's enum value. The masks are combined to
// allocate the helper stream sets below with just the attributes they use.
const unsigned int PositionBit = 1u << EVA_POSITION;
const unsigned int TexCoord0Bit = 1u << EVA_TEXCOORD0;
const unsigned int Color0Bit = 1u << EVA_COLOR0;

// Points one attribute at a place in a buffer. Offset and stride count bytes and components counts
// values, so several attributes can interleave in one buffer by sharing a stride and differing in
// offset.
void setStream(CVertexStreams& streams, E_VERTEX_ATTRIBUTE attribute, const boost::intrusive_ptr<IBuffer>& buffer,
               unsigned int offset, E_VERTEX_ATTRIBUTE_VALUE_TYPE type, unsigned short components,
               unsigned short stride) {
  SVertexStream* s = streams.getStream(attribute);
  if (!s) return;
  s->Buffer = buffer;
  s->Offset = offset;
  s->ValueType = static_cast<unsigned short>(type);
  s->ComponentCount = components;
  s->Stride = stride;
}

// One 16-byte vertex of the quad-and-line set: colour, then x, y, z.
struct SColorPositionVertex {
  SColor colour;
  float x, y, z;
};
// The stream setup in initImplementationDependentData hard-codes this layout: colour at byte 0,
// position at byte 4, stride 16. Padding or a new field would make the GPU read the wrong bytes,
// so a changed size stops the build.
static_assert(sizeof(SColorPositionVertex) == 16, "the quad-and-line set's stride");

// The binding's own buffer, kept across draws for the same vertex range and attributes.
E_DRIVER_ALLOCATION_RESULT getBindingProcessBuffer(IVideoDriver* driver, CDriverBinding& binding, unsigned int first,
                                                   unsigned int last, unsigned int mask,
                                                   const boost::intrusive_ptr<CVertexStreams>& streams, bool keep) {
  // An empty range or an empty mask needs no memory. Neither the reuse path nor the allocation
  // path touches the streams then.
  const bool hasRange = first != last && mask != 0;
  IBuffer* held = binding.ProcessBuffer.get();
  if (held && held->getData() && binding.FirstVertex == first && binding.EndVertex == last &&
      binding.AttributeMask == mask) {
    // The memory is reused, but the streams are pointed at it again, since the streams passed in
    // need not be the ones used last time. The negative offset puts vertex first at byte 0: with
    // first 100 and stride 16 it is -1600, and vertex 100 reads at -1600 + 1600 = 0.
    if (hasRange) {
      const unsigned short stride = detail::getStrides(mask, *streams);
      detail::assignBuffer(binding.ProcessBuffer, stride, -static_cast<int>(first * stride), mask, *streams);
    }
    return EDAR_SUCCESS;
  }
  // Without keep nothing is allocated or changed. The result tells whether the binding holds live
  // data for another range or mask (EDAR_OTHER_PARAMETERS) or no data (EDAR_UNAVAILABLE).
  if (!keep) return binding.ProcessBuffer && binding.ProcessBuffer->getData() ? EDAR_OTHER_PARAMETERS : EDAR_UNAVAILABLE;

  // A buffer object whose data was dropped, or that served another range, is used again. A new one
  // is created only for a binding that has none.
  boost::intrusive_ptr<IBuffer> buffer = binding.ProcessBuffer;
  if (!buffer) buffer = driver->createBuffer(EBT_VERTEX, EBU_PROCESS, 0, nullptr, true);
  bool assigned = false;
  if (hasRange && buffer) {
    const unsigned short stride = detail::getStrides(mask, *streams);
    // A range that wraps or outgrows the int range is not allocated.
    if (last < first || static_cast<uint64_t>(last - first) * stride > INT32_MAX) return EDAR_UNAVAILABLE;
    // The check above bounds the 64-bit product, so this 32-bit one cannot wrap: 100 million
    // vertices of stride 32 would be 3.2 billion bytes, beyond INT32_MAX, and have returned
    // already. That return leaves the binding as it was.
    const unsigned int bytes = (last - first) * stride;
    buffer->reset(bytes, new unsigned char[bytes], true);
    detail::assignBuffer(buffer, stride, -static_cast<int>(first * stride), mask, *streams);
    binding.Stride = stride;
    assigned = true;
  }
  // The range and mask are recorded even when no buffer was assigned, in which case the binding
  // lets go of its old one. They are the key that the reuse test at the top compares on the next
  // call.
  binding.ProcessBuffer = assigned ? buffer : nullptr;
  binding.FirstVertex = first;
  binding.EndVertex = last;
  binding.AttributeMask = mask;
  // An empty range or mask ends here with EDAR_UNAVAILABLE, because the buffer was just set to
  // null. EDAR_NOTHING means a buffer was assigned but reports no data.
  if (!binding.ProcessBuffer || !binding.ProcessBuffer->getData()) return assigned ? EDAR_NOTHING : EDAR_UNAVAILABLE;
  return assigned ? EDAR_SUCCESS : EDAR_NOTHING;
}

// A binding whose source was baked into a batch mesh: the streams read the baked copy of
// the segment (vertex first of the source at the segment's first vertex).
E_DRIVER_ALLOCATION_RESULT useBakedData(CDriverBinding& binding, unsigned int first, unsigned int mask,
                                        CVertexStreams& streams) {
  // The baked copy replaces the binding's own buffer, so that buffer and its key are cleared.
  // Should the binding stop being baked, getBindingProcessBuffer finds no held buffer and cannot
  // match an outdated range.
  binding.ProcessBuffer.reset();
  binding.FirstVertex = binding.EndVertex = binding.AttributeMask = 0;
  binding.Stride = 0;
  const scene::CBatchMesh* mesh = static_cast<const scene::CBatchMesh*>(binding.BakedData);
  // The entry indexes the segment table directly, so it is checked against the segment count
  // first.
  if (binding.BakedEntry >= mesh->getSegmentCount()) return EDAR_UNAVAILABLE;
  const scene::CBatchMesh::SSegmentInfo& info = mesh->getSegmentTable()[binding.BakedEntry];
  const boost::intrusive_ptr<scene::CMeshBuffer>& batch = mesh->getBatch(info.Batch).MeshBuffer;
  const CVertexStreams* baked = batch ? batch->getVertexStreams().get() : nullptr;
  if (!baked) return EDAR_UNAVAILABLE;
  const SVertexStream* position = baked->getStream(EVA_POSITION);
  if (position == baked->getStreamsEnd()) return EDAR_UNAVAILABLE;
  // Byte distance from the source's vertex numbering to the baked one. With stride 32, a segment
  // starting at vertex 100 and first 40, delta is 32 x 60 = 1920, so vertex 40 reads at 1920 +
  // 1280 = 3200, which is baked vertex 100. The subtraction is signed 64-bit because first may be
  // the larger one. The distance uses the position stream's stride and serves the other attributes
  // too, which relies on the baked streams sharing that stride.
  const int64_t delta =
      int64_t(position->Stride) * (int64_t(mesh->getSegment(binding.BakedEntry)->FirstVertex) - int64_t(first));
  const E_VERTEX_ATTRIBUTE single[2] = {EVA_POSITION, EVA_NORMAL};
  // Position alone, or position with normal, is copied stream by stream: the loop runs once for
  // the first mask and twice for the second. Any other mask goes through setStreams with the same
  // delta.
  if (mask == 1u || mask == 0x20001u) {
    for (unsigned int k = 0; k < (mask == 1u ? 1u : 2u); ++k) {
      const SVertexStream* from = baked->getStream(single[k]);
      SVertexStream* to = streams.getStream(single[k]);
      // getStream reports a missing attribute as the end position, so an attribute absent on
      // either side is skipped instead of being read or written past the end.
      if (from == baked->getStreamsEnd() || to == streams.getStreamsEnd()) continue;
      // The first vertex read lies at the baked offset of the segment: never before 0.
      if (int64_t(from->Offset) + delta < 0) return EDAR_UNAVAILABLE;
      to->Buffer = from->Buffer;
      to->ValueType = from->ValueType;
      to->ComponentCount = from->ComponentCount;
      to->Stride = from->Stride;
      to->Offset = static_cast<unsigned int>(int64_t(from->Offset) + delta);
    }
    streams.updateHomogeneityInternal(true);
  } else {
    streams.setStreams(batch->getVertexStreams(), mask, static_cast<int>(delta), true);
  }
  return EDAR_BAKED;
}

}  // namespace

// Gives the streams CPU memory to write vertices first to last into. A scratch buffer is borrowed
// from the ProcessBuffers pool until releaseProcessBuffer gives it back with the same first and
// mask; a binding buffer stays with the binding across draws. For any other type nothing is done
// and EDAR_SUCCESS is returned.
E_DRIVER_ALLOCATION_RESULT IVideoDriver::getProcessBuffer(E_PROCESS_BUFFER_TYPE type, unsigned int first,
                                                          unsigned int last, unsigned int mask,
                                                          const boost::intrusive_ptr<CVertexStreams>& streams,
                                                          CDriverBinding** binding, bool keep) {
  if (type == EPBT_SCRATCH) {
    // A binding that already has data, its own or baked, gets no scratch memory.
    if (binding && *binding && (((*binding)->ProcessBuffer && (*binding)->ProcessBuffer->getData()) ||
                                (*binding)->BakedData)) {
      return EDAR_UNAVAILABLE;
    }
    // The pool grows on demand. A buffer in use has been taken out of it, so overlapping scratch
    // requests each get a buffer of their own.
    if (ProcessBuffers.empty()) ProcessBuffers.push_back(createBuffer(EBT_VERTEX, EBU_PROCESS, 0, nullptr, false));
    boost::intrusive_ptr<IBuffer> buffer = ProcessBuffers.back();
    if (first == last || mask == 0 || !streams || !buffer) return EDAR_NOTHING;
    const unsigned short stride = detail::getStrides(mask, *streams);
    if (last < first || static_cast<uint64_t>(last - first) * stride > INT32_MAX) return EDAR_UNAVAILABLE;
    const unsigned int bytes = (last - first) * stride;
    // This memory belongs to the process buffer allocator, not to the IBuffer, hence false in the
    // reset below. releaseProcessBuffer has to hand it back explicitly.
    void* memory = core::allocProcessBuffer(static_cast<int>(bytes));
    if (!memory) return EDAR_UNAVAILABLE;
    buffer->reset(bytes, memory, false);
    detail::assignBuffer(buffer, stride, -static_cast<int>(first * stride), mask, *streams);
    // The buffer leaves the pool only once everything has succeeded. Each earlier return leaves it
    // there for the next request.
    ProcessBuffers.pop_back();
    return EDAR_SUCCESS;
  }
  if (type == EPBT_BINDING) {
    if (!binding || !streams) return EDAR_UNAVAILABLE;
    CDriverBinding& b = *ensureBinding(binding);
    // A source baked into a batch mesh reads its copy there; otherwise the binding keeps
    // a buffer of its own.
    if (b.BakedData) return useBakedData(b, first, mask, *streams);
    return getBindingProcessBuffer(this, b, first, last, mask, streams, keep);
  }
  return EDAR_SUCCESS;
}

// Counterpart of getProcessBuffer. For scratch memory, first and mask must be the values used to
// obtain it, as clearBuffer uses them to take the buffer out of the streams.
void IVideoDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, const boost::intrusive_ptr<CVertexStreams>& streams,
                                        unsigned int first, unsigned int mask, CDriverBinding* binding) {
  if (type == EPBT_SCRATCH) {
    if (mask == 0 || !streams) return;
    boost::intrusive_ptr<IBuffer> buffer = detail::clearBuffer(first, mask, *streams);
    if (!buffer) return;
    // The memory goes back to the allocator before the reset, because after it getData no longer
    // gives the pointer to release.
    core::releaseProcessBuffer(buffer->getData());
    buffer->reset(0, nullptr, false);
    ProcessBuffers.push_back(buffer);
    return;
  }
  if (type == EPBT_BINDING) {
    // Only the data is dropped; the binding keeps its buffer object. The next request finds no
    // data, so it misses the reuse test and, with keep, allocates into the same object. With
    // streams the buffer is found through them, without streams through the binding.
    if (streams && mask != 0) {
      boost::intrusive_ptr<IBuffer> buffer = detail::clearBuffer(first, mask, *streams);
      if (buffer) buffer->reset(0, nullptr, false);
    } else if (!streams && binding && binding->ProcessBuffer) {
      binding->ProcessBuffer->reset(0, nullptr, false);
    }
  }
}

// Creates the buffers, stream layouts and append buffers that the draw helpers and the batcher
// rely on. The helper buffers come first because the stream sets below take references to them.
// clearImplementationDependentData undoes this.
void IVideoDriver::initImplementationDependentData() {
  ProcessBuffers.push_back(createBuffer(EBT_VERTEX, EBU_PROCESS, 0, nullptr, true));
  HelperVertexBuffer = createBuffer(EBT_VERTEX, EBU_PROCESS, 0, nullptr, true);
  HelperColorBuffer = createBuffer(EBT_VERTEX, EBU_PROCESS, 0, nullptr, true);
  HelperIndexBuffer = createBuffer(EBT_INDEX, EBU_PROCESS, 0, nullptr, true);

  if (Capabilities & EVDC_FORCE_COMMIT) {
    // A single point at the origin, 12 bytes for three floats, is all the geometry
    // forceCommitTexture draws.
    float* origin = new float[3];
    origin[0] = origin[1] = origin[2] = 0.0f;
    boost::intrusive_ptr<IBuffer> point = createBuffer(EBT_VERTEX, EBU_STATIC, 12, origin, true);
    ForceCommitStreams = CVertexStreams::allocate(PositionBit);
    setStream(*ForceCommitStreams, EVA_POSITION, point, 0, EVAVT_FLOAT, 3, 12);
    ForceCommitStreams->setVertexCount(1);
    ForceCommitStreams->updateStates(false);
    // The count given to the map is of pairs, so these 4 bytes make 2 entries.
    const unsigned char pairs[] = {0, EVA_POSITION, 1, EVA_POSITION};
    boost::intrusive_ptr<CVertexAttributeMap> map(new CVertexAttributeMap(ForceCommitStreams, 2, pairs, false));
    for (boost::intrusive_ptr<CVertexAttributeMap>& m : ForceCommitMaps) m = map;
    // Set last, once the streams and maps exist: forceCommitTexture goes ahead only with this
    // option and ForceCommitStreams both present.
    Options |= EVDO_FORCE_COMMIT_TEXTURES;
  }

  // Interleaved in one buffer as SColorPositionVertex: the 4 colour bytes at 0, the position at 4,
  // 16 bytes a vertex.
  QuadAndLineStreams = CVertexStreams::allocate(PositionBit | Color0Bit);
  setStream(*QuadAndLineStreams, EVA_POSITION, HelperVertexBuffer, 4, EVAVT_FLOAT, 3, 16);
  setStream(*QuadAndLineStreams, EVA_COLOR0, HelperVertexBuffer, 0, EVAVT_UBYTE, 4, 16);
  QuadAndLineStreams->updateStates(false);

  // Positions and colours lie in two separate, tightly packed buffers, so draw3DLines can hand
  // over the caller's arrays without interleaving them.
  LineListStreams = CVertexStreams::allocate(PositionBit | Color0Bit);
  setStream(*LineListStreams, EVA_POSITION, HelperVertexBuffer, 0, EVAVT_FLOAT, 3, 12);
  setStream(*LineListStreams, EVA_COLOR0, HelperColorBuffer, 0, EVAVT_UBYTE, 4, 4);
  LineListStreams->updateStates(true);

  // Texture coordinates take bytes 0 to 7, colour 8 to 11 and position 12 to 23. This is the field
  // order in which fill2DQuad writes its vertices, so the two must change together.
  TexturedStreams = CVertexStreams::allocate(1, PositionBit | TexCoord0Bit | Color0Bit);
  setStream(*TexturedStreams, EVA_POSITION, HelperVertexBuffer, 12, EVAVT_FLOAT, 3, 24);
  setStream(*TexturedStreams, EVA_TEXCOORD0, HelperVertexBuffer, 0, EVAVT_FLOAT, 2, 24);
  setStream(*TexturedStreams, EVA_COLOR0, HelperVertexBuffer, 8, EVAVT_UBYTE, 4, 24);
  TexturedStreams->updateStates(false);

  // Sizes in bytes for each append buffer, with defaults when there is no device. At two bytes an
  // index, 8192 bytes hold 4096 indices, or 1365 whole triangles.
  const unsigned int vertexBytes = Device ? Device->getCreationParameters().appendVertexBytes : 65536u;
  const unsigned int indexBytes = Device ? Device->getCreationParameters().appendIndexBytes : 8192u;
  // Two buffers form a ring: drawPendingBatch draws the current one, clears it and moves on to the
  // other. The mask has a bit set for each vertex attribute.
  for (int i = 0; i < 2; ++i) {
    AppendBuffers.push_back(new scene::CAppendMeshBuffer(vertexBytes, indexBytes, this, EBU_PROCESS, (1u << EVA_COUNT) - 1u));
  }
  AppendRingIndex = 0;
  // A plain pointer into AppendBuffers, which holds the reference. It must always name the element
  // at AppendRingIndex.
  CurrentAppendBuffer = AppendBuffers.front().get();
}

void IVideoDriver::clearImplementationDependentData() {
  for (boost::intrusive_ptr<CVertexAttributeMap>& m : ForceCommitMaps) m.reset();
  ForceCommitStreams.reset();
  QuadAndLineStreams.reset();
  LineListStreams.reset();
  TexturedStreams.reset();
  HelperVertexBuffer.reset();
  HelperColorBuffer.reset();
  HelperIndexBuffer.reset();
  // The plain pointer is cleared before the list that keeps its target alive.
  CurrentAppendBuffer = nullptr;
  AppendBuffers.clear();
  AppendRingIndex = 0;
  BatchMaterial.reset();
  BatchBaker.reset();
  // Also forgets the origin pointer, so a material set later cannot be taken for the one already
  // kept.
  releaseKeptMaterialCopy();
  // The shaders' bakers hold batch materials whose textures and lights must go while the
  // device side that made them is still there; bakers are made again on demand.
  if (ShaderManager) {
    IShaderManager::TShaderCollection& shaders = ShaderManager->getShaderCollection();
    for (IShaderManager::TShaderCollection::const_iterator it = shaders.idBegin(); it != shaders.idEnd(); ++it)
      shaders.getProperties(it->second.Id).BatchBaker.reset();
  }
  if (OwnsParameterManager) releaseOwnGlobalParameters();
  if (ShaderManager) ShaderManager->clearDriverSpecificResources();
}

// Removes the driver's own light and fog parameters from the global manager. An id of 0xffff means
// not registered, and the ids are set back to it, so a second call drops nothing again. The
// texture manager is cleared in either case.
void IVideoDriver::releaseOwnGlobalParameters() {
  if (FirstDynamicLightId != 0xffff && GlobalParameterManager) {
    // The light slots have consecutive ids starting at the first one.
    for (unsigned short i = 0; i < DynamicLightSlots; ++i) {
      GlobalParameterManager->dropInternal(static_cast<uint16_t>(FirstDynamicLightId + i));
    }
    if (SceneAmbientLightId != 0xffff) GlobalParameterManager->dropInternal(SceneAmbientLightId);
    // Each fog set was added as colour, density, start-end one after the other.
    for (uint16_t& fog : FogColorIds) {
      if (fog == 0xffff) continue;
      // A fog colour id of 20 thus drops 20, 21 and 22.
      for (uint16_t k = 0; k < 3; ++k) GlobalParameterManager->dropInternal(static_cast<uint16_t>(fog + k));
      fog = 0xffff;
    }
    FirstDynamicLightId = 0xffff;
    SceneAmbientLightId = 0xffff;
    DynamicLightsInUse = 0;
    GlobalParameterManager->clearParameters();
  }
  if (TextureManager) TextureManager->clearDriverSpecificResources();
}

// Builds the four strip vertices of a 2D rectangle. Colours are given as left-top, left-bottom,
// right-bottom, right-top, the corner order that clip also assumes, so a clipped colour array can
// be passed on unchanged.
void IVideoDriver::fill2DQuad(S2DQuadVertex vertices[4], const core::rect<int>& destination,
                              const core::rect<float>& texture, const SColor colours[4]) {
  const float left = static_cast<float>(destination.UpperLeftCorner.X);
  const float top = static_cast<float>(destination.UpperLeftCorner.Y);
  const float right = static_cast<float>(destination.LowerRightCorner.X);
  const float bottom = static_cast<float>(destination.LowerRightCorner.Y);
  const float u0 = texture.UpperLeftCorner.X, v0 = texture.UpperLeftCorner.Y;
  const float u1 = texture.LowerRightCorner.X, v1 = texture.LowerRightCorner.Y;
  // Right-bottom, right-top, left-bottom, left-top: one triangle strip.
  vertices[0] = {u1, v1, colours[2], right, bottom, 0.0f};
  vertices[1] = {u1, v0, colours[3], right, top, 0.0f};
  vertices[2] = {u0, v1, colours[1], left, bottom, 0.0f};
  vertices[3] = {u0, v0, colours[0], left, top, 0.0f};
}

// Draws a quad over the whole viewport with whatever material is current; none is set here. With
// the three transforms at identity, corners at -1 and 1 are already clip coordinates. The colours
// follow the strip's order, starting at (-1, -1), and not the corner order of fill2DQuad.
void IVideoDriver::drawFullScreenQuad(const SColor colours[4]) {
  if (!QuadAndLineStreams) return;
  const core::CMatrix4<float> world = getTransform(ETS_WORLD);
  const core::CMatrix4<float> view = getTransform(ETS_VIEW);
  const core::CMatrix4<float> projection = getTransform(ETS_PROJECTION);
  const core::CMatrix4<float> identity(core::CMatrix4<float>::EM4CONST_IDENTITY);
  setTransform(ETS_WORLD, identity);
  setTransform(ETS_VIEW, identity);
  setTransform(ETS_PROJECTION, identity);

  SColorPositionVertex vertices[4] = {{colours[0], -1.0f, -1.0f, 0.0f},
                                      {colours[1], -1.0f, 1.0f, 0.0f},
                                      {colours[2], 1.0f, -1.0f, 0.0f},
                                      {colours[3], 1.0f, 1.0f, 0.0f}};
  HelperVertexBuffer->reset(sizeof(vertices), vertices, false);
  QuadAndLineStreams->setVertexCount(4);
  CPrimitiveStream primitives;
  primitives.IndexCount = 4;
  primitives.VertexStart = 0;
  primitives.VertexEnd = 4;
  primitives.PrimitiveType = EPT_TRIANGLE_STRIP;
  draw(QuadAndLineStreams, primitives, nullptr, nullptr);
  // The vertices are a local array that the buffer does not own, so the shared helper buffer is
  // emptied before the array goes out of scope.
  HelperVertexBuffer->reset(0, nullptr, false);

  setTransform(ETS_WORLD, world);
  setTransform(ETS_VIEW, view);
  setTransform(ETS_PROJECTION, projection);
}

// Uses the current material and transforms. Lines are not among the primitive types appendBatch
// merges, so draw hands them to drawImpl within this call, while the local array still exists.
void IVideoDriver::draw3DLine(const core::vector3d<float>& start, const core::vector3d<float>& end, SColor colour) {
  if (!QuadAndLineStreams) return;
  SColorPositionVertex vertices[2] = {{colour, start.X, start.Y, start.Z}, {colour, end.X, end.Y, end.Z}};
  HelperVertexBuffer->reset(sizeof(vertices), vertices, false);
  QuadAndLineStreams->setVertexCount(2);
  CPrimitiveStream primitives;
  primitives.IndexCount = 2;
  primitives.VertexEnd = 2;
  primitives.PrimitiveType = EPT_LINES;
  draw(QuadAndLineStreams, primitives, nullptr, nullptr);
  HelperVertexBuffer->reset(0, nullptr, false);
}

// The integer coordinates go out unchanged with z = 0. No transform is set here, so the ones in
// force must map them to the screen.
void IVideoDriver::draw2DLine(const core::position2d<int>& start, const core::position2d<int>& end, SColor colour) {
  draw3DLine(core::vector3d<float>(static_cast<float>(start.X), static_cast<float>(start.Y), 0.0f),
             core::vector3d<float>(static_cast<float>(end.X), static_cast<float>(end.Y), 0.0f), colour);
}

// Common end of the line list functions, which fill the three helper buffers first. They are
// emptied afterwards even if draw returns at once on zero indices, so no pointer to the caller's
// memory stays behind.
void IVideoDriver::drawLineList(unsigned int vertexCount, unsigned int indexCount) {
  LineListStreams->setVertexCount(vertexCount);
  CPrimitiveStream primitives;
  primitives.IndexBuffer = HelperIndexBuffer;
  primitives.IndexCount = indexCount;
  primitives.VertexEnd = vertexCount;
  primitives.IndexType = EIT_16BIT;
  primitives.PrimitiveType = EPT_LINES;
  draw(LineListStreams, primitives, nullptr, nullptr);
  HelperVertexBuffer->reset(0, nullptr, false);
  HelperColorBuffer->reset(0, nullptr, false);
  HelperIndexBuffer->reset(0, nullptr, false);
}

void IVideoDriver::draw3DLines(const core::vector3d<float>* positions, const unsigned short* indices,
                               const SColor* colours, unsigned int vertexCount, unsigned int lineCount) {
  if (!LineListStreams) return;
  // The const casts only satisfy reset's parameter type; false leaves ownership with the caller,
  // whose arrays must last until this function returns. A position is 12 bytes, a colour 4, and a
  // line takes two 16-bit indices, also 4 bytes.
  HelperVertexBuffer->reset(vertexCount * 12, const_cast<core::vector3d<float>*>(positions), false);
  HelperColorBuffer->reset(vertexCount * 4, const_cast<SColor*>(colours), false);
  HelperIndexBuffer->reset(lineCount * 4, const_cast<unsigned short*>(indices), false);
  drawLineList(vertexCount, 2 * lineCount);
}

void IVideoDriver::draw2DLines(const core::position2d<int>* positions, const unsigned short* indices,
                               const SColor* colours, unsigned int vertexCount, unsigned int lineCount) {
  if (!LineListStreams) return;
  const unsigned int bytes = vertexCount * 12;
  float* converted = static_cast<float*>(core::allocProcessBuffer(static_cast<int>(bytes)));
  // A null pointer is a failure only if memory was asked for; with zero vertices the loop below
  // never touches it.
  if (!converted && bytes != 0) return;
  for (unsigned int i = 0; i < vertexCount; ++i) {
    converted[3 * i] = static_cast<float>(positions[i].X);
    converted[3 * i + 1] = static_cast<float>(positions[i].Y);
    converted[3 * i + 2] = 0.0f;
  }
  HelperVertexBuffer->reset(bytes, converted, false);
  HelperColorBuffer->reset(vertexCount * 4, const_cast<SColor*>(colours), false);
  HelperIndexBuffer->reset(lineCount * 4, const_cast<unsigned short*>(indices), false);
  drawLineList(2 * lineCount, 2 * lineCount);
  // Must follow drawLineList, which draws from this memory and then detaches it from the helper
  // buffer.
  core::releaseProcessBuffer(converted);
}

void IVideoDriver::draw3DTriangle(const core::triangle3d<float>& triangle, SColor colour) {
  const core::vector3d<float> corners[3] = {triangle.pointA, triangle.pointB, triangle.pointC};
  // Three index pairs walk the outline and return to the first corner.
  const unsigned short indices[6] = {0, 1, 1, 2, 2, 0};
  const SColor colours[3] = {colour, colour, colour};
  draw3DLines(corners, indices, colours, 3, 3);
}

void IVideoDriver::draw3DBox(const core::aabbox3d<float>& box, SColor colour) {
  core::vector3d<float> corners[8];
  // The bits of k choose the edge per axis: 4 for X, 1 for Y, 2 for Z. Corner 5 is therefore
  // maximum X, maximum Y, minimum Z.
  for (unsigned int k = 0; k < 8; ++k) {
    corners[k].X = (k & 4) ? box.MaxEdge.X : box.MinEdge.X;
    corners[k].Y = (k & 1) ? box.MaxEdge.Y : box.MinEdge.Y;
    corners[k].Z = (k & 2) ? box.MaxEdge.Z : box.MinEdge.Z;
  }
  // Twelve edges, each joining corners that differ in one bit: the ring of odd corners at maximum
  // Y, the ring of even ones at minimum Y, then four edges along Y. A new corner numbering would
  // need new pairs here.
  const unsigned short indices[24] = {5, 1, 1, 3, 3, 7, 7, 5, 0, 2, 2, 6, 6, 4, 4, 0, 1, 0, 3, 2, 7, 6, 5, 4};
  SColor colours[8];
  for (SColor& c : colours) c = colour;
  draw3DLines(corners, indices, colours, 8, 12);
}

namespace {

// a + (1 - t) x (b - a) per channel, t clamped to 0..1 and each channel to 0..255.
SColor towards(SColor a, SColor b, float t) {
  t = std::min(std::max(t, 0.0f), 1.0f);
  // t is the share cut off at b's end, so 0 gives b and 1 gives a. A channel going from 0 to 200
  // with t = 0.25 becomes 0 + 0.75 x 200 = 150.
  const float k = 1.0f - t;
  SColor result;
  for (unsigned int shift = 0; shift < 32; shift += 8) {
    const float from = static_cast<float>((a.color >> shift) & 0xff);
    const float to = static_cast<float>((b.color >> shift) & 0xff);
    float v = from + k * (to - from);
    v = std::min(std::max(v, 0.0f), 255.0f);
    // The cast drops the fraction, so 100.5 is stored as 100.
    result.color |= static_cast<uint32_t>(v) << shift;
  }
  return result;
}

}  // namespace

// Cuts destination to clipRect in place and moves the texture rectangle and corner colours in
// proportion. On false, when the rectangles lie apart, nothing has been changed. colours may be
// null, otherwise it holds four in fill2DQuad's corner order.
bool IVideoDriver::clip(core::rect<int>& destination, core::rect<float>& source, const core::rect<int>& clipRect,
                        SColor* colours) {
  core::rect<int>& d = destination;
  const core::rect<int>& c = clipRect;
  // The comparisons are strict, so rectangles that merely share an edge pass and can end up with
  // zero width or height while the result is still true.
  if (d.UpperLeftCorner.X > c.LowerRightCorner.X || d.UpperLeftCorner.Y > c.LowerRightCorner.Y ||
      d.LowerRightCorner.X < c.UpperLeftCorner.X || d.LowerRightCorner.Y < c.UpperLeftCorner.Y) {
    return false;
  }
  if (c.LowerRightCorner.X < d.LowerRightCorner.X) {
    // t is the part of the width cut off. A destination from 0 to 100 clipped at 75 gives 0.25,
    // and a texture range of 0 to 1 ends at 0.75. The width cannot be zero here: the left edge is
    // at or before the clip's right edge, which lies before the destination's.
    const float t = static_cast<float>(d.LowerRightCorner.X - c.LowerRightCorner.X) / d.getWidth();
    // The texture edge and colours are computed before the destination edge moves, because t
    // refers to the old width.
    source.LowerRightCorner.X -= t * (source.LowerRightCorner.X - source.UpperLeftCorner.X);
    if (colours) {
      colours[3] = towards(colours[0], colours[3], t);
      colours[2] = towards(colours[1], colours[2], t);
    }
    d.LowerRightCorner.X = c.LowerRightCorner.X;
  }
  if (c.LowerRightCorner.Y < d.LowerRightCorner.Y) {
    const float t = static_cast<float>(d.LowerRightCorner.Y - c.LowerRightCorner.Y) / d.getHeight();
    source.LowerRightCorner.Y -= t * (source.LowerRightCorner.Y - source.UpperLeftCorner.Y);
    if (colours) {
      // The right-hand colours may already have been changed by the step above, so this blends
      // along the new right edge and a corner cut on both axes is interpolated on both.
      colours[1] = towards(colours[0], colours[1], t);
      colours[2] = towards(colours[3], colours[2], t);
    }
    d.LowerRightCorner.Y = c.LowerRightCorner.Y;
  }
  if (c.UpperLeftCorner.X > d.UpperLeftCorner.X) {
    // Measured against what the right cut left over. Continuing the example, a destination of 0 to
    // 75 clipped at 15 gives t = 0.2, and the texture range 0 to 0.75 now starts at 0.2 x 0.75 =
    // 0.15, as it would on the uncut rectangle.
    const float t = static_cast<float>(c.UpperLeftCorner.X - d.UpperLeftCorner.X) / d.getWidth();
    source.UpperLeftCorner.X += t * (source.LowerRightCorner.X - source.UpperLeftCorner.X);
    if (colours) {
      // The blend starts from the opposite corner, as here it is the left end that moves inward.
      colours[0] = towards(colours[3], colours[0], t);
      colours[1] = towards(colours[2], colours[1], t);
    }
    d.UpperLeftCorner.X = c.UpperLeftCorner.X;
  }
  if (c.UpperLeftCorner.Y > d.UpperLeftCorner.Y) {
    const float t = static_cast<float>(c.UpperLeftCorner.Y - d.UpperLeftCorner.Y) / d.getHeight();
    source.UpperLeftCorner.Y += t * (source.LowerRightCorner.Y - source.UpperLeftCorner.Y);
    if (colours) {
      colours[0] = towards(colours[1], colours[0], t);
      colours[3] = towards(colours[2], colours[3], t);
    }
    d.UpperLeftCorner.Y = c.UpperLeftCorner.Y;
  }
  return true;
}

}  // namespace video
}  // namespace strova

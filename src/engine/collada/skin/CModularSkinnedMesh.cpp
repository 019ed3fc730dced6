/*
 * Builds one drawable skinned mesh out of interchangeable modules, one per slot, chosen by
 * category from a resource record or set directly. updateBuffer() sorts the filled slots into
 * Buffers: modules skinned on the CPU share a merged buffer when their materials are equal, and
 * the others get a buffer each. buildMerged() copies the fixed attributes and the rebased indices
 * once; skin() later has each module write its positions and normals into its own stretch of the
 * merged buffer. Buffers keep slot numbers, not meshes, so a slot may have been emptied since the
 * grouping and each lookup has to allow for null.
 */
#include "collada/skin/CModularSkinnedMesh.h"

#include <cstring>

#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/skin/ProcessStreams.h"
#include "os/Printer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/EVertexAttributeValueType.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace collada {

namespace {

// Byte sizes and field offsets of the file's records. A category gives its name, the name of its
// default module and its module list; a module's name is read from 0x04 of the instance that its
// record refers to.
const uint32_t kCategorySize = 16, kModuleSize = 8;
const uint32_t kCategoryName = 0x00, kCategoryDefault = 0x04, kCategoryModules = 0x08, kModuleInstance = 0x04;
// The attributes that skinning rewrites; buildMerged() copies the ones outside this mask once.
const uint32_t kPositionNormal = (1u << video::EVA_POSITION) | (1u << video::EVA_NORMAL);
const unsigned int kAllAttributes = ~0u;

// Compares contents, so modules with separate but equal materials can still share a buffer. A null
// material matches only another null.
bool sameMaterial(const boost::intrusive_ptr<video::CMaterial>& a, const boost::intrusive_ptr<video::CMaterial>& b) {
  if (!a || !b) return a == b;
  return *a == *b;
}

// Counts the whole stream and not the drawn range, because buildMerged() copies whole streams.
uint32_t moduleVertexCount(const ISkinnedMesh& mesh) {
  const boost::intrusive_ptr<scene::CMeshBuffer> buffer = mesh.getMeshBuffer(0);
  return buffer && buffer->VertexStreams ? buffer->VertexStreams->getVertexCount() : 0;
}

uint32_t moduleIndexCount(const ISkinnedMesh& mesh) {
  const boost::intrusive_ptr<scene::CMeshBuffer> buffer = mesh.getMeshBuffer(0);
  return buffer ? buffer->PrimitiveStream.IndexCount : 0;
}

}  // namespace

// Old contents are not carried over, and new memory is zeroed. With 1000 bytes held, a request for
// 800 replaces the memory only if exact is set, while 1200 replaces it in either case. A buffer
// without memory gets some for any size but 0.
int CModularSkinnedMesh::SModularBuffer::reallocate(unsigned int vertexBytes, unsigned int indexBytes, bool exact) {
  if (VertexBuffer) {
    const unsigned int size = VertexBuffer->getSize();
    if ((!VertexBuffer->getData() && vertexBytes != 0) ||
        (VertexBuffer->getData() && vertexBytes != size && (exact || size < vertexBytes)))
      VertexBuffer->reset(vertexBytes, vertexBytes ? new unsigned char[vertexBytes]() : nullptr, true);
  }
  video::IBuffer* indices = MergedBuffer ? MergedBuffer->PrimitiveStream.IndexBuffer.get() : nullptr;
  if (indices) {
    const unsigned int size = indices->getSize();
    const bool replace = indices->getData() ? (size < indexBytes || (size != indexBytes && exact)) : indexBytes != 0;
    if (replace) indices->reset(indexBytes, indexBytes ? new unsigned char[indexBytes]() : nullptr, true);
  }
  return 0;
}

CModularSkinnedMesh::CModularSkinnedMesh(const CColladaDatabase& database, const res::Record& instance,
                                         CRootSceneNode* root, int mode, bool fromProcessBuffers,
                                         video::IVideoDriver* driver)
    : ISkinnedMesh(database), Instance(instance), Root(root), AllocationMode(mode == 0 ? 1 : 0),
      Box(-1, -1, -1, 1, 1, 1) {
  (void)driver;
  // Only as many category records as the file holds.
  const uint64_t wanted = uint64_t(instance.u32(0x00)) + instance.u32(0x08);
  const res::Record first = instance.ref(0x04);
  const uint64_t held = first ? first.remaining() / kCategorySize : 0;
  // Counts of 5 and 2 with room for 6 records give RecordCount 6 and CategoryCount 5; with room
  // for 4, both become 4. Records past CategoryCount get slots but are not found by name. The sum
  // is 64-bit so that two large counts cannot wrap.
  RecordCount = static_cast<uint32_t>(wanted < held ? wanted : held);
  CategoryCount = instance.u32(0x00) < RecordCount ? instance.u32(0x00) : RecordCount;
  if (wanted > held)
    os::Printer::logf(ELOG_ERROR, "modular skinned mesh: %llu category records named, %llu in the file",
                      static_cast<unsigned long long>(wanted), static_cast<unsigned long long>(held));
  // The slots must exist first, as setCategoryModule() ignores a slot outside Modules. Both calls
  // hold back the regrouping so that the buffers are built once, at the end.
  setModuleCount(RecordCount, false);
  for (uint32_t s = 0; s < RecordCount; ++s)
    setCategoryModule(static_cast<int>(s), getModuleId(category(static_cast<int>(s)).string(kCategoryDefault).text()),
                      false);
  updateBuffer(fromProcessBuffers);
}

CModularSkinnedMesh::~CModularSkinnedMesh() {
  Buffers.clear();
  Modules.clear();
}

// Bounded by RecordCount, not CategoryCount, so the extra records resolve too; any other index
// gives an empty record.
res::Record CModularSkinnedMesh::category(int i) const {
  if (i < 0 || static_cast<uint32_t>(i) >= RecordCount) return res::Record();
  return res::vector(Instance.ref(0x04), static_cast<int32_t>(RecordCount), kCategorySize)[i];
}

res::Record CModularSkinnedMesh::moduleInstance(int c, int module) const {
  return category(c).list(kCategoryModules, kModuleSize)[module].ref(kModuleInstance);
}

const char* CModularSkinnedMesh::getCategoryName(int c) const {
  if (c < 0 || static_cast<uint32_t>(c) >= CategoryCount) return nullptr;
  return category(c).string(kCategoryName).text();
}

int CModularSkinnedMesh::getCategoryModuleCount(int c) const {
  return category(c).list(kCategoryModules, kModuleSize).size();
}

const char* CModularSkinnedMesh::getModuleName(int c, int module) const {
  if (c < 0 || static_cast<uint32_t>(c) >= CategoryCount) return nullptr;
  const res::vector modules = category(c).list(kCategoryModules, kModuleSize);
  if (module < 0 || module >= modules.size()) return nullptr;
  return modules[module].ref(kModuleInstance).string(0x04).text();
}

int CModularSkinnedMesh::getCategoryId(const char* name) const {
  if (!name) return -1;
  for (uint32_t c = 0; c < CategoryCount; ++c)
    if (std::strcmp(category(static_cast<int>(c)).string(kCategoryName).text(), name) == 0) return static_cast<int>(c);
  return -1;
}

// The answer is a place in the category's own list, not a number across categories: the third
// module of the second category gives 2.
int CModularSkinnedMesh::getModuleId(const char* name) const {
  if (!name) return -1;
  for (uint32_t c = 0; c < CategoryCount; ++c) {
    const res::vector modules = category(static_cast<int>(c)).list(kCategoryModules, kModuleSize);
    for (int32_t m = 0; m < modules.size(); ++m)
      if (std::strcmp(modules[m].ref(kModuleInstance).string(0x04).text(), name) == 0) return m;
  }
  return -1;
}

int CModularSkinnedMesh::getCurrentModuleId(int slot) const {
  return slot >= 0 && static_cast<size_t>(slot) < Modules.size() ? Modules[slot].Id : -1;
}

const char* CModularSkinnedMesh::getCurrentModuleName(int slot) const {
  const int id = getCurrentModuleId(slot);
  if (id == -1) return nullptr;
  const res::vector modules = category(slot).list(kCategoryModules, kModuleSize);
  return id < modules.size() ? modules[id].ref(kModuleInstance).string(0x04).text() : nullptr;
}

// onPrepareBufferForRendering() sets bit 0 of the mask once buffer 0 has been skinned into a
// process buffer. While the bit is clear, merged buffers are rebuilt without room for positions
// and normals; afterwards they get memory of their own for both.
void CModularSkinnedMesh::regroup() { updateBuffer(!(NoPreparationMask & 1u)); }

// Choosing the module already in place does nothing. The value -1 empties the slot, and so does a
// module that cannot be made or is not a skin. The old mesh is let go before the new one is built.
int CModularSkinnedMesh::setCategoryModule(int slot, int module, bool update) {
  if (slot < 0 || static_cast<size_t>(slot) >= Modules.size()) return 0;
  SModule& entry = Modules[slot];
  if (module == entry.Id) return 0;
  entry.Mesh.reset();
  entry.Id = -1;
  if (module != -1) {
    IDevice* device = CResFileManager::Inst ? CResFileManager::Inst->getDevice() : nullptr;
    video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
    const boost::intrusive_ptr<IMesh> mesh =
        Database.constructControllerInstance(driver, moduleInstance(slot, module), Root, true);
    // The static_cast below checks nothing itself, so the type has to be known first. A modular
    // mesh is a skinned mesh too and may fill a slot.
    const int type = mesh ? mesh->getType() : -1;
    if (type == EMT_SKINNED || type == EMT_MODULAR_SKINNED) {
      Modules[slot].Mesh = static_cast<ISkinnedMesh*>(mesh.get());
      Modules[slot].Id = module;
    } else if (mesh) {
      os::Printer::log("modular skinned mesh: a module is not a skin", getModuleName(slot, module), ELOG_WARNING);
    }
  }
  // Without update the buffers still describe the former modules until something regroups them.
  if (update) regroup();
  return 0;
}

// An unknown category changes nothing, but an unknown module name becomes -1 and so empties the
// slot.
int CModularSkinnedMesh::setCategoryModule(const char* categoryName, const char* moduleName, bool update) {
  const int c = getCategoryId(categoryName);
  if (c == -1) return 0;
  return setCategoryModule(c, getModuleId(moduleName), update);
}

// Growing does not regroup even with update set, since new slots are empty and add nothing to
// draw.
int CModularSkinnedMesh::setModuleCount(unsigned int count, bool update) {
  const size_t former = Modules.size();
  for (size_t s = count; s < former; ++s) {
    Modules[s].Mesh.reset();
    Modules[s].Id = -1;
  }
  Modules.resize(count);
  if (update && count < former) {
    regroup();
    return 0;
  }
  return 0;
}

int CModularSkinnedMesh::setModule(int slot, const boost::intrusive_ptr<ISkinnedMesh>& mesh) {
  if (slot < 0 || static_cast<size_t>(slot) >= Modules.size()) return 0;
  if (Modules[slot].Mesh == mesh) return 0;
  Modules[slot].Mesh = mesh;
  regroup();
  return 0;
}

// A count of 0 keeps the present slots and meshes, and a null array only resizes; both still
// regroup. The meshes are all in place before the single regroup.
int CModularSkinnedMesh::setModules(const boost::intrusive_ptr<ISkinnedMesh>* meshes, unsigned int count) {
  if (count != 0) setModuleCount(count, false);
  if (meshes)
    for (size_t s = 0; s < Modules.size() && s < count; ++s) Modules[s].Mesh = meshes[s];
  regroup();
  return 0;
}

ISkinnedMesh* CModularSkinnedMesh::moduleAt(unsigned int slot) const {
  return slot < Modules.size() ? Modules[slot].Mesh.get() : nullptr;
}

// Groups first and builds afterwards, because buildMerged() sizes its memory from the finished
// slot list. Materials and maps given through setMaterial() are lost here, as the entries are made
// anew.
int CModularSkinnedMesh::updateBuffer(bool fromProcessBuffers) {
  Buffers.clear();
  for (unsigned int s = 0; s < Modules.size(); ++s) {
    ISkinnedMesh* module = Modules[s].Mesh.get();
    if (!module) continue;
    const boost::intrusive_ptr<video::CMaterial> material = module->getMaterial(0);
    const bool cpu = module->needOutputBuffer();
    const uint32_t vertices = cpu ? moduleVertexCount(*module) : 0;
    SModularBuffer* target = nullptr;
    if (cpu) {
      // Only a merged buffer draws CPU-skinned vertices, and only up to the reach of its
      // 16-bit indices.
      for (SModularBuffer& buffer : Buffers) {
        if (!buffer.Merged || !sameMaterial(buffer.Material, material)) continue;
        // Takes the first buffer with room. Modules of 30000, 40000 and 20000 vertices with one
        // material give two buffers: the second would bring the first buffer to 70000, so it
        // starts its own, and the third joins the first for 50000.
        if (uint64_t(buffer.Vertices) + vertices > kMaxMergedVertices) continue;
        target = &buffer;
        break;
      }
    }
    if (!target) {
      // Too large even for an empty merged buffer, so the module joins none and the rest of the
      // mesh is still built.
      if (cpu && vertices > kMaxMergedVertices) {
        os::Printer::logf(ELOG_ERROR, "modular skinned mesh: a module of %u vertices is past 16-bit indices, not drawn",
                          vertices);
        continue;
      }
      Buffers.push_back(SModularBuffer());
      target = &Buffers.back();
      target->Material = material;
      target->Merged = cpu;
    }
    // An unmerged buffer ends up with exactly one slot, which getMeshBuffer() relies on when it
    // takes Slots[0].
    target->Slots.push_back(s);
    target->Vertices += vertices;
  }
  HasOutputBuffer = false;
  for (SModularBuffer& buffer : Buffers) HasOutputBuffer = HasOutputBuffer || buffer.Merged;
  for (SModularBuffer& buffer : Buffers)
    if (buffer.Merged) buildMerged(buffer, fromProcessBuffers);
  return 0;
}

void CModularSkinnedMesh::buildMerged(SModularBuffer& buffer, bool fromProcessBuffers) {
  video::CMaterial* material = buffer.Material.get();
  // The driver is reached only through the material. On the early return MergedBuffer stays null,
  // which skin() and onPrepareBufferForRendering() test for.
  video::IVideoDriver* driver = material && material->Renderer ? material->Renderer->Driver : nullptr;
  if (!driver) {
    os::Printer::log("modular skinned mesh: a merged material has no renderer to draw it", Id.c_str(), ELOG_ERROR);
    return;
  }
  const boost::intrusive_ptr<video::CVertexStreams> streams =
      video::CVertexStreams::allocate(video::getFirstPassAttributes(material) | (1u << video::EVA_POSITION));
  buffer.VertexBuffer = driver->createBuffer(video::EBT_VERTEX, video::EBU_PROCESS, 0, nullptr, false);
  if (!streams || !buffer.VertexBuffer) return;
  unsigned int stride = 0;
  // For process buffers the positions and normals are left out of the vertex stride and their
  // streams emptied, to be supplied at draw time. Otherwise they get room in VertexBuffer as well.
  if (fromProcessBuffers) {
    stride = streams->setupStreams(buffer.VertexBuffer, kAllAttributes & ~kPositionNormal);
    process::clearFloat3Stream(*streams, video::EVA_POSITION);
    process::clearFloat3Stream(*streams, video::EVA_NORMAL);
  } else {
    stride = streams->setupStreams(buffer.VertexBuffer, kAllAttributes);
  }
  uint32_t totalVertices = 0, totalIndices = 0;
  for (unsigned int slot : buffer.Slots) {
    const ISkinnedMesh* module = moduleAt(slot);
    if (!module || !module->needOutputBuffer()) continue;
    totalVertices += moduleVertexCount(*module);
    totalIndices += moduleIndexCount(*module);
  }
  streams->setVertexCount(totalVertices);
  video::CPrimitiveStream primitives;
  primitives.IndexBuffer = driver->createBuffer(video::EBT_INDEX, video::EBU_PROCESS, 0, nullptr, false);
  primitives.PrimitiveType = video::EPT_TRIANGLES;
  primitives.IndexType = video::EIT_16BIT;
  primitives.Offset = 0;
  primitives.VertexStart = 0;
  primitives.VertexEnd = totalVertices;
  primitives.IndexCount = totalIndices;
  buffer.MergedBuffer = new scene::CMeshBuffer(streams, primitives, 1);
  // Modules of 100 and 50 vertices with 300 and 150 indices at a stride of 20 need 3000 vertex
  // bytes and 900 index bytes.
  buffer.reallocate(stride * totalVertices, 2 * totalIndices, AllocationMode != 0);
  video::IBuffer* indexBuffer = buffer.MergedBuffer->PrimitiveStream.IndexBuffer.get();
  uint16_t* out = indexBuffer ? static_cast<uint16_t*>(indexBuffer->map(video::EBMA_WRITE)) : nullptr;
  const uint32_t outCount = indexBuffer ? indexBuffer->getSize() / 2 : 0;
  uint32_t written = 0;
  // The merged number of the current module's vertex 0. After a module of 100 vertices, index 7 of
  // the next one is written as 107; the vertex limit in updateBuffer() keeps these sums within 16
  // bits.
  uint16_t base = 0;
  for (unsigned int slot : buffer.Slots) {
    const ISkinnedMesh* module = moduleAt(slot);
    if (!module) continue;
    const boost::intrusive_ptr<scene::CMeshBuffer> own = module->getMeshBuffer(0);
    if (!own || !own->VertexStreams) continue;
    const uint32_t vertices = own->VertexStreams->getVertexCount();
    streams->copyStreams(own->VertexStreams, 0, vertices, base, kAllAttributes & ~kPositionNormal);
    const video::CPrimitiveStream& from = own->PrimitiveStream;
    const video::IBuffer* in = from.IndexBuffer.get();
    const uint8_t* data = in ? static_cast<const uint8_t*>(in->map(video::EBRMA_READ)) : nullptr;
    // Computed in 64 bits, so a large offset or count cannot wrap and pass the comparison with the
    // buffer's size.
    const uint64_t end = uint64_t(from.Offset) + uint64_t(from.IndexCount) * 2;
    if (data && out && from.IndexType == video::EIT_16BIT && end <= in->getSize()) {
      for (uint32_t k = 0; k < from.IndexCount && written < outCount; ++k) {
        uint16_t index;
        std::memcpy(&index, data + from.Offset + 2 * k, 2);
        out[written++] = static_cast<uint16_t>(index + base);
      }
    } else if (from.IndexCount) {
      os::Printer::log("modular skinned mesh: a module's indices cannot be merged", Id.c_str(), ELOG_WARNING);
    }
    if (data) in->unmap();
    // Advances even if the indices were refused, because the module's vertices have been copied
    // and still take up their place.
    base = static_cast<uint16_t>(base + vertices);
  }
  if (out) indexBuffer->unmap();
}

boost::intrusive_ptr<scene::CMeshBuffer> CModularSkinnedMesh::getMeshBuffer(unsigned int i) const {
  if (i >= Buffers.size()) return nullptr;
  const SModularBuffer& buffer = Buffers[i];
  if (buffer.Merged) return buffer.MergedBuffer;
  // The module may have left its slot since the grouping.
  const ISkinnedMesh* module = buffer.Slots.empty() ? nullptr : moduleAt(buffer.Slots[0]);
  return module ? module->getMeshBuffer(0) : nullptr;
}

unsigned int CModularSkinnedMesh::getMeshBufferVertexCount(unsigned int i) const {
  if (i >= Buffers.size()) return 0;
  const SModularBuffer& buffer = Buffers[i];
  if (buffer.Merged) return vertexCountOf(buffer.MergedBuffer.get());
  const ISkinnedMesh* module = buffer.Slots.empty() ? nullptr : moduleAt(buffer.Slots[0]);
  return module ? module->getMeshBufferVertexCount(0) : 0;
}

boost::intrusive_ptr<video::CMaterial> CModularSkinnedMesh::getMaterial(unsigned int i) const {
  return i < Buffers.size() ? Buffers[i].Material : nullptr;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap> CModularSkinnedMesh::getMaterialVertexAttributeMap(
    unsigned int i) const {
  return i < Buffers.size() ? Buffers[i].Map : nullptr;
}

// Changes this entry alone: the grouping is not redone, and the next updateBuffer() takes the
// module's own material again.
void CModularSkinnedMesh::setMaterial(unsigned int i, const boost::intrusive_ptr<video::CMaterial>& material,
                                      const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
  if (i >= Buffers.size()) return;
  Buffers[i].Material = material;
  Buffers[i].Map = map;
}

void CModularSkinnedMesh::skin(uint32_t i) {
  if (i >= Buffers.size()) return;
  SModularBuffer& buffer = Buffers[i];
  if (!buffer.Merged) {
    for (unsigned int slot : buffer.Slots)
      if (ISkinnedMesh* module = moduleAt(slot)) module->skin(0);
    return;
  }
  if (!buffer.MergedBuffer) return;
  video::CVertexStreams& merged = *buffer.MergedBuffer->VertexStreams;
  video::SVertexStream* position = merged.getStream(video::EVA_POSITION);
  // After a build for process buffers the positions have no memory until the driver supplies it,
  // so there may be nothing to write into yet.
  if (position == merged.getStreamsEnd() || !position->Buffer) return;
  const video::SVertexStream* normal = merged.getStream(video::EVA_NORMAL);
  const bool mergedNormal = normal != merged.getStreamsEnd();
  void* mapped = position->Buffer->map(video::EBMA_READ_WRITE);
  uint32_t running = 0;
  for (unsigned int slot : buffer.Slots) {
    ISkinnedMesh* module = moduleAt(slot);
    if (!module) continue;
    // Comes before needOutputBuffer(), since a change of technique can change that answer. A
    // module that needs no output buffer skins itself and is passed over here.
    module->updateTechnique(0);
    if (!module->needOutputBuffer()) {
      module->skin(0);
      continue;
    }
    const boost::intrusive_ptr<scene::CMeshBuffer> own = module->getMeshBuffer(0);
    if (!own || !own->VertexStreams) continue;
    video::CVertexStreams& streams = *own->VertexStreams;
    const uint32_t first = own->PrimitiveStream.VertexStart;
    video::SVertexStream* ownPosition = streams.getStream(video::EVA_POSITION);
    video::SVertexStream* ownNormal = streams.getStream(video::EVA_NORMAL);
    const bool hasPosition = ownPosition != streams.getStreamsEnd();
    const bool normals = mergedNormal && ownNormal != streams.getStreamsEnd();
    video::SVertexStream savedPosition, savedNormal;
    // The module's skin writes its vertex `first` at the running place.
    auto redirect = [&](video::SVertexStream& s, const video::SVertexStream& into) {
      s.Buffer = into.Buffer;
      s.ValueType = into.ValueType;
      s.ComponentCount = into.ComponentCount;
      s.Stride = into.Stride;
      s.Offset = into.Offset + running - uint32_t(into.Stride) * first;
    };
    if (hasPosition) {
      // The stream's description is swapped, not its vertex data, so that the module's ordinary
      // skin() writes into the merged buffer. The saved copy is put back after the call; otherwise
      // the module would go on pointing at shared memory.
      savedPosition = *ownPosition;
      redirect(*ownPosition, *position);
    }
    if (normals) {
      savedNormal = *ownNormal;
      redirect(*ownNormal, *normal);
    }
    module->skin(0);
    // The same step as base in buildMerged(), but in bytes: 100 vertices at a stride of 24 move it
    // by 2400. The normals use this offset too, so both streams need the same stride.
    running += uint32_t(position->Stride) * streams.getVertexCount();
    if (hasPosition) *ownPosition = savedPosition;
    if (normals) *ownNormal = savedNormal;
  }
  if (mapped) position->Buffer->unmap();
}

uint32_t CModularSkinnedMesh::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                                          uint32_t i) {
  // With skinning off nothing is refreshed, and the buffer is drawn with what it holds.
  if (!SkinningEnabled) return EPBR_READY;
  if (i >= Buffers.size()) return EPBR_SKIP;
  SModularBuffer& buffer = Buffers[i];
  if (!buffer.Merged) {
    if (step == EPBS_RENDERING) skin(i);
    return EPBR_READY;
  }
  if (!buffer.MergedBuffer || !driver) return EPBR_SKIP;
  scene::CMeshBuffer& merged = *buffer.MergedBuffer;
  const uint32_t answer = driver->getProcessBuffer(
      step == EPBS_REGISTRATION ? video::EPBT_BINDING : video::EPBT_SCRATCH, merged.PrimitiveStream.VertexStart,
      merged.PrimitiveStream.VertexEnd, kPositionNormal & video::getFirstPassAttributes(buffer.Material.get()),
      merged.VertexStreams, merged.getDriverBindingSlot(), false);
  if (answer & EPBR_PROCESS_BUFFER) {
    // The remainder keeps the shift below 32, from where it would be undefined for a 32-bit value;
    // buffers 1 and 33 therefore share a bit.
    NoPreparationMask |= 1u << (i % 32);
    skin(i);
  }
  return answer;
}

void CModularSkinnedMesh::updateTechnique(uint32_t i) {
  if (i >= Buffers.size()) return;
  for (unsigned int slot : Buffers[i].Slots)
    if (ISkinnedMesh* module = moduleAt(slot)) module->updateTechnique(0);
}

void CModularSkinnedMesh::onAnimate(uint32_t timeMs) {
  for (SModule& module : Modules)
    if (module.Mesh) module.Mesh->onAnimate(timeMs);
  // The joints may have moved. The box is worked out when next asked for, so several calls in a
  // row cost one computation.
  BoxStale = true;
}

void CModularSkinnedMesh::computeBoundingBox() {
  bool first = true;
  for (SModule& module : Modules) {
    if (!module.Mesh) continue;
    const core::aabbox3d<float>& box = module.Mesh->getBoundingBox();
    // The first box replaces the former one instead of being joined to it. Boxes spanning x 2 to 3
    // and 5 to 6 give 2 to 6; joining the constructor's cube would give -1 to 6. Without modules
    // the former box stays.
    if (first)
      Box = box;
    else
      Box.addInternalBox(box);
    first = false;
  }
  BoxStale = false;
}

const core::aabbox3d<float>& CModularSkinnedMesh::getBoundingBox() const {
  if (BoxStale) const_cast<CModularSkinnedMesh*>(this)->computeBoundingBox();
  return Box;
}

void CModularSkinnedMesh::setIsSkinningEnabled(bool enabled) {
  // Ignored while bit 0 is clear. Once skinning is off no new vertices are written, so drawing
  // depends on results from an earlier pass.
  if (!(NoPreparationMask & 1u)) return;
  for (SModule& module : Modules)
    if (module.Mesh) module.Mesh->setIsSkinningEnabled(enabled);
  SkinningEnabled = enabled;
}

}  // namespace collada
}  // namespace strova

/*
 * Loads a scene file's image and manages the runtime objects hung on its records. Buffers may
 * point straight into the file's memory, so that memory can go only after each buffer has been
 * detached, copied or released. Two paths do this: releaseObjects() lets go of everything when the
 * file dies, while releaseRemovableBuffer(mask) keeps the file usable and gives up only its
 * segment memory. Both walk the same meshes and skins through the templates below.
 */
#include "collada/file/CResFile.h"

#include "collada/file/CResFileManager.h"
#include "collada/file/CResFileReader.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace collada {

// The constructor cannot report failure; callers must ask isLoaded() afterwards. The in-place path
// is taken only when the caller asks for it and the file is wholly in memory.
CResFile::CResFile(const char* name, io::IReadFile* file, bool inPlace)
    : IReferenceCounted(1), ReadFile(nullptr), Name(name ? name : "") {
  Data.setName(Name.c_str());
  if (!file) return;
  if (inPlace && file->isAllInMemory()) {
    ReadFile = file;
    // The image lies in the read file's own buffer, so this reference must last as long as the
    // records do; the destructor gives it back.
    ReadFile->grab();
    const long size = file->getSize();
    uint8_t* bytes = static_cast<uint8_t*>(const_cast<void*>(file->getBuffer()));
    // A size of 2 GB or more is refused here, before the cast to 32 bits.
    if (!bytes || size < 0 || size >= 0x80000000L) return;
    Data.setInPlaceImage(bytes, static_cast<uint32_t>(size));
    if (Data.Init() == -1) os::Printer::logf(ELOG_ERROR, "Scene file %s does not load: not a binary scene file", Name.c_str());
    return;
  }
  // Either branch leaves one reference in readFile, which is dropped once Data has read its image.
  io::IReadFile* readFile = nullptr;
  if (CResFileManager::Inst) {
    readFile = CResFileManager::Inst->getReadFile(file);
  } else {
    readFile = file;
    readFile->grab();
  }
  if (!readFile) return;
  CResFileReader reader(readFile);
  Data.Init(&reader);
  readFile->drop();
}

CResFile::~CResFile() {
  // The order matters: the objects are found through the records, and with an in-place image the
  // records lie in ReadFile's memory, so that is dropped last.
  releaseObjects();
  Data.getRuntime().clear();
  if (ReadFile) ReadFile->drop();
  ReadFile = nullptr;
}

namespace {

template <typename Visit>
void forEachMesh(const res::Record& root, Visit visit) {
  // Geometries flagged as not being a mesh, and those whose mesh reference is null, are passed
  // over.
  const res::vector geometries = root.list(rec::root::Geometries, rec::GeometrySize);
  for (int32_t i = 0; i < geometries.size(); ++i) {
    if (geometries[i].u32(rec::geometry::NotMesh)) continue;
    const res::Record mesh = geometries[i].ref(rec::geometry::Mesh);
    if (mesh) visit(mesh);
  }
}

template <typename Visit>
void forEachSkin(const res::Record& root, Visit visit) {
  const res::vector controllers = root.list(rec::root::Controllers, rec::ControllerSize);
  for (int32_t i = 0; i < controllers.size(); ++i) {
    // Kind 0 marks a skin; controllers of other kinds have nothing for these visitors.
    if (controllers[i].u32(rec::controller::Kind) != 0) continue;
    const res::Record skin = controllers[i].ref(rec::controller::Data);
    if (skin) visit(skin);
  }
}

// Returns the address of the field's pointer, not a copy, so that callers can reset the reference
// in place. Null means the record has no runtime field there.
boost::intrusive_ptr<video::IBuffer>* bufferAt(const res::Record& r, uint32_t offset) {
  res::SRuntimeField* f = r.runtime(offset, false);
  return f ? &f->Buffer : nullptr;
}

// Zeroes the four-byte data reference in the record itself, so nothing follows it into segment
// memory that is about to be freed.
void clearSlot(const res::Record& r, uint32_t offset) {
  if (uint8_t* p = r.bytes(offset, 4)) res::writeU32(p, 0);
}

}  // namespace

void CResFile::releaseObjects() {
  if (!Data.isLoaded()) return;
  const res::Record root = getRoot();
  CResFileManager* manager = CResFileManager::Inst;
  video::CTextureManager* textures = manager ? manager->getTextureManager() : nullptr;
  const bool autoUnload = manager && manager->getAutoUnload();
  const res::vector images = root.list(rec::root::Images, rec::ImageSize);
  for (int32_t i = 0; i < images.size(); ++i) {
    res::SRuntimeField* f = images[i].runtime(rec::image::Texture, false);
    if (!f || !f->Texture) continue;
    // Without auto-unload or a texture manager, only this file's reference is dropped.
    if (autoUnload && textures)
      textures->removeTexture(f->Texture);  // clears our reference; removes it when unused
    f->Texture.reset();
  }
  const res::SRuntimeField* head = root.runtime(rec::root::InstanceMaterials, false);
  res::forEachLinked(head ? res::Record(head->Link) : res::Record(), rec::instancematerial::Next,
                     [](const res::Record& r) {
                       res::SRuntimeField* map = r.runtime(rec::instancematerial::AttributeMap, false);
                       if (map) map->AttributeMap.reset();
                       return true;
                     });
  forEachMesh(root, [this](const res::Record& mesh) {
    boost::intrusive_ptr<video::IBuffer>* b;
    // An interleaved mesh has one vertex buffer shared by its sources; otherwise each source has
    // its own. Index buffers belong to the groups in both cases.
    if (mesh.u32(rec::mesh::Interleaved)) {
      const res::Record shared = mesh.ref(rec::mesh::SharedVertices);
      if ((b = bufferAt(shared, rec::mesh::SharedBuffer))) releaseBuffer(*b);
    } else {
      const res::vector sources = mesh.list(rec::mesh::VertexSources, rec::VertexSourceSize);
      for (int32_t s = 0; s < sources.size(); ++s)
        if ((b = bufferAt(sources[s], rec::mesh::SourceBuffer))) releaseBuffer(*b);
    }
    const res::vector groups = mesh.list(rec::mesh::Groups, rec::MeshBufferSize);
    for (int32_t g = 0; g < groups.size(); ++g) {
      if ((b = bufferAt(groups[g], rec::mesh::GroupIndexBuffer))) releaseBuffer(*b);
      if (res::SRuntimeField* f = groups[g].runtime(rec::mesh::GroupMeshBuffer, false)) f->Object.reset();
    }
  });
  forEachSkin(root, [this](const res::Record& skin) {
    if (boost::intrusive_ptr<video::IBuffer>* b = bufferAt(skin, rec::controller::SkinBuffer)) releaseBuffer(*b);
  });
}

void CResFile::releaseBuffer(boost::intrusive_ptr<video::IBuffer>& buffer) {
  if (!buffer) return;
  // A count of 1 means that only this record holds the buffer, and the reset at the end lets it
  // go. With a count of 3, two other holders remain, so the buffer is detached first: it keeps its
  // size if the device has a copy, else it becomes empty.
  if (buffer->getReferenceCount() > 1) {
    // Others keep it: it must not keep pointing into this file's memory.
    if (buffer->getFlags() & video::IBuffer::EF_HAS_DEVICE_COPY)
      buffer->reset(buffer->getSize(), nullptr, true);
    else
      buffer->reset(0, nullptr, true);
  }
  buffer.reset();
}

// Unlike releaseBuffer(), this keeps the reference. There are three cases: a device copy lets the
// memory pointer go, a buffer that owns its data needs nothing, and one that merely points into
// the file gets a private copy.
void CResFile::releaseRemovableBuffer(boost::intrusive_ptr<video::IBuffer>& buffer) {
  if (!buffer) return;
  if (buffer->getFlags() & video::IBuffer::EF_HAS_DEVICE_COPY) {
    buffer->reset(buffer->getSize(), nullptr, true);
  } else if (!(buffer->getFlags() & video::IBuffer::EF_OWNS_DATA)) {
    os::Printer::logf(ELOG_WARNING, "%s", "Buffer released is not in VRAM");
    buffer->copy();
  }
}

// Mask 1 handles geometries, 2 skins and 3 both. A file without segment blocks is left untouched.
void CResFile::releaseRemovableBuffer(uint8_t mask) {
  if (!Data.hasSegmentBlocks()) return;
  const res::Record root = getRoot();
  if (mask & 1) {
    forEachMesh(root, [this](const res::Record& mesh) {
      boost::intrusive_ptr<video::IBuffer>* b;
      if (mesh.u32(rec::mesh::Interleaved)) {
        const res::Record shared = mesh.ref(rec::mesh::SharedVertices);
        if ((b = bufferAt(shared, rec::mesh::SharedBuffer))) releaseRemovableBuffer(*b);
        clearSlot(shared, rec::mesh::SharedData);
      } else {
        const res::vector sources = mesh.list(rec::mesh::VertexSources, rec::VertexSourceSize);
        for (int32_t s = 0; s < sources.size(); ++s) {
          if ((b = bufferAt(sources[s], rec::mesh::SourceBuffer))) releaseRemovableBuffer(*b);
          clearSlot(sources[s], rec::mesh::SourceData);
        }
      }
      const res::vector groups = mesh.list(rec::mesh::Groups, rec::MeshBufferSize);
      for (int32_t g = 0; g < groups.size(); ++g) {
        if ((b = bufferAt(groups[g], rec::mesh::GroupIndexBuffer))) releaseRemovableBuffer(*b);
        clearSlot(groups[g], rec::mesh::GroupIndexData);
      }
    });
  }
  if (mask & 2) {
    forEachSkin(root, [this](const res::Record& skin) {
      if (boost::intrusive_ptr<video::IBuffer>* b = bufferAt(skin, rec::controller::SkinBuffer))
        releaseRemovableBuffer(*b);
    });
  }
  // Must come last, since copy() above still reads from the segments being freed here.
  Data.freeSegments(mask);
}

}  // namespace collada
}  // namespace strova

// Batch mesh archives: a zip of stored members written with CZipWriter.
//
//   "header.bin"                  44 bytes: 'B' 'A' 'T', order byte (1: swapped), static box,
//                                 dynamic batch count, batch count, segment count, stride
//                                 (44 plus the extra data of a record)
//   "segments_table.bin"          per segment id: batch, position in batch (8 bytes)
//   "segment_streaming_info.bin"  (streaming only) per segment: absolute offsets of its
//                                 vertices and indices in "batch_data.bin", little-endian
//   "batch_info.bin"              per batch: 'A' 'B' 'A' 'T', segment count, static count,
//                                 map bytes, material index (16-bit each), then 30 bytes
//                                 per technique pass of its material
//   "segments_info.bin"           per batch, per record in storage order: 49 bytes, then
//                                 the record's extra data
//   "batch_data.bin"              per batch: its mesh buffer (MeshBufferFile.h)
//   "materials.bdae"              read only: the scene file holding the batch materials
//
// In the swapped form every multi-byte field is byte-reversed, except the streaming
// offsets.
#include <cstring>
#include <memory>

#include "io/CMemoryWriteFile.h"
#include "io/CZipReader.h"
#include "io/CZipWriter.h"
#include "io/GeometryStreamFile.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "memory/MemoryPools.h"
#include "os/Printer.h"
#include "os/byteswap.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/mesh/MeshBufferFile.h"
#include "video/CVertexAttributeMap.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/CMaterialVertexAttributeMap.h"
#include "video/material/ColladaDatabaseHooks.h"

namespace strova {
namespace scene {

namespace {

// 4 tag bytes, 24 of box and four 32-bit counts make 44. A batch record is its 4-byte tag and four
// 16-bit fields, 12 bytes, before its attribute maps.
const unsigned HeaderSize = 44;
const unsigned BatchRecordSize = 12;
const unsigned MapBytes = video::EVA_COUNT;  // one byte per vertex attribute

// Fields in the file's order: little-endian, or every multi-byte value reversed.
class CFieldWriter {
 public:
  CFieldWriter(io::IWriteFile* file, bool swap) : File(file), Swap(swap), Ok(true) {}
  // The first short write clears Ok and later calls then write nothing, so a caller can put out a
  // whole record and ask ok() once at the end.
  void bytes(const void* data, unsigned size) {
    if (Ok && File->write(data, size) != static_cast<int>(size)) Ok = false;
  }
  void u8(uint8_t v) { bytes(&v, 1); }
  void u16(uint16_t v) { put(Swap ? os::byteswap(v) : v); }
  void u32(uint32_t v) { put(Swap ? os::byteswap(v) : v); }
  void f32(float v) { put(Swap ? os::byteswap(v) : v); }
  // Takes the box by value because the swapped form reverses the floats in place; the caller's box
  // keeps its host order.
  void box(core::aabbox3d<float> b) {
    if (Swap) os::byteswap<float>(b);
    const float values[6] = {b.MinEdge.X, b.MinEdge.Y, b.MinEdge.Z, b.MaxEdge.X, b.MaxEdge.Y, b.MaxEdge.Z};
    for (float v : values) put(v);
  }
  bool ok() const { return Ok; }

 private:
  // The host is little-endian, as the format.
  template <class T>
  void put(T v) {
    bytes(&v, sizeof v);
  }
  io::IWriteFile* File;
  bool Swap;
  bool Ok;
};

// Mirror of the writer, with the same sticky failure: after one short read each further field
// comes back as zero, so callers test ok() once per group of fields, before they use the values.
class CFieldReader {
 public:
  CFieldReader(io::IReadFile* file, bool swap) : File(file), Swap(swap), Ok(true) {}
  bool bytes(void* data, unsigned size) {
    if (Ok && File->read(data, size) != static_cast<int>(size)) Ok = false;
    // Clears a partly filled destination too, so a truncated field reads as zero and not as a mix
    // of file bytes and old memory.
    if (!Ok) std::memset(data, 0, size);
    return Ok;
  }
  uint8_t u8() {
    uint8_t v = 0;
    bytes(&v, 1);
    return v;
  }
  uint16_t u16() { return get<uint16_t>(); }
  uint32_t u32() { return get<uint32_t>(); }
  float f32() { return get<float>(); }
  core::aabbox3d<float> box() {
    // Read in a loop because the order in which constructor arguments are evaluated is
    // unspecified; six f32() calls inside the call could mix up the coordinates.
    float v[6];
    for (float& f : v) f = f32();
    return core::aabbox3d<float>(v[0], v[1], v[2], v[3], v[4], v[5]);
  }
  bool ok() const { return Ok; }
  // Lets the header be started before its byte order is known; the order affects multi-byte fields
  // only, not bytes().
  void setSwap(bool swap) { Swap = swap; }

 private:
  template <class T>
  T get() {
    T v = T();
    bytes(&v, sizeof v);
    return Swap ? os::byteswap(v) : v;
  }
  io::IReadFile* File;
  bool Swap;
  bool Ok;
};

// Members opened from the zip are counted references; this deleter gives them back on each return
// path of loadArchive.
struct SFileDrop {
  void operator()(io::IReadFile* file) const {
    if (file) file->drop();
  }
};
typedef std::unique_ptr<io::IReadFile, SFileDrop> ReadFilePtr;

struct SDatabaseClose {
  void operator()(collada::CColladaDatabase* database) const { video::detail::closeColladaDatabase(database); }
};

// Returns false so that a failing check can log and leave in one statement.
bool bad(const char* what) {
  os::Printer::log("Bad batch mesh archive, nothing loaded", what, ELOG_ERROR);
  return false;
}

}  // namespace

// The result is a number of passes, not bytes, whatever the name says: techniques with 1 and 2
// passes give 3, which save multiplies by MapBytes. Without a renderer or techniques it is 0 and
// no maps are written.
uint16_t getNbVertexAttributeMapsDataSize(const video::CMaterialVertexAttributeMap& map) {
  if (!map.Renderer || map.Renderer->TechniqueCount == 0) return 0;
  return static_cast<uint16_t>(video::CMaterialVertexAttributeMap::totalMapCount(*map.Renderer));
}

// Field order and widths are the format and must match load: 4 (id) + 24 (box) + 12 (index range)
// + 1 (visible) + 2 (layer) + 6 (vertex range) = 49 bytes. Source, VisibleTick and box ownership
// are run-time state and are not stored.
bool CBatchMesh::SSegment::save(io::IWriteFile* file, bool swap) const {
  if (!file || !Box) return false;
  CFieldWriter out(file, swap);
  out.u32(Id);
  out.box(*Box);
  out.u32(FirstIndex);
  out.u32(EndIndex);
  out.u32(ReservedEndIndex);
  out.u8(Visible);
  // The layer travels as its unsigned bit pattern: -1 is stored as 0xFFFF, and load casts it back.
  out.u16(static_cast<uint16_t>(RenderingLayer));
  out.u16(FirstVertex);
  out.u16(EndVertex);
  out.u16(ReservedEndVertex);
  return out.ok();
}

// The record must be zeroed or valid beforehand, as releaseBox acts on its old box state. The
// plain fields are overwritten even when the read fails; the box is replaced only after all 49
// bytes have arrived.
bool CBatchMesh::SSegment::load(io::IReadFile* file, bool swap) {
  if (!file) return false;
  CFieldReader in(file, swap);
  Id = in.u32();
  const core::aabbox3d<float> box = in.box();
  FirstIndex = in.u32();
  EndIndex = in.u32();
  ReservedEndIndex = in.u32();
  Visible = in.u8();
  RenderingLayer = static_cast<int16_t>(in.u16());
  FirstVertex = in.u16();
  EndVertex = in.u16();
  ReservedEndVertex = in.u16();
  if (!in.ok()) return false;
  releaseBox();
  Box = memory::Aabbox3dfPool.construct();
  *Box = box;
  OwnsBox = 1;
  return true;
}

// An override has to write exactly getSegmentExtraDataSize() bytes: records follow each other
// without a length or padding, and loadArchive sizes them as 49 plus that number.
void CBatchMesh::saveSegmentExtraData(const unsigned char*, io::IWriteFile*, bool) const {}

// Runs on a temporary record whose extra bytes start as zero, before its id is checked.
// loadArchive then moves the record with memcpy, so the extra data must survive a bytewise move.
void CBatchMesh::loadSegmentExtraData(unsigned char*, io::IReadFile*, bool) {}

// Builds each member in memory first and creates the zip only when all of them are complete, so a
// batch whose geometry is missing or cannot be written returns before any member is added.
void CBatchMesh::save(io::IWriteFile* file, video::IVideoDriver*, os::E_ENDIAN endian, bool, bool streaming) const {
  if (!file) return;
  // Checked for all batches up front, because the loop below dereferences the buffer and its
  // vertex streams for boxes, strides and offsets.
  for (uint32_t b = 0; b < Batches.size(); ++b)
    if (!Batches[b].MeshBuffer || !Batches[b].MeshBuffer->getVertexStreams()) {
      os::Printer::logf(ELOG_ERROR, "Cannot save a batch mesh: batch %u has no geometry", b);
      return;
    }
  const bool swap = endian == os::EE_BIG;

  unsigned char header[HeaderSize] = {'B', 'A', 'T', static_cast<unsigned char>(swap ? 1 : 0)};
  {
    io::CMemoryWriteFile h(HeaderSize);
    CFieldWriter out(&h, swap);
    out.box(StaticBox);
    out.u32(DynamicBatchCount);
    out.u32(static_cast<uint32_t>(Batches.size()));
    out.u32(static_cast<uint32_t>(SegmentTable.size()));
    out.u32(SEGMENT_FILE_STRIDE + getSegmentExtraDataSize());
    // The tag stays outside the field writer; the remaining 40 bytes come from the memory file,
    // already in the chosen byte order.
    std::memcpy(header + 4, h.getBuffer(), HeaderSize - 4);
  }

  io::CMemoryWriteFile table(8 * static_cast<unsigned>(SegmentTable.size()) + 1);
  {
    CFieldWriter out(&table, swap);
    for (const SSegmentInfo& info : SegmentTable) {
      out.u32(info.Batch);
      out.u32(info.Position);
    }
  }

  io::CMemoryWriteFile batchInfo(64), segmentsInfo(64), batchData(4096), streamingInfo(64);
  CFieldWriter info(&batchInfo, swap);
  // Swapping is off here whatever the archive's byte order, which keeps the streaming offsets
  // little-endian.
  CFieldWriter streamOut(&streamingInfo, false);
  for (uint32_t b = 0; b < Batches.size(); ++b) {
    const SBatch& batch = Batches[b];
    const video::CMaterialVertexAttributeMap* map = batch.VertexAttributeMap.get();
    const uint16_t passes = map ? getNbVertexAttributeMapsDataSize(*map) : 0;
    info.bytes("ABAT", 4);
    info.u16(static_cast<uint16_t>(batch.EndSegment - batch.FirstSegment));
    info.u16(batch.StaticSegmentCount);
    info.u16(static_cast<uint16_t>(MapBytes * passes));
    info.u16(static_cast<uint16_t>(b));  // the batch's own material in "materials.bdae"
    if (passes) {
      const video::CMaterialRenderer& renderer = *map->Renderer;
      for (uint8_t t = 0; t < renderer.TechniqueCount; ++t)
        for (uint8_t p = 0; p < renderer.getTechnique(t).PassCount; ++p) {
          const boost::intrusive_ptr<video::CVertexAttributeMap>& pass = map->get(t, p);
          // A pass without a map still takes MapBytes bytes, all 255, so that the map block has
          // the length just written in the batch record.
          unsigned char none[MapBytes];
          std::memset(none, 255, sizeof none);
          info.bytes(pass ? pass->getEntries() : none, MapBytes);
        }
    }

    for (uint32_t r = batch.FirstSegment; r < batch.EndSegment; ++r) {
      const SSegment* s = record(r);
      // A bytewise copy, so that this const method can lend the record a local box without
      // touching the mesh. SSegment has no destructor, so the copy going out of scope does not
      // release a box it shares with the original.
      SSegment copy;
      std::memcpy(static_cast<void*>(&copy), s, sizeof copy);
      core::aabbox3d<float> vertexBox;
      // A segment without a box yet is written with the box of its vertices.
      if (!copy.Box) {
        computeVertexBox(b, s->FirstVertex, s->EndVertex, vertexBox);
        copy.Box = &vertexBox;
      }
      copy.save(&segmentsInfo, swap);
      saveSegmentExtraData(reinterpret_cast<const unsigned char*>(s) + sizeof(SSegment), &segmentsInfo, swap);
    }

    const CMeshBuffer& buffer = *batch.MeshBuffer;
    // Offsets count from the start of "batch_data.bin", so the position must be taken before the
    // buffer is written.
    const uint32_t start = static_cast<uint32_t>(batchData.getPos());
    unsigned int beforeVertices = 0, betweenVerticesAndIndices = 0;
    if (!io::save(buffer, &batchData, swap, beforeVertices, betweenVerticesAndIndices)) {
      os::Printer::logf(ELOG_ERROR, "Cannot save a batch mesh: the geometry of batch %u cannot be written", b);
      return;
    }
    const uint32_t stride = io::getVertexStreamsStride(buffer.getVertexStreams());
    const uint32_t vertexCount = buffer.getVertexStreams()->getVertexCount();
    const uint32_t indexSize =
        video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(buffer.getPrimitiveStream().IndexType));
    // Example: start 1000, 40 bytes before the vertices, 12 between vertices and indices, 100
    // vertices of 32 bytes. Vertices begin at 1040 and indices at 1000 + 40 + 12 + 3200 = 4252.
    uint32_t vertexOffset = start + beforeVertices;
    uint32_t indexOffset = start + beforeVertices + betweenVerticesAndIndices + stride * vertexCount;
    // One offset pair per record in storage order, not by id. The sums advance by each segment's
    // used range: after 10 vertices of 32 bytes and 36 16-bit indices, 1040 and 4252 become 1360
    // and 4324.
    for (uint32_t r = batch.FirstSegment; r < batch.EndSegment; ++r) {
      const SSegment* s = record(r);
      streamOut.u32(vertexOffset);
      streamOut.u32(indexOffset);
      vertexOffset += stride * uint32_t(s->EndVertex - s->FirstVertex);
      indexOffset += indexSize * (s->EndIndex - s->FirstIndex);
    }
  }

  io::CZipWriter* zip = new io::CZipWriter(file);
  zip->addNewFile("header.bin", header, HeaderSize);
  zip->addNewFile("segments_table.bin", table.getBuffer(), table.getBufferSize());
  // The offsets were computed in any case; the flag only decides whether the member is added.
  if (streaming)
    zip->addNewFile("segment_streaming_info.bin", streamingInfo.getBuffer(), streamingInfo.getBufferSize());
  zip->addNewFile("batch_info.bin", batchInfo.getBuffer(), batchInfo.getBufferSize());
  zip->addNewFile("segments_info.bin", segmentsInfo.getBuffer(), segmentsInfo.getBufferSize());
  zip->addNewFile("batch_data.bin", batchData.getBuffer(), batchData.getBufferSize());
  zip->close();
  zip->drop();
}

void CBatchMesh::load(io::IReadFile* file, video::IVideoDriver* driver, io::IFileSystem*, ISceneNode* root,
                      collada::CColladaFactory* factory) {
  // The records go before the box vector because static segments may borrow their boxes from it.
  clear();
  StaticSegmentBoxes.clear();
  DynamicBatchCount = 0;
  BoxDirty = true;
  if (!file) {
    bad("(no file)");
    return;
  }
  io::CZipReader* zip = new io::CZipReader(file, false, false, 0);
  // loadArchive fills the mesh as it goes and may stop halfway, so a failure is followed by a
  // second clear. By then its member files and the material database have been released, ahead of
  // the zip.
  if (!loadArchive(*zip, driver, root, factory)) {
    clear();
    DynamicBatchCount = 0;
    BoxDirty = true;
  }
  zip->drop();
}

bool CBatchMesh::loadArchive(io::CZipReader& zip, video::IVideoDriver* driver, ISceneNode* root,
                             collada::CColladaFactory* factory) {
  const char* names[5] = {"header.bin", "segments_table.bin", "batch_info.bin", "segments_info.bin",
                          "batch_data.bin"};
  ReadFilePtr members[5];
  // These five are required, and all are opened before anything is parsed because the header's
  // counts are checked against the sizes of the others.
  for (int i = 0; i < 5; ++i) {
    members[i].reset(zip.openFile(names[i]));
    if (!members[i]) return bad(names[i]);
  }
  io::IReadFile* headerFile = members[0].get();
  io::IReadFile* tableFile = members[1].get();
  io::IReadFile* batchInfoFile = members[2].get();
  io::IReadFile* segmentsFile = members[3].get();
  io::IReadFile* dataFile = members[4].get();

  // Lives until the function returns, since each batch builds its material from it. Missing or
  // unreadable materials only cause a warning: the geometry still loads, with null materials.
  std::unique_ptr<collada::CColladaDatabase, SDatabaseClose> database;
  {
    ReadFilePtr materials(zip.openFile("materials.bdae"));
    if (!materials) {
      os::Printer::logf(ELOG_WARNING, "Batch mesh archive without \"materials.bdae\": its batches have no materials");
    } else {
      database.reset(video::detail::openColladaDatabase(materials.get(), factory));
      if (!database) os::Printer::logf(ELOG_WARNING, "Cannot read the materials of a batch mesh archive");
    }
  }

  // Header.
  unsigned char tag[4];
  CFieldReader header(headerFile, false);
  header.bytes(tag, 4);
  // The order byte is a single byte and reads the same in both forms, so it can switch the reader
  // before the first multi-byte field.
  const bool swap = tag[3] == 1;
  header.setSwap(swap);
  const core::aabbox3d<float> staticBox = header.box();
  const uint32_t dynamicBatches = header.u32();
  const uint32_t batchCount = header.u32();
  const uint32_t segmentCount = header.u32();
  const uint32_t fileStride = header.u32();
  if (!header.ok()) return bad("(short header)");
  const uint32_t extraSize = getSegmentExtraDataSize();
  // Records and batches are addressed by 16-bit fields.
  if (segmentCount > 0xFFFFu || batchCount > 0xFFFFu || dynamicBatches > batchCount) return bad("(counts)");
  if (fileStride != SEGMENT_FILE_STRIDE + extraSize) return bad("(segment stride)");
  // Checked before the table and records are allocated, so a wrong count cannot size them.
  // Products are 64-bit to avoid wrapping. With 3 segments and no extra data the table needs 24
  // bytes and the records 147.
  if (uint64_t(segmentCount) * 8 > uint64_t(tableFile->getSize()) ||
      uint64_t(batchCount) * BatchRecordSize > uint64_t(batchInfoFile->getSize()) ||
      uint64_t(segmentCount) * (SEGMENT_FILE_RECORD_SIZE + extraSize) > uint64_t(segmentsFile->getSize()))
    return bad("(counts beyond the members)");
  BoxDirty = false;
  DynamicBatchCount = dynamicBatches;
  StaticBox = staticBox;

  // Segment table.
  CFieldReader table(tableFile, swap);
  SegmentTable.resize(segmentCount);
  for (SSegmentInfo& info : SegmentTable) {
    info.Batch = table.u32();
    info.Position = table.u32();
  }
  if (!table.ok()) return bad("(short segment table)");
  // Zero filling matters: a null Table marks a record that no batch has claimed yet, which the
  // overlap test below relies on.
  SegmentStorage.assign(size_t(segmentCount) * (SegmentStride / 8), 0);

  CFieldReader batchInfo(batchInfoFile, swap);
  core::vector<uint64_t> scratch;
  uint32_t loaded = 0;
  bool warnedMap = false;
  for (uint32_t b = 0; b < batchCount; ++b) {
    unsigned char batchTag[4];
    batchInfo.bytes(batchTag, 4);
    const uint32_t count = batchInfo.u16();
    const uint16_t staticCount = batchInfo.u16();
    const uint32_t mapBytes = batchInfo.u16();
    const uint16_t materialIndex = batchInfo.u16();
    if (!batchInfo.ok()) return bad("(short batch record)");
    // loaded cannot exceed segmentCount, so the subtraction does not wrap. With 10 segments and 7
    // already loaded, a batch of 4 is refused.
    if (staticCount > count || count > segmentCount - loaded) return bad("(batch segment count)");

    SBatch batch;
    batch.StaticSegmentCount = staticCount;
    // Set again for each batch, so the stored box is taken as current only when the archive has no
    // batches.
    BoxDirty = true;
    if (database) batch.Material = video::detail::constructColladaMaterial(database.get(), driver, materialIndex, root);
    if (batch.Material && batch.Material->Renderer && batch.Material->Renderer->TechniqueCount) {
      const boost::intrusive_ptr<video::CMaterialRenderer>& renderer = batch.Material->Renderer;
      // The maps carry no technique or pass numbers; they are matched to the material's passes
      // purely by order, so the size must agree exactly.
      if (mapBytes != MapBytes * video::CMaterialVertexAttributeMap::totalMapCount(*renderer))
        return bad("(attribute map size)");
      batch.VertexAttributeMap = video::CMaterialVertexAttributeMap::allocate(renderer);
      if (!batch.VertexAttributeMap) return bad("(attribute map)");
      for (uint8_t t = 0; t < renderer->TechniqueCount; ++t)
        for (uint8_t p = 0; p < renderer->getTechnique(t).PassCount; ++p) {
          unsigned char entries[MapBytes];
          if (!batchInfo.bytes(entries, MapBytes)) return bad("(short attribute map)");
          batch.VertexAttributeMap->set(t, p, new video::CVertexAttributeMap(entries));
        }
    } else {
      if (database && !warnedMap) {
        os::Printer::logf(ELOG_WARNING, "Batch mesh archive: no material %u for batch %u", materialIndex, b);
        warnedMap = true;
      }
      // Without a material the maps cannot be assigned, but their bytes still have to be skipped,
      // or the next batch record would be read from the middle of them.
      if (long(mapBytes) > batchInfoFile->getSize() - batchInfoFile->getPos() ||
          !batchInfoFile->seek(long(mapBytes), true))
        return bad("(short attribute map)");
    }

    // The batch's records, read ahead of placing them: their ids are the record range
    // the batch occupies (sorting may have put any of them first), and the table must
    // say (this batch, k) for the k-th.
    scratch.assign(size_t(count) * (SegmentStride / 8), 0);
    uint32_t first = count ? segmentCount : 0;
    bool fits = true;
    for (uint32_t k = 0; k < count && fits; ++k) {
      SSegment* s = reinterpret_cast<SSegment*>(scratch.data() + size_t(k) * (SegmentStride / 8));
      if (!s->load(segmentsFile, swap)) {
        fits = false;
        break;
      }
      loadSegmentExtraData(reinterpret_cast<unsigned char*>(s) + sizeof(SSegment), segmentsFile, swap);
      const uint32_t id = s->Id;
      // The id is bounded before it indexes the table. Ids 7, 5, 6 in batch 2 need table[7] =
      // (2,0), table[5] = (2,1), table[6] = (2,2), and give first = 5. A repeated id fails, as one
      // entry cannot name two positions.
      fits = id < segmentCount && SegmentTable[id].Batch == b && SegmentTable[id].Position == k;
      if (fits && id < first) first = id;
    }
    if (fits && count) fits = uint64_t(first) + count <= segmentCount;
    for (uint32_t k = 0; k < count && fits; ++k) {
      const SSegment* s = reinterpret_cast<const SSegment*>(scratch.data() + size_t(k) * (SegmentStride / 8));
      // first is the smallest id, so the difference does not wrap. Distinct ids all below first +
      // count fill the range without gaps, and the Table test refuses a range that overlaps an
      // earlier batch.
      fits = s->Id - first < count && !record(first + k)->Table;
    }
    if (!fits) {
      // The scratch vector holds plain words and runs no destructors, so the pooled boxes made by
      // load must be given back by hand.
      for (uint32_t k = 0; k < count; ++k)
        reinterpret_cast<SSegment*>(scratch.data() + size_t(k) * (SegmentStride / 8))->releaseBox();
      return bad("(segment records)");
    }
    for (uint32_t k = 0; k < count; ++k) {
      SSegment* s = reinterpret_cast<SSegment*>(scratch.data() + size_t(k) * (SegmentStride / 8));
      // Pointers and run-time state are not in the file. With a null Source each loaded segment
      // counts as static, including those past the batch's static count, until a source is set.
      s->Table = &SegmentTable;
      s->Source = nullptr;
      s->VisibleTick = 0;
      // Moves the record, extra data included. Ownership of the box goes with the bytes, so the
      // scratch copy must not be released afterwards. Records keep file order: ids 7, 5, 6 go to
      // slots 5, 6, 7.
      std::memcpy(static_cast<void*>(record(first + k)), s, SegmentStride);
    }
    if (count == 0) first = 0;
    batch.FirstSegment = static_cast<uint16_t>(first);
    batch.EndSegment = static_cast<uint16_t>(first + count);
    loaded += count;

    // Buffers are read one after another from the current position, so they must be consumed in
    // batch order.
    batch.MeshBuffer = io::loadMB(dataFile, swap, driver);
    if (!batch.MeshBuffer) return bad("(batch geometry)");
    // Added before the range check because checkBatchRanges looks the batch up by index.
    Batches.push_back(batch);
    if (!checkBatchRanges(static_cast<uint32_t>(Batches.size() - 1))) return bad("(segment ranges)");
  }
  if (loaded != segmentCount) return bad("(segments outside every batch)");
  // Every id leads through the table to the record that carries it.
  for (uint32_t id = 0; id < segmentCount; ++id) {
    const SSegmentInfo& info = SegmentTable[id];
    // The tests depend on their order: the batch number is bounded before it selects a batch, and
    // the position before it selects a record.
    if (info.Batch >= batchCount || info.Position >= getBatchSegmentCount(info.Batch) ||
        getSegment(info.Batch, info.Position)->Id != id)
      return bad("(segment table)");
  }
  return true;
}

// Needs a non-null mesh buffer and the batch's records already in place. Sizes are tested before
// the index data is mapped, so the scan stays inside the buffer; the sum is 64-bit, so a large
// offset or count cannot wrap.
bool CBatchMesh::checkBatchRanges(uint32_t b) const {
  const SBatch& batch = Batches[b];
  const CMeshBuffer& buffer = *batch.MeshBuffer;
  const video::CPrimitiveStream& primitives = buffer.getPrimitiveStream();
  const uint32_t vertices = buffer.getVertexStreams() ? buffer.getVertexStreams()->getVertexCount() : 0;
  // A batch is drawn through 16-bit indices into its own vertices.
  if (primitives.IndexType != video::EIT_16BIT || !primitives.IndexBuffer || primitives.VertexEnd > vertices ||
      primitives.VertexStart > primitives.VertexEnd ||
      uint64_t(primitives.Offset) + 2ull * primitives.IndexCount > primitives.IndexBuffer->getSize())
    return false;
  const uint16_t* indices = static_cast<const uint16_t*>(primitives.IndexBuffer->map(video::EBRMA_READ));
  if (!indices) return false;
  bool ok = true;
  const uint16_t* base = reinterpret_cast<const uint16_t*>(reinterpret_cast<const unsigned char*>(indices) +
                                                            primitives.Offset);
  // Indices count from the buffer's vertex 0: with 100 vertices 99 passes and 100 fails. A failure
  // ends the loop and does not return, so the unmap below still runs.
  for (uint32_t i = 0; i < primitives.IndexCount && ok; ++i) ok = base[i] < vertices;
  primitives.IndexBuffer->unmap();
  for (uint32_t r = batch.FirstSegment; r < batch.EndSegment && ok; ++r) {
    const SSegment* s = record(r);
    // Used ranges must lie inside reserved ones, and those inside the buffer: indices 0 to 36 with
    // room to 48 need at least 48 in the buffer. Empty segments pass.
    ok = s->FirstIndex <= s->EndIndex && s->EndIndex <= s->ReservedEndIndex &&
         s->ReservedEndIndex <= primitives.IndexCount && s->FirstVertex <= s->EndVertex &&
         s->EndVertex <= s->ReservedEndVertex && s->ReservedEndVertex <= vertices;
  }
  return ok;
}

}  // namespace scene
}  // namespace strova

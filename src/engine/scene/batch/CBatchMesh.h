// Static geometry that many scene nodes contributed, merged into a few large mesh buffers
// (the batches), each cut into segments: the vertex and index ranges one draw of one node
// produced, with a bounding box, so that a batch scene node can draw only the visible
// segments of a batch with one draw call.
//
//   mesh->addBatch();                               // then, per draw of that batch:
//   id = mesh->addSegment(vertices, indices, layer);
//   mesh->setBuffer(batch, buffer, material);       // the batch's geometry and material
//   solid = mesh->sort(driver);                     // statics first, blended batches last
//   mesh->initStaticSegmentBoundingBoxes();
//
// A static segment's box is computed from its vertices; a dynamic segment remembers the
// mesh buffer it was made from (a segment source) and borrows the box of the node that drew
// it, so that its content and box can follow that node (updateSegmentContent re-bakes it).
// Segment records lie one after another in one byte vector (segment stride bytes each:
// the record, then the extra data of a derived mesh); the segment table keeps every id
// pointing at its record through sorting.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "scene/mesh/CMeshBuffer.h"
#include "os/EEndian.h"
#include "scene/mesh/IMesh.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace collada {
class CColladaFactory;
}  // namespace collada
namespace io {
class CZipReader;
class IFileSystem;
class IReadFile;
class IWriteFile;
}  // namespace io
namespace video {
class CVertexAttributeMap;
class IVideoDriver;
}  // namespace video

namespace scene {

class CBatchMesh;
class ISceneNode;

// Told when a dynamic segment's content was re-baked.
class IBatchMeshSegmentUpdateListener {
 public:
  virtual ~IBatchMeshSegmentUpdateListener() {}
  virtual void onSegmentUpdated(CBatchMesh* mesh, uint32_t segment, bool baked, bool notify) = 0;
};

class CBatchMesh : public IMesh {
 public:
  struct SSegmentInfo {
    uint32_t Batch;
    uint32_t Position;  // within the batch
  };
  typedef core::vector<SSegmentInfo> TSegmentTable;

  struct SSegment {
    const TSegmentTable* Table;  // the owning mesh's
    uint32_t Id;                 // index in the table; never changes
    CMeshBuffer* Source;         // dynamic segments: the buffer it was made from (not counted)
    core::aabbox3d<float>* Box;  // owned (pooled) or borrowed; may be null before boxes exist
    uint32_t FirstIndex;
    uint32_t EndIndex;
    uint32_t ReservedEndIndex;
    uint32_t VisibleTick;  // the frame in which it was last marked visible
    uint8_t Visible;       // a segment with this clear is never drawn
    uint8_t OwnsBox;
    int16_t RenderingLayer;
    uint16_t FirstVertex;
    uint16_t EndVertex;
    uint16_t ReservedEndVertex;

    bool isStatic() const { return Source == nullptr; }
    // Every field of other; an owned box is duplicated into a new pooled box, a borrowed one
    // shared.
    void clone(const SSegment& other);
    // Gives an owned box back to the pool.
    void releaseBox();
    // The 49-byte record of a batch mesh file (id, box, index range, visible flag, layer,
    // vertex range), every multi-byte field reversed with swap. The box must exist.
    bool save(io::IWriteFile* file, bool swap) const;
    // Reads the record; the segment gets a new pooled box holding the stored one. False on
    // short input (the segment keeps no new box then).
    bool load(io::IReadFile* file, bool swap);
  };
  enum { SEGMENT_FILE_RECORD_SIZE = 49, SEGMENT_FILE_STRIDE = 44 };

  struct SBatch {
    boost::intrusive_ptr<CMeshBuffer> MeshBuffer;
    boost::intrusive_ptr<video::CMaterial> Material;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> VertexAttributeMap;
    uint16_t FirstSegment;
    uint16_t EndSegment;
    uint16_t StaticSegmentCount;  // after sort: the first this many segments are static

    SBatch();
    explicit SBatch(uint16_t firstSegment);
  };

  // stride: bytes per segment record, raised to at least sizeof(SSegment) (the default)
  // and to a multiple of 8.
  CBatchMesh();
  explicit CBatchMesh(uint32_t segmentStride);
  ~CBatchMesh() override;
  CBatchMesh(const CBatchMesh&) = delete;
  CBatchMesh& operator=(const CBatchMesh&) = delete;

  // IMesh. clone gives null; indices must lie below the batch count.
  boost::intrusive_ptr<IMesh> clone() const override { return nullptr; }
  unsigned int getMeshBufferCount() const override { return static_cast<unsigned int>(Batches.size()); }
  boost::intrusive_ptr<CMeshBuffer> getMeshBuffer(unsigned int index) const override;
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(
      unsigned int index) const override;
  // Replaces both for an index below the count; other indices are ignored.
  void setMaterial(unsigned int index, const boost::intrusive_ptr<video::CMaterial>& material,
                   const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) override;
  // Recomputed when the static box is dirty, or when there are dynamic batches and the
  // tick moved on since it was last computed.
  const core::aabbox3d<float>& getBoundingBox() const override;
  void setBoundingBox(const core::aabbox3d<float>& box) override;

  // A new empty batch whose segments start at the current segment count.
  uint32_t addBatch();
  // A segment appended to the last batch, starting where the batch's previous segment ends.
  uint32_t addSegment(uint16_t vertexCount, uint32_t indexCount, int16_t renderingLayer);
  // The batch takes the buffer, a copy of the material under a random 14-character name and
  // a new attribute map of that material's renderer over the buffer's streams.
  void setBuffer(uint32_t batch, const boost::intrusive_ptr<CMeshBuffer>& buffer,
                 const boost::intrusive_ptr<video::CMaterial>& material);

  // Moves blended batches (first pass of the current technique blends) behind the others;
  // permutation (batch count entries) receives where each batch came from. Returns the
  // number of batches that do not blend.
  uint32_t sortBatches(video::IVideoDriver* driver, uint32_t* permutation);
  // sortBatches, then every batch holding both kinds is rebuilt in place (static segments
  // first, indices re-based, dynamic ones after), the table and the sources' driver
  // bindings follow, and static segments borrow their boxes from the static box vector.
  // Returns the number of solid batches.
  uint32_t sort(video::IVideoDriver* driver);
  // The box of each static segment's vertex range, from the batch buffer's positions.
  void initStaticSegmentBoundingBoxes();
  void updateBoundingBox() const;
  // Re-bakes a dynamic segment from its source (with bakeArgument the bake's attribute
  // mask, nothing baked for 0) and tells the listener. A source that does not fit the
  // segment's reserved room is refused (logged) and the old content stays; false then.
  bool updateSegmentContent(uint32_t segment, const boost::intrusive_ptr<CMeshBuffer>& source, uint32_t bakeArgument,
                            bool notify, const boost::intrusive_ptr<video::CMaterial>& material,
                            const video::CVertexAttributeMap* sourceMap, video::IVideoDriver* driver);
  // Batches of static segments only get quantised buffers.
  void quantizeComponents(bool shortNormals, bool quantizePositions, video::IVideoDriver* driver);
  // Capacities shrink to the sizes.
  void strip();
  // The sources' bindings forget this mesh; batches, segments and the table go.
  void clear();

  // Reads a batch mesh archive (a zip of stored members, see CBatchMeshFile.cpp) into this
  // mesh, which loses what it held. Batch materials come from the archive's
  // "materials.bdae" through the asset database, with factory (null: the default one) and
  // root. Every count, id and range is checked against the members and each other; a bad
  // archive leaves the mesh empty with a log line. The file system is not used.
  virtual void load(io::IReadFile* file, video::IVideoDriver* driver, io::IFileSystem* fileSystem,
                    scene::ISceneNode* root, collada::CColladaFactory* factory);
  // Writes the archive; byte order EE_BIG (1) reverses every multi-byte field except the
  // streaming offsets, which stay little-endian. Every segment must have a box. The driver
  // and the flag are not used; streaming adds "segment_streaming_info.bin".
  virtual void save(io::IWriteFile* file, video::IVideoDriver* driver, os::E_ENDIAN endian, bool flag,
                    bool streaming) const;
  virtual void getIndexRange(uint32_t& first, uint32_t& end, uint32_t segment) const;
  // Called by the batch scene node's setup after sorting.
  virtual void init() {}
  // The extra bytes of one segment record (stride minus the record) in the file; this
  // mesh keeps none.
  virtual void saveSegmentExtraData(const unsigned char* extra, io::IWriteFile* file, bool swap) const;
  virtual void loadSegmentExtraData(unsigned char* extra, io::IReadFile* file, bool swap);

  // Segments and batches.
  uint32_t getSegmentCount() const { return static_cast<uint32_t>(SegmentTable.size()); }
  uint32_t getSegmentStride() const { return SegmentStride; }
  // Bytes of a record after the SSegment: what the extra-data hooks write and read.
  uint32_t getSegmentExtraDataSize() const { return SegmentStride - static_cast<uint32_t>(sizeof(SSegment)); }
  SSegment* getSegment(uint32_t id) {
    const SSegmentInfo& info = SegmentTable[id];
    return getSegment(info.Batch, info.Position);
  }
  const SSegment* getSegment(uint32_t id) const { return const_cast<CBatchMesh*>(this)->getSegment(id); }
  SSegment* getSegment(uint32_t batch, uint32_t position) {
    return record(Batches[batch].FirstSegment + position);
  }
  const SSegment* getSegment(uint32_t batch, uint32_t position) const {
    return const_cast<CBatchMesh*>(this)->getSegment(batch, position);
  }
  const SBatch& getBatch(uint32_t batch) const { return Batches[batch]; }
  uint32_t getBatchSegmentCount(uint32_t batch) const {
    return static_cast<uint32_t>(Batches[batch].EndSegment - Batches[batch].FirstSegment);
  }
  const TSegmentTable& getSegmentTable() const { return SegmentTable; }
  // The records in storage order (batch by batch, each batch's static segments first).
  uint32_t getRecordCount() const { return recordCount(); }
  SSegment* getRecord(uint32_t index) { return record(index); }
  const core::aabbox3d<float>& getStaticBoundingBox() const { return StaticBox; }
  uint32_t getDynamicBatchCount() const { return DynamicBatchCount; }
  void setSegmentUpdateListener(IBatchMeshSegmentUpdateListener* listener) { SegmentUpdateListener = listener; }
  // The box of vertices [first, end) of a batch's positions; all zero for an empty range.
  void computeVertexBox(uint32_t batch, uint32_t first, uint32_t end, core::aabbox3d<float>& box) const;

 protected:
  SSegment* record(uint32_t index) {
    return reinterpret_cast<SSegment*>(reinterpret_cast<unsigned char*>(SegmentStorage.data()) +
                                       size_t(index) * SegmentStride);
  }
  const SSegment* record(uint32_t index) const { return const_cast<CBatchMesh*>(this)->record(index); }
  uint32_t recordCount() const { return static_cast<uint32_t>(SegmentStorage.size() * 8 / SegmentStride); }

 private:
  // Moves the dynamic segments of a batch holding both kinds behind its static ones, in
  // the records and in the buffer; false (logged, nothing moved) when the buffer cannot
  // be rebuilt.
  bool rebuildMixedBatch(uint32_t batch);
  void setBindings(bool attach);
  // The members of a batch mesh archive into this empty mesh; false (logged) on the first
  // count, id, range or member that does not fit.
  bool loadArchive(io::CZipReader& zip, video::IVideoDriver* driver, ISceneNode* root,
                   collada::CColladaFactory* factory);
  // The batch's buffer is 16-bit indexed, its indices address its vertices, and its
  // segments' ranges lie in it.
  bool checkBatchRanges(uint32_t batch) const;

  // The records, segment stride bytes each (a multiple of 8, so that every record is
  // aligned for its pointers).
  core::vector<uint64_t> SegmentStorage;
  TSegmentTable SegmentTable;
  core::vector<SBatch> Batches;
  core::vector<core::aabbox3d<float>> StaticSegmentBoxes;
  mutable core::aabbox3d<float> StaticBox;
  mutable core::aabbox3d<float> BoundingBox;
  uint32_t DynamicBatchCount;
  mutable uint32_t BoxTick;
  uint32_t SegmentStride;
  mutable bool BoxDirty;
  IBatchMeshSegmentUpdateListener* SegmentUpdateListener;
};

// The number of render passes over all techniques of the map's material renderer: the
// pass maps a batch mesh file stores (30 bytes each) for the batch.
uint16_t getNbVertexAttributeMapsDataSize(const video::CMaterialVertexAttributeMap& map);

}  // namespace scene
}  // namespace strova

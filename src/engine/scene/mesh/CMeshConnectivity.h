// The edges of one indexed triangle mesh buffer, each with the one or two triangles that
// share it, and the buffer's triangle list in the same vertex indices. The shadow volume
// node finds silhouette edges with it.
//
//   CMeshConnectivity c(buffer);
//   c.creatEdgeList(true);        // vertices at the same position count as one
//   c.getEdges(); c.getTriangles();
//   c.save(file); c.load(file);   // the connectivity file, little-endian
//
// Edges come in order of first appearance; an edge is its two vertex indices, smaller
// first. A buffer with indices past its vertices or past 65,535 leaves those triangles out
// of the lists (their entries stay 0xFFFF).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <vector>

#include "scene/mesh/CMeshBuffer.h"

namespace strova {
namespace io {
class IReadFile;
class IWriteFile;
}  // namespace io
namespace scene {

class CMeshConnectivity {
 public:
  // 16 bytes in the file: smaller index, larger index, two faces, face count, padding.
  struct SEdge {
    uint16_t Vertex[2] = {0, 0};
    uint32_t Face[2] = {0, 0};
    uint16_t FaceCount = 0;
    uint16_t Padding = 0;

    // Records one more face; a third is refused with a warning.
    void addFace(uint32_t triangle);
    bool operator==(const SEdge& o) const {
      return Vertex[0] == o.Vertex[0] && Vertex[1] == o.Vertex[1] && Face[0] == o.Face[0] && Face[1] == o.Face[1] &&
             FaceCount == o.FaceCount;
    }
  };

  static constexpr uint32_t EndMarker = 0xC0FFE808u;
  static constexpr unsigned int EdgeRecordSize = 16;

  explicit CMeshConnectivity(const boost::intrusive_ptr<const CMeshBuffer>& buffer);

  // Rebuilds both lists from the buffer; with mergeByPosition each index is replaced by
  // the first index met at exactly its position.
  void creatEdgeList(bool mergeByPosition);

  // Bytes written.
  int save(io::IWriteFile* file) const;
  // Bytes read. Counts past the bytes left, edges or triangles naming vertices the buffer
  // does not have, faces past the file's triangles and face counts other than 1 or 2 leave
  // both lists as they were (an error line).
  int load(io::IReadFile* file);

  const std::vector<SEdge>& getEdges() const { return Edges; }
  const std::vector<uint16_t>& getTriangles() const { return Triangles; }
  uint32_t getTriangleCount() const { return TriangleCount; }
  const boost::intrusive_ptr<const CMeshBuffer>& getMeshBuffer() const { return MeshBuffer; }

 private:
  boost::intrusive_ptr<const CMeshBuffer> MeshBuffer;
  std::vector<SEdge> Edges;
  std::vector<uint16_t> Triangles;  // three per triangle
  uint32_t TriangleCount;
};

}  // namespace scene
}  // namespace strova

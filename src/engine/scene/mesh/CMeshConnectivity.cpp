/*
 * Finds which triangles meet at each edge of an indexed triangle buffer, and writes and reads the
 * result as a little-endian file. creatEdgeList copies the indices, folds those at equal positions
 * together on request, then looks up the three edges of each accepted triangle in a hash table
 * whose slots point into Edges. save writes whatever the lists hold, so a build or a load has to
 * come first. load fills new lists aside and swaps them in once they are checked against
 * MeshBuffer. Edges, Triangles and TriangleCount belong together: the face numbers in an edge
 * count triangles in that list.
 */
#include "scene/mesh/CMeshConnectivity.h"

#include <cstring>

#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "os/Printer.h"
#include "scene/mesh/CMappedMeshBuffer.h"

namespace strova {
namespace scene {

namespace {

const char* const kLoadError = "Mesh Connectivity load : error loading the file...";

// Open addressing with linear probing over a power-of-two table of at least twice the
// entries it will hold, so a probe always ends at a free slot. Slots hold entry numbers
// plus one (0 is free); the caller compares keys.
class CProbeTable {
 public:
  // Twice the entries with a floor of 16 keeps the table at most half full: 3 entries get 16
  // slots, 12 get 32. Putting in more entries than announced could fill it, and a search for an
  // absent key would then never end.
  explicit CProbeTable(size_t entries) {
    size_t size = 16;
    while (size < 2 * entries) size <<= 1;
    Slots.assign(size, 0);
    // A power of two less one has all its low bits set, so the AND with Mask works as a modulo and
    // takes slot 15 of 16 back to 0.
    Mask = size - 1;
  }
  // The slot where a search for hash starts; next() walks on.
  size_t first(uint64_t hash) const { return static_cast<size_t>(hash) & Mask; }
  size_t next(size_t slot) const { return (slot + 1) & Mask; }
  uint32_t& at(size_t slot) { return Slots[slot]; }

 private:
  std::vector<uint32_t> Slots;
  size_t Mask;
};

// Stirs the high bits into the low ones. The table uses only the low bits of a hash, and an
// unmixed edge key would land by its larger vertex alone.
uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

// Equal floats hash alike: -0 is taken as +0 (NaN equals nothing, wherever it lands).
uint32_t floatKey(float f) {
  if (f == 0.0f) f = 0.0f;
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof(bits));
  return bits;
}

// The shifted coordinates overlap, so different positions can share a hash; that costs extra
// probes but no wrong merge, because mergeByPosition compares the coordinates themselves.
uint64_t positionHash(const core::vector3df& p) {
  return mix((static_cast<uint64_t>(floatKey(p.X)) << 32) ^ (static_cast<uint64_t>(floatKey(p.Y)) << 16) ^
             floatKey(p.Z));
}

// Each index replaced by the first index met at exactly its position.
void mergeByPosition(const CMappedMeshBuffer& mapped, std::vector<uint32_t>& working) {
  struct SSeen {
    core::vector3df Position;
    uint32_t Index;
  };
  std::vector<SSeen> seen;
  seen.reserve(working.size());
  CProbeTable table(working.size());
  for (uint32_t& index : working) {
    // Such an index has no position to look up, so it is left as it stands.
    if (index >= mapped.getVertexCount()) continue;
    const core::vector3df p = mapped.position(index);
    size_t slot = table.first(positionHash(p));
    for (; table.at(slot) != 0; slot = table.next(slot)) {
      const SSeen& s = seen[table.at(slot) - 1];
      if (s.Position.X == p.X && s.Position.Y == p.Y && s.Position.Z == p.Z) break;
    }
    if (table.at(slot) != 0) {
      // With vertices 2 and 5 at one position, the indices 0 1 2, 5 1 3 become 0 1 2, 2 1 3, and
      // the edge 1-2 then has two faces instead of one.
      index = seen[table.at(slot) - 1].Index;
    } else {
      seen.push_back({p, index});
      table.at(slot) = static_cast<uint32_t>(seen.size());
    }
  }
}

// Shifting gives the same bytes on a machine of either byte order: 0x01020304 goes out as 04 03 02
// 01.
void putU32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void putU16(std::vector<unsigned char>& out, uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
uint32_t getU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t getU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Reads exactly size bytes into out, adding what was read to total; false when short.
bool readExactly(io::IReadFile* file, void* out, unsigned int size, int& total) {
  // An empty list asks for 0 bytes and its data() may be null, so the read is skipped and counts
  // as complete.
  if (size == 0) return true;
  const int got = file->read(out, size);
  if (got > 0) total += got;
  return got == static_cast<int>(size);
}

// Gives 0 when the position is negative or not before the end, so a count held against it passes
// only if it is 0.
unsigned long long bytesLeft(const io::IReadFile* file) {
  const long size = file->getSize(), pos = file->getPos();
  return size > pos && pos >= 0 ? static_cast<unsigned long long>(size - pos) : 0;
}

}  // namespace

void CMeshConnectivity::SEdge::addFace(uint32_t triangle) {
  // Face has two places, so FaceCount must not pass 2; the first two triangles recorded stay.
  if (FaceCount >= 2) {
    os::Printer::logf(ELOG_ERROR, "%s",
                      "Edge Warning : An edge have more than 2 faces, it might gives unexpected results.");
    return;
  }
  Face[FaceCount++] = triangle;
}

CMeshConnectivity::CMeshConnectivity(const boost::intrusive_ptr<const CMeshBuffer>& buffer)
    : MeshBuffer(buffer), TriangleCount(0) {}

void CMeshConnectivity::creatEdgeList(bool merge) {
  Edges.clear();
  Triangles.clear();
  TriangleCount = 0;
  if (!MeshBuffer) return;
  CMappedMeshBuffer mapped(*MeshBuffer);
  // The list is sized by the stated index count, while the loop below runs over the indices the
  // mapping gives. A triangle it skips or does not reach keeps its place, so triangle numbers
  // still match the buffer.
  TriangleCount = mapped.getStatedIndexCount() / 3;
  Triangles.assign(static_cast<size_t>(TriangleCount) * 3, 0xFFFF);

  // Drops a trailing partial triangle: 11 indices leave 9.
  const unsigned int readable = mapped.getIndexCount() / 3 * 3;
  std::vector<uint32_t> working(readable);
  for (unsigned int i = 0; i < readable; ++i) working[i] = mapped.index(i);
  if (merge) mergeByPosition(mapped, working);

  // Edges and Triangles store 16-bit indices. Without the cap at 0x10000 the casts below would
  // fold a large index onto a small one, 65,536 onto 0.
  const uint32_t vertexLimit = mapped.getStatedVertexCount() < 0x10000u ? mapped.getStatedVertexCount() : 0x10000u;
  CProbeTable table(working.size());
  // On a closed mesh two triangles share each edge, which makes half as many edges as indices; an
  // open mesh has more and lets the vector grow.
  Edges.reserve(working.size() / 2 + 1);
  for (uint32_t t = 0; t < readable / 3; ++t) {
    const uint32_t* v = &working[3 * t];
    if (v[0] >= vertexLimit || v[1] >= vertexLimit || v[2] >= vertexLimit) continue;
    for (int k = 0; k < 3; ++k) Triangles[3 * t + k] = static_cast<uint16_t>(v[k]);
    for (int k = 0; k < 3; ++k) {
      const uint16_t a = static_cast<uint16_t>(v[k]), b = static_cast<uint16_t>(v[(k + 1) % 3]);
      // Neighbouring triangles usually run along a shared edge in opposite directions. Ordering
      // the pair makes 7-3 and 3-7 the same key, 0x00030007.
      const uint16_t lo = a < b ? a : b, hi = a < b ? b : a;
      const uint32_t key = (static_cast<uint32_t>(lo) << 16) | hi;
      size_t slot = table.first(mix(key));
      for (; table.at(slot) != 0; slot = table.next(slot)) {
        const SEdge& e = Edges[table.at(slot) - 1];
        if (e.Vertex[0] == lo && e.Vertex[1] == hi) break;
      }
      if (table.at(slot) == 0) {
        SEdge edge;
        edge.Vertex[0] = lo;
        edge.Vertex[1] = hi;
        Edges.push_back(edge);
        table.at(slot) = static_cast<uint32_t>(Edges.size());
      }
      // New and found edges both pass here, so an edge in the list has at least one face.
      Edges[table.at(slot) - 1].addFace(t);
    }
  }
}

int CMeshConnectivity::save(io::IWriteFile* file) const {
  if (!file) return 0;
  std::vector<unsigned char> out;
  // Five 32-bit words frame the two lists. Two triangles with a common edge have 5 edges and 6
  // indices: 20 + 80 + 12 = 112 bytes.
  out.reserve(16 + EdgeRecordSize * Edges.size() + 2 * Triangles.size() + 4);
  const unsigned int vertexCount =
      MeshBuffer && MeshBuffer->getVertexStreams() ? MeshBuffer->getVertexStreams()->getVertexCount() : 0;
  putU32(out, vertexCount);
  putU32(out, MeshBuffer ? MeshBuffer->getPrimitiveStream().IndexCount : 0);
  putU32(out, static_cast<uint32_t>(Edges.size()));
  for (const SEdge& e : Edges) {
    putU16(out, e.Vertex[0]);
    putU16(out, e.Vertex[1]);
    putU32(out, e.Face[0]);
    putU32(out, e.Face[1]);
    putU16(out, e.FaceCount);
    putU16(out, 0);
  }
  putU32(out, TriangleCount);
  for (uint16_t index : Triangles) putU16(out, index);
  putU32(out, EndMarker);
  const int written = file->write(out.data(), static_cast<unsigned>(out.size()));
  return written > 0 ? written : 0;
}

int CMeshConnectivity::load(io::IReadFile* file) {
  if (!file) return 0;
  int total = 0;
  unsigned char word[8];
  if (!readExactly(file, word, 8, total)) {
    os::Printer::logf(ELOG_ERROR, "%s", kLoadError);
    return total;
  }
  const unsigned int vertexCount =
      MeshBuffer && MeshBuffer->getVertexStreams() ? MeshBuffer->getVertexStreams()->getVertexCount() : 0;
  const unsigned int indexCount = MeshBuffer ? MeshBuffer->getPrimitiveStream().IndexCount : 0;
  // A mismatch is only logged; the range checks further down decide whether the lists can be used.
  if (getU32(word) != vertexCount || getU32(word + 4) != indexCount)
    os::Printer::logf(ELOG_ERROR, "%s",
                      "Mesh Connectivity load : The vertex or index count in the file does not match the current mesh");

  // Every count is held against the bytes still in the file before anything is allocated.
  if (!readExactly(file, word, 4, total) || static_cast<unsigned long long>(getU32(word)) * EdgeRecordSize >
                                                bytesLeft(file)) {
    os::Printer::logf(ELOG_ERROR, "%s", kLoadError);
    return total;
  }
  std::vector<unsigned char> records(static_cast<size_t>(getU32(word)) * EdgeRecordSize);
  if (!readExactly(file, records.data(), static_cast<unsigned>(records.size()), total) ||
      !readExactly(file, word, 4, total) || static_cast<unsigned long long>(getU32(word)) * 6 > bytesLeft(file)) {
    os::Printer::logf(ELOG_ERROR, "%s", kLoadError);
    return total;
  }
  // Taken out now because word is used again for the end marker.
  const uint32_t triangleCount = getU32(word);
  std::vector<unsigned char> triangleBytes(static_cast<size_t>(triangleCount) * 6);
  if (!readExactly(file, triangleBytes.data(), static_cast<unsigned>(triangleBytes.size()), total)) {
    os::Printer::logf(ELOG_ERROR, "%s", kLoadError);
    return total;
  }
  // A missing or different end marker logs an error further down but does not refuse lists that
  // fit.
  const bool marked = readExactly(file, word, 4, total) && getU32(word) == EndMarker;

  std::vector<SEdge> edges(records.size() / EdgeRecordSize);
  bool fits = true;
  for (size_t i = 0; i < edges.size(); ++i) {
    const unsigned char* r = &records[i * EdgeRecordSize];
    SEdge& e = edges[i];
    e.Vertex[0] = getU16(r);
    e.Vertex[1] = getU16(r + 2);
    e.Face[0] = getU32(r + 4);
    e.Face[1] = getU32(r + 8);
    e.FaceCount = getU16(r + 12);
    // One bad entry is enough to refuse the whole file. Face[1] is checked only for an edge with
    // two faces, since it means nothing on an open edge.
    fits = fits && e.Vertex[0] < vertexCount && e.Vertex[1] < vertexCount && (e.FaceCount == 1 || e.FaceCount == 2) &&
           e.Face[0] < triangleCount && (e.FaceCount == 1 || e.Face[1] < triangleCount);
  }
  std::vector<uint16_t> triangles(static_cast<size_t>(triangleCount) * 3);
  for (size_t i = 0; i < triangles.size(); ++i) {
    triangles[i] = getU16(&triangleBytes[2 * i]);
    fits = fits && triangles[i] < vertexCount;
  }
  if (!fits) {
    os::Printer::logf(ELOG_ERROR, "%s",
                      "Mesh Connectivity load : the edges or triangles in the file do not fit the current mesh");
    return total;
  }
  if (!marked) os::Printer::logf(ELOG_ERROR, "%s", kLoadError);
  Edges.swap(edges);
  Triangles.swap(triangles);
  TriangleCount = triangleCount;
  return total;
}

}  // namespace scene
}  // namespace strova

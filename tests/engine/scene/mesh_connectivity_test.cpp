// Edge lists of small meshes, the connectivity file written and read back, and files that
// do not fit the mesh they are loaded for.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "scene/mesh/CMeshConnectivity.h"
#include "support/EngineLogCapture.h"
#include "support/scene/CTestMesh.h"

namespace {

using boost::intrusive_ptr;
using strova::scene::CMeshBuffer;
using strova::scene::CMeshConnectivity;
typedef CMeshConnectivity::SEdge SEdge;

// Builds one expected edge. The faces are triangle numbers, and the expected lists give the second
// one as 0 when count is 1.
SEdge edge(uint16_t a, uint16_t b, uint32_t f0, uint32_t f1, uint16_t count) {
  SEdge e;
  e.Vertex[0] = a;
  e.Vertex[1] = b;
  e.Face[0] = f0;
  e.Face[1] = f1;
  e.FaceCount = count;
  return e;
}

// Four corners of a unit square; vertex 4 lies exactly on vertex 0.
const std::vector<float> kSquare = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0};

// One mesh and what creatEdgeList must make of it. Edges is compared in order as well as content,
// so a change in the order in which edges are found fails here too.
struct SCase {
  const char* Name;
  std::vector<uint16_t> Indices;
  bool Merge;
  std::vector<SEdge> Edges;
  std::vector<uint16_t> Triangles;
  int Warnings;
};

// Edges come out in the order they are first met, walking each triangle 0-1, 1-2, 2-0 and putting
// the lower vertex first. For {2, 1, 3} after {0, 1, 2}, side 2-1 is the known edge (1, 2) and
// gains face 1, while 1-3 and 3-2 are appended as (1, 3) and (2, 3).
TEST(MeshConnectivity, EdgeListsOfSmallMeshes) {
  // An edge holds two faces: in "three on one edge" triangle 2 also uses (0, 1), is not recorded
  // there and costs one warning, but still becomes the second face of (0, 3) and (1, 3). Merging
  // turns vertex 4 into 0, so both triangles share all three edges. A triangle with an index past
  // the five vertices keeps its place as three 0xFFFF and adds no edges, so later face numbers do
  // not shift. Indices left over after the last whole triangle are dropped.
  const SCase cases[] = {
      {"one triangle", {0, 1, 2}, false, {edge(0, 1, 0, 0, 1), edge(1, 2, 0, 0, 1), edge(0, 2, 0, 0, 1)}, {0, 1, 2}, 0},
      {"two triangles",
       {0, 1, 2, 2, 1, 3},
       false,
       {edge(0, 1, 0, 0, 1), edge(1, 2, 0, 1, 2), edge(0, 2, 0, 0, 1), edge(1, 3, 1, 0, 1), edge(2, 3, 1, 0, 1)},
       {0, 1, 2, 2, 1, 3},
       0},
      {"three on one edge",
       {0, 1, 2, 1, 0, 3, 0, 1, 3},
       false,
       {edge(0, 1, 0, 1, 2), edge(1, 2, 0, 0, 1), edge(0, 2, 0, 0, 1), edge(0, 3, 1, 2, 2), edge(1, 3, 1, 2, 2)},
       {0, 1, 2, 1, 0, 3, 0, 1, 3},
       1},
      {"merged by position",
       {0, 1, 2, 2, 1, 4},
       true,
       {edge(0, 1, 0, 1, 2), edge(1, 2, 0, 1, 2), edge(0, 2, 0, 1, 2)},
       {0, 1, 2, 2, 1, 0},
       0},
      {"not merged",
       {0, 1, 2, 2, 1, 4},
       false,
       {edge(0, 1, 0, 0, 1), edge(1, 2, 0, 1, 2), edge(0, 2, 0, 0, 1), edge(1, 4, 1, 0, 1), edge(2, 4, 1, 0, 1)},
       {0, 1, 2, 2, 1, 4},
       0},
      {"two indices left over", {0, 1, 2, 3, 1}, false,
       {edge(0, 1, 0, 0, 1), edge(1, 2, 0, 0, 1), edge(0, 2, 0, 0, 1)}, {0, 1, 2}, 0},
      {"an index past the vertices", {0, 1, 2, 0, 1, 9}, false,
       {edge(0, 1, 0, 0, 1), edge(1, 2, 0, 0, 1), edge(0, 2, 0, 0, 1)}, {0, 1, 2, 0xFFFF, 0xFFFF, 0xFFFF}, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The capture must exist before creatEdgeList runs, since the warning is logged while the list
    // is built.
    kestrtest::EngineLogCapture log;
    CMeshConnectivity connectivity(kestrtest::triangleBuffer(kSquare, c.Indices));
    connectivity.creatEdgeList(c.Merge);
    EXPECT_EQ(connectivity.getEdges(), c.Edges);
    EXPECT_EQ(connectivity.getTriangles(), c.Triangles);
    EXPECT_EQ(connectivity.getTriangleCount(), c.Triangles.size() / 3);
    EXPECT_EQ(log.count("Edge Warning : An edge have more than 2 faces, it might gives unexpected results."),
              c.Warnings);
  }
}

// Saves to memory and checks on the way that the byte count save returns is the size of what was
// written.
std::vector<unsigned char> saved(const CMeshConnectivity& c) {
  strova::io::CMemoryWriteFile out(16);
  const int written = c.save(&out);
  EXPECT_EQ(written, static_cast<int>(out.getBufferSize()));
  return std::vector<unsigned char>(out.getBuffer(), out.getBuffer() + out.getBufferSize());
}

// Loads from a memory file laid over bytes and returns what load returns. The reference from
// createMemoryReadFile belongs to this function, so it is dropped before returning.
int loaded(CMeshConnectivity& c, const std::vector<unsigned char>& bytes) {
  strova::io::IReadFile* file =
      strova::io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "connectivity", false);
  const int read = c.load(file);
  file->drop();
  return read;
}

// Reads a little-endian word. The top byte is made unsigned before the shift, because shifting a
// promoted int by 24 would reach the sign bit for bytes of 0x80 and above.
uint32_t word(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// The inverse of word: the lowest byte goes first.
void putWord(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The size is 12 bytes of counts, 3 edges of 16, 4 for the triangle count, 3 indices of 2 and 4
// for the end marker: 12 + 48 + 4 + 6 + 4 = 74. That puts the triangle count at 60 and the marker
// at 70.
TEST(MeshConnectivity, OneTriangleWrites74BytesThatReadBack) {
  intrusive_ptr<CMeshBuffer> buffer = kestrtest::triangleBuffer(kSquare, {0, 1, 2});
  CMeshConnectivity c(buffer);
  c.creatEdgeList(false);
  const std::vector<unsigned char> bytes = saved(c);
  ASSERT_EQ(bytes.size(), 74u);
  EXPECT_EQ(word(bytes, 0), 5u);   // vertices
  EXPECT_EQ(word(bytes, 4), 3u);   // indices
  EXPECT_EQ(word(bytes, 8), 3u);   // edges
  // An edge is two 16-bit vertices, two 32-bit faces, a 16-bit face count and two bytes of
  // padding. The first word therefore holds vertex 1 in its low half and vertex 2 in its high
  // half.
  EXPECT_EQ(word(bytes, 12 + 16 + 0) & 0xFFFF, 1u);  // second edge: (1, 2)
  EXPECT_EQ(word(bytes, 12 + 16 + 0) >> 16, 2u);
  EXPECT_EQ(word(bytes, 12 + 16 + 12), 1u);  // one face, zero padding
  EXPECT_EQ(word(bytes, 60), 1u);  // triangles
  EXPECT_EQ(word(bytes, 70), CMeshConnectivity::EndMarker);

  kestrtest::EngineLogCapture log;
  CMeshConnectivity back(buffer);
  EXPECT_EQ(loaded(back, bytes), 74);
  EXPECT_EQ(back.getEdges(), c.getEdges());
  EXPECT_EQ(back.getTriangles(), c.getTriangles());
  EXPECT_EQ(back.getTriangleCount(), 1u);
  // Saving the loaded lists must give the same bytes, which also covers the padding and the header
  // counts.
  EXPECT_EQ(saved(back), bytes);
  EXPECT_EQ(log.total(), 0);
}

TEST(MeshConnectivity, LoadKeepsWhatFitsAndSaysWhatDoesNot) {
  intrusive_ptr<CMeshBuffer> buffer = kestrtest::triangleBuffer(kSquare, {0, 1, 2, 2, 1, 3});
  CMeshConnectivity source(buffer);
  source.creatEdgeList(false);
  const std::vector<unsigned char> good = saved(source);
  ASSERT_EQ(good.size(), 12u + 5 * 16 + 4 + 12 + 4);

  {
    SCOPED_TRACE("without the end marker: kept, with the error line");
    std::vector<unsigned char> bytes = good;
    // Only the last four bytes change, so every count and list before them is still good.
    putWord(bytes, bytes.size() - 4, 0x12345678);
    kestrtest::EngineLogCapture log;
    CMeshConnectivity c(buffer);
    EXPECT_EQ(loaded(c, bytes), static_cast<int>(bytes.size()));
    EXPECT_EQ(c.getEdges(), source.getEdges());
    EXPECT_EQ(log.count("Mesh Connectivity load : error loading the file..."), 1);
  }
  {
    SCOPED_TRACE("for another mesh: said, then kept");
    kestrtest::EngineLogCapture log;
    // The vertex count agrees but this mesh has nine indices against six in the file. A differing
    // count alone does not refuse the file.
    CMeshConnectivity c(kestrtest::triangleBuffer(kSquare, {0, 1, 2, 2, 1, 3, 0, 1, 2}));
    EXPECT_EQ(loaded(c, good), static_cast<int>(good.size()));
    EXPECT_EQ(c.getEdges(), source.getEdges());
    EXPECT_EQ(log.count("The vertex or index count in the file does not match the current mesh"), 1);
  }

  // Each of these leaves the lists as creatEdgeList made them.
  struct SBad {
    const char* Name;
    // Byte offset of the value to spoil in an otherwise good file.
    size_t At;
    uint32_t Value;
    // True writes two bytes instead of four, so that the neighbouring 16-bit field stays as it
    // was.
    bool Word16;
    const char* Line;
  };
  // The first edge starts after the three header counts. The first triangle index is at 96, after
  // five edges and the triangle count at 92.
  const size_t edges = 12, triangles = 12 + 5 * 16 + 4;
  // 0x10000000 edges of 16 bytes come to 2^32, which wraps to 0 in 32 bits, so a size check done
  // by multiplying would let it through. Six edges take 96 of the 100 bytes after the header,
  // leaving just four where the triangle count and its indices are due. The face case spoils the
  // second face of edge (1, 2), the one edge with two faces; the file's triangles are 0 and 1, so
  // 2 is the first bad number.
  const SBad bad[] = {
      {"edge count past the bytes left", 8, 0x10000000, false, "error loading the file"},
      {"edge count one past", 8, 6, false, "error loading the file"},
      {"triangle count past the bytes left", triangles - 4, 0xFFFFFFFF, false, "error loading the file"},
      {"an edge past the vertices", edges + 2, 5, true, "do not fit the current mesh"},
      {"a face past the triangles", edges + 16 + 8, 2, false, "do not fit the current mesh"},
      {"three faces", edges + 12, 3, true, "do not fit the current mesh"},
      {"no faces", edges + 12, 0, true, "do not fit the current mesh"},
      {"a triangle past the vertices", triangles + 4, 0xFFFF, true, "do not fit the current mesh"},
  };
  for (const SBad& b : bad) {
    SCOPED_TRACE(b.Name);
    std::vector<unsigned char> bytes = good;
    if (b.Word16) {
      bytes[b.At] = static_cast<unsigned char>(b.Value);
      bytes[b.At + 1] = static_cast<unsigned char>(b.Value >> 8);
    } else {
      putWord(bytes, b.At, b.Value);
    }
    kestrtest::EngineLogCapture log;
    // This mesh has three edges where the file has five, so a partial or mistaken load would show
    // in the comparison below.
    CMeshConnectivity c(kestrtest::triangleBuffer(kSquare, {0, 1, 2}));
    c.creatEdgeList(false);
    const std::vector<SEdge> before = c.getEdges();
    const std::vector<uint16_t> beforeTriangles = c.getTriangles();
    const int read = loaded(c, bytes);
    // load returns the bytes it read even when it refuses the content, so a positive result does
    // not mean success.
    EXPECT_GT(read, 0);
    EXPECT_LE(read, static_cast<int>(bytes.size()));
    EXPECT_EQ(c.getEdges(), before);
    EXPECT_EQ(c.getTriangles(), beforeTriangles);
    EXPECT_EQ(c.getTriangleCount(), 1u);
    EXPECT_EQ(log.count(b.Line), 1) << log.all();
  }
  {
    SCOPED_TRACE("cut short");
    // The cuts fall before and inside the header, inside the first edge, and in the middle of the
    // second triangle index. No lists were built beforehand, so they must still be empty.
    for (size_t size : {size_t(0), size_t(5), size_t(11), size_t(20), triangles + 3}) {
      std::vector<unsigned char> bytes(good.begin(), good.begin() + size);
      kestrtest::EngineLogCapture log;
      CMeshConnectivity c(buffer);
      EXPECT_LE(loaded(c, bytes), static_cast<int>(size));
      EXPECT_TRUE(c.getEdges().empty());
      EXPECT_EQ(log.count("error loading the file"), 1);
    }
  }
}

}  // namespace

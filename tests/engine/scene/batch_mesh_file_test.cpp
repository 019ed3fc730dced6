// Batch mesh archives: written, checked by zipinfo, unzip and Python's struct in both byte
// orders, read back with materials from a database double, written again identically; and
// damaged archives refused whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "engine/scene/BatchFixture.h"
#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/CZipReader.h"
#include "io/CZipWriter.h"
#include "io/GeometryStreamFile.h"
#include "os/byteswap.h"
#include "scene/mesh/MeshBufferFile.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "support/scene/BatchMeshSamples.h"
#include "video/CVertexAttributeMap.h"
#include "video/CVertexStreams.h"
#include "video/material/ColladaDatabaseHooks.h"

using namespace strova;
using namespace strova::scene;
using boost::intrusive_ptr;
using kestrtest::SBakedDraw;
using kestrtest::translation;

namespace {

typedef std::vector<unsigned char> Bytes;
// A vector of pairs keeps the archive order, which a map by name would lose: members are written
// and read back in this order, and comparing two lists compares their order too.
typedef std::vector<std::pair<std::string, Bytes>> Members;

// Materials of "materials.bdae" by index, as the asset database would build them.
struct SMaterialsDouble {
  // The position in this list is the index a loading mesh asks for, so the list has to follow the
  // order of the batches in the saved mesh.
  std::vector<intrusive_ptr<video::CMaterial>> Materials;
  // Counted separately so that a test can check that each database opened was also closed.
  int Opened = 0, Closed = 0;
  // Indices in the order of the requests, which shows both the order and any index asked for
  // twice.
  std::vector<int> Asked;

  // The hooks below capture nothing and reach the double through this pointer. It holds one
  // instance, so two doubles must not be alive at the same time.
  static SMaterialsDouble*& current() {
    static SMaterialsDouble* instance = nullptr;
    return instance;
  }
  SMaterialsDouble() {
    current() = this;
    video::detail::SColladaDatabaseHooks& hooks = video::detail::colladaDatabaseHooks();
    // The pointer handed back is only a non-null token for "opened": the other two hooks ignore
    // their database argument, and nothing here reads through it. An empty file counts as a failed
    // open and gives null, but is still counted in Opened.
    hooks.openFile = [](io::IReadFile* file, collada::CColladaFactory*) -> collada::CColladaDatabase* {
      ++current()->Opened;
      return file->getSize() > 0 ? reinterpret_cast<collada::CColladaDatabase*>(current()) : nullptr;
    };
    hooks.constructMaterial = [](collada::CColladaDatabase*, video::IVideoDriver*, int index,
                                 scene::ISceneNode*) -> intrusive_ptr<video::CMaterial> {
      // The request is recorded before the range check, so an index outside the list shows up in
      // Asked as well. The cast to size_t turns a negative index into a huge one, so a single
      // comparison rejects both ends and the result is a null material.
      current()->Asked.push_back(index);
      return size_t(index) < current()->Materials.size() ? current()->Materials[index] : nullptr;
    };
    hooks.close = [](collada::CColladaDatabase*) { ++current()->Closed; };
  }
  ~SMaterialsDouble() {
    // The hooks go first: once they are reset, none of the lambdas above can run with a null
    // current().
    video::detail::resetColladaDatabaseHooks();
    current() = nullptr;
  }
};

// Unpacks the whole archive into memory with the engine's own zip reader, in directory order. The
// bytes of the archive have to stay alive until the reader is dropped at the end.
Members readMembers(const Bytes& zip) {
  Members out;
  io::IReadFile* file = io::createMemoryReadFile(zip.data(), long(zip.size()), "archive", false);
  io::CZipReader* reader = new io::CZipReader(file, false, false, 0);
  // The reader goes on using the file after this drop, so it is the reader's reference that keeps
  // the file open from here on.
  file->drop();
  for (int i = 0; i < reader->getFileCount(); ++i) {
    io::IReadFile* entry = reader->openFile(i);
    Bytes bytes(size_t(entry->getSize()));
    // An empty vector may have a null data(), so a member of size zero is kept in the list without
    // a read.
    if (!bytes.empty()) entry->read(bytes.data(), unsigned(bytes.size()));
    out.emplace_back(reader->getFileInfo(i)->zipFileName.c_str(), bytes);
    entry->drop();
  }
  reader->drop();
  return out;
}

// The inverse of readMembers. The archive is built anew from the member bytes, so a member changed
// by a test still sits in a regular zip, and a load gets as far as the mesh's own checks of the
// contents.
Bytes writeMembers(const Members& members) {
  io::CMemoryWriteFile out(256);
  io::CZipWriter* zip = new io::CZipWriter(&out);
  for (const auto& m : members) zip->addNewFile(m.first.c_str(), m.second.data(), unsigned(m.second.size()));
  zip->close();
  zip->drop();
  // The bytes are copied out because the buffer belongs to the local writer, which ends with this
  // function. The copy comes after close(), when the zip is finished.
  return Bytes(out.getBuffer(), out.getBuffer() + out.getBufferSize());
}

// Returns a reference, so callers edit or resize the member in place; it holds until the list
// itself grows or shrinks. An unknown name records a failure without stopping the test and yields
// a shared empty vector.
Bytes& member(Members& members, const std::string& name) {
  for (auto& m : members)
    if (m.first == name) return m.second;
  ADD_FAILURE() << "no member " << name;
  static Bytes none;
  return none;
}

// Overwrites four bytes in place, lowest byte first, so it suits only archives saved with
// EE_LITTLE. The value 6 becomes 06 00 00 00. The caller must make sure that at + 4 lies within
// the member, since the size is not checked or changed.
void put32(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}
// The two-byte form of put32, with the same order and the same precondition: 300 becomes 2C 01.
void put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

// Collects what the command prints to standard output. The exit status is not reported, and a
// command that can't be started gives an empty string, so callers have to judge by the text.
std::string runOutput(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

// Reads an archive with Python's zipfile and struct only, printing one line per value.
const char* const PythonReader = R"PY(
import struct, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
h = z.read('header.bin')
e = '>' if h[3] == 1 else '<'
tag, order = h[:3], h[3]
box = struct.unpack(e + '6f', h[4:28])
dyn, batches, segments, stride = struct.unpack(e + '4I', h[28:44])
print('header', tag.decode(), order, dyn, batches, segments, stride, *['%.6g' % v for v in box])
t = z.read('segments_table.bin')
for i in range(segments):
    print('table', i, *struct.unpack(e + '2I', t[8 * i:8 * i + 8]))
bi = z.read('batch_info.bin')
si = z.read('segments_info.bin')
p = q = 0
for b in range(batches):
    btag = bi[p:p + 4].decode()
    count, static, mapbytes, material = struct.unpack(e + '4H', bi[p + 4:p + 12])
    print('batch', b, btag, count, static, mapbytes, material, *bi[p + 12:p + 12 + mapbytes])
    p += 12 + mapbytes
    for k in range(count):
        r = struct.unpack(e + 'I6f3IBh3H', si[q:q + 49])
        print('segment', r[0], *['%.6g' % v for v in r[1:7]], *r[7:])
        q += 49 + stride - 44
if 'segment_streaming_info.bin' in z.namelist():
    s = z.read('segment_streaming_info.bin')
    for i in range(len(s) // 8):
        print('stream', *struct.unpack('<2I', s[8 * i:8 * i + 8]))
)PY";

// The helpers form a chain: makeMesh bakes and sorts a mesh, save turns it into archive bytes,
// withMaterials or the damage cases rewrite the members, and load reads the result into a new
// mesh.
class BatchMeshFileTest : public kestrtest::BatchFixture {
 protected:
  void TearDown() override {
    // The material references held here are let go while the base fixture is still set up, hence
    // before its TearDown.
    materials.Materials.clear();
    solid.reset();
    glass.reset();
    kestrtest::BatchFixture::TearDown();
  }
  // Two batches: the first with a dynamic segment ahead of two static ones (sorting moves
  // it behind them), the second blended, sorted ahead of the first.
  intrusive_ptr<CBatchMesh> makeMesh() {
    // Ids follow the order of baking: the glass quads are 0 and 1, the solid ones 2 (dynamic), 3
    // and 4. After the sort the solid batch is batch 0 with segments 3, 4, 2 at positions 0, 1, 2,
    // and the glass batch is batch 1. The tests below rely on these numbers.
    intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
    solid = material("solid");
    glass = material("glass", true);
    bakeBatch(*mesh, glass, {{quad(0, 0, 2, 0x80ff0000u), translation(0, 0, 3), false, 7},
                             {quad(1, 1, 1, 0x8000ff00u), translation(4, 0, 3), false, -2}});
    bakeBatch(*mesh, solid, {{quad(0, 0, 1, 0xff0000ffu), translation(-5, 1, 0), true, 1},
                             {quad(2, 0, 1, 0xff00ff00u), translation(0, 0, 0), false, 0},
                             {quad(0, 2, 3, 0xffff0000u), translation(1, 2, 0.5f), false, 3}});
    EXPECT_EQ(1u, mesh->sort(driver));
    mesh->initStaticSegmentBoundingBoxes();
    mesh->updateBoundingBox();
    // The database double hands out each batch's own material by index.
    materials.Materials = {mesh->getMaterial(0), mesh->getMaterial(1)};
    return mesh;
  }
  Bytes save(const CBatchMesh& mesh, os::E_ENDIAN endian, bool streaming) {
    // 1024 is only the starting argument of the writer; the result is cut to getBufferSize(), the
    // bytes really written.
    io::CMemoryWriteFile out(1024);
    mesh.save(&out, driver, endian, false, streaming);
    return Bytes(out.getBuffer(), out.getBuffer() + out.getBufferSize());
  }
  // Returns a mesh even when the archive is refused, so callers look at its counts. Several tests
  // pass a temporary archive that is gone after the call, so the mesh must not refer to the
  // archive bytes once load has returned.
  intrusive_ptr<CBatchMesh> load(const Bytes& zip) {
    intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
    io::IReadFile* file = io::createMemoryReadFile(zip.data(), long(zip.size()), "batch.zip", false);
    mesh->load(file, driver, nullptr, nullptr, nullptr);
    file->drop();
    return mesh;
  }
  // The content of the added member is a placeholder: the database double only looks at whether
  // its size is above zero. It goes in last, so the other members keep their places.
  static Bytes withMaterials(const Bytes& zip) {
    Members m = readMembers(zip);
    m.emplace_back("materials.bdae", Bytes{'B', 'R', 'E', 'S'});
    return writeMembers(m);
  }
  // What Python reads, and the same lines made from the mesh.
  std::string expectedLines(const CBatchMesh& mesh, bool swapped, bool streaming) {
    // The text has to match the Python script's output character by character, so floats use the
    // same "%.6g" format in both. Values are printed after decoding, so the two byte orders differ
    // only in the order flag of the header line.
    std::ostringstream out;
    auto g = [](float v) {
      char b[32];
      std::snprintf(b, sizeof b, "%.6g", v);
      return std::string(b);
    };
    auto box = [&](const core::aabbox3d<float>& x) {
      return g(x.MinEdge.X) + " " + g(x.MinEdge.Y) + " " + g(x.MinEdge.Z) + " " + g(x.MaxEdge.X) + " " +
             g(x.MaxEdge.Y) + " " + g(x.MaxEdge.Z);
    };
    out << "header BAT " << (swapped ? 1 : 0) << " " << mesh.getDynamicBatchCount() << " "
        << mesh.getMeshBufferCount() << " " << mesh.getSegmentCount() << " 44 " << box(mesh.getStaticBoundingBox())
        << "\n";
    for (uint32_t i = 0; i < mesh.getSegmentCount(); ++i)
      out << "table " << i << " " << mesh.getSegmentTable()[i].Batch << " " << mesh.getSegmentTable()[i].Position
          << "\n";
    std::ostringstream streams;
    for (uint32_t b = 0; b < mesh.getMeshBufferCount(); ++b) {
      // The expected size is 30 bytes for each attribute map, but only the 30 entries of the first
      // map are printed. Python prints as many values as the size says, so the lines agree only
      // for batches with a single map, like those of makeMesh.
      const video::CMaterialVertexAttributeMap& map = *mesh.getMaterialVertexAttributeMap(b);
      out << "batch " << b << " ABAT " << mesh.getBatchSegmentCount(b) << " " << mesh.getBatch(b).StaticSegmentCount
          << " " << 30 * getNbVertexAttributeMapsDataSize(map) << " " << b;
      const unsigned char* entries = map.get(0, 0)->getEntries();
      for (int k = 0; k < 30; ++k) out << " " << int(entries[k]);
      out << "\n";
      // Segments are listed by position within the batch, not by id. For the solid batch of
      // makeMesh the ids therefore come out as 3, 4, 2.
      for (uint32_t p = 0; p < mesh.getBatchSegmentCount(b); ++p) {
        const CBatchMesh::SSegment* s = mesh.getSegment(b, p);
        out << "segment " << s->Id << " " << box(*s->Box) << " " << s->FirstIndex << " " << s->EndIndex << " "
            << s->ReservedEndIndex << " " << int(s->Visible) << " " << s->RenderingLayer << " " << s->FirstVertex
            << " " << s->EndVertex << " " << s->ReservedEndVertex << "\n";
      }
    }
    (void)streaming;
    return out.str();
  }

  // The outside tools need a real file, so the archive and the Python script are written here.
  kestrtest::TempDataFolder folder;
  // Being a member, the double installs its hooks before the test body runs and removes them when
  // the fixture is destroyed, after TearDown.
  SMaterialsDouble materials;
  intrusive_ptr<video::CMaterial> solid, glass;
};

TEST_F(BatchMeshFileTest, OutsideToolsReadTheArchiveInBothByteOrders) {
  intrusive_ptr<CBatchMesh> mesh = makeMesh();
  for (os::E_ENDIAN endian : {os::EE_LITTLE, os::EE_BIG}) {
    SCOPED_TRACE(endian);
    const Bytes zip = save(*mesh, endian, true);
    folder.write("batch.zip", zip);
    const std::string path = folder.file("batch.zip");
    EXPECT_EQ(0, kestrtest::runCommand("unzip -tq '" + path + "' > /dev/null"));
    // Members stored ("stor"), in the order they were added.
    const std::string listing = runOutput("zipinfo '" + path + "'");
    std::vector<std::string> names;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
      // This skips the heading and the totals of the listing. A compressed member would be skipped
      // too and then be missing from the names compared below, so the test still fails for it.
      if (line.find(" stor ") == std::string::npos) continue;
      EXPECT_EQ(std::string::npos, line.find("defN")) << line;
      // The name is the last word of a zipinfo line, which works because no member name contains a
      // space.
      names.push_back(line.substr(line.rfind(' ') + 1));
    }
    EXPECT_EQ((std::vector<std::string>{"header.bin", "segments_table.bin", "segment_streaming_info.bin",
                                        "batch_info.bin", "segments_info.bin", "batch_data.bin"}),
              names);

    folder.write("read.py", std::string(PythonReader));
    const std::string printed = runOutput("python3 '" + folder.file("read.py") + "' '" + path + "'");
    // The script prints the streaming lines last, so the first "stream" splits its output into the
    // part compared as text and the part checked against the geometry.
    const std::string streamLines = printed.substr(printed.find("stream"));
    EXPECT_EQ(expectedLines(*mesh, endian == os::EE_BIG, true), printed.substr(0, printed.find("stream")));

    // Streaming offsets, little-endian in both forms: each batch's first segment at the
    // start of its vertex data and of its index data in "batch_data.bin"; the next ones
    // after the previous segment's vertices and indices.
    Members members = readMembers(zip);
    // Streaming offsets count from the start of this member, not from the start of a batch's
    // record, so they index it directly for both batches.
    const Bytes& data = member(members, "batch_data.bin");
    std::istringstream in(streamLines);
    for (uint32_t b = 0; b < mesh->getMeshBufferCount(); ++b) {
      const CMeshBuffer& buffer = *mesh->getMeshBuffer(b);
      // Bytes of one vertex, which turns the vertex numbers of a segment into byte offsets: its
      // data starts stride * FirstVertex bytes into the batch's vertices.
      const uint32_t stride = io::getVertexStreamsStride(buffer.getVertexStreams());
      // The batch's record as the mesh-buffer writer gives it alone: its vertex data
      // starts after the first reported size.
      io::CMemoryWriteFile alone(256);
      unsigned int before = 0, between = 0;
      ASSERT_TRUE(io::save(buffer, &alone, false, before, between));
      const unsigned char* vertices = alone.getBuffer() + before;
      const uint16_t* indices =
          static_cast<const uint16_t*>(buffer.getPrimitiveStream().IndexBuffer->map(video::EBRMA_READ));
      // The pairs are read in step with batch and position, so this also checks that the entries
      // are stored in that order and not by id.
      for (uint32_t p = 0; p < mesh->getBatchSegmentCount(b); ++p) {
        const CBatchMesh::SSegment* s = mesh->getSegment(b, p);
        std::string word;
        uint32_t vertexOffset = 0, indexOffset = 0;
        in >> word >> vertexOffset >> indexOffset;
        ASSERT_EQ("stream", word);
        // These two bounds come before the comparisons because the offsets were read from the
        // archive, and the code below uses them to reach into data. An index takes 2 bytes, hence
        // the factor in the second one.
        ASSERT_LE(size_t(vertexOffset) + stride * (s->EndVertex - s->FirstVertex), data.size());
        ASSERT_LE(size_t(indexOffset) + 2 * (s->EndIndex - s->FirstIndex), data.size());
        if (endian == os::EE_LITTLE) {
          // The indices are compared as they stand in the whole batch's index buffer, so they
          // count from the batch's first vertex and not from the segment's.
          EXPECT_EQ(0, std::memcmp(&data[vertexOffset], vertices + stride * s->FirstVertex,
                                   stride * (s->EndVertex - s->FirstVertex)));
          EXPECT_EQ(0, std::memcmp(&data[indexOffset], indices + s->FirstIndex, 2 * (s->EndIndex - s->FirstIndex)));
        } else {
          // In the big-endian form the bytes can't be compared directly with those in memory. Only
          // the segment's first index is checked, put together high byte first: 00 04 gives 4.
          uint16_t first = uint16_t(data[indexOffset] << 8 | data[indexOffset + 1]);
          EXPECT_EQ(indices[s->FirstIndex], first);
        }
      }
      buffer.getPrimitiveStream().IndexBuffer->unmap();
    }
  }
  // Without the streaming flag the member is left out.
  Members plain = readMembers(save(*mesh, os::EE_LITTLE, false));
  EXPECT_EQ(5u, plain.size());
  for (const auto& m : plain) EXPECT_NE("segment_streaming_info.bin", m.first);
}

TEST_F(BatchMeshFileTest, LoadKeepsEverySegmentAtItsIdAndSavesTheSameMembersAgain) {
  intrusive_ptr<CBatchMesh> mesh = makeMesh();
  // The solid batch, sorted first, starts with segment 3: sorting moved the dynamic
  // segment 2 behind the static ones.
  ASSERT_EQ(3u, mesh->getSegment(0, 0)->Id);
  const Bytes little = save(*mesh, os::EE_LITTLE, true);
  const Bytes swapped = save(*mesh, os::EE_BIG, true);
  // Both byte orders have to give the same mesh, so a single set of checks runs over the two
  // archives.
  for (const Bytes* zip : {&little, &swapped}) {
    SCOPED_TRACE(zip == &little ? "little" : "swapped");
    // Cleared for each archive, so the list checked below holds the requests of one load only:
    // index 0, then 1, one for each batch.
    materials.Asked.clear();
    intrusive_ptr<CBatchMesh> back = load(withMaterials(*zip));
    ASSERT_EQ(2u, back->getMeshBufferCount());
    EXPECT_EQ((std::vector<int>{0, 1}), materials.Asked);
    ASSERT_EQ(mesh->getSegmentCount(), back->getSegmentCount());
    for (uint32_t id = 0; id < mesh->getSegmentCount(); ++id) {
      const CBatchMesh::SSegment* a = mesh->getSegment(id);
      const CBatchMesh::SSegment* b = back->getSegment(id);
      // Looking a segment up by id goes through the table while records are stored by position, so
      // this fails if the table and the records disagree. Id 4, for example, sits at position 1 of
      // batch 0.
      EXPECT_EQ(id, b->Id);
      EXPECT_EQ(mesh->getSegmentTable()[id].Batch, back->getSegmentTable()[id].Batch);
      EXPECT_EQ(mesh->getSegmentTable()[id].Position, back->getSegmentTable()[id].Position);
      EXPECT_EQ(*a->Box, *b->Box);
      // A loaded segment stands on its own: it owns its box, has no source and points to the table
      // of the mesh it was loaded into, not to that of the mesh that was saved.
      EXPECT_TRUE(b->OwnsBox);
      EXPECT_EQ(nullptr, b->Source);
      EXPECT_EQ(&back->getSegmentTable(), b->Table);
      EXPECT_EQ(a->FirstIndex, b->FirstIndex);
      EXPECT_EQ(a->EndIndex, b->EndIndex);
      EXPECT_EQ(a->FirstVertex, b->FirstVertex);
      EXPECT_EQ(a->EndVertex, b->EndVertex);
      EXPECT_EQ(a->RenderingLayer, b->RenderingLayer);
      EXPECT_EQ(trianglePositions(*mesh, id), trianglePositions(*back, id));
    }
    for (uint32_t b = 0; b < 2; ++b) {
      // The same object is expected, not an equal one, because the double hands out the very
      // materials of the saved mesh.
      EXPECT_EQ(mesh->getMaterial(b), back->getMaterial(b));
      EXPECT_EQ(mesh->getBatch(b).StaticSegmentCount, back->getBatch(b).StaticSegmentCount);
      EXPECT_EQ(0, std::memcmp(mesh->getMaterialVertexAttributeMap(b)->get(0, 0)->getEntries(),
                               back->getMaterialVertexAttributeMap(b)->get(0, 0)->getEntries(), 30));
    }
    EXPECT_EQ(mesh->getStaticBoundingBox(), back->getStaticBoundingBox());
    EXPECT_EQ(mesh->getDynamicBatchCount(), back->getDynamicBatchCount());
    // Written again in the same order: the same members, byte for byte.
    EXPECT_EQ(readMembers(*zip), readMembers(save(*back, zip == &little ? os::EE_LITTLE : os::EE_BIG, true)));
  }
  // The double lives through both rounds of the loop, so these are totals: one database opened and
  // closed for each of the two loads.
  EXPECT_EQ(2, materials.Opened);
  EXPECT_EQ(2, materials.Closed);
}

TEST_F(BatchMeshFileTest, WithoutTheMaterialsMemberTheGeometryLoadsAndOneLineSaysWhy) {
  intrusive_ptr<CBatchMesh> mesh = makeMesh();
  // Capturing starts after makeMesh, so only lines logged from here on are counted.
  kestrtest::EngineLogCapture log;
  intrusive_ptr<CBatchMesh> back = load(save(*mesh, os::EE_LITTLE, false));
  EXPECT_EQ(1, log.count("materials.bdae")) << log.all();
  EXPECT_EQ(0, materials.Opened);
  ASSERT_EQ(2u, back->getMeshBufferCount());
  // Without materials the attribute maps are missing as well, so code that uses a mesh loaded this
  // way has to expect null for both.
  EXPECT_EQ(nullptr, back->getMaterial(0));
  EXPECT_EQ(nullptr, back->getMaterialVertexAttributeMap(1));
  for (uint32_t id = 0; id < mesh->getSegmentCount(); ++id)
    EXPECT_EQ(trianglePositions(*mesh, id), trianglePositions(*back, id));
}

TEST_F(BatchMeshFileTest, ADamagedArchiveLeavesTheMeshEmptyWithALogLine) {
  intrusive_ptr<CBatchMesh> mesh = makeMesh();
  // Little-endian because put16 and put32 write that order, and with the materials member so that
  // the damage is the only thing wrong with the archive.
  const Members good = readMembers(withMaterials(save(*mesh, os::EE_LITTLE, false)));
  // The solid batch comes first in "batch_info.bin" and "segments_info.bin"; its first
  // record is segment 3, at position 0.
  const size_t batch0 = 0, segment3 = 0;
  struct SCase {
    const char* Name;
    std::function<void(Members&)> Damage;
  };
  // Offsets in header.bin: 28 dynamic batches, 32 batches, 36 segments, 40 stride. In
  // batch_info.bin: 4 segment count, 6 static count, 8 map size. A table entry takes 8 bytes,
  // batch then position, so 8 * 4 + 4 is the position of id 4. A segment record takes 49 bytes: id
  // at 0, reserved index end at 36, vertex end at 45, reserved vertex end at 47. The good archive
  // has 2 batches and 5 segments, so counts of 3 and 6 are just one too many.
  const std::vector<SCase> cases = {
      {"segment count past the table", [](Members& m) { put32(member(m, "header.bin"), 36, 6); }},
      {"batch count past the records", [](Members& m) { put32(member(m, "header.bin"), 32, 3); }},
      {"huge segment count", [](Members& m) { put32(member(m, "header.bin"), 36, 0xFFFFFFF0u); }},
      {"dynamic batches past the batches", [](Members& m) { put32(member(m, "header.bin"), 28, 3); }},
      {"stride of other records", [](Members& m) { put32(member(m, "header.bin"), 40, 48); }},
      {"batch claims more segments", [&](Members& m) { put16(member(m, "batch_info.bin"), batch0 + 4, 4); }},
      {"static count past the batch", [&](Members& m) { put16(member(m, "batch_info.bin"), batch0 + 6, 4); }},
      {"attribute map size", [&](Members& m) { put16(member(m, "batch_info.bin"), 8, 60); }},
      {"id past the table", [&](Members& m) { put32(member(m, "segments_info.bin"), segment3, 9); }},
      {"id of the other batch", [&](Members& m) { put32(member(m, "segments_info.bin"), segment3, 0); }},
      {"two records of one id",
       [&](Members& m) { put32(member(m, "segments_info.bin"), segment3 + 49 + 49, 3); }},
      {"table entry elsewhere", [](Members& m) { put32(member(m, "segments_table.bin"), 8 * 4 + 4, 0); }},
      {"table batch past the batches", [](Members& m) { put32(member(m, "segments_table.bin"), 0, 7); }},
      {"index range past the indices", [&](Members& m) { put32(member(m, "segments_info.bin"), segment3 + 36, 999); }},
      {"end before first vertex", [&](Members& m) { put16(member(m, "segments_info.bin"), segment3 + 49 + 45, 0); }},
      {"vertex range past the vertices",
       [&](Members& m) { put16(member(m, "segments_info.bin"), segment3 + 47, 300); }},
      {"index past the vertices",
       [](Members& m) {
         // Low byte first, the two bytes give index 255, more than the vertices of this small
         // batch. The ranges in the segment records stay correct, so only a check of the index
         // values themselves can notice it.
         Bytes& d = member(m, "batch_data.bin");
         d[d.size() - 2] = 0xFF;  // the last index of the last batch
         d[d.size() - 1] = 0x00;
       }},
      {"short geometry", [](Members& m) { member(m, "batch_data.bin").resize(40); }},
      {"short segment records", [](Members& m) { member(m, "segments_info.bin").resize(100); }},
      {"no header", [](Members& m) { m.erase(m.begin()); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case damages its own copy, so the cases don't add up and good can still be loaded
    // afterwards.
    Members damaged = good;
    c.Damage(damaged);
    // A new capture for each case, so the count of one line belongs to this load alone.
    kestrtest::EngineLogCapture log;
    intrusive_ptr<CBatchMesh> back = load(writeMembers(damaged));
    EXPECT_EQ(1, log.count("Bad batch mesh archive")) << log.all();
    EXPECT_EQ(0u, back->getMeshBufferCount());
    EXPECT_EQ(0u, back->getSegmentCount());
  }
  // The undamaged members load.
  EXPECT_EQ(2u, load(writeMembers(good))->getMeshBufferCount());
  // A load replaces what the mesh held.
  intrusive_ptr<CBatchMesh> twice = load(writeMembers(good));
  // A file of zero bytes is no archive at all. The load fails, and the two batches from the load
  // before must be gone, not left in place.
  io::IReadFile* again = io::createMemoryReadFile(nullptr, 0, "empty", false);
  twice->load(again, driver, nullptr, nullptr, nullptr);
  again->drop();
  EXPECT_EQ(0u, twice->getMeshBufferCount());
}

TEST_F(BatchMeshFileTest, ByteswapReversesEveryFloatOfAVectorAndABox) {
  core::aabbox3d<float> box(1, -2, 3.5f, 4, 5, 6);
  core::aabbox3d<float> twice = box;
  // Swaps in place, so the second call below has to restore the box exactly. The first and the
  // last of the six floats are checked in between, as a swap that did nothing would pass the round
  // trip too.
  os::byteswap<float>(twice);
  EXPECT_EQ(os::byteswap(1.0f), twice.MinEdge.X);
  EXPECT_EQ(os::byteswap(6.0f), twice.MaxEdge.Z);
  os::byteswap<float>(twice);
  EXPECT_EQ(box, twice);
  uint32_t bits;
  // 1.0f has the bits 0x3F800000, which reversed are 0x0000803F. The bits are copied out with
  // memcpy, since a conversion to an integer would change the value instead of showing its bytes.
  const float one = os::byteswap(1.0f);
  std::memcpy(&bits, &one, 4);
  EXPECT_EQ(0x0000803Fu, bits);
  EXPECT_EQ(0x3412u, os::byteswap(uint16_t(0x1234)));
}

}  // namespace

namespace {

// The sample archives of the fuzz seeds load whole, materials included.
TEST(BatchMeshSamplesTest, EverySampleArchiveLoadsWhole) {
  // This test doesn't use the fixture, so it starts and ends the engine itself and drops its own
  // driver.
  strova::init();
  kestrtest::CRecordingVideoDriver* driver =
      new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_DRAWING);
  {
    // The samples and the meshes live in this inner block so that they are released before the
    // driver is dropped and the engine ends.
    kestrtest::CBatchMeshSamples samples(driver);
    intrusive_ptr<CBatchMesh> mesh = samples.mesh();
    // Two byte orders, with and without streaming, with and without materials: eight archives of
    // one mesh.
    for (os::E_ENDIAN endian : {os::EE_LITTLE, os::EE_BIG})
      for (bool streaming : {false, true})
        for (bool materials : {false, true}) {
          const std::vector<uint8_t> zip = samples.archive(*mesh, endian, streaming, materials);
          intrusive_ptr<CBatchMesh> back = new CBatchMesh();
          io::IReadFile* file = io::createMemoryReadFile(zip.data(), long(zip.size()), "sample.zip", false);
          back->load(file, driver, nullptr, nullptr, nullptr);
          file->drop();
          EXPECT_EQ(2u, back->getMeshBufferCount());
          EXPECT_EQ(5u, back->getSegmentCount());
          // Without the materials member the load still succeeds and only the material is null;
          // with it, the batch gets the same material object as the sample mesh.
          EXPECT_EQ(materials ? mesh->getMaterial(1) : nullptr, back->getMaterial(1));
        }
  }
  driver->drop();
  strova::exit();
}

}  // namespace

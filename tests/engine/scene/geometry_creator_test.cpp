// The procedural meshes: counts, every vertex and index against an independent python3
// model, the arrow's raised cone, and the counts that make no mesh.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scene/mesh/GeometryCreator.h"
#include "scene/mesh/MeshServiceHooks.h"
#include "scene/mesh/CMeshCache.h"
#include "support/EngineLogCapture.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/ImageTools.h"
#include "video/CVertexStreams.h"
#include "video/image/CImage.h"

using boost::intrusive_ptr;
using strova::core::dimension2d;
using strova::scene::CMesh;
using strova::scene::createArrowMesh;
using strova::scene::createConeMesh;
using strova::scene::createCubeMesh;
using strova::scene::createCylinderMesh;
using strova::scene::createHillPlaneMesh;
using strova::scene::createPlaneMesh;
using strova::scene::createSphereMesh;
using strova::scene::createTerrainMesh;
using strova::video::SColor;

namespace {

// Passed as the attribute mask to the mesh calls below, except the position-only sphere, whose
// mask is just 1.
const unsigned int kMask = 0x60003;  // position, texture coordinate 0, normal, colour 0

// One vertex as plain numbers, so a mesh read from its streams and one read from text can be
// compared field by field. The model text supplies its nine values per vertex in this same field
// order.
struct SVertex {
  float p[3], n[3], t[2];
  unsigned int c;
};

// Indices are widened from the 16-bit form in the mesh, so that both sources fill the same vector
// type and one equality check covers the whole list.
struct SGeometry {
  std::vector<SVertex> vertices;
  std::vector<unsigned int> indices;
};

// Finds one vertex's attribute by byte arithmetic: buffer start, plus the stream's offset, plus v
// strides. With a stride of 12, vertex 2 lies 24 bytes past the offset. The result is null when
// the attribute is absent or has no buffer, and otherwise points into the buffer's own memory, so
// it must not outlive the mesh.
const float* attributeAt(const strova::video::CVertexStreams& streams, strova::video::E_VERTEX_ATTRIBUTE a,
                         unsigned int v) {
  const strova::video::SVertexStream* s = streams.getStream(a);
  if (s == streams.getStreamsEnd() || !s->Buffer) return nullptr;
  const unsigned char* base = static_cast<const unsigned char*>(s->Buffer->getData());
  return reinterpret_cast<const float*>(base + s->Offset + v * s->Stride);
}

// Copies a mesh buffer out through attributeAt, so the result stays valid after a temporary mesh
// is gone. The position stream has to exist. Normals, texture coordinates and colours may be
// missing and then stay zero from the initialiser.
SGeometry readBuffer(const strova::scene::CMeshBuffer& buffer) {
  SGeometry g;
  const strova::video::CVertexStreams& streams = *buffer.getVertexStreams();
  for (unsigned int v = 0; v < streams.getVertexCount(); ++v) {
    SVertex out = {};
    const float* p = attributeAt(streams, strova::video::EVA_POSITION, v);
    const float* n = attributeAt(streams, strova::video::EVA_NORMAL, v);
    const float* t = attributeAt(streams, strova::video::EVA_TEXCOORD0, v);
    const float* c = attributeAt(streams, strova::video::EVA_COLOR0, v);
    for (int k = 0; k < 3; ++k) out.p[k] = p[k];
    if (n)
      for (int k = 0; k < 3; ++k) out.n[k] = n[k];
    if (t)
      for (int k = 0; k < 2; ++k) out.t[k] = t[k];
    // The colour is four packed bytes behind a float pointer. Copying the bytes keeps the exact
    // bit pattern, which converting a float value would not.
    if (c) std::memcpy(&out.c, c, 4);
    g.vertices.push_back(out);
  }
  const strova::video::CPrimitiveStream& ps = buffer.getPrimitiveStream();
  // The indices are read as 16-bit values from the start of the index buffer, so this helper suits
  // only meshes with that index type.
  const uint16_t* idx = static_cast<const uint16_t*>(ps.IndexBuffer->getData());
  g.indices.assign(idx, idx + ps.IndexCount);
  return g;
}

// Runs the script and parses what it prints into meshes by name. A failed run is only noted here
// and parsing goes on with whatever text came back, so the caller has to check the number of
// meshes before it looks one up.
std::map<std::string, SGeometry> pythonModel() {
  std::map<std::string, SGeometry> out;
  bool ok = false;
  std::vector<unsigned char> text = kestrtest::captureCommand(
      "python3 " + kestrtest::shellQuote(std::string(KESTR_SOURCE_DIR) + "/tests/engine/scene/geometry_oracle.py"),
      &ok);
  EXPECT_TRUE(ok);
  std::istringstream in(std::string(text.begin(), text.end()));
  std::string name;
  size_t v, i;
  // Each mesh starts with its name, vertex count and index count. Nine numbers per vertex follow
  // (three position, three normal, two texture, one colour), then the indices. The loop ends when
  // no further header can be read.
  while (in >> name >> v >> i) {
    SGeometry& g = out[name];
    g.vertices.resize(v);
    for (SVertex& x : g.vertices) {
      // Read as a double because a float keeps only 24 significant bits and would round a colour
      // such as 0xFF112233, while a double holds any 32-bit value exactly.
      double c;
      for (float& f : x.p) in >> f;
      for (float& f : x.n) in >> f;
      for (float& f : x.t) in >> f;
      in >> c;
      x.c = static_cast<unsigned int>(c);
    }
    g.indices.resize(i);
    for (unsigned int& k : g.indices) in >> k;
  }
  return out;
}

// Indices and colours must match exactly, floats within 2e-5. The size check comes first because
// the loop indexes both vertex lists by one counter. A failed ASSERT leaves only this function, so
// the calling test still goes on to its next mesh.
void expectSame(const SGeometry& got, const SGeometry& want, const char* what) {
  ASSERT_EQ(got.vertices.size(), want.vertices.size()) << what;
  ASSERT_EQ(got.indices, want.indices) << what;
  for (size_t v = 0; v < got.vertices.size(); ++v) {
    const SVertex& a = got.vertices[v];
    const SVertex& b = want.vertices[v];
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(a.p[k], b.p[k], 2e-5) << what << " position " << v;
      EXPECT_NEAR(a.n[k], b.n[k], 2e-5) << what << " normal " << v;
    }
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(a.t[k], b.t[k], 2e-5) << what << " uv " << v;
    EXPECT_EQ(a.c, b.c) << what << " colour " << v;
  }
}

// Each test gets a new driver. As a fixture member it outlives the meshes held in the test body,
// which are released when the body returns.
class GeometryCreator : public ::testing::Test {
 protected:
  kestrtest::CRecordingVideoDriver driver;
};

}  // namespace

TEST_F(GeometryCreator, CountsFollowTheTesselationAndTheSphereRepair) {
  struct SCase {
    const char* what;
    intrusive_ptr<CMesh> mesh;
    unsigned int vertices, indices;
  };
  const SColor white(0xFFFFFFFFu);
  // The counts follow simple formulas. A cone of n steps has 2n+2 vertices and 12n indices, a
  // closed cylinder 4n+2 and 24n, an x by y sphere (x+1)*y+2 and 6xy, and a hill plane (x+1)*(y+1)
  // and 6xy. A 1x1 sphere is raised to 2x2, giving 3*2+2 = 8. In the two large spheres the bigger
  // count is cut until (x+1)*y stays below 32768: 300x200 becomes 162x200 (163*200 = 32600) and
  // 100x400 becomes 100x324 (101*324 = 32724).
  const SCase cases[] = {
      {"plane", createPlaneMesh(kMask, &driver, 1, white), 4, 6},
      {"cube", createCubeMesh(kMask, &driver, 1), 24, 36},
      {"sphere 1x1", createSphereMesh(kMask, &driver, 1, 1, 1), 8, 24},
      {"sphere 300x200", createSphereMesh(kMask, &driver, 1, 300, 200), 163 * 200 + 2, 6 * 162 * 200},
      {"sphere 100x400", createSphereMesh(kMask, &driver, 1, 100, 400), 101 * 324 + 2, 6 * 100 * 324},
      {"cone 4", createConeMesh(kMask, &driver, 1, 1, 4, white, white, 0), 10, 48},
      {"cylinder 1 open", createCylinderMesh(kMask, &driver, 1, 1, 1, white, false, 0), 5, 18},
      {"cylinder 1 closed", createCylinderMesh(kMask, &driver, 1, 1, 1, white, true, 0), 6, 24},
      {"cylinder 6 closed", createCylinderMesh(kMask, &driver, 1, 1, 6, white, true, 0), 26, 144},
      {"hill 3x2", createHillPlaneMesh(kMask, &driver, dimension2d<float>(1, 1), dimension2d<unsigned>(3, 2), nullptr,
                                       nullptr, 1, dimension2d<float>(1, 1), dimension2d<float>(1, 1)),
       12, 36},
      {"hill 255x255", createHillPlaneMesh(kMask, &driver, dimension2d<float>(1, 1), dimension2d<unsigned>(255, 255),
                                           nullptr, nullptr, 1, dimension2d<float>(1, 1), dimension2d<float>(1, 1)),
       65536, 6 * 255 * 255},
  };
  for (const SCase& c : cases) {
    // Checked before the buffer is fetched, since a refused mesh is a null pointer.
    ASSERT_TRUE(c.mesh) << c.what;
    ASSERT_EQ(c.mesh->getMeshBufferCount(), 1u) << c.what;
    intrusive_ptr<strova::scene::CMeshBuffer> b = c.mesh->getMeshBuffer(0);
    EXPECT_EQ(b->getVertexStreams()->getVertexCount(), c.vertices) << c.what;
    EXPECT_EQ(b->getPrimitiveStream().IndexCount, c.indices) << c.what;
    EXPECT_EQ(b->getPrimitiveStream().VertexEnd, c.vertices) << c.what;
    // Two bytes per index. The 255x255 hill has 256*256 = 65536 vertices, so its highest index,
    // 65535, is the last one that fits.
    EXPECT_EQ(b->getPrimitiveStream().IndexBuffer->getSize(), 2 * c.indices) << c.what;
    EXPECT_EQ(b->getPrimitiveStream().IndexBuffer->getUsage(), static_cast<strova::video::E_BUFFER_USAGE>(4));
    // A count left above zero would mean that the creator had mapped the buffer for writing and
    // not unmapped it.
    EXPECT_EQ(b->getPrimitiveStream().IndexBuffer->getMapCount(), 0u) << c.what;
    // The table holds the only reference, so the creator kept none for itself.
    EXPECT_EQ(c.mesh->getReferenceCount(), 1) << c.what;
  }
}

TEST_F(GeometryCreator, VerticesAndIndicesMatchAPythonModel) {
  const std::map<std::string, SGeometry> model = pythonModel();
  // Guards the lookups below: a script that failed leaves the map short, and at() would then
  // throw.
  ASSERT_EQ(model.size(), 4u);
  // The arguments have to agree with the ones geometry_oracle.py uses, so change both together.
  // The temporary mesh lives until the end of the whole statement, long enough for readBuffer to
  // copy it.
  expectSame(readBuffer(*createConeMesh(kMask, &driver, 1.5f, 3.0f, 4, SColor(0xFF112233u), SColor(0xFF445566u), 0.5f)
                             ->getMeshBuffer(0)),
             model.at("cone"), "cone");
  expectSame(readBuffer(*createCylinderMesh(kMask, &driver, 1.0f, 2.0f, 3, SColor(0xFF00FF00u), true, 0.25f)
                             ->getMeshBuffer(0)),
             model.at("cylinder"), "cylinder");
  // Tile size, tile count, hill count and texture repeat all differ between the two axes, so a
  // swapped axis shows up as a mismatch.
  expectSame(readBuffer(*createHillPlaneMesh(kMask, &driver, dimension2d<float>(1.5f, 2.0f),
                                             dimension2d<unsigned>(3, 2), nullptr, nullptr, 2.0f,
                                             dimension2d<float>(1, 2), dimension2d<float>(2, 3))
                             ->getMeshBuffer(0)),
             model.at("hill"), "hill");
  expectSame(readBuffer(*createSphereMesh(kMask, &driver, 2.0f, 6, 4)->getMeshBuffer(0)), model.at("sphere"),
             "sphere");
}

// Checks hand-picked values for the simple shapes, then the smaller attribute mask, the flat hill
// plane and the terrain call that has no images.
TEST_F(GeometryCreator, PlaneCubeAndBoxes) {
  intrusive_ptr<CMesh> plane = createPlaneMesh(kMask, &driver, 2, SColor(0xFF0000FFu));
  // A plane of size 2 is centred on the origin, so it reaches from -1 to 1 in x and z and has no
  // height.
  EXPECT_EQ(plane->getBoundingBox().MinEdge, strova::core::vector3df(-1, 0, -1));
  EXPECT_EQ(plane->getBoundingBox().MaxEdge, strova::core::vector3df(1, 0, 1));
  SGeometry g = readBuffer(*plane->getMeshBuffer(0));
  // Two triangles that share the diagonal from corner 0 to corner 2. The order of the corners sets
  // the side they face.
  EXPECT_EQ(g.indices, (std::vector<unsigned int>{0, 2, 1, 0, 3, 2}));
  EXPECT_EQ(g.vertices[1].t[0], 1.0f);
  EXPECT_EQ(g.vertices[1].t[1], 0.0f);
  EXPECT_EQ(g.vertices[3].c, 0xFF0000FFu);

  intrusive_ptr<CMesh> cube = createCubeMesh(kMask, &driver, 4);
  g = readBuffer(*cube->getMeshBuffer(0));
  EXPECT_EQ(cube->getBoundingBox().MinEdge, strova::core::vector3df(-2, -2, -2));
  // The cube keeps four vertices per face, so face 1 starts at vertex 4 and its second corner is
  // vertex 5. Size 4 times one half gives 2.
  EXPECT_EQ(g.vertices[5].p[0], 2.0f);  // face 1, second corner (½, ½, −½)
  EXPECT_EQ(g.vertices[5].p[1], 2.0f);
  EXPECT_EQ(g.vertices[5].p[2], -2.0f);
  EXPECT_EQ(g.vertices[5].n[0], 1.0f);
  // Six indices per face put the last face, number 5, at index 30, and its vertices start at 5*4 =
  // 20.
  EXPECT_EQ(std::vector<unsigned int>(g.indices.begin() + 30, g.indices.end()),
            (std::vector<unsigned int>{20, 21, 22, 20, 22, 23}));

  // Only the mask's attributes exist: a position-only sphere has no normals to write.
  intrusive_ptr<CMesh> bare = createSphereMesh(1, &driver, 1, 4, 4);
  const strova::video::CVertexStreams& streams = *bare->getMeshBuffer(0)->getVertexStreams();
  EXPECT_EQ(streams.getAttributeMask(), 1u);
  // Twelve bytes are three floats, so nothing else is interleaved with the position.
  EXPECT_EQ(streams.getStreams()[0].Stride, 12u);

  // A flat hill plane whatever its hill counts.
  g = readBuffer(*createHillPlaneMesh(kMask, &driver, dimension2d<float>(1, 1), dimension2d<unsigned>(4, 4), nullptr,
                                      nullptr, 0, dimension2d<float>(3, 3), dimension2d<float>(1, 1))
                      ->getMeshBuffer(0));
  // An exact comparison works even where a sine times zero comes out as negative zero, because
  // that equals 0.0f.
  for (const SVertex& v : g.vertices) EXPECT_EQ(v.p[1], 0.0f);
  // With null for both leading arguments the terrain creator returns no mesh.
  EXPECT_TRUE(createTerrainMesh(nullptr, nullptr, dimension2d<float>(1, 1), 1, &driver, dimension2d<int>(1, 1), false) ==
              nullptr);
}

TEST_F(GeometryCreator, TheArrowRaisesItsConeAndKeepsTheCylinderBox) {
  // Buffer 0 is the cylinder with 4 steps and buffer 1 the cone with 8. The full height is 3 and
  // the cylinder takes 2 of it, which leaves a cone of height 1 that has to be lifted by 2.
  intrusive_ptr<CMesh> arrow =
      createArrowMesh(kMask, &driver, 4, 8, 3.0f, 2.0f, 0.5f, 1.0f, SColor(0xFF0000FFu), SColor(0xFFFF0000u));
  ASSERT_TRUE(arrow);
  ASSERT_EQ(arrow->getMeshBufferCount(), 2u);
  // The box ends at the cylinder's top, 2, although the cone's apex is at 3, so it can't be used
  // as the extent of the whole arrow.
  EXPECT_EQ(arrow->getBoundingBox().MaxEdge.Y, 2.0f);
  EXPECT_NEAR(arrow->getBoundingBox().MaxEdge.X, 0.5f, 1e-6);
  SGeometry cone = readBuffer(*arrow->getMeshBuffer(1));
  // 2*8+2 vertices: the ring fills 0 to 15, the apex is 16 and the base centre 17.
  ASSERT_EQ(cone.vertices.size(), 18u);
  EXPECT_EQ(cone.vertices[0].p[1], 2.0f);   // ring at the cylinder's top
  EXPECT_EQ(cone.vertices[16].p[1], 3.0f);  // apex at the full height
  EXPECT_EQ(cone.vertices[0].c, 0xFFFF0000u);
  EXPECT_EQ(cone.vertices[17].c, 0xFF0000FFu);  // base centre in the first colour
  EXPECT_EQ(readBuffer(*arrow->getMeshBuffer(0)).vertices[0].c, 0xFF0000FFu);
}

TEST_F(GeometryCreator, CountsThatCannotMakeAMeshGiveNoneAndAnErrorLine) {
  // Created before the calls so that it catches the line each of them writes.
  kestrtest::EngineLogCapture log;
  const SColor white(0xFFFFFFFFu);
  EXPECT_FALSE(createConeMesh(kMask, &driver, 1, 1, 0, white, white, 0));
  EXPECT_FALSE(createCylinderMesh(kMask, &driver, 1, 1, 0, white, true, 0));
  EXPECT_FALSE(createArrowMesh(kMask, &driver, 0, 4, 2, 1, 1, 1, white, white));
  EXPECT_FALSE(createArrowMesh(kMask, &driver, 4, 0, 2, 1, 1, 1, white, white));
  const dimension2d<float> one(1, 1);
  EXPECT_FALSE(createHillPlaneMesh(kMask, &driver, one, dimension2d<unsigned>(0, 4), nullptr, nullptr, 1, one, one));
  EXPECT_FALSE(createHillPlaneMesh(kMask, &driver, one, dimension2d<unsigned>(4, 0), nullptr, nullptr, 1, one, one));
  // 257*256 = 65792 vertices, more than 16-bit indices can address. The neighbouring 255x255 is
  // the largest square that works.
  EXPECT_FALSE(
      createHillPlaneMesh(kMask, &driver, one, dimension2d<unsigned>(256, 255), nullptr, nullptr, 1, one, one));
  // Adding one to each count wraps to 0 in 32 bits, so a limit checked only on the wrapped product
  // would let this through.
  EXPECT_FALSE(createHillPlaneMesh(kMask, &driver, one, dimension2d<unsigned>(0xFFFFFFFFu, 0xFFFFFFFFu), nullptr,
                                   nullptr, 1, one, one));
  // One line for each of the eight calls. An arrow that fails on one of its two parts also reports
  // just once.
  EXPECT_EQ(log.count("no mesh"), 8);
}

TEST_F(GeometryCreator, TheMeshCacheMakesItsSpheresAndHillsThroughTheCreator) {
  // The hooks are shared by the whole process, so they go back to their defaults before the cache
  // relies on them.
  strova::scene::detail::resetMeshServiceHooks();
  strova::scene::CMeshCache cache(&driver);
  intrusive_ptr<strova::scene::IAnimatedMesh> ball = cache.addSphereMesh(kMask, "ball", 2, 8, 6);
  ASSERT_TRUE(ball);
  // An 8 by 6 sphere has 9 columns of 6 vertices and two poles, 56 in all.
  EXPECT_EQ(ball->getMesh(0)->getMeshBuffer(0)->getVertexStreams()->getVertexCount(), 9u * 6 + 2);
  EXPECT_NEAR(ball->getBoundingBox().MaxEdge.Y, 2.0f, 1e-6);
  EXPECT_TRUE(cache.addArrowMesh(kMask, "arrow", SColor(0xFFFFFFFFu), SColor(0xFFFFFFFFu), 4, 8, 2, 1, 0.1f, 0.3f));
  EXPECT_FALSE(cache.addArrowMesh(kMask, "flat arrow", SColor(0xFFFFFFFFu), SColor(0xFFFFFFFFu), 0, 8, 2, 1, 0.1f,
                                  0.3f));
  // Only the ball and the first arrow are stored. The arrow whose cylinder has no steps makes no
  // mesh and leaves no entry under its name.
  EXPECT_EQ(cache.getMeshCount(), 2u);
}

/*
 * Builds small meshes from raw vertex and index bytes or from triangle lists, wraps them in a flat
 * selector or an octree selector, and checks what the triangle queries return. Three helpers run
 * the whole-set, box and segment queries, and each also checks that the returned number equals the
 * count written back. Expected answers come from hand-picked triangles, from glm matrices, or from
 * a brute-force loop that judges the flat selector, which in turn judges the octree. Selectors are
 * made with new and released with drop(). Node tests call updateAbsolutePosition after changing a
 * node, before they build or query anything that depends on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <random>
#include <vector>

#include "SceneManagerFixture.h"
#include "SelectorMeshes.h"
#include "scene/select/COctTreeTriangleSelector.h"
#include "scene/select/CTriangleSelector.h"
#include "support/EngineLogCapture.h"
#include "video/CVertexStreams.h"

using namespace scenetest;
using strova::core::line3df;
using strova::core::triangle3df;
using strova::scene::COctTreeTriangleSelector;
using strova::scene::CTriangleSelector;
namespace video = strova::video;

namespace {

// Asks for one triangle more than the selector reports, so a surplus triangle would show up in the
// result and the array is never empty, even for a selector without triangles. The count starts at
// -1, which no valid answer equals. EXPECT_EQ takes count by reference, so it is compared after
// the call has filled it in.
std::vector<triangle3df> all(const strova::scene::ITriangleSelector& s, const CMatrix4<float>* m = nullptr) {
  std::vector<triangle3df> out(static_cast<size_t>(s.getTriangleCount()) + 1);
  int count = -1;
  EXPECT_EQ(s.getTriangles(out.data(), static_cast<int>(out.size()), count, m), count);
  out.resize(static_cast<size_t>(count));
  return out;
}

// Passes size on unchanged, even when it is zero or negative, while the vector keeps at least one
// element so that data() stays a usable pointer. The result is cut down to the count the selector
// wrote.
std::vector<triangle3df> inBox(const strova::scene::ITriangleSelector& s, const aabbox3df& box, int size,
                               const CMatrix4<float>* m = nullptr) {
  std::vector<triangle3df> out(static_cast<size_t>(std::max(size, 1)));
  int count = -1;
  EXPECT_EQ(s.getTriangles(out.data(), size, count, box, m), count);
  out.resize(static_cast<size_t>(count));
  return out;
}

// Follows the same rules as inBox, with a segment in place of the box.
std::vector<triangle3df> onSegment(const strova::scene::ITriangleSelector& s, const line3df& line, int size,
                                   const CMatrix4<float>* m = nullptr) {
  std::vector<triangle3df> out(static_cast<size_t>(std::max(size, 1)));
  int count = -1;
  EXPECT_EQ(s.getTriangles(out.data(), size, count, line, m), count);
  out.resize(static_cast<size_t>(count));
  return out;
}

// Hands out a raw pointer that the caller has to drop(). With baked false the selector follows the
// node when it moves later; with baked true it keeps the placement it was built with.
CTriangleSelector* flat(const boost::intrusive_ptr<kestrtest::CTestMesh>& mesh,
                        const strova::scene::ISceneNode* node = nullptr, bool baked = false) {
  return new CTriangleSelector(boost::intrusive_ptr<const strova::scene::IMesh>(mesh), node, baked);
}

triangle3df T(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz) {
  return triangle3df(vector3df(ax, ay, az), vector3df(bx, by, bz), vector3df(cx, cy, cz));
}

TEST(TriangleSelectorMesh, TriplesAreStoredReversedAndUnindexedBuffersGiveWholeTriples) {
  // Seven vertices P0..P6 at x = i.
  std::vector<float> p;
  // The x and y values i and i * i differ for each vertex and never put three of them on one line,
  // so a wrong or swapped corner shows up in the comparison.
  for (int i = 0; i < 7; ++i) p.insert(p.end(), {float(i), float(i * i), 1.0f});
  auto vertex = [&](int i) { return vector3df(float(i), float(i * i), 1.0f); };
  // Index 3 is left out on purpose: the second triple is 4, 5, 6, so a selector that ignored the
  // indices would return vertices 5, 4, 3 instead of 6, 5, 4.
  CTriangleSelector* indexed = flat(meshOf({kestrtest::triangleBuffer(p, {0, 1, 2, 4, 5, 6})}));
  ASSERT_EQ(indexed->getTriangleCount(), 2);
  EXPECT_EQ(all(*indexed)[0], triangle3df(vertex(2), vertex(1), vertex(0)));
  EXPECT_EQ(all(*indexed)[1], triangle3df(vertex(6), vertex(5), vertex(4)));
  indexed->drop();

  CTriangleSelector* unindexed = flat(meshOf({kestrtest::triangleBuffer(p)}));  // 7 vertices drawn
  // Seven vertices make 7 / 3 = 2 whole triples, and vertex 6 is left over.
  ASSERT_EQ(unindexed->getTriangleCount(), 2);
  EXPECT_EQ(all(*unindexed)[1], triangle3df(vertex(5), vertex(4), vertex(3)));
  unindexed->drop();

  // Strips, and position streams of 1 or 5 components, add nothing; the buffers around
  // them still count.
  SBufferSpec strip;
  strip.positions = bytesOf(p);
  strip.indexCount = 7;
  strip.primitive = video::EPT_TRIANGLE_STRIP;
  // Copies the strip and then turns it back into a triangle list, so the component count is the
  // only reason left for this buffer to add nothing.
  SBufferSpec single = strip;
  single.primitive = video::EPT_TRIANGLES;
  single.components = 1;
  single.stride = 4;
  SBufferSpec five = single;
  five.components = 5;
  five.stride = 20;
  CTriangleSelector* mixed = flat(meshOf({specBuffer(strip), specBuffer(single), specBuffer(five),
                                          kestrtest::triangleBuffer(p, {3, 2, 1})}));
  // The last buffer's indices 3, 2, 1 come back reversed as 1, 2, 3. Getting exactly this one
  // triangle shows that the three buffers before it were passed over without ending the loop or
  // shifting the data.
  ASSERT_EQ(mixed->getTriangleCount(), 1);
  EXPECT_EQ(all(*mixed)[0], triangle3df(vertex(1), vertex(2), vertex(3)));
  mixed->drop();

  // A null mesh pointer is valid input and gives a selector with no triangles.
  CTriangleSelector* empty = new CTriangleSelector(boost::intrusive_ptr<const strova::scene::IMesh>(), nullptr, false);
  EXPECT_EQ(empty->getTriangleCount(), 0);
  empty->drop();
}

TEST(TriangleSelectorMesh, PositionsOfEveryComponentTypeAndCount) {
  struct Case {
    const char* name;
    unsigned short type;
    std::vector<uint8_t> bytes;  // three vertices
    unsigned short components, stride;
    vector3df first;  // vertex 0, which becomes the third point
  };
  // The values are chosen so that a wrong type gives a wrong number: 200 read as a signed byte
  // would be -56, 60000 read as a signed short would be -5536, and 70000 does not fit in 16 bits.
  // Each stride is the component count times the component size, for example 3 * 2 = 6 for shorts.
  const Case cases[] = {
      {"byte", video::EVAVT_BYTE, bytesOf(std::vector<int8_t>{-5, 6, 7, 0, 0, 0, 1, 1, 1}), 3, 3, {-5, 6, 7}},
      {"unsigned byte", video::EVAVT_UBYTE, bytesOf(std::vector<uint8_t>{200, 6, 7, 0, 0, 0, 1, 1, 1}), 3, 3,
       {200, 6, 7}},
      {"short 1000", video::EVAVT_SHORT, bytesOf(std::vector<int16_t>{1000, -1000, 3, 0, 0, 0, 1, 1, 1}), 3, 6,
       {1000, -1000, 3}},
      {"unsigned short", video::EVAVT_USHORT, bytesOf(std::vector<uint16_t>{60000, 1, 2, 0, 0, 0, 1, 1, 1}), 3, 6,
       {60000, 1, 2}},
      {"int", video::EVAVT_INT, bytesOf(std::vector<int32_t>{-70000, 1, 2, 0, 0, 0, 1, 1, 1}), 3, 12,
       {-70000, 1, 2}},
      {"unsigned int", video::EVAVT_UINT, bytesOf(std::vector<uint32_t>{70000, 1, 2, 0, 0, 0, 1, 1, 1}), 3, 12,
       {70000, 1, 2}},
      {"two floats give z 0", video::EVAVT_FLOAT, bytesOf(std::vector<float>{1.5f, 2.5f, 0, 0, 1, 1}), 2, 8,
       {1.5f, 2.5f, 0}},
      {"the fourth float is ignored", video::EVAVT_FLOAT,
       bytesOf(std::vector<float>{1, 2, 3, 9, 0, 0, 0, 9, 1, 1, 1, 9}), 4, 16, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SBufferSpec spec;
    spec.positions = c.bytes;
    spec.valueType = c.type;
    spec.components = c.components;
    spec.stride = c.stride;
    // No index data is set, so the count of 3 is the number of vertices to draw.
    spec.indexCount = 3;
    CTriangleSelector* s = flat(meshOf({specBuffer(spec)}));
    ASSERT_EQ(s->getTriangleCount(), 1) << c.name;
    EXPECT_EQ(all(*s)[0].pointC, c.first) << c.name;
    s->drop();
  }
}

// Indices are read by their type; a triangle whose index lies beyond the position data
// is left out, the others stay.
TEST(TriangleSelectorMesh, IndicesAreReadByTheirTypeAndOutOfRangeTrianglesAreSkipped) {
  // 70,000 vertices: vertex i at (i, 1, 2).
  std::vector<float> p;
  // Floats hold whole numbers up to 2^24 exactly, so the x value of a returned point names its
  // vertex without rounding.
  for (int i = 0; i < 70000; ++i) p.insert(p.end(), {float(i), 1.0f, 2.0f});
  struct Case {
    const char* name;
    unsigned short type;
    std::vector<uint8_t> indices;
    unsigned int count;
    std::vector<float> thirdPointX;  // i0 of each kept triple
  };
  // In the third case 65537 cut to 16 bits would become 1. In the fourth, 70000 is one past the
  // last vertex 69999, so the triple 4, 70000, 6 goes while 1, 2, 3 and 7, 8, 9 stay. In the last,
  // four indices exist although 600 are claimed, which leaves one whole triple.
  const Case cases[] = {
      // Three bytes exactly: reading them as 16-bit values would run past the buffer.
      {"u8", video::EIT_8BIT, {7, 8, 9}, 3, {7}},
      {"u16", video::EIT_16BIT, bytesOf(std::vector<uint16_t>{65535, 1, 2}), 3, {65535}},
      {"u32 above 65535", video::EIT_32BIT, bytesOf(std::vector<uint32_t>{65537, 69999, 3, 4, 5, 6}), 6, {65537, 4}},
      {"u32 past the vertices", video::EIT_32BIT, bytesOf(std::vector<uint32_t>{1, 2, 3, 4, 70000, 6, 7, 8, 9}), 9,
       {1, 7}},
      {"a count beyond the index data reads whole indices only", video::EIT_16BIT,
       bytesOf(std::vector<uint16_t>{10, 11, 12, 13}), 600, {10}},
  };
  for (const Case& c : cases) {
    SBufferSpec spec;
    spec.positions = bytesOf(p);
    spec.indices = c.indices;
    spec.indexType = c.type;
    spec.indexCount = c.count;
    CTriangleSelector* s = flat(meshOf({specBuffer(spec)}));
    const std::vector<triangle3df> got = all(*s);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.thirdPointX.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].pointC.X, c.thirdPointX[i]) << c.name;
    s->drop();
  }
  // Unindexed: the vertex count to draw runs past the data; whole triangles inside stay.
  SBufferSpec unindexed;
  // Four vertices are present but six are claimed. The second triple would need vertices 3, 4 and
  // 5, of which only 3 exists, so one triangle remains.
  unindexed.positions = bytesOf(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5});
  unindexed.indexCount = 6;
  CTriangleSelector* s = flat(meshOf({specBuffer(unindexed)}));
  EXPECT_EQ(s->getTriangleCount(), 1);
  s->drop();
}

TEST(TriangleSelectorMesh, QuantisedPositionsAreDecoded) {
  // Shorts q stand for offset + q * scale, per axis.
  SBufferSpec spec;
  // The middle vertex is all zeros and so decodes to the bare offset, which allows the exact
  // comparison of pointB below.
  spec.positions = bytesOf(std::vector<int16_t>{32767, -32767, 0, 0, 0, 0, 100, 200, -300});
  spec.valueType = video::EVAVT_SHORT;
  spec.stride = 6;
  spec.indexCount = 3;
  boost::intrusive_ptr<strova::scene::CMeshBuffer> buffer = specBuffer(spec);
  // Taken by reference, so the flag, scale and offset reach the buffer itself. They are set before
  // the selector is built from it.
  video::CVertexStreams& streams = *buffer->getVertexStreams();
  streams.setFlag(video::CVertexStreams::ESF_QUANTIZED_POSITION, true);
  const float s = 4.0f / 65535.0f;
  // Entry 0 holds the scale and entry 1 the offset. For x, 32767 * 4 / 65535 is about 2, so the
  // first vertex lands near 12; for z, -300 * 0.5 = -150 gives 30 - 150 = -120. A different scale
  // on each axis exposes a mix-up between them.
  streams.getScaleOffsets()[0] = vector3df(s, 2 * s, 0.5f);
  streams.getScaleOffsets()[1] = vector3df(10, 20, 30);
  CTriangleSelector* selector = flat(meshOf({buffer}));
  ASSERT_EQ(selector->getTriangleCount(), 1);
  const triangle3df t = all(*selector)[0];
  EXPECT_FLOAT_EQ(t.pointC.X, 10 + 32767 * s);
  EXPECT_FLOAT_EQ(t.pointC.Y, 20 - 32767 * 2 * s);
  EXPECT_FLOAT_EQ(t.pointC.Z, 30);
  EXPECT_EQ(t.pointB, vector3df(10, 20, 30));
  EXPECT_FLOAT_EQ(t.pointA.X, 10 + 100 * s);
  EXPECT_FLOAT_EQ(t.pointA.Z, 30 - 150);
  selector->drop();
}

TEST(TriangleSelectorQueries, BoxQueriesKeepWhatIsNotWhollyOutsideInStoredOrder) {
  std::vector<triangle3df> list;
  // Triangle i covers x from i to i + 0.5 and y and z from 0 to 1, so all ten lie inside the query
  // box and can be told apart by x.
  for (int i = 0; i < 10; ++i) list.push_back(T(float(i), 0, 0, float(i) + 0.5f, 1, 0, float(i), 0, 1));
  list.push_back(T(-1, -1, -1, -1, -2, -1, -1, -1, -2));  // touches the box at its min corner
  list.push_back(T(-1.01f, 0, 0, -2, 0, 0, -3, 0, 0));    // wholly below x = -1
  CTriangleSelector* s = flat(meshOfTriangles(list));
  const aabbox3df box(-1, -1, -1, 20, 5, 5);
  // Ten triangles inside plus the one that touches the corner make 11; the one ending at x = -1.01
  // is left out.
  EXPECT_EQ(inBox(*s, box, 100).size(), 11u);
  EXPECT_EQ(inBox(*s, box, 100).back(), list[10]);  // on the face: kept
  const std::vector<triangle3df> four = inBox(*s, box, 4);
  ASSERT_EQ(four.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(four[i], list[i]);
  EXPECT_TRUE(inBox(*s, aabbox3df(100, 100, 100, 101, 101, 101), 100).empty());
  EXPECT_TRUE(inBox(*s, box, 0).empty());
  EXPECT_TRUE(inBox(*s, box, -3).empty());
  EXPECT_TRUE(all(*s).size() == 12u);
  // The array is smaller than the set of twelve, so the query has to stop at two. The count then
  // stands at 2, and the call with size -1 must overwrite it with 0 rather than leave it alone.
  std::vector<triangle3df> two(2);
  int count = 0;
  EXPECT_EQ(s->getTriangles(two.data(), 2, count, nullptr), 2);
  EXPECT_EQ(s->getTriangles(two.data(), -1, count, nullptr), 0);
  EXPECT_EQ(count, 0);

  // Segments: strictly crossing triangles only, in stored order.
  // Triangle i lies in the plane x - y / 2 = i.
  EXPECT_EQ(onSegment(*s, line3df(3.05f, 0.2f, 0.2f, 3.2f, 0.2f, 0.2f), 10), std::vector<triangle3df>{list[3]});
  // At y = 0.2 triangle 3 is met at x = 3 + 0.1 = 3.1. The segment above, from 3.05 to 3.2,
  // crosses that point; this one begins at 3.15, beyond it.
  EXPECT_TRUE(onSegment(*s, line3df(3.15f, 0.2f, 0.2f, 3.2f, 0.2f, 0.2f), 10).empty());  // starts past it
  EXPECT_TRUE(onSegment(*s, line3df(3.05f, 0.2f, 0.2f, 3.2f, 0.2f, 0.2f), 0).empty());
  // This segment crosses all ten upright triangles, but the array has room for three.
  EXPECT_EQ(onSegment(*s, line3df(-5, 0.2f, 0.2f, 20, 0.2f, 0.2f), 3).size(), 3u);
  s->drop();
}

class SelectorNodeTest : public SceneManagerFixture {};

TEST_F(SelectorNodeTest, NodeTransformsFoldIntoTheOutputAndBakingFreezesThePlacement) {
  const std::vector<triangle3df> list = {T(0, 0, 0, 1, 0, 0, 0, 1, 0), T(5, 5, 5, 6, 5, 5, 5, 6, 5)};
  const quaternion rotation(0.2f, 0.3f, -0.1f, 0.927f);
  TestNode* node = addNode(1, nullptr, vector3df(10, -3, 2));
  node->setRotation(rotation);
  node->setScale(vector3df(2, 1, 0.5f));
  // Needed before the selectors are made, since the baked one takes the node's placement when it
  // is built.
  node->updateAbsolutePosition(false);
  const glm::mat4 placed = glmRelative(vector3df(10, -3, 2), rotation, vector3df(2, 1, 0.5f));

  CTriangleSelector* follows = flat(meshOfTriangles(list), node, false);
  CTriangleSelector* baked = flat(meshOfTriangles(list), node, true);
  CMatrix4<float> caller;
  caller.setTranslation(vector3df(0, 100, 0));
  // Element 0 scales x by 3. Together with the shift of 100 in y this makes the caller's matrix
  // order-sensitive: applying it before the node's placement instead of after would give other
  // points.
  caller[0] = 3;
  // Sends each source corner through m with glm and compares it with the same corner of the
  // result, so a changed corner order fails too. The tolerance allows for float rounding in the
  // two separate calculations.
  auto expectThrough = [](const glm::mat4& m, const triangle3df& source, const triangle3df& got) {
    const vector3df* in[3] = {&source.pointA, &source.pointB, &source.pointC};
    const vector3df* out[3] = {&got.pointA, &got.pointB, &got.pointC};
    for (int k = 0; k < 3; ++k) {
      const glm::vec4 q = m * glm::vec4(toGlm(*in[k]), 1.0f);
      EXPECT_NEAR(out[k]->X, q.x, 1e-4);
      EXPECT_NEAR(out[k]->Y, q.y, 1e-4);
      EXPECT_NEAR(out[k]->Z, q.z, 1e-4);
    }
  };
  expectThrough(placed, list[1], all(*follows)[1]);
  expectThrough(toGlm(caller) * placed, list[1], all(*follows, &caller)[1]);
  expectThrough(placed, list[0], all(*baked)[0]);
  expectThrough(toGlm(caller) * placed, list[0], all(*baked, &caller)[0]);

  // The node moves: the unbaked answers follow, the baked ones stay.
  node->setPosition(vector3df(-50, 0, 0));
  // placed still holds the old matrix and serves below as the expected result for the baked
  // selector.
  node->updateAbsolutePosition(false);
  const glm::mat4 moved = glmRelative(vector3df(-50, 0, 0), rotation, vector3df(2, 1, 0.5f));
  expectThrough(moved, list[1], all(*follows)[1]);
  expectThrough(placed, list[1], all(*baked)[1]);

  // A world box around the moved second triangle finds it through the inverse.
  const glm::vec4 centre = moved * glm::vec4(5.3f, 5.3f, 5, 1);
  // The point (5.3, 5.3, 5) lies inside the second triangle, because 0.3 + 0.3 is below 1. The
  // first triangle sits near the origin of the mesh, far outside this small box even after the box
  // is taken back into mesh space.
  const aabbox3df around(centre.x - 0.2f, centre.y - 0.2f, centre.z - 0.2f, centre.x + 0.2f, centre.y + 0.2f,
                         centre.z + 0.2f);
  const std::vector<triangle3df> found = inBox(*follows, around, 10);
  ASSERT_EQ(found.size(), 1u);
  expectThrough(moved, list[1], found[0]);
  // In mesh space the segment runs from z = 4 to z = 6 at (5.2, 5.2), so it pierces the second
  // triangle, which lies at z = 5, halfway along.
  const glm::vec4 from = moved * glm::vec4(5.2f, 5.2f, 4, 1), to = moved * glm::vec4(5.2f, 5.2f, 6, 1);
  EXPECT_EQ(onSegment(*follows, line3df(from.x, from.y, from.z, to.x, to.y, to.z), 10).size(), 1u);
  follows->drop();
  baked->drop();
}

TEST_F(SelectorNodeTest, ANodeWithoutInverseBringsTheQueryInByItsOwnMatrix) {
  TestNode* node = addNode(1);
  // A zero scale on y makes the node's matrix singular, so the query cannot be taken back into
  // mesh space through an inverse. The triangle lies at y = 0, which leaves x to decide the
  // outcome.
  node->setScale(vector3df(2, 0, 1));
  node->updateAbsolutePosition(false);
  // Stored at x 10..11; the box (5..5.5) times the node's matrix (x doubled) reaches it.
  CTriangleSelector* s = flat(meshOfTriangles({T(10, 0, 0, 11, 0, 0, 10, 0, 1)}), node, false);
  EXPECT_EQ(inBox(*s, aabbox3df(5, -1, -1, 5.5f, 1, 1), 4).size(), 1u);
  EXPECT_EQ(inBox(*s, aabbox3df(10, -1, -1, 11, 1, 1), 4).size(), 0u);  // 20..22 misses
  s->drop();
}

// The octree's shape.
TEST(OctTreeSelector, SplitsOnlyWhatItMustAndPlacesTrianglesInTheFirstContainingChild) {
  std::vector<triangle3df> four;
  for (int i = 0; i < 4; ++i) four.push_back(T(float(i), 0, 0, float(i) + 1, 1, 0, float(i), 0, 8));
  // Has to exist before the tree is built, as the message is logged during construction. The match
  // below begins after the number of milliseconds, which changes from run to run.
  kestrtest::EngineLogCapture log;
  // Four triangles equal the limit of 4, so the root is not split. The mesh pointer comes from a
  // temporary intrusive_ptr that lets go at the end of the statement; the test itself keeps no
  // hold on the mesh.
  COctTreeTriangleSelector* small = new COctTreeTriangleSelector(meshOfTriangles(four).get(), nullptr, 4, false);
  EXPECT_EQ(small->getNodeCount(), 1);
  EXPECT_EQ(log.count("ms to create OctTreeTriangleSelector.(1 nodes, 4 polys)"), 1) << log.all();
  small->drop();

  // All corners coincide, so the box has no extent and splitting could not separate anything. The
  // root keeps all 20 triangles although the limit is 1.
  std::vector<triangle3df> point(20, T(1, 2, 3, 1, 2, 3, 1, 2, 3));
  COctTreeTriangleSelector* collapsed = new COctTreeTriangleSelector(meshOfTriangles(point).get(), nullptr, 1, false);
  EXPECT_EQ(collapsed->getNodeCount(), 1);
  EXPECT_EQ(collapsed->getRoot()->Triangles.size(), 20u);
  collapsed->drop();

  // The root box is (0,0,0)..(8,8,8), centre 4.
  const std::vector<triangle3df> list = {
      T(0, 0, 0, 8, 8, 8, 0, 8, 0),          // spans the box: stays in the root
      T(4, 1, 1, 4, 2, 1, 4, 1, 2),          // on x = 4, low y and z: child 0, not child 4
      T(5, 5, 5, 6, 6, 6, 7, 5, 6),          // high octant: child 7
      T(1, 5, 1, 2, 6, 1, 1, 7, 2),          // low x, high y, low z: child 1
      T(3.5f, 0, 0, 4.5f, 1, 0, 4, 0, 1),    // straddles x = 4: root
  };
  // Five triangles exceed the limit of 1, so the root splits at 4. High y adds 1 to the child
  // number, high z adds 2 and high x adds 4, so a triangle high on all axes goes to 1 + 2 + 4 = 7.
  // A triangle that no child box fully contains stays in the root.
  COctTreeTriangleSelector* tree = new COctTreeTriangleSelector(meshOfTriangles(list).get(), nullptr, 1, false);
  const COctTreeTriangleSelector::SOctTreeNode* root = tree->getRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Box, aabbox3df(0, 0, 0, 8, 8, 8));
  EXPECT_EQ(root->Triangles, (strova::core::vector<triangle3df>{list[0], list[4]}));
  ASSERT_NE(root->Child[0], nullptr);
  EXPECT_EQ(root->Child[0]->Triangles, (strova::core::vector<triangle3df>{list[1]}));
  EXPECT_EQ(root->Child[0]->Box, aabbox3df(4, 1, 1, 4, 2, 2));  // tight
  ASSERT_NE(root->Child[1], nullptr);
  EXPECT_EQ(root->Child[1]->Triangles.size(), 1u);
  ASSERT_NE(root->Child[7], nullptr);
  EXPECT_EQ(root->Child[7]->Triangles.size(), 1u);
  for (int k : {2, 3, 4, 5, 6}) EXPECT_EQ(root->Child[k], nullptr) << k;
  // The root and its three filled children. Octants without triangles get no node, and a child
  // with one triangle is within the limit.
  EXPECT_EQ(tree->getNodeCount(), 4);
  tree->drop();

  // Without triangles there is no root, so both kinds of query have to cope with a null root and
  // report nothing.
  COctTreeTriangleSelector* none = new COctTreeTriangleSelector(meshOf({}).get(), nullptr, 1, false);
  EXPECT_EQ(none->getRoot(), nullptr);
  EXPECT_TRUE(inBox(*none, aabbox3df(-1e9f, -1e9f, -1e9f, 1e9f, 1e9f, 1e9f), 10).empty());
  EXPECT_TRUE(onSegment(*none, line3df(-9, -9, -9, 9, 9, 9), 10).empty());
  none->drop();
}

// Triangles a hair apart at a large coordinate: the centre rounds onto an edge, so a child
// box can hold the whole node. Building still ends.
TEST(OctTreeSelector, RoundingAtTheCentreDoesNotSplitForEver) {
  // b is the very next float after a, so no float lies between them and the midpoint must round to
  // one of the two. A split at that point can leave all eight triangles together in a child as
  // large as its parent.
  const float a = 1e30f, b = std::nextafter(a, 2e30f);
  std::vector<triangle3df> list;
  for (int i = 0; i < 8; ++i) list.push_back(T(a, 0, 0, b, 0, 0, b, 0, 0));
  COctTreeTriangleSelector* tree = new COctTreeTriangleSelector(meshOfTriangles(list).get(), nullptr, 1, false);
  EXPECT_LE(tree->getNodeCount(), 3);
  EXPECT_EQ(inBox(*tree, aabbox3df(a, -1, -1, b, 1, 1), 20).size(), 8u);
  tree->drop();
}

TEST(OctTreeSelector, AFullArrayStopsTheWalkAtOnce) {
  // Root: two matching triangles spanning the box; child 0: five small ones; child 7: one.
  std::vector<triangle3df> list = {T(0, 0, 0, 8, 8, 8, 0, 8, 0), T(0, 0, 8, 8, 0, 0, 8, 8, 8)};
  // These stay within x and y from 1 to 2 and z from 0 to 2, all below the centre at 4, so they
  // fall into child 0 together.
  for (int i = 0; i < 5; ++i) list.push_back(T(1, 1, float(i) * 0.5f, 2, 1, float(i) * 0.5f, 1, 2, 0.2f));
  list.push_back(T(6, 6, 6, 7, 6, 6, 6, 7, 7));
  // Eight triangles split the root; child 0 keeps its five.
  COctTreeTriangleSelector* tree = new COctTreeTriangleSelector(meshOfTriangles(list).get(), nullptr, 5, false);
  ASSERT_EQ(tree->getRoot()->Triangles.size(), 2u);
  ASSERT_NE(tree->getRoot()->Child[0], nullptr);
  ASSERT_EQ(tree->getRoot()->Child[0]->Triangles.size(), 5u);
  const aabbox3df everything(-1, -1, -1, 9, 9, 9);
  // A node's own triangles come out before those of its children: two from the root, then the
  // first of child 0. The array is then full with four triangles of child 0 and the one in child 7
  // still unvisited.
  const std::vector<triangle3df> three = inBox(*tree, everything, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], list[0]);
  EXPECT_EQ(three[1], list[1]);
  EXPECT_EQ(three[2], list[2]);
  EXPECT_EQ(inBox(*tree, everything, 100).size(), list.size());
  // A segment that misses the root's box.
  EXPECT_TRUE(onSegment(*tree, line3df(20, 20, 20, 30, 30, 30), 10).empty());
  tree->drop();
}

// 50,000 random triangles: the flat selector answers what a brute-force loop over the world
// triangles does; the octree answers what the flat one does, under every kind of node.
std::vector<triangle3df> sorted(std::vector<triangle3df> v) {
  // Compares all nine coordinates in a fixed order, so two lists with the same triangles sort into
  // the same sequence. Duplicates are kept, so a triangle returned twice still makes the lists
  // differ.
  auto key = [](const triangle3df& t) {
    return std::vector<float>{t.pointA.X, t.pointA.Y, t.pointA.Z, t.pointB.X, t.pointB.Y,
                              t.pointB.Z, t.pointC.X, t.pointC.Y, t.pointC.Z};
  };
  std::sort(v.begin(), v.end(), [&](const triangle3df& a, const triangle3df& b) { return key(a) < key(b); });
  return v;
}

// Tests the triangle's bounding box rather than its surface, so a slanted triangle counts as a hit
// when only its box reaches the query box. The box starts at the first corner so that the origin
// does not get included.
bool boxesOverlap(const triangle3df& t, const aabbox3df& b) {
  aabbox3df own(t.pointA);
  own.addInternalPoint(t.pointB);
  own.addInternalPoint(t.pointC);
  return own.intersectsWithBox(b);
}

// Strictly inside the triangle and strictly between the segment's ends (glm).
bool segmentHits(const triangle3df& t, const line3df& line) {
  const glm::dvec3 a(t.pointA.X, t.pointA.Y, t.pointA.Z), b(t.pointB.X, t.pointB.Y, t.pointB.Z),
      c(t.pointC.X, t.pointC.Y, t.pointC.Z);
  const glm::dvec3 s(line.start.X, line.start.Y, line.start.Z), d = glm::dvec3(line.end.X, line.end.Y, line.end.Z) - s;
  // The normal's length depends on the triangle's size and the dot product also grows with the
  // segment, so the limit is scaled by both lengths. It then depends only on the angle, and
  // segments almost parallel to the plane are rejected before the division.
  const glm::dvec3 n = glm::cross(b - a, c - a);
  const double denominator = glm::dot(n, d);
  if (std::fabs(denominator) < 1e-6 * glm::length(n) * glm::length(d)) return false;
  // The fraction of the way along the segment at which the plane is met: from z = 4 to z = 6
  // through a plane at z = 5 it is 0.5. Values of 0 or less and 1 or more lie at or beyond the
  // ends.
  const double u = glm::dot(n, a - s) / denominator;
  if (u <= 0 || u >= 1) return false;
  const glm::dvec3 p = s + d * u;
  // The point is inside when, for each edge taken in turn around the triangle, the cross product
  // with the vector to the point does not turn against the normal.
  return glm::dot(glm::cross(b - a, p - a), n) >= 0 && glm::dot(glm::cross(c - b, p - b), n) >= 0 &&
         glm::dot(glm::cross(a - c, p - c), n) >= 0;
}

TEST_F(SelectorNodeTest, OctTreeAndFlatAndBruteForceAgreeOnFiftyThousandTriangles) {
  // The fixed seed repeats the same data on each run with a given standard library, so a failing
  // query number can be reproduced.
  std::mt19937 rng(50);
  std::uniform_real_distribution<float> coordinate(-100, 100), edge(-3, 3);
  std::vector<triangle3df> list;
  for (int i = 0; i < 50000; ++i) {
    const vector3df c(coordinate(rng), coordinate(rng), coordinate(rng));
    // Corners lie within 3 units per axis of a centre spread over 200 units, so the triangles are
    // small against the space and give the octree something to split.
    list.push_back(triangle3df(c + vector3df(edge(rng), edge(rng), edge(rng)),
                               c + vector3df(edge(rng), edge(rng), edge(rng)),
                               c + vector3df(edge(rng), edge(rng), edge(rng))));
  }
  const boost::intrusive_ptr<kestrtest::CTestMesh> mesh = meshOfTriangles(list);
  std::vector<aabbox3df> boxes;
  std::vector<line3df> segments;
  for (int i = 0; i < 40; ++i) {
    const vector3df c(coordinate(rng), coordinate(rng), coordinate(rng));
    boxes.push_back(aabbox3df(c - vector3df(6, 4, 5), c + vector3df(5, 7, 4)));
    segments.push_back(line3df(vector3df(coordinate(rng), coordinate(rng), coordinate(rng)),
                               vector3df(coordinate(rng), coordinate(rng), coordinate(rng))));
  }
  // Room for every triangle, so no query is cut short. With a full array the flat and octree
  // selectors could rightly return different subsets, as they visit triangles in different orders.
  const int size = 50000;

  // No node: against brute force.
  CTriangleSelector* plain = flat(mesh);
  int boxHits = 0, segmentHitCount = 0;
  for (size_t q = 0; q < boxes.size(); ++q) {
    std::vector<triangle3df> expectedBox, expectedSegment;
    for (const triangle3df& t : list) {
      if (boxesOverlap(t, boxes[q])) expectedBox.push_back(t);
      if (segmentHits(t, segments[q])) expectedSegment.push_back(t);
    }
    // Compared without sorting: the flat selector must return the matches in list order and with
    // the corners in their original order.
    EXPECT_EQ(inBox(*plain, boxes[q], size), expectedBox) << q;
    EXPECT_EQ(onSegment(*plain, segments[q], size), expectedSegment) << q;
    boxHits += static_cast<int>(expectedBox.size());
    segmentHitCount += static_cast<int>(expectedSegment.size());
  }
  // Guards against a test that passes because nearly all queries came back empty.
  EXPECT_GT(boxHits, 100);
  EXPECT_GT(segmentHitCount, 20);
  plain->drop();

  // Moved, rotated and scaled nodes, baked and not: the octree against the flat selector.
  TestNode* node = addNode(1, nullptr, vector3df(30, -20, 7));
  node->setRotation(quaternion(0.1f, -0.4f, 0.2f, 0.888f));
  node->setScale(vector3df(1.5f, 0.7f, 1.2f));
  node->updateAbsolutePosition(false);
  // Both results are sorted first, since the octree answers node by node and not in list order.
  auto compare = [&](const CTriangleSelector& reference, const COctTreeTriangleSelector& tree, const char* what) {
    for (size_t q = 0; q < boxes.size(); ++q) {
      EXPECT_EQ(sorted(inBox(tree, boxes[q], size)), sorted(inBox(reference, boxes[q], size))) << what << q;
      EXPECT_EQ(sorted(onSegment(tree, segments[q], size)), sorted(onSegment(reference, segments[q], size)))
          << what << q;
    }
  };
  for (bool withNode : {false, true}) {
    for (bool baked : {false, true}) {
      const strova::scene::ISceneNode* owner = withNode ? node : nullptr;
      CTriangleSelector* reference = flat(mesh, owner, baked);
      COctTreeTriangleSelector* tree = new COctTreeTriangleSelector(mesh.get(), owner, 32, baked);
      // Shows that the tree really was split, so the comparison does not merely test a single root
      // holding everything.
      EXPECT_GT(tree->getNodeCount(), 100);
      EXPECT_EQ(tree->getTriangleCount(), 50000);
      compare(*reference, *tree, baked ? "baked " : "unbaked ");
      // After the move the unbaked pair has to follow the node and the baked pair has to ignore
      // it. Either way the two selectors must still agree.
      if (withNode) {  // moved after the selectors were made
        node->setPosition(vector3df(-60, 5, 0));
        node->updateAbsolutePosition(false);
        compare(*reference, *tree, baked ? "baked, moved " : "unbaked, moved ");
        // Puts the node back so that the next pass builds its selectors, the baked ones above all,
        // from the same placement as this one.
        node->setPosition(vector3df(30, -20, 7));
        node->updateAbsolutePosition(false);
      }
      tree->drop();
      reference->drop();
    }
  }
}

}  // namespace

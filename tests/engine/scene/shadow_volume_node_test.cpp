// Shadow volumes built over the recording driver: lit triangles and silhouettes of depth-
// pass and depth-fail types, which lights reach the caster, records kept and regrown,
// caps that stay put, buffers too large to cast, and "STSV" files read back by python3.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "EngineInit.h"
#include "core/CMatrix4.h"
#include "io/CMemoryWriteFile.h"
#include "scene/nodes/CShadowVolumeSceneNode.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "support/scene/CTestMesh.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/ImageTools.h"
#include "video/CLight.h"

namespace {

using boost::intrusive_ptr;
using strova::core::CMatrix4;
using strova::core::vector3df;
using strova::scene::CShadowVolumeSceneNode;
using strova::video::CLight;
using namespace strova::scene;
typedef CShadowVolumeSceneNode::SShadowVolume SVolume;

const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};  // normal +Z

// A closed cube of side 2 about the origin, outward faces counter-clockwise.
intrusive_ptr<kestrtest::CTestMesh> cube() {
  std::vector<float> p;
  for (int i = 0; i < 8; ++i) {
    p.push_back(i & 1 ? 1.0f : -1.0f);
    p.push_back(i & 2 ? 1.0f : -1.0f);
    p.push_back(i & 4 ? 1.0f : -1.0f);
  }
  const std::vector<uint16_t> quads = {1, 3, 7, 5, 0, 4, 6, 2, 2, 6, 7, 3, 0, 1, 5, 4, 4, 5, 7, 6, 0, 2, 3, 1};
  std::vector<uint16_t> indices;
  for (size_t q = 0; q < quads.size(); q += 4)
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(quads[q + k]);
  intrusive_ptr<kestrtest::CTestMesh> m = new kestrtest::CTestMesh();
  m->addBuffer(kestrtest::triangleBuffer(p, indices));
  return m;
}

intrusive_ptr<kestrtest::CTestMesh> meshOf(const std::vector<float>& positions, const std::vector<uint16_t>& indices) {
  intrusive_ptr<kestrtest::CTestMesh> m = new kestrtest::CTestMesh();
  m->addBuffer(kestrtest::triangleBuffer(positions, indices));
  return m;
}

// The shared-string table the driver's light parameters are named in, for the fixture's
// whole life.
struct SEngineInit {
  SEngineInit() { strova::init(); }
  ~SEngineInit() { strova::exit(); }
};

class ShadowVolumeNode : public ::testing::Test, private SEngineInit {
 protected:
  ShadowVolumeNode() : driver(kestrtest::CRecordingVideoDriver::ERF_DRAWING, nullptr, 0x8, 4) {}
  void TearDown() override { driver.deleteAllDynamicLights(); }

  intrusive_ptr<CLight> light(strova::video::E_LIGHT_TYPE type, const vector3df& at, float radius = 100,
                              bool casts = true) {
    intrusive_ptr<CLight> l = CLight::allocate();
    l->Type = static_cast<uint16_t>(type);
    l->Radius = radius;
    l->CastShadows = casts;
    CMatrix4<float> m;
    if (type == strova::video::ELT_DIRECTIONAL) {
      m[8] = at.X;
      m[9] = at.Y;
      m[10] = at.Z;
    } else {
      m.setTranslation(at);
    }
    l->setAbsoluteTransformation(m);
    driver.addDynamicLight(l);
    return l;
  }
  CShadowVolumeSceneNode* node(const intrusive_ptr<kestrtest::CTestMesh>& mesh, E_SHADOW_VOLUME_TYPE type) {
    return new CShadowVolumeSceneNode(&driver, mesh, -1, type, 1000.0f);
  }

  kestrtest::CRecordingVideoDriver driver;
};

TEST_F(ShadowVolumeNode, LitTrianglesMakeEdgeQuadsAndCaps) {
  struct SCase {
    const char* Name;
    E_SHADOW_VOLUME_TYPE Type;
    vector3df Light;
    unsigned int Indices;
  };
  const SCase cases[] = {
      {"depth-pass", ESV_ZPASS, vector3df(0.2f, 0.2f, 5), 18},
      {"depth-fail", ESV_ZFAIL, vector3df(0.2f, 0.2f, 5), 24},
      {"static depth-fail", ESV_STATIC_ZFAIL, vector3df(0.2f, 0.2f, 5), 24},
      {"facing away", ESV_ZPASS, vector3df(0.2f, 0.2f, -5), 0},
      {"silhouette, facing away", ESV_SILHOUETTE_ZFAIL, vector3df(0.2f, 0.2f, -5), 0},
      {"silhouette depth-pass", ESV_SILHOUETTE_ZPASS, vector3df(0.2f, 0.2f, 5), 18},
      {"silhouette depth-fail", ESV_STATIC_SILHOUETTE_ZFAIL, vector3df(0.2f, 0.2f, 5), 24},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    light(strova::video::ELT_POINT, c.Light);
    CShadowVolumeSceneNode* n = node(meshOf(kTriangle, {0, 1, 2}), c.Type);
    n->updateShadowVolumes();
    ASSERT_EQ(n->getShadowVolumesUsed(), 1u);
    const SVolume& v = n->getShadowVolume(0);
    EXPECT_EQ(v.IndexCount, c.Indices);
    EXPECT_EQ(v.VertexCapacity, 6u);
    EXPECT_EQ(v.Indices.size(), 24u);
    EXPECT_EQ(v.PrimitiveStream.IndexCount, c.Indices);
    EXPECT_EQ(v.PrimitiveStream.IndexType, strova::video::EIT_16BIT);
    if (c.Indices == 18) {
      // The quads of (0, 1), (1, 2), (2, 0) in slots.
      EXPECT_EQ(std::vector<uint16_t>(v.Indices.begin(), v.Indices.begin() + 18),
                (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 0, 0, 5, 1}));
      // Extruded away from the light by 1000 times the distance (not normalised).
      const vector3df away = vector3df(0, 0, 0) - (c.Light - vector3df(0, 0, 0)) * 1000.0f;
      EXPECT_NEAR(v.Vertices[1].X, away.X, 1e-2);
      EXPECT_NEAR(v.Vertices[1].Z, away.Z, 1e-2);
    }
    if (c.Indices == 24) {
      // Caps first: the front one, then the back one wound the other way.
      EXPECT_EQ(std::vector<uint16_t>(v.Indices.begin(), v.Indices.begin() + 6),
                (std::vector<uint16_t>{0, 2, 4, 1, 5, 3}));
      // Front cap pushed half a unit away from the light; back cap 1000 units out.
      vector3df dir = vector3df(0, 0, 0) - c.Light;
      dir.normalize();
      EXPECT_NEAR(v.Vertices[0].Z, dir.Z * 0.5f, 1e-4);
      // (then extruded again from the pushed position by the edge quads)
      EXPECT_NEAR(v.Vertices[1].getLength(), 1000.5f, 0.01f);
    }
    if (c.Indices) {
      EXPECT_EQ(v.PrimitiveStream.VertexStart, 0u);
      EXPECT_EQ(v.PrimitiveStream.VertexEnd, 6u);
    }
    n->drop();
    driver.deleteAllDynamicLights();
  }
}

TEST_F(ShadowVolumeNode, ACubeCastsOnlyItsSilhouette) {
  light(strova::video::ELT_POINT, vector3df(10, 0, 0));
  CShadowVolumeSceneNode* n = node(cube(), ESV_STATIC_SILHOUETTE_ZPASS);
  n->updateShadowVolumes();
  ASSERT_EQ(n->getShadowVolumesUsed(), 1u);
  const SVolume& v = n->getShadowVolume(0);
  // The +X face is the only one lit: its four border edges, not its diagonal.
  EXPECT_EQ(v.IndexCount, 4u * 6);
  ASSERT_TRUE(v.Silhouette);
  EXPECT_EQ(v.Silhouette->Connectivity.getEdges().size(), 18u);
  EXPECT_EQ(v.Silhouette->Edges.size(), 4u);
  for (const auto& e : v.Silhouette->Edges) {
    // Both ends on the lit face, ordered as the face winds: (1, 3, 7, 5).
    const std::vector<uint16_t> ring = {1, 3, 7, 5};
    bool follows = false;
    for (int k = 0; k < 4; ++k) follows = follows || (ring[k] == e.first && ring[(k + 1) % 4] == e.second);
    EXPECT_TRUE(follows) << e.first << " " << e.second;
  }
  // Every lit edge instead: the two triangles' six edges.
  CShadowVolumeSceneNode* all = node(cube(), ESV_ZPASS);
  all->updateShadowVolumes();
  EXPECT_EQ(all->getShadowVolume(0).IndexCount, 6u * 6);
  all->drop();
  n->drop();
}

TEST_F(ShadowVolumeNode, OnlyLightsThatReachTheCasterCastVolumes) {
  struct SCase {
    const char* Name;
    strova::video::E_LIGHT_TYPE Type;
    vector3df At;
    bool Casts;
    unsigned int Volumes;
  };
  const SCase cases[] = {
      {"point at 1.9 radii", strova::video::ELT_POINT, vector3df(0, 0, 19), true, 1},
      {"point at 2.5 radii", strova::video::ELT_POINT, vector3df(0, 0, 25), true, 0},
      {"point casting no shadows", strova::video::ELT_POINT, vector3df(0, 0, 5), false, 0},
      {"spot", strova::video::ELT_SPOT, vector3df(0, 0, 5), true, 1},
      {"point at the caster's origin", strova::video::ELT_POINT, vector3df(0, 0, 0), true, 0},
      {"directional casting no shadows", strova::video::ELT_DIRECTIONAL, vector3df(0, 0, 1), false, 1},
      {"directional of no direction", strova::video::ELT_DIRECTIONAL, vector3df(0, 0, 0), true, 0},
      {"ambient", strova::video::ELT_AMBIENT, vector3df(0, 0, 5), true, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    light(c.Type, c.At, 10, c.Casts);
    CShadowVolumeSceneNode* n = node(meshOf(kTriangle, {0, 1, 2}), ESV_ZPASS);
    n->updateShadowVolumes();
    EXPECT_EQ(n->getShadowVolumesUsed(), c.Volumes);
    n->drop();
    driver.deleteAllDynamicLights();
  }
  // Two lights in reach, one buffer: two volumes; a directional light extrudes along
  // its direction by the extrusion length.
  light(strova::video::ELT_POINT, vector3df(0, 0, 5));
  light(strova::video::ELT_DIRECTIONAL, vector3df(0, 0, 1));
  CShadowVolumeSceneNode* n = node(meshOf(kTriangle, {0, 1, 2}), ESV_ZPASS);
  n->updateShadowVolumes();
  ASSERT_EQ(n->getShadowVolumesUsed(), 2u);
  EXPECT_EQ(n->getShadowVolume(1).IndexCount, 18u);
  EXPECT_FLOAT_EQ(n->getShadowVolume(1).Vertices[1].Z, -1000.0f);
  n->drop();
}

TEST_F(ShadowVolumeNode, RecordsAreReusedAndGrowForALargerMesh) {
  light(strova::video::ELT_POINT, vector3df(0.2f, 0.2f, 5));
  CShadowVolumeSceneNode* n = node(meshOf(kTriangle, {0, 1, 2}), ESV_ZPASS);
  n->updateShadowVolumes();
  const SVolume& v = n->getShadowVolume(0);
  const intrusive_ptr<strova::video::IBuffer> firstBuffer = v.VertexBuffer;
  const vector3df* firstArray = v.Vertices.data();
  EXPECT_EQ(firstBuffer->getData(), firstArray);
  EXPECT_EQ(firstBuffer->getUsage(), strova::video::EBU_PROCESS);
  n->updateShadowVolumes();
  EXPECT_EQ(n->getShadowVolume(0).VertexBuffer, firstBuffer);
  EXPECT_EQ(n->getShadowVolume(0).Vertices.data(), firstArray);

  // Two triangles side by side: the record's arrays and buffers are replaced.
  n->setShadowMesh(meshOf({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, 2, 2, 1, 3}));
  n->updateShadowVolumes();
  ASSERT_EQ(n->getShadowVolumesUsed(), 1u);
  const SVolume& w = n->getShadowVolume(0);
  EXPECT_EQ(w.VertexCapacity, 8u);
  EXPECT_EQ(w.Indices.size(), 48u);
  EXPECT_EQ(w.IndexCount, 36u);
  EXPECT_NE(w.VertexBuffer, firstBuffer);
  EXPECT_EQ(w.VertexBuffer->getData(), w.Vertices.data());
  EXPECT_EQ(w.VertexStreams->getStreams()[0].Buffer, w.VertexBuffer);
  EXPECT_EQ(w.PrimitiveStream.IndexBuffer->getData(), w.Indices.data());
  EXPECT_EQ(w.VertexStreams->getVertexCount(), 8u);

  // Drawing hands the driver the new arrays, once for each used volume.
  driver.draws.clear();
  n->render(reinterpret_cast<void*>(1));
  n->render(reinterpret_cast<void*>(2));
  ASSERT_EQ(driver.draws.size(), 2u);
  EXPECT_EQ(driver.draws[0].indices.size(), 36u);
  EXPECT_EQ(driver.draws[0].vertexCount, 8u);
  n->drop();
}

// A record's edge list belongs to the buffer it was built over: a record that meets
// another buffer (a new shadow mesh, other lights in reach) builds one for that buffer.
TEST_F(ShadowVolumeNode, ASilhouetteRecordFollowsTheBufferItIsUsedFor) {
  light(strova::video::ELT_POINT, vector3df(10, 0, 0));
  CShadowVolumeSceneNode* n = node(meshOf(kTriangle, {0, 1, 2}), ESV_STATIC_SILHOUETTE_ZPASS);
  light(strova::video::ELT_POINT, vector3df(0.2f, 0.2f, 5));  // only this one lights the triangle
  n->updateShadowVolumes();
  ASSERT_EQ(n->getShadowVolumesUsed(), 2u);
  intrusive_ptr<kestrtest::CTestMesh> box = cube();
  n->setShadowMesh(box);
  n->updateShadowVolumes();
  ASSERT_EQ(n->getShadowVolumesUsed(), 2u);
  for (unsigned int i = 0; i < 2; ++i) {
    const SVolume& v = n->getShadowVolume(i);
    ASSERT_TRUE(v.Silhouette);
    EXPECT_EQ(v.Silhouette->Connectivity.getMeshBuffer(), box->getMeshBuffer(0));
    EXPECT_EQ(v.Silhouette->Connectivity.getEdges().size(), 18u);
  }
  EXPECT_EQ(n->getShadowVolume(0).IndexCount, 4u * 6);  // the +X face's border
  n->drop();
}

TEST_F(ShadowVolumeNode, StaticDepthFailCapsDoNotDrift) {
  light(strova::video::ELT_POINT, vector3df(0.2f, 0.2f, 5));
  CShadowVolumeSceneNode* n = node(meshOf(kTriangle, {0, 1, 2}), ESV_STATIC_ZFAIL);
  n->updateShadowVolumes();
  const std::vector<vector3df> first = n->getShadowVolume(0).Vertices;
  for (int i = 0; i < 5; ++i) n->updateShadowVolumes();
  const std::vector<vector3df>& later = n->getShadowVolume(0).Vertices;
  for (size_t s = 0; s < first.size(); ++s) {
    EXPECT_FLOAT_EQ(later[s].X, first[s].X);
    EXPECT_FLOAT_EQ(later[s].Y, first[s].Y);
    EXPECT_FLOAT_EQ(later[s].Z, first[s].Z);
  }
  n->drop();
}

TEST_F(ShadowVolumeNode, ABufferOfMoreThan32767VerticesCastsNothingSaidOnce) {
  kestrtest::EngineLogCapture log;
  light(strova::video::ELT_POINT, vector3df(0.2f, 0.2f, 5));
  std::vector<float> positions(3 * 32768, 0.0f);
  for (size_t i = 0; i < kTriangle.size(); ++i) positions[i] = kTriangle[i];
  intrusive_ptr<kestrtest::CTestMesh> big = meshOf(positions, {0, 1, 2});
  big->addBuffer(kestrtest::triangleBuffer(kTriangle, {0, 1, 2}));
  CShadowVolumeSceneNode* n = node(big, ESV_ZPASS);
  n->updateShadowVolumes();
  n->updateShadowVolumes();
  EXPECT_EQ(n->getShadowVolumesUsed(), 1u);  // the small buffer only
  EXPECT_EQ(n->getShadowVolume(0).VertexCapacity, 6u);
  EXPECT_EQ(log.count("more than 32767 vertices"), 1);
  n->drop();
}

std::vector<unsigned char> stsv(CShadowVolumeSceneNode* n, strova::os::E_ENDIAN endian, int* written) {
  strova::io::CMemoryWriteFile out(64);
  *written = n->save(&out, true, CMatrix4<float>(), endian);
  return std::vector<unsigned char>(out.getBuffer(), out.getBuffer() + out.getBufferSize());
}

// The file as python3's struct reads it: flag, box, V, the vertices, I, the indices,
// then the two closing 16-bit values.
std::string pythonRead(const std::vector<unsigned char>& bytes, const char* order) {
  kestrtest::TempDataFolder folder;
  folder.write("v.stsv", bytes);
  const std::string script =
      "import struct,sys\n"
      "o=sys.argv[2]\n"
      "b=open(sys.argv[1],'rb').read()\n"
      "assert b[:4]==b'STSV'\n"
      "bom,flag=struct.unpack_from(o+'HB',b,4)\n"
      "box=struct.unpack_from(o+'6f',b,7)\n"
      "(v,)=struct.unpack_from(o+'I',b,31)\n"
      "vs=struct.unpack_from(o+'%df'%(3*v),b,35)\n"
      "(i,)=struct.unpack_from(o+'I',b,35+12*v)\n"
      "ix=struct.unpack_from(o+'%dH'%i,b,39+12*v)\n"
      "z,v16=struct.unpack_from(o+'HH',b,39+12*v+2*i)\n"
      "assert len(b)==43+12*v+2*i\n"
      "print(hex(bom),flag,' '.join('%g'%x for x in box),v,i,z,v16)\n"
      "print(' '.join('%g'%x for x in vs))\n"
      "print(' '.join(str(x) for x in ix))\n";
  folder.write("read.py", script);
  bool ok = false;
  const std::vector<unsigned char> text = kestrtest::captureCommand(
      "cd " + kestrtest::shellQuote(folder.path()) + " && python3 read.py v.stsv" +
          " '" + order + "'",
      &ok);
  EXPECT_TRUE(ok);
  return std::string(text.begin(), text.end());
}

TEST_F(ShadowVolumeNode, OneTriangleSavesAsSTSVInBothByteOrders) {
  light(strova::video::ELT_POINT, vector3df(0.2f, 0.2f, 5));
  CShadowVolumeSceneNode* n = node(meshOf(kTriangle, {0, 1, 2}), ESV_ZPASS);
  int written = 0;
  const std::vector<unsigned char> little = stsv(n, strova::os::EE_LITTLE, &written);
  EXPECT_EQ(written, 43 + 12 * 6 + 2 * 18);
  ASSERT_EQ(little.size(), static_cast<size_t>(written));
  EXPECT_EQ(little[4], 0x34);
  EXPECT_EQ(little[5], 0x12);
  std::istringstream l(pythonRead(little, "<"));
  std::string header, vertices, indices;
  std::getline(l, header);
  std::getline(l, vertices);
  std::getline(l, indices);
  EXPECT_EQ(header, "0x1234 0 -1 -1 -1 1 1 1 6 18 0 6");
  // Slots numbered in order of first reference: 0, 1, 2, 3, 4, 5 here.
  EXPECT_EQ(indices, "0 1 2 2 1 3 2 3 4 4 3 5 4 5 0 0 5 1");
  EXPECT_EQ(vertices.substr(0, 6), "0 0 0 ");

  const std::vector<unsigned char> big = stsv(n, strova::os::EE_BIG, &written);
  EXPECT_EQ(big[4], 0x12);
  std::istringstream b(pythonRead(big, ">"));
  std::string bigHeader, bigVertices, bigIndices;
  std::getline(b, bigHeader);
  std::getline(b, bigVertices);
  std::getline(b, bigIndices);
  EXPECT_EQ(bigHeader, header);
  EXPECT_EQ(bigVertices, vertices);
  EXPECT_EQ(bigIndices, indices);

  // Depth-fail: 24 indices and the flag; a transformation moves the vertices.
  CShadowVolumeSceneNode* z = node(meshOf(kTriangle, {0, 1, 2}), ESV_ZFAIL);
  strova::io::CMemoryWriteFile out(64);
  CMatrix4<float> moved;
  moved.setTranslation(vector3df(10, 0, 0));
  written = z->save(&out, true, moved, strova::os::EE_LITTLE);
  std::istringstream zf(pythonRead(std::vector<unsigned char>(out.getBuffer(), out.getBuffer() + out.getBufferSize()),
                                   "<"));
  std::getline(zf, header);
  std::getline(zf, vertices);
  EXPECT_EQ(header, "0x1234 1 -1 -1 -1 1 1 1 6 24 0 6");
  // The first vertex: pushed half a unit away from the light, then moved.
  const vector3df light(0.2f, 0.2f, 5);
  EXPECT_NEAR(std::stof(vertices), 10.0f - 0.5f * light.X / light.getLength(), 1e-4);
  EXPECT_EQ(z->save(&out, false, moved, strova::os::EE_LITTLE), 0);
  EXPECT_EQ(z->save("/nonexistent-folder/v.stsv", true, moved), 0);
  EXPECT_FALSE(z->load(nullptr));
  z->drop();
  n->drop();
}

TEST_F(ShadowVolumeNode, SavedVolumesAreNumberedApartPast16Bits) {
  // Three volumes of 32,768 slots each: a 16-bit offset puts the third onto the first.
  light(strova::video::ELT_POINT, vector3df(0.2f, 0.2f, 5));
  light(strova::video::ELT_POINT, vector3df(0.3f, 0.1f, 6));
  light(strova::video::ELT_POINT, vector3df(0.1f, 0.3f, 7));
  std::vector<float> positions(3 * 16384, 0.0f);
  for (size_t i = 0; i < kTriangle.size(); ++i) positions[i] = kTriangle[i];
  CShadowVolumeSceneNode* n = node(meshOf(positions, {0, 1, 2}), ESV_ZPASS);
  int written = 0;
  const std::vector<unsigned char> bytes = stsv(n, strova::os::EE_LITTLE, &written);
  ASSERT_EQ(n->getShadowVolumesUsed(), 3u);
  std::istringstream in(pythonRead(bytes, "<"));
  std::string header, vertices;
  std::getline(in, header);
  std::getline(in, vertices);
  EXPECT_EQ(header, "0x1234 0 -1 -1 -1 1 1 1 18 54 0 18");
  // The third light's extruded copy of vertex 0 is its own.
  std::istringstream v(vertices);
  std::vector<float> values((std::istream_iterator<float>(v)), std::istream_iterator<float>());
  ASSERT_EQ(values.size(), 54u);
  EXPECT_NEAR(values[12 * 3 + 3], -0.1f * 1000, 0.5f);
  n->drop();

  // More than 65,535 referenced vertices cannot be numbered in 16 bits: refused.
  kestrtest::EngineLogCapture log;
  std::vector<float> many;
  std::vector<uint16_t> indices;
  for (uint16_t t = 0; t < 10000; ++t) {
    for (float c : kTriangle) many.push_back(c + static_cast<float>(t % 7));
    for (int k = 0; k < 3; ++k) indices.push_back(static_cast<uint16_t>(3 * t + k));
  }
  driver.deleteAllDynamicLights();
  light(strova::video::ELT_DIRECTIONAL, vector3df(0, 0, 1));
  light(strova::video::ELT_DIRECTIONAL, vector3df(0.1f, 0, 1));
  CShadowVolumeSceneNode* m = node(meshOf(many, indices), ESV_ZPASS);
  strova::io::CMemoryWriteFile out(64);
  EXPECT_EQ(m->save(&out, true, CMatrix4<float>(), strova::os::EE_LITTLE), 0);
  EXPECT_EQ(out.getBufferSize(), 0u);
  EXPECT_EQ(log.count("more than 65535 vertices"), 1);
  m->drop();
}

}  // namespace

// The plain mesh of buffers: counts, out-of-range answers, the box over several buffers
// and clones that share their buffers.
#include <gtest/gtest.h>

#include "scene/mesh/CMesh.h"
#include "support/scene/CTestMesh.h"

using boost::intrusive_ptr;
using strova::core::vector3df;
using strova::scene::CMesh;

TEST(Mesh, AFreshMeshHasNoBuffersAndTheUnitBoxUntilItIsRecalculated) {
  intrusive_ptr<CMesh> mesh = new CMesh();
  // The one reference is the pointer's own, so a new mesh has to go straight into an
  // intrusive_ptr.
  EXPECT_EQ(mesh->getReferenceCount(), 1);
  EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
  EXPECT_EQ(mesh->getBoundingBox().MinEdge, vector3df(-1, -1, -1));
  EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(1, 1, 1));
  EXPECT_FALSE(mesh->getMeshBuffer(0));
  EXPECT_FALSE(mesh->getMaterial(0));
  EXPECT_FALSE(mesh->getMaterialVertexAttributeMap(0));
  EXPECT_EQ(mesh->getUserProperty(), nullptr);
  mesh->setMaterial(0, nullptr, nullptr);  // out of range: nothing
  // A null buffer is not added, so the list has no empty entry to guard against.
  mesh->addMeshBuffer(nullptr, nullptr, nullptr);
  EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
  // With no buffers the result is a box collapsed at the origin, not the unit box from
  // construction.
  mesh->recalculateBoundingBox();
  EXPECT_EQ(mesh->getBoundingBox().MinEdge, vector3df(0, 0, 0));
  EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(0, 0, 0));
}

TEST(Mesh, TheBoxCoversEveryBufferAndStaysWhenTheListIsCleared) {
  intrusive_ptr<CMesh> mesh = new CMesh();
  intrusive_ptr<strova::scene::CMeshBuffer> a = kestrtest::triangleBuffer({1, 1, 1, 2, 3, 2, 1.5f, 1, 4});
  intrusive_ptr<strova::scene::CMeshBuffer> b = kestrtest::triangleBuffer({-5, -6, -7, -4, -6, -7, -4, -5, -6});
  mesh->addMeshBuffer(a, nullptr, nullptr);
  EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(1, 1, 1));  // adding leaves the box
  mesh->addMeshBuffer(b, nullptr, nullptr);
  // The same buffer may be listed twice, and each entry holds its own reference: two entries and
  // the local pointer make 3.
  mesh->addMeshBuffer(a, nullptr, nullptr);
  EXPECT_EQ(mesh->getMeshBufferCount(), 3u);
  EXPECT_EQ(mesh->getMeshBuffer(1), b);
  EXPECT_EQ(a->getReferenceCount(), 3);
  // Buffer a spans (1, 1, 1) to (2, 3, 4) and b spans (-5, -6, -7) to (-4, -5, -6), so the minimum
  // comes from b and the maximum from a.
  mesh->recalculateBoundingBox();
  EXPECT_EQ(mesh->getBoundingBox().MinEdge, vector3df(-5, -6, -7));
  EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(2, 3, 4));
  // Clearing releases both references to a, but the box keeps its last value until it is set or
  // recalculated.
  mesh->clear();
  EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
  EXPECT_EQ(a->getReferenceCount(), 1);
  EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(2, 3, 4));
  mesh->setBoundingBox(strova::core::aabbox3d<float>(vector3df(9, 9, 9), vector3df(8, 8, 8)));  // not checked
  EXPECT_EQ(mesh->getBoundingBox().MinEdge, vector3df(9, 9, 9));
}

TEST(Mesh, AClonesSharesItsBuffersAndCopiesItsList) {
  intrusive_ptr<CMesh> mesh = new CMesh();
  intrusive_ptr<strova::scene::CMeshBuffer> a = kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0});
  mesh->addMeshBuffer(a, nullptr, nullptr);
  // Larger than the triangle, so the clone's box has to be a copy of this one and not a fresh
  // calculation.
  mesh->setBoundingBox(strova::core::aabbox3d<float>(vector3df(-2, -2, -2), vector3df(3, 3, 3)));
  intrusive_ptr<strova::scene::IMesh> copy = mesh->clone();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getReferenceCount(), 1);
  EXPECT_EQ(copy->getMeshBuffer(0), a);
  EXPECT_EQ(copy->getBoundingBox().MaxEdge, vector3df(3, 3, 3));
  // A vertex written through the clone's buffer is the source's vertex.
  float* p = static_cast<float*>(copy->getMeshBuffer(0)->getVertexStreams()->getStreams()[0].Buffer->getData());
  p[0] = 7;
  EXPECT_EQ(static_cast<float*>(mesh->getMeshBuffer(0)->getVertexStreams()->getStreams()[0].Buffer->getData())[0], 7);
  // The clone has its own list, so emptying the source does not touch it. Buffer a is then held by
  // the local pointer and the clone.
  mesh->clear();
  EXPECT_EQ(copy->getMeshBufferCount(), 1u);
  EXPECT_EQ(a->getReferenceCount(), 2);
}

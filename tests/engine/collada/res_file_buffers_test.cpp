#include <gtest/gtest.h>

#include "SceneFileFixture.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/SceneRecords.h"
#include "video/IBuffer.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::SBdaeSample;

// A buffer whose flags say where its data lives.
class CTestBuffer : public video::IBuffer {
 public:
  CTestBuffer(unsigned size, void* data, unsigned char flags) : IBuffer(video::EBT_VERTEX, video::EBU_STATIC, size, data, 0) {
    setFlags(flags, 0);
  }

 protected:
  bool bindImpl(bool) override { return true; }
  void unbindImpl() override {}
  void* mapImpl(unsigned int) const override { return nullptr; }
  void unmapImpl() const override {}
  void* getMappedPtr() const override { return nullptr; }
  boost::intrusive_ptr<IBuffer> cloneImpl() const override { return nullptr; }
};

class BuffersTest : public SceneFileTest {
 protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    write("a.bdae", SBdaeSample{2, {}, "0,0,0,779"});
    db.reset(new CColladaDatabase("a.bdae"));
    ASSERT_NE(db->getResFile(), nullptr);
    mesh = db->getGeometry(0).ref(rec::geometry::Mesh);
    shared = mesh.ref(rec::mesh::SharedVertices);
    group = mesh.list(rec::mesh::Groups, rec::MeshBufferSize)[0];
    skin = db->getController("skin0").ref(rec::controller::Data);
  }
  void TearDown() override {
    db.reset();
    SceneFileTest::TearDown();
  }
  // A buffer over the record data it stands for, hung into the record's field.
  boost::intrusive_ptr<video::IBuffer> hang(const res::Record& r, uint32_t field, const res::Record& data,
                                            unsigned char flags) {
    boost::intrusive_ptr<video::IBuffer> b(new CTestBuffer(12, data.bytes(0, 12), flags));
    r.runtime(field, true)->Buffer = b;
    return b;
  }
  std::unique_ptr<CColladaDatabase> db;
  res::Record mesh, shared, group, skin;
};

TEST_F(BuffersTest, RemovableBuffersLeaveTheSegmentsThatHeldTheirData) {
  res::File& file = db->getResFile()->getFile();
  auto vertices = hang(shared, rec::mesh::SharedBuffer, shared.ref(rec::mesh::SharedData), video::IBuffer::EF_HAS_DEVICE_COPY);
  auto indices = hang(group, rec::mesh::GroupIndexBuffer, group.ref(rec::mesh::GroupIndexData), 0);
  auto skinBuffer = hang(skin, rec::controller::SkinBuffer, skin.ref(0), 0);
  db->getResFile()->releaseRemovableBuffer(1);
  // In video memory: the client data goes, the size stays.
  EXPECT_EQ(vertices->getData(), nullptr);
  EXPECT_EQ(vertices->getSize(), 12u);
  // Only in client memory: a private copy, with a log line.
  EXPECT_TRUE(indices->getFlags() & video::IBuffer::EF_OWNS_DATA);
  EXPECT_EQ(static_cast<const unsigned char*>(indices->getData())[0], 100);
  EXPECT_EQ(logs.count("Buffer released is not in VRAM"), 1);
  // The data pointers are cleared and the geometry segments freed; the skin's stays.
  EXPECT_EQ(shared.u32(rec::mesh::SharedData), 0u);
  EXPECT_EQ(group.u32(rec::mesh::GroupIndexData), 0u);
  EXPECT_EQ(file.getSegmentBlock(0), nullptr);
  EXPECT_EQ(file.getSegmentBlock(1), nullptr);
  EXPECT_NE(file.getSegmentBlock(2), nullptr);
  EXPECT_EQ(skinBuffer->getFlags() & video::IBuffer::EF_OWNS_DATA, 0);
  db->getResFile()->releaseRemovableBuffer(2);
  EXPECT_TRUE(skinBuffer->getFlags() & video::IBuffer::EF_OWNS_DATA);
  EXPECT_FALSE(file.hasSegmentBlocks());
  db->getResFile()->releaseRemovableBuffer(3);  // no segments left: nothing happens
}

TEST_F(BuffersTest, ReleasedBuffersThatOthersHoldLetGoOfTheFile) {
  auto vram = hang(shared, rec::mesh::SharedBuffer, shared.ref(rec::mesh::SharedData), video::IBuffer::EF_HAS_DEVICE_COPY);
  auto client = hang(group, rec::mesh::GroupIndexBuffer, group.ref(rec::mesh::GroupIndexData), 0);
  hang(skin, rec::controller::SkinBuffer, skin.ref(0), 0);  // only the file holds this one
  db.reset();  // auto-unload: the file goes and releases its objects
  EXPECT_TRUE(manager->getFiles().empty());
  EXPECT_EQ(vram->getReferenceCount(), 1);
  EXPECT_EQ(vram->getData(), nullptr);
  EXPECT_EQ(vram->getSize(), 12u);
  EXPECT_EQ(client->getData(), nullptr);
  EXPECT_EQ(client->getSize(), 0u);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova

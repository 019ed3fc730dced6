/*
 * Checks how the scene file manager loads, caches and releases files, and how the records of
 * loaded files are tied together. The tests lay small sample files in the fixture's data folder or
 * in memory, open them through the manager or through a CColladaDatabase handle, then look at the
 * cache, reference counts, log lines and records. A handle adds a reference to its file, and with
 * auto unload on, the last handle to go takes the file out of the cache, so inner blocks in the
 * tests set the moment of release. Later tests follow links made after loading: effects, images,
 * external files and textures.
 */
#include <gtest/gtest.h>

#include "SceneFileFixture.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/SceneRecords.h"
#include "io/CMemoryReadFile.h"
#include "support/ZipFixtures.h"
#include "support/video/ImageFileWriters.h"
#include "video/texture/CTextureManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::BdaeWriter;
using kestrtest::SBdaeSample;

std::string rootVersion(CResFile* file) { return file->getRoot().string(0).text(); }

// The cache goes by absolute path, so the relative and the absolute spelling of one file reach the
// same CResFile. get hands out a plain pointer without adding a reference, which is why the count
// is still 1 after two calls.
TEST_F(SceneFileTest, OneFilePerAbsolutePath) {
  write("a.bdae");
  CResFile* first = manager->get("a.bdae", true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager->get(path("a.bdae").c_str(), true), first);
  EXPECT_STREQ(first->getName().c_str(), path("a.bdae").c_str());
  EXPECT_EQ(manager->getFiles().size(), 1u);
  EXPECT_EQ(first->getReferenceCount(), 1);
  EXPECT_EQ(first->getRoot().u32(rec::root::PostProcessed), 1u);
  // Not cached and not allowed to load: nothing is opened.
  write("b.bdae");
  EXPECT_EQ(manager->get("b.bdae", false), nullptr);
  EXPECT_EQ(manager->getFiles().size(), 1u);
  // The flag of load works the other way round from that of get: here true refuses the uncached
  // file and false reads it.
  EXPECT_EQ(manager->load("b.bdae", true, nullptr), nullptr);
  EXPECT_NE(manager->load("b.bdae", false, nullptr), nullptr);
  EXPECT_EQ(manager->get("missing.bdae", true), nullptr);
  // The two entries are a.bdae and b.bdae; the name that was not found left none behind.
  EXPECT_EQ(manager->getFiles().size(), 2u);
  EXPECT_FALSE(manager->checkVersion("a.bdae"));
}

TEST_F(SceneFileTest, AFileThatDoesNotLoadIsNotCached) {
  std::vector<unsigned char> bytes = kestrtest::sampleBytes(SBdaeSample());
  // The first byte belongs to the file's magic, so this copy is turned away while it is being
  // read.
  bytes[0] = 'X';
  data.write("bad.bdae", bytes);
  EXPECT_EQ(manager->get("bad.bdae", true), nullptr);
  EXPECT_TRUE(manager->getFiles().empty());
  EXPECT_GE(logs.count(path("bad.bdae")), 1);
  // Nor one whose relocation fails after reading.
  bytes = kestrtest::sampleBytes(SBdaeSample());
  // Byte 8 is the low byte of the header size word. The offset table begins at byte 60, so a
  // header size of 61 contradicts the layout.
  bytes[8] = 61;
  data.write("bad2.bdae", bytes);
  EXPECT_EQ(manager->get("bad2.bdae", true), nullptr);
  EXPECT_TRUE(manager->getFiles().empty());
}

TEST_F(SceneFileTest, ZipArchivesAreReadFromTheirEntry) {
  // The zip tool packs files of the data folder itself (a second temporary folder would
  // become the data folder).
  data.write("little_endian_not_quantized.bdae", kestrtest::sampleBytes(SBdaeSample{2, {}, "0,0,0,779"}));
  data.write("other.txt", std::string("x"));
  // The entry name is what counts: the manager looks for little_endian_not_quantized.bdae inside
  // the archive, whatever the archive itself is called. The packed sample uses segments in
  // separate blocks, so that way of loading is run on zipped input too.
  const std::vector<unsigned char> zip =
      kestrtest::runZipTool(data.path(), "model.zip", "-q", {"little_endian_not_quantized.bdae"});
  ASSERT_FALSE(zip.empty());
  data.write("zipped.bdae", zip);
  CResFile* file = manager->get("zipped.bdae", true);
  ASSERT_NE(file, nullptr) << logs.all();
  CColladaDatabase db(file, nullptr);
  EXPECT_STREQ(db.getGeometry(0).string(0).c_str(), "geo0");
  EXPECT_NE(db.getNode("grandchild"), res::Record());
  // A zip archive without the entry gives nothing and logs.
  data.write("noentry.bdae", kestrtest::runZipTool(data.path(), "other.zip", "-q", {"other.txt"}));
  EXPECT_EQ(manager->get("noentry.bdae", true), nullptr);
  // The message names the entry that was looked for. A count of 1 also shows that the successful
  // load above logged nothing with that name.
  EXPECT_EQ(logs.count("little_endian_not_quantized.bdae"), 1);
  EXPECT_EQ(manager->getFiles().size(), 1u);
}

// The order of the two loads matters: probing is still on until plain.bdae has been opened, and
// the setting then holds for the files after it.
TEST_F(SceneFileTest, ProbeOnceTurnsProbingOffAtTheFirstPlainFile) {
  data.write("little_endian_not_quantized.bdae", kestrtest::sampleBytes(SBdaeSample()));
  data.write("zipped.bdae", kestrtest::runZipTool(data.path(), "m.zip", "-q", {"little_endian_not_quantized.bdae"}));
  write("plain.bdae");
  manager->setProbeOnce(true);
  ASSERT_NE(manager->get("plain.bdae", true), nullptr) << logs.all();
  EXPECT_FALSE(manager->getProbeZip());
  // The archive is now read as a plain file, which is no scene file.
  EXPECT_EQ(manager->get("zipped.bdae", true), nullptr);
}

// unload answers with a code: 0 for a file removed while no handle held it, 1 for one removed by
// force while held, 2 for one left in place because it is held, and 3 for a name that is not
// cached.
TEST_F(SceneFileTest, UnloadResults) {
  write("a.bdae");
  write("b.bdae");
  write("c.bdae");
  // Auto unload is off so that files leave the cache through the explicit calls below and not
  // through a handle going away.
  manager->setAutoUnload(false);
  CColladaDatabase held("a.bdae");
  ASSERT_NE(held.getResFile(), nullptr);
  // One reference is the manager's and one is the handle's.
  EXPECT_EQ(held.getResFile()->getReferenceCount(), 2);
  EXPECT_EQ(manager->unload("a.bdae", false), 2);
  EXPECT_EQ(manager->getFiles().size(), 1u);
  EXPECT_EQ(manager->unload("a.bdae", true), 1);
  EXPECT_TRUE(manager->getFiles().empty());
  EXPECT_STREQ(held.getVersion(), "0,0,0,779");  // the handle keeps a valid file
  EXPECT_EQ(manager->unload("a.bdae", false), 3);
  ASSERT_NE(manager->get("b.bdae", true), nullptr);
  // A file can also be named by its root record. The inner get with false finds the cached b.bdae,
  // and as no handle holds it the result is 0.
  EXPECT_EQ(manager->unload(manager->get("b.bdae", false)->getRoot(), false), 0);
  // unloadAll counts the files it removed; a file in use stays.
  ASSERT_NE(manager->get("b.bdae", true), nullptr);
  ASSERT_NE(manager->get("c.bdae", true), nullptr);
  CColladaDatabase holdsC("c.bdae");
  // b.bdae has just the manager's reference and goes; c.bdae has a second one from holdsC and
  // stays, so the result is 1.
  EXPECT_EQ(manager->unloadAll(), 1);
  EXPECT_EQ(manager->getFiles().size(), 1u);
  EXPECT_STREQ(manager->getFiles().begin()->first.c_str(), path("c.bdae").c_str());
}

TEST_F(SceneFileTest, TheLastHandleUnloadsWithAutoUnload) {
  write("a.bdae");
  {
    CColladaDatabase db("a.bdae");
    ASSERT_NE(db.getResFile(), nullptr);
    CColladaDatabase copy(db);
    // Three references: the manager, db and copy. A copied handle takes a reference of its own, so
    // the file stays until both handles are gone.
    EXPECT_EQ(db.getResFile()->getReferenceCount(), 3);
  }
  EXPECT_TRUE(manager->getFiles().empty());
  manager->setAutoUnload(false);
  { CColladaDatabase db("a.bdae"); }
  // The handle in the block above was the last one too, but without auto unload the manager keeps
  // the file for the next request.
  EXPECT_EQ(manager->getFiles().size(), 1u);
}

TEST_F(SceneFileTest, VersionMismatchLogsSevenLinesAndLoads) {
  SBdaeSample old;
  old.Version = "0,0,0,700";
  write("old.bdae", old);
  write("new.bdae");
  // Counting starts from an empty log, so the exact counts below cover the two loads and nothing
  // earlier.
  logs.clear();
  ASSERT_NE(manager->get("new.bdae", true), nullptr);
  EXPECT_EQ(logs.count("version"), 0);
  CResFile* file = manager->get("old.bdae", true);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(rootVersion(file), "0,0,0,700");
  // The array below keeps the pointer from name.c_str(), so the path needs a named string that
  // lives until the loop is done.
  const std::string name = path("old.bdae");
  const char* lines[] = {"- Error - Collada binary version check failed -----", "- Expected versions : 0,0,0,779",
                         name.c_str(), "0,0,0,700", "- The file will be loaded\t\t\t\t\t\t\t -",
                         "- see CColladaDatabase::setVersionCheckBehavior(...) -",
                         "------------------------------------------------------"};
  for (const char* line : lines) EXPECT_EQ(logs.count(line), 1) << line << "\n" << logs.all();
}

TEST_F(SceneFileTest, PostLoadResolvesCrossReferences) {
  // Sixteen bytes of on-demand data go with the sample; the last check of this test depends on
  // that region not being empty.
  write("a.bdae", SBdaeSample{0, std::vector<unsigned char>(16, 1), "0,0,0,779"});
  CColladaDatabase db("a.bdae");
  ASSERT_NE(db.getResFile(), nullptr);
  // Effects: by index, none for -1 without file, at or above the count, and below -1.
  EXPECT_EQ(db.getMaterialEffect(db.getMaterial("mat0")), db.getEffect("fx0"));
  for (const char* id : {"mat1", "mat2", "mat3"}) EXPECT_TRUE(db.getMaterialEffect(db.getMaterial(id)).isNull()) << id;
  // Sampler image references: by index; an index past the images names none.
  const auto imageOf = [](const res::Record& param) {
    // Two references are followed: from the parameter to its values, then from the first value to
    // the record that getReferencedImage takes.
    return CColladaDatabase::getReferencedImage(param.ref(rec::param::Values).ref(0));
  };
  EXPECT_EQ(imageOf(db.getMaterial("mat0").list(rec::material::Params, 24)[0]), db.getImage("img1"));
  EXPECT_TRUE(imageOf(db.getMaterial("mat3").list(rec::material::Params, 24)[0]).isNull());
  EXPECT_EQ(imageOf(db.getEffect("fx0").list(0x10, 24)[0]), db.getImage("img0"));
  // Morph targets: index 0 is the geometry, 9 names none.
  const res::vector targets = db.getController("morph0").ref(rec::controller::Data).list(0x10, 4);
  EXPECT_EQ(res::Record(targets[0].runtime(0, false)->Link), db.getGeometry(0));
  // A target that names no geometry still has its runtime field, with a null Link. Code that reads
  // targets must test the Link, not just the field.
  EXPECT_TRUE(res::Record(targets[1].runtime(0, false)->Link).isNull());
  // The emitter's node reference gives the node's first instance record.
  const res::Record nodeRef = db.getEmitter("em0").ref(rec::emitter::NodeRef);
  EXPECT_STREQ(res::Record(nodeRef.runtime(rec::emitter::RefInstance, false)->Link).string(4).c_str(), "#geo0");
  // With an on-demand region the root keeps the file's full path.
  EXPECT_STREQ(db.getRoot().runtime(rec::root::FilePath, false)->Text.c_str(), path("a.bdae").c_str());
}

TEST_F(SceneFileTest, EffectsInAnotherFile) {
  BdaeWriter effects;
  BdaeWriter::Ref fx = effects.addList(effects.root(), rec::root::Effects, 1, rec::EffectSize);
  effects.string(fx, 0, "fxother");
  data.write("effects.bdae", effects.build());
  BdaeWriter w;
  BdaeWriter::Ref own = w.addList(w.root(), rec::root::Effects, 1, rec::EffectSize);
  w.string(own, 0, "fxself");
  // Three material records of 36 bytes each: "uses" at 0, "missing" at 36 and "self" at 72. Slot
  // 0x08 names a file, 0x0c an effect id with a leading #, and 0x18 holds the effect index.
  BdaeWriter::Ref m = w.addList(w.root(), rec::root::Materials, 3, rec::MaterialSize);
  w.string(m.at(72), 0x00, "self");
  w.string(m.at(72), 0x08, "main.bdae");
  w.string(m.at(72), 0x0c, "#fxself");
  // An index of -1 picks no effect by position, so the lookup has to go by file name and id.
  w.s32(m.at(72), 0x18, -1);
  w.string(m, 0x00, "uses");
  w.string(m, 0x08, "effects.bdae");
  w.string(m, 0x0c, "#fxother");
  w.s32(m, 0x18, -1);
  w.string(m.at(36), 0x00, "missing");
  w.string(m.at(36), 0x08, "nowhere.bdae");
  w.string(m.at(36), 0x0c, "#fx");
  w.s32(m.at(36), 0x18, -1);
  data.write("main.bdae", w.build());
  CColladaDatabase db("main.bdae");
  ASSERT_NE(db.getResFile(), nullptr);
  const res::Record effect = db.getMaterialEffect(db.getMaterial("uses"));
  EXPECT_STREQ(effect.string(0).c_str(), "fxother");
  // A file that cannot be found leaves this material without an effect, but main.bdae itself still
  // loads.
  EXPECT_TRUE(db.getMaterialEffect(db.getMaterial("missing")).isNull());
  EXPECT_EQ(logs.count("File : [nowhere.bdae] not found"), 1);
  // The other file stays cached and the material finds its records by file and id.
  EXPECT_EQ(manager->getFiles().size(), 2u);
  EXPECT_EQ(db.getMaterial("effects.bdae", "none"), res::Record());
  // A material naming its own file finds its effect there without holding the file.
  EXPECT_EQ(db.getMaterialEffect(db.getMaterial("self")), db.getEffect("fxself"));
  // The manager and db make two. A reference from the file to itself would make three, and the
  // file would still count as used after db had gone.
  EXPECT_EQ(db.getResFile()->getReferenceCount(), 2);
}

TEST_F(SceneFileTest, ExternalFilesAreCachedNotPostProcessedAndResolveReferences) {
  BdaeWriter shared(true);
  BdaeWriter::Ref text = shared.addString("shared text");
  BdaeWriter::Ref images = shared.addList(shared.root(), rec::root::Images, 1, rec::ImageSize);
  shared.string(images, 0, "sharedimage");
  data.write("shared.bdae", shared.build());
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  w.setExternalFile("shared.bdae");
  // These pointers hold positions inside shared.bdae, not inside user.bdae, so they can be
  // resolved only with the shared file loaded.
  w.externalPointer(w.root(), 0x14, shared.value(text));
  w.externalPointer(w.root(), 0x18, shared.value(images));
  data.write("user.bdae", w.build());
  CResFile* user = manager->get("user.bdae", true);
  ASSERT_NE(user, nullptr);
  // One get brings in two files, because the external file goes through the same cache.
  ASSERT_EQ(manager->getFiles().size(), 2u);
  CResFile* external = manager->get("shared.bdae", false);
  ASSERT_NE(external, nullptr);
  EXPECT_EQ(external->getRoot().u32(rec::root::PostProcessed), 0u);
  EXPECT_EQ(user->getRoot().u32(rec::root::PostProcessed), 1u);
  EXPECT_STREQ(user->getRoot().string(0x14).c_str(), "shared text");
  EXPECT_STREQ(user->getRoot().ref(0x18).string(0).c_str(), "sharedimage");
  // The record reached through the pointer belongs to the external file, so what is read from it
  // comes from the image of shared.bdae.
  EXPECT_EQ(user->getRoot().ref(0x18).file(), &external->getFile());
  // Registered again when handed out, and kept alive by the file that points into it.
  EXPECT_EQ(res::File::ExternalFilePtr[1], &external->getFile());
  // No handle holds shared.bdae, yet the answer is 2, in use: user.bdae has a reference to it.
  EXPECT_EQ(manager->unload("shared.bdae", false), 2);
  // A file whose external file does not load is refused.
  BdaeWriter lost;
  lost.setExternalFile("nowhere.bdae");
  lost.externalPointer(lost.root(), 0x14, shared.value(text));
  data.write("lost.bdae", lost.build());
  EXPECT_EQ(manager->get("lost.bdae", true), nullptr);
  EXPECT_GE(logs.count("external file nowhere.bdae did not load"), 1);
  // Nor may a file name itself.
  BdaeWriter self;
  self.setExternalFile("self.bdae");
  data.write("self.bdae", self.build());
  // The file would have to be loaded before its own loading could finish, so the request is
  // refused.
  EXPECT_EQ(manager->get("self.bdae", true), nullptr);
  // Neither refused file entered the cache: the two are still user.bdae and shared.bdae.
  EXPECT_EQ(manager->getFiles().size(), 2u);
}

// A memory file that also hands out the bytes of other files by name, as an archive's
// entry may.
class CBufferedReadFile : public io::IReadFile {
 public:
  // Copies both byte arrays, so the caller may pass temporaries, as the texture test does with
  // tga(). The inner memory file is made over m_bytes and carries the name; reading, seeking and
  // size are passed on to it.
  CBufferedReadFile(const std::vector<unsigned char>& bytes, const char* name, const std::vector<unsigned char>& extra)
      : m_bytes(bytes), m_extra(extra), m_inner(io::createMemoryReadFile(m_bytes.data(), static_cast<long>(m_bytes.size()), name, false)) {}
  // The inner file is released while m_bytes still exists, since members are destroyed after the
  // destructor body.
  ~CBufferedReadFile() override { m_inner->drop(); }
  int read(void* buffer, unsigned size) override { return m_inner->read(buffer, size); }
  bool readAsync(void*, unsigned, io::ReadAsyncCallback, void*) override { return false; }
  bool readAsync(void*, unsigned, long, io::ReadAsyncCallback, void*) override { return false; }
  bool seek(long pos, bool relative) override { return m_inner->seek(pos, relative); }
  io::IReadFile* clone(bool) override { return nullptr; }
  long getSize() const override { return m_inner->getSize(); }
  long getPos() const override { return m_inner->getPos(); }
  const core::stringc& getFileName() const override { return m_inner->getFileName(); }
  const core::stringc& getFullPath() const override { return m_inner->getFullPath(); }
  // Answers for one name. For another name size stays untouched, so a caller must look at the
  // returned pointer first. The buffer belongs to this object and is valid while the object lives.
  const void* getExternalBuffer(const char* name, long* size) override {
    if (core::stringc(name) != "inzip.tga") return nullptr;
    *size = static_cast<long>(m_extra.size());
    return m_extra.data();
  }

 private:
  // m_bytes has to be declared before m_inner: members are built in this order, and m_inner is
  // created from m_bytes.data().
  std::vector<unsigned char> m_bytes, m_extra;
  io::IReadFile* m_inner;
};

// A picture of 2 by 2 pixels is enough, as the test asks whether a texture was made and not what
// it shows.
kestrtest::ByteVector tga() {
  kestrtest::STgaSpec spec;
  spec.Width = 2;
  spec.Height = 2;
  spec.Pixels = kestrtest::rgbaPattern(2, 2, true, 3, 1);
  return kestrtest::writeTga(spec);
}

TEST_F(SceneFileTest, TexturesComeByThreeStepsAndGoWithTheirFile) {
  video::CTextureManager* textures = manager->getTextureManager();
  ASSERT_NE(textures, nullptr);
  // The texture manager may hold textures already, so the checks compare with this starting count.
  const unsigned short before = textures->getTextureCount();
  data.write("tex0.tga", tga());
  write("a.bdae");
  {
    CColladaDatabase db("a.bdae");
    ASSERT_NE(db.getResFile(), nullptr);
    // With false, runtime looks a field up without making one: an image that got no texture gives
    // null, as img1 shows below.
    const res::SRuntimeField* texture = db.getImage("img0").runtime(rec::image::Texture, false);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->Texture);
    EXPECT_EQ(db.getImage("img1").runtime(rec::image::Texture, false), nullptr);  // kind 1: no texture
    EXPECT_EQ(textures->getTextureCount(), before + 1);
  }
  // Unloaded with its file, the unused texture leaves the texture manager.
  EXPECT_TRUE(manager->getFiles().empty());
  EXPECT_EQ(textures->getTextureCount(), before);
  // Image ids as texture names.
  manager->setImageIdsAsTextureNames(true);
  {
    CColladaDatabase db("a.bdae");
    const res::SRuntimeField* texture = db.getImage("img0").runtime(rec::image::Texture, false);
    ASSERT_TRUE(texture && texture->Texture);
    // 0xFFFF stands for a name the texture manager does not know, so any other value shows that
    // the texture was stored under the image id.
    EXPECT_NE(textures->getTextureId("img0"), 0xFFFF);
  }
  manager->setImageIdsAsTextureNames(false);
  // Third step: the read file's own buffers.
  BdaeWriter w;
  BdaeWriter::Ref image = w.addList(w.root(), rec::root::Images, 1, rec::ImageSize);
  w.string(image, 0, "zipped");
  w.string(image, 8, "inzip.tga");
  // This test writes no inzip.tga to the data folder, so the picture has to come from
  // getExternalBuffer. The test owns one reference to the file and drops it after the handle is
  // gone.
  CBufferedReadFile* file = new CBufferedReadFile(w.build(), "memory.bdae", tga());
  {
    CColladaDatabase db(file, false, nullptr);
    ASSERT_NE(db.getResFile(), nullptr);
    const res::SRuntimeField* texture = db.getImage("zipped").runtime(rec::image::Texture, false);
    ASSERT_TRUE(texture && texture->Texture);
  }
  file->drop();
}

TEST_F(SceneFileTest, InPlaceFilesAreRelocatedInTheCallersBuffer) {
  std::vector<unsigned char> bytes = kestrtest::sampleBytes(SBdaeSample());
  // bytes has to stay alive and must not grow until both handles are gone, because the file's
  // image is this very buffer and not a copy.
  io::IReadFile* memory = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "inplace.bdae", false);
  {
    CColladaDatabase db(memory, true, nullptr);
    ASSERT_NE(db.getResFile(), nullptr);
    EXPECT_EQ(db.getResFile()->getFile().Image, bytes.data());
    EXPECT_EQ(db.getMaterialEffect(db.getMaterial("mat0")), db.getEffect("fx0"));
  }
  // The cache entry went with the handle, but the buffer keeps its relocated contents for the next
  // round.
  EXPECT_TRUE(manager->getFiles().empty());
  // Relocated and post-processed already: a new file over the same buffer resolves again.
  {
    CColladaDatabase db(memory, true, nullptr);
    ASSERT_NE(db.getResFile(), nullptr);
    EXPECT_EQ(db.getMaterialEffect(db.getMaterial("mat0")), db.getEffect("fx0"));
  }
  memory->drop();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova

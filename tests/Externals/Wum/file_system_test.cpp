// The audio file system: directory prefixes, archive windows, file and memory streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "WumTestSupport.h"
#include "files/FileSystemInterface.h"
#include "files/StreamCFile.h"
#include "files/StreamMemoryBuffer.h"
#include "support/AudioZipWriter.h"
#include "support/TempDataFolder.h"

using namespace wum;
using kestrtest::TempDataFolder;

namespace {

std::vector<unsigned char> bytesOf(const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); }

// Makes one Read of up to 256 one-byte items, so the returned count is a byte count. Longer
// content would be cut at 256, and a count of zero or less gives an empty string.
std::string readAll(FileInterface* f) {
  char buffer[256];
  int n = f->Read(buffer, 1, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// The tests work from the temporary folder, where relative names resolve.
class WumFileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a null buffer getcwd allocates the string itself, so it is copied into m_cwd and then
    // released with free.
    char* cwd = getcwd(nullptr, 0);
    m_cwd = cwd;
    std::free(cwd);
    ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
    fs = FileSystemInterface::GetInstance();
  }
  // Destroying the instance keeps a pushed directory or a set archive from reaching the next test.
  // The old working directory comes back while m_folder, a member, still exists.
  void TearDown() override {
    FileSystemInterface::DestroyInstance();
    ASSERT_EQ(chdir(m_cwd.c_str()), 0);
  }
  TempDataFolder m_folder;
  std::string m_cwd;
  FileSystemInterface* fs = nullptr;
};

}  // namespace

TEST_F(WumFileSystem, DirectoriesArePrefixes) {
  // Both files share one name and differ in content, so the text read back tells which of them was
  // opened.
  m_folder.write("a.wav", std::string("top"));
  ASSERT_EQ(system(("mkdir -p " + m_folder.file("sfx")).c_str()), 0);
  m_folder.write("sfx/a.wav", std::string("in sfx"));
  EXPECT_EQ(fs->PopDirectory(), -1);
  EXPECT_EQ(fs->PushDirectory(nullptr), -1);
  ASSERT_EQ(fs->PushDirectory("sfx/"), 0);
  FileInterface* f = fs->OpenFile("a.wav", WUM_FILE_RB);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(readAll(f), "in sfx");
  EXPECT_EQ(fs->CloseFile(f), 0);
  EXPECT_EQ(fs->CloseFile(nullptr), -1);
  EXPECT_EQ(fs->PopDirectory(), 0);
  f = fs->OpenFile("a.wav", WUM_FILE_RB);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(readAll(f), "top");
  fs->CloseFile(f);
  EXPECT_EQ(fs->OpenFile("missing.wav", WUM_FILE_RB), nullptr);
}

// The last argument of SetArchive sets the order of search: with false the disk wins and the
// archive only fills gaps, with true the archive wins. IsLimited tells a window inside the archive
// from a plain disk file.
TEST_F(WumFileSystem, ArchiveFirstDecidesBetweenDiskAndArchive) {
  m_folder.write("a.wav", std::string("disk"));
  kestrtest::AudioZipEntry entry{"a.wav", bytesOf("archive"), 0};
  m_folder.write("sounds.zip", kestrtest::writeAudioZip({entry, {"only.wav", bytesOf("only in zip"), 0}}));
  ASSERT_EQ(fs->SetArchive("sounds.zip", true, true, false), 0);
  FileInterface* f = fs->OpenFile("a.wav", WUM_FILE_RB);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->IsLimited());
  EXPECT_EQ(readAll(f), "disk");
  fs->CloseFile(f);
  f = fs->OpenFile("only.wav", WUM_FILE_RB);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->IsLimited());
  EXPECT_EQ(readAll(f), "only in zip");
  fs->CloseFile(f);

  ASSERT_EQ(fs->SetArchive("sounds.zip", true, true, true), 0);
  f = fs->OpenFile("a.wav", WUM_FILE_RB);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->IsLimited());
  EXPECT_EQ(readAll(f), "archive");
  fs->CloseFile(f);
  EXPECT_EQ(fs->SetArchive("nothing.zip", true, true, true), -1);
}

TEST_F(WumFileSystem, ArchiveWindowsKeepTheirBounds) {
  std::vector<unsigned char> payload(100);
  // Byte i holds the value i, so a byte that was read names its own position: after Seek(90) the
  // first one is 90.
  for (int i = 0; i < 100; ++i) payload[i] = static_cast<unsigned char>(i);
  // A second entry follows, so a read that ran over the end of w.bin would find more archive data
  // instead of stopping.
  m_folder.write("w.zip", kestrtest::writeAudioZip({{"w.bin", payload, 0}, {"next.bin", bytesOf("after"), 0}}));
  ASSERT_EQ(fs->SetArchive("w.zip", false, false, true), 0);
  FileInterface* f = fs->OpenFile("w.bin", WUM_FILE_RB);
  ASSERT_NE(f, nullptr);
  unsigned char buffer[100];
  EXPECT_EQ(f->Seek(90, WUM_SEEK_SET), 0);
  EXPECT_EQ(f->Read(buffer, 1, 100), 10);  // 100 bytes at window position 90
  EXPECT_EQ(buffer[0], 90);
  EXPECT_EQ(f->Tell(), 100);
  EXPECT_EQ(f->Read(buffer, 1, 1), 0);
  EXPECT_EQ(f->Read(buffer, 3, 40), 0);
  // Four before the end is position 96. Four bytes remain, which is two items of size 2, and Read
  // returns items, not bytes.
  EXPECT_EQ(f->Seek(-4, WUM_SEEK_END), 0);
  EXPECT_EQ(f->Read(buffer, 2, 40), 2);  // whole items only
  EXPECT_EQ(buffer[0], 96);

  // The cases share one open file and run in order, so each starts where the one before left it.
  // The first starts at 100. Failed seeks leave the position alone, except the negative absolute
  // one, after which Tell gives -1 until Seek(10) restores a known place; 5 further on is 15.
  struct Case {
    int offset;
    WumFileSeekOrigin origin;
    int result, position;
  } cases[] = {
      {1, WUM_SEEK_END, -1, 100},  // end-relative past the window
      {101, WUM_SEEK_SET, -1, 100},
      {-1, WUM_SEEK_SET, -1, -1},
      {10, WUM_SEEK_SET, 0, 10},
      {5, WUM_SEEK_CUR, 0, 15},
      {0, static_cast<WumFileSeekOrigin>(7), -1, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f->Seek(c.offset, c.origin), c.result) << c.offset;
    EXPECT_EQ(f->Tell(), c.position) << c.offset;
  }
  EXPECT_EQ(f->Write("x", 1, 1), 0);
  fs->CloseFile(f);
}

TEST_F(WumFileSystem, GetDirectory) {
  char out[32];
  EXPECT_EQ(FileSystemInterface::GetDirectory(out, sizeof out, "sfx/car/engine.wav"), 0);
  EXPECT_STREQ(out, "sfx/car/");
  // Without a slash there is no directory part: the call fails and also empties out, which still
  // held "sfx/car/".
  EXPECT_EQ(FileSystemInterface::GetDirectory(out, sizeof out, "engine.wav"), -1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(FileSystemInterface::GetDirectory(out, 8, "sfx/car/engine.wav"), -1);  // "sfx/car/" needs 9
  EXPECT_EQ(FileSystemInterface::GetDirectory(nullptr, 8, "a/b"), -1);
}

TEST_F(WumFileSystem, FileStreamEndsAtItsLastByteAndMemoryStreamAfterIt) {
  m_folder.write("ten.raw", std::string("0123456789"));
  char name[] = "ten.raw";
  StreamInterface* stream = StreamCFileFactory(name);
  stream->Init();
  EXPECT_EQ(stream->Size(), 10);
  StreamCursorInterface* file = stream->CreateNewCursor();
  ASSERT_NE(file, nullptr);
  // The origins here are plain numbers: 0 start, 1 current, 2 end. Seeking to the end lands on the
  // last byte, 9 of 10, not behind it.
  EXPECT_EQ(file->Seek(0, 2), 0);
  EXPECT_EQ(file->Tell(), 9);
  EXPECT_TRUE(file->EndOfStream());
  EXPECT_EQ(file->Seek(3, 0), 0);
  unsigned char b[16];
  // Sixteen bytes are asked for, but only 10 - 3 = 7 are left, so the read is short and stops at
  // 10.
  EXPECT_EQ(file->Read(b, 16), 7);
  EXPECT_EQ(file->Tell(), 10);
  EXPECT_EQ(file->Seek(11, 0), -1);
  EXPECT_EQ(file->Seek(-2, 1), 0);  // from an unknown position: the file's own, still 10
  EXPECT_EQ(file->Tell(), 8);
  stream->DestroyCursor(file);
  delete stream;

  std::vector<uint8_t> ten(10, 7);
  wumtest::MemoryStream memory(ten);
  EXPECT_EQ(memory.cursor->Seek(0, 2), 0);
  EXPECT_EQ(memory.cursor->Tell(), 9);
  EXPECT_FALSE(memory.cursor->EndOfStream());
  // The memory cursor also stood at 9, but one byte was still to be read. Only after taking it
  // does EndOfStream turn true.
  EXPECT_EQ(memory.cursor->Read(b, 5), 1);
  EXPECT_TRUE(memory.cursor->EndOfStream());
  unsigned char* ref = nullptr;
  EXPECT_EQ(memory.cursor->Seek(4, 0), 0);
  // ReadRef copies nothing: it points ref into the stream's own data and returns how many bytes
  // may be used from there, here 10 - 4 = 6 of the 100 asked for.
  EXPECT_EQ(memory.cursor->ReadRef(ref, 100), 6);
  EXPECT_EQ(ref, memory.stream->GetData() + 4);
  EXPECT_EQ(memory.cursor->Seek(11, 0), -1);
  EXPECT_EQ(memory.cursor->Tell(), 10);
}

TEST_F(WumFileSystem, MissingFileGivesNoCursor) {
  wumtest::ConsoleCapture capture;
  char name[] = "absent.wav";
  StreamInterface* stream = StreamCFileFactory(name);
  // A missing file still yields a stream object, which has to be deleted. The failure shows in the
  // warning from Init, the size of 0 and the null cursor.
  stream->Init();
  EXPECT_EQ(stream->Size(), 0);
  EXPECT_EQ(stream->CreateNewCursor(), nullptr);
  EXPECT_TRUE(capture.contains("[WUM W1] Init could not access absent.wav"));
  delete stream;
}

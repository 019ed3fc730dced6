/*
 * Builds archives with the zip writer and has them judged by independent readers and by their raw
 * bytes. The first test writes to disk and checks the result with unzip, Python and the engine's
 * reader. The second keeps the archive in memory and computes where each record must lie from the
 * name and data lengths. The directory at the end is written by close or, failing that, by the
 * destructor, so bytes are examined only after one of them has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/CWriteFile.h"
#include "io/CZipReader.h"
#include "io/CZipWriter.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"

using namespace strova::io;
using namespace kestrtest;

namespace {
unsigned get16(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
// Zip numbers are little-endian: 50 4B 05 06 gives 0x4B50 and 0x0605, together 0x06054B50. The
// caller must leave four bytes from at on.
unsigned get32(const std::vector<unsigned char>& b, size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }
}  // namespace

TEST(ZipWriter, OutputPassesUnzipAndPythonCrcChecks) {
  TempDataFolder folder;
  std::vector<unsigned char> mesh = patternBytes(12345, 9);
  std::vector<unsigned char> text = textBytes(700, 1);
  IWriteFile* out = createWriteFile("batch.zip", false);
  ASSERT_NE(nullptr, out);
  CZipWriter* zip = new CZipWriter(out);
  EXPECT_EQ(12345, zip->addNewFile("meshes/mesh0.bin", mesh.data(), static_cast<unsigned>(mesh.size())));
  IReadFile* source = createMemoryReadFile(text.data(), static_cast<long>(text.size()), "t", false);
  source->seek(100);
  EXPECT_EQ(700, zip->addNewFile("notes.txt", source));  // the whole content
  source->drop();
  EXPECT_EQ(0, zip->addNewFile("empty", nullptr, 0));
  zip->close();
  zip->close();  // once only
  zip->drop();
  out->drop();

  std::string path = folder.file("batch.zip");
  EXPECT_EQ(0, runCommand("unzip -tq '" + path + "' >/dev/null"));
  // testzip returns None when all CRCs match, and compress type 0 means stored. The script reads
  // mesh.raw only when run, so the file may be written after this string is built.
  std::string check = "python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                      "assert z.testzip() is None; "
                      "assert [i.filename for i in z.infolist()]==['meshes/mesh0.bin','notes.txt','empty']; "
                      "assert all(i.compress_type==0 for i in z.infolist()); "
                      "assert z.read('meshes/mesh0.bin')==open(sys.argv[2],'rb').read()\" '" + path + "' '" +
                      folder.file("mesh.raw") + "'";
  folder.write("mesh.raw", mesh);
  EXPECT_EQ(0, runCommand(check));

  CZipReader* reader = new CZipReader("batch.zip", false, false, 0);
  ASSERT_EQ(3, reader->getFileCount());
  IReadFile* entry = reader->openFile("notes.txt");
  std::vector<unsigned char> back(700);
  EXPECT_EQ(700, entry->read(back.data(), 700));
  EXPECT_EQ(text, back);
  entry->drop();
  reader->drop();
}

TEST(ZipWriter, DestructorClosesAndTheEndRecordCountsTheEntries) {
  CMemoryWriteFile out(0);
  CZipWriter* zip = new CZipWriter(&out);
  zip->addNewFile("a.txt", "hello", 5);
  zip->addNewFile("bb.bin", "123456789", 9);
  zip->drop();  // no explicit close
  std::vector<unsigned char> bytes(out.getBuffer(), out.getBuffer() + out.getBufferSize());
  ASSERT_GE(bytes.size(), 22u);
  // Without an archive comment the end record is exactly the last 22 bytes.
  size_t end = bytes.size() - 22;
  EXPECT_EQ(0x06054b50u, get32(bytes, end));
  EXPECT_EQ(2u, get16(bytes, end + 8));
  EXPECT_EQ(2u, get16(bytes, end + 10));
  // Each directory record is 46 bytes plus its name, 103 in total. The directory starts after two
  // local headers of 30 bytes with their names and data, at 85.
  EXPECT_EQ(46u + 5 + 46 + 6, get32(bytes, end + 12));
  EXPECT_EQ(30u + 30 + 5 + 6 + 5 + 9, get32(bytes, end + 16));
  // The second record points at the second local header.
  size_t second = get32(bytes, end + 16) + 46 + 5;
  EXPECT_EQ(0x02014b50u, get32(bytes, second));
  EXPECT_EQ(30u + 5 + 5, get32(bytes, second + 42));
  EXPECT_EQ(0x3610a686u, get32(bytes, 14));  // CRC-32 of "hello"
}

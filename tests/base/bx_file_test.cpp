/*
 * Tests the player's byte streams and the layers stacked on them: memory buffers, streams over
 * callbacks or game files, a read buffer and an inflater. A wrapping stream pulls from the stream
 * it is given, so the tests check both its own position and where it leaves the source. Expected
 * data comes from a repeatable byte pattern and, for inflating, from Python's zlib. Wrappers are
 * deleted by the test, while the source stays usable after them.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/buffered_file.h"
#include "base/bx_file.h"
#include "base/membuf.h"
#include "base/zlib_adapter.h"
#include "io/CFileSystem.h"
#include "platform/file/AFile.h"
#include "support/SwfFileCallbacks.h"
#include "support/TempDataFolder.h"

using namespace swfcore;
using kestrtest::TempDataFolder;

namespace {

// The same length and seed give the same bytes on each run. Bits 16 to 23 are taken because the
// low bits of such a generator repeat after a short period; the unsigned overflow is intended and
// well defined.
std::vector<unsigned char> pattern(int n, unsigned seed) {
  std::vector<unsigned char> bytes(static_cast<size_t>(n));
  unsigned x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<unsigned char>(x >> 16);
  }
  return bytes;
}

// A source over bytes that counts its reads.
struct counting_source {
  std::vector<unsigned char> bytes;
  int position = 0;
  int reads = 0;

  // The callbacks are static and find their object through the handle. A read near the end returns
  // the shorter count, and one at the end returns 0, but both add to reads.
  static int read(void* d, int n, void* h) {
    auto* s = static_cast<counting_source*>(h);
    ++s->reads;
    int left = static_cast<int>(s->bytes.size()) - s->position;
    int count = n < left ? n : left;
    if (count <= 0) return 0;
    std::memcpy(d, s->bytes.data() + s->position, static_cast<size_t>(count));
    s->position += count;
    return count;
  }
  static int seek(int p, void* h) {
    auto* s = static_cast<counting_source*>(h);
    // Clamps the target into the bytes and still reports success, so a test sees where a seek
    // ended from the position alone.
    s->position = p < 0 ? 0 : (p > static_cast<int>(s->bytes.size()) ? static_cast<int>(s->bytes.size()) : p);
    return 0;
  }
  static int seek_to_end(void* h) {
    auto* s = static_cast<counting_source*>(h);
    s->position = static_cast<int>(s->bytes.size());
    return 0;
  }
  static int tell(const void* h) { return static_cast<const counting_source*>(h)->position; }
  static bool eof(void* h) {
    auto* s = static_cast<counting_source*>(h);
    return s->position >= static_cast<int>(s->bytes.size());
  }
  // The stream keeps the address of this object, so the source must outlive it and must not be
  // moved.
  bx_file stream() { return bx_file(this, read, nullptr, seek, seek_to_end, tell, eof, nullptr); }
};

std::vector<unsigned char> readAll(bx_file* f, int chunk) {
  std::vector<unsigned char> out;
  std::vector<unsigned char> buffer(static_cast<size_t>(chunk));
  for (;;) {
    int got = f->read_bytes(buffer.data(), chunk);
    if (got <= 0) break;
    // Appends what the read delivered and not the whole buffer, whose tail still holds bytes of
    // the round before when the last read is short.
    out.insert(out.end(), buffer.begin(), buffer.begin() + got);
  }
  return out;
}

}  // namespace

TEST(Membuf, CapacitiesRoundTo256AndReadOnlyBuffersNeverChange) {
  membuf m;
  m.resize(1);
  EXPECT_EQ(m.get_capacity(), 256);
  m.resize(257);
  EXPECT_EQ(m.get_capacity(), 512);
  m.resize(0);
  EXPECT_EQ(m.get_capacity(), 512);
  EXPECT_EQ(membuf::capacity(0), 256);
  m.append("abc", 3);
  // The buffer is its own source here: growing must not lose the three bytes being copied.
  m.append(m);
  m.append(static_cast<unsigned char>('!'));
  m.append(bx_string("xyz"));
  EXPECT_EQ(std::string(static_cast<const char*>(m.data()), static_cast<size_t>(m.size())), "abcabc!xyz");
  m.shrink();
  // Shrinking leaves the rounding to 256 behind and fits the capacity to the ten bytes in use.
  EXPECT_EQ(m.get_capacity(), 10);
  membuf copy(m);
  EXPECT_TRUE(copy == m);
  // The copy has bytes of its own, so changing it leaves the first buffer different from it.
  copy[0] = 'z';
  EXPECT_TRUE(copy != m);

  kestrhost::LogCapture capture;
  const char foreign[] = "foreign";
  // The buffer refers to the caller's array instead of copying it, which the pointer comparison
  // below shows. Appending and resizing are refused, and a const read past the seven bytes gives
  // 0.
  membuf ro(membuf::READ_ONLY, foreign, 7);
  ro.append("x", 1);
  ro.resize(100);
  EXPECT_EQ(ro.size(), 7);
  EXPECT_EQ(ro.data(), static_cast<const void*>(foreign));
  EXPECT_EQ(static_cast<const membuf&>(ro)[9], 0);
  EXPECT_FALSE(capture.lines().empty());
}

TEST(MemoryStream, ReadsWritesAndClampsItsSeeks) {
  bx_file w(bx_file::memory_buffer);
  EXPECT_EQ(w.write_bytes("hello world", 11), 11);
  EXPECT_EQ(w.get_position(), 11);
  EXPECT_TRUE(w.get_eof());
  // A seek outside the data reports failure but still moves to the nearest end: -3 lands on 0 and
  // 50 on 11.
  EXPECT_EQ(w.set_position(-3), bx_file::SEEK_FAILED);
  EXPECT_EQ(w.get_position(), 0);
  EXPECT_EQ(w.set_position(50), bx_file::SEEK_FAILED);
  EXPECT_EQ(w.get_position(), 11);
  EXPECT_EQ(w.set_position(6), 0);
  char text[16] = {};
  EXPECT_EQ(w.read_bytes(text, 16), 5);
  EXPECT_STREQ(text, "world");
  w.set_position(6);
  // Writing 13 bytes at position 6 overwrites the last five and then extends the data, from 11 to
  // 19 bytes.
  w.write_bytes("there, friend", 13);
  EXPECT_EQ(w.get_position(), 19);
  w.go_to_end();
  EXPECT_EQ(w.get_position(), 19);
  w.printf("%d%s", 42, "!");
  w.write_string("z");
  w.set_position(0);
  char all[32] = {};
  // 19 bytes, then three from printf, which adds no terminator, then "z" with the zero byte that
  // write_string does add: 24.
  EXPECT_EQ(w.read_bytes(all, 32), 24);
  EXPECT_EQ(std::string(all, 24), std::string("hello there, friend42!z\0", 24));

  const unsigned char bytes[] = {'a', 'b', ';', 'c', 'd', 'e', 'f'};
  bx_file r(bx_file::memory_buffer, 7, bytes);
  kestrhost::LogCapture quiet;
  EXPECT_EQ(r.write_bytes("x", 1), 0);
  char line[8];
  // The separator is consumed but neither stored nor counted, so the next read starts at 'c'.
  EXPECT_EQ(r.read_string(line, 8, ';'), 2);
  EXPECT_STREQ(line, "ab");
  // Room for three holds "cd" and its terminator. The separator was not reached, which gives -1
  // although the text is filled in.
  EXPECT_EQ(r.read_string(line, 3, ';'), -1);
  EXPECT_STREQ(line, "cd");
  membuf m;
  r.set_position(0);
  r.copy_to(&m);
  EXPECT_EQ(m.size(), 7);
  EXPECT_TRUE(quiet.lines().empty());  // reading foreign bytes is no misuse
  membuf hundred;
  hundred.resize(100);
  std::vector<unsigned char> big = pattern(300, 1);
  bx_file source(bx_file::memory_buffer, 300, big.data());
  // The present size of the target sets how much is read, so 100 of the 300 bytes are taken.
  EXPECT_EQ(source.read_fully(&hundred), 100);
  EXPECT_EQ(std::memcmp(hundred.data(), big.data(), 100), 0);
  bx_file sink(bx_file::memory_buffer);
  source.set_position(0);
  EXPECT_EQ(sink.copy_bytes(&source, 250), 250);
  // Copies from where the source now stands, so the 50 bytes left over bring the sink to 300.
  sink.copy_from(&source);
  EXPECT_EQ(sink.get_position(), 300);
}

TEST(BxFile, OpensByNameThroughTheRegisteredCallbacks) {
  TempDataFolder folder;
  strova::io::CFileSystem::resetProcessState();
  std::vector<unsigned char> bytes = pattern(5000, 2);
  folder.write("movie.swf", bytes);
  kestrhost::LogCapture capture;
  {
    // The file exists on disk, yet opening by name fails until an opening callback has been
    // registered.
    bx_file none("movie.swf", "rb");  // nothing registered yet
    EXPECT_EQ(none.get_error(), bx_file::OPEN_FAILED);
    EXPECT_FALSE(none.is_open());
  }
  boost::intrusive_ptr<strova::io::IFileSystem> fs = strova::io::createFileSystem();
  {
    // Works on the file system through a plain pointer, so this block has to end before fs is
    // released below.
    kestrtest::SwfFileCallbacks callbacks(fs.get());
    bx_file missing("absent.swf", "rb");
    EXPECT_EQ(missing.get_error(), bx_file::OPEN_FAILED);
    EXPECT_FALSE(missing.is_open());
    EXPECT_EQ(missing.get_handle(), nullptr);
    bx_file f("movie.swf", "rb");
    ASSERT_EQ(f.get_error(), bx_file::NO_ERROR);
    EXPECT_NE(f.get_open_function(), nullptr);
    // 777 does not divide 5000: six full reads are followed by a short one of 338 bytes.
    EXPECT_EQ(readAll(&f, 777), bytes);
    EXPECT_TRUE(f.get_eof());
    f.close();
    EXPECT_EQ(callbacks.closed(), 1);
  }
  fs = nullptr;
  strova::io::CFileSystem::resetProcessState();
}

TEST(BxFile, GameFileLayerVariant) {
  TempDataFolder folder;
  folder.write("data.bin", std::string("0123456789"));
  AFILE* handle = Fopen("data.bin", "rb");
  ASSERT_NE(handle, nullptr);
  {
    bx_file f(handle, false);
    f.set_position(4);
    char c[3] = {};
    EXPECT_EQ(f.read_bytes(c, 2), 2);
    EXPECT_STREQ(c, "45");
    EXPECT_EQ(f.get_position(), 6);
    f.go_to_end();
    EXPECT_EQ(f.get_position(), 10);
  }
  Fclose(handle);  // the stream was told not to close it
  // Here the stream owns the handle, so closing the stream closes the file and no Fclose follows.
  bx_file owner(Fopen("data.bin", "rb"), true);
  EXPECT_EQ(owner.close(), 0);
}

TEST(BufferedFile, OneSourceReadPer4096BytesAndSeeksInsideTheBuffer) {
  counting_source source;
  source.bytes = pattern(10000, 3);
  bx_file in = source.stream();
  bx_file* buffered = get_buffered_file(&in);
  unsigned char first[100];
  EXPECT_EQ(buffered->read_bytes(first, 100), 100);
  EXPECT_EQ(source.reads, 1);
  // 31 reads of 100 bytes reach position 3100, still within the first 4096, so the source is not
  // asked again.
  for (int i = 0; i < 30; ++i) buffered->read_bytes(first, 100);
  EXPECT_EQ(source.reads, 1);
  EXPECT_EQ(buffered->get_position(), 3100);
  // Back inside the buffered bytes: the same bytes again, no new source read.
  EXPECT_EQ(buffered->set_position(50), 50);
  unsigned char again[50];
  buffered->read_bytes(again, 50);
  EXPECT_EQ(std::memcmp(again, source.bytes.data() + 50, 50), 0);
  EXPECT_EQ(source.reads, 1);
  // Past the buffered bytes: the next read fills from the source again.
  buffered->set_position(6000);
  buffered->read_bytes(again, 50);
  EXPECT_EQ(source.reads, 2);
  EXPECT_EQ(std::memcmp(again, source.bytes.data() + 6000, 50), 0);
  // The end test stays false while buffered bytes remain, the source being at its end.
  buffered->set_position(9990);
  buffered->read_bytes(again, 5);
  EXPECT_TRUE(in.get_eof());
  EXPECT_FALSE(buffered->get_eof());
  EXPECT_EQ(buffered->read_bytes(again, 50), 5);
  EXPECT_TRUE(buffered->get_eof());
  {
    kestrhost::LogCapture capture;
    EXPECT_EQ(buffered->write_bytes("x", 1), 0);
    EXPECT_TRUE(capture.contains("ASSERT", "buffered_write"));
  }
  // Going to the end returns 0 for success and not the position, which has to be asked for
  // separately.
  EXPECT_EQ(buffered->go_to_end(), 0);
  EXPECT_EQ(buffered->get_position(), 10000);
  // Deleting the buffer leaves the source open, and it is used again below. It was read ahead, so
  // it is rewound first.
  delete buffered;
  std::vector<unsigned char> whole;
  in.set_position(0);
  bx_file* again_buffered = get_buffered_file(&in);
  EXPECT_EQ(readAll(again_buffered, 333), source.bytes);
  delete again_buffered;
}

namespace {

// Compressed bytes of the text with trailing garbage, written by Python's zlib; the
// inflated bytes and the length of the unused data as Python sees them.
struct PythonInflate {
  std::vector<unsigned char> file;
  std::vector<unsigned char> inflated;
  // Stays -1 when the script did not run, so a caller that compares it stops there instead of
  // testing against empty data.
  int unused = -1;
};

PythonInflate pythonInflate(const TempDataFolder& folder, const std::vector<unsigned char>& plain, int prefix,
                            int trailing) {
  folder.write("plain.bin", plain);
  std::string script = folder.file("z.py");
  // The stream is a temporary: it is flushed and closed at the end of this statement, before
  // Python opens the script. The prefix and trailing counts are written into the script as
  // numbers.
  std::ofstream(script) << "import zlib,sys\n"
                           "d=sys.argv[1]\n"
                           "p=open(d+'plain.bin','rb').read()\n"
                           "c=zlib.compress(p,6)\n"
                           "f=b'P'*" << prefix << "+c+bytes(i%256 for i in range(" << trailing << "))\n"
                           "open(d+'file.bin','wb').write(f)\n"
                           "o=zlib.decompressobj()\n"
                           "out=o.decompress(f[" << prefix << ":])\n"
                           "open(d+'out.bin','wb').write(out)\n"
                           "open(d+'unused.txt','w').write(str(len(o.unused_data)))\n";
  PythonInflate result;
  if (kestrtest::runCommand("python3 '" + script + "' '" + folder.path() + "'") != 0) return result;
  result.file = folder.read("file.bin");
  result.inflated = folder.read("out.bin");
  std::vector<unsigned char> unused = folder.read("unused.txt");
  result.unused = std::stoi(std::string(unused.begin(), unused.end()));
  return result;
}

}  // namespace

TEST(Inflater, MatchesPythonAndHandsUnreadInputBack) {
  TempDataFolder folder;
  std::vector<unsigned char> plain = pattern(20000, 4);
  for (size_t i = 0; i < plain.size(); i += 3) plain[i] = 'a';  // compressible
  // Five bytes stand before the compressed data and 300 after it, to test both where the inflater
  // starts and where it leaves the source.
  PythonInflate py = pythonInflate(folder, plain, 5, 300);
  ASSERT_EQ(py.unused, 300);
  ASSERT_EQ(py.inflated, plain);

  counting_source source;
  source.bytes = py.file;
  bx_file in = source.stream();
  // Inflating starts at the source's current position, while the inflater counts its own position
  // from 0 in inflated bytes.
  in.set_position(5);
  bx_file* z = zlib_adapter::make_inflater(&in);
  EXPECT_EQ(z->get_position(), 0);
  std::vector<unsigned char> got = readAll(z, 1000);
  EXPECT_EQ(got, py.inflated);
  EXPECT_TRUE(z->get_eof());
  EXPECT_EQ(z->get_position(), static_cast<int>(plain.size()));
  EXPECT_EQ(z->close(), 0);
  // The inflater reads its input in blocks and so runs past the compressed data. Closing it moves
  // the source back to the first of the 300 trailing bytes.
  EXPECT_EQ(in.get_position(), static_cast<int>(py.file.size()) - py.unused);
  delete z;
}

TEST(Inflater, SeeksBackwardByReinflatingAndStopsAtTheEnd) {
  TempDataFolder folder;
  std::vector<unsigned char> plain = pattern(30000, 5);
  PythonInflate py = pythonInflate(folder, plain, 0, 0);
  ASSERT_EQ(py.inflated, plain);
  bx_file in(bx_file::memory_buffer, static_cast<int>(py.file.size()), py.file.data());
  bx_file* z = zlib_adapter::make_inflater(&in);
  std::vector<unsigned char> first(5000), second(5000);
  // Compressed data has no direct access, so a forward seek inflates and discards the 12000 bytes
  // before the target.
  z->set_position(12000);
  EXPECT_EQ(z->read_bytes(first.data(), 5000), 5000);
  EXPECT_EQ(z->set_position(12000), 12000);  // backwards
  EXPECT_EQ(z->read_bytes(second.data(), 5000), 5000);
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::memcmp(first.data(), plain.data() + 12000, 5000), 0);
  // 1 << 20 lies far past the end; the seek stops at 30000 and returns the position it reached.
  EXPECT_EQ(z->set_position(1 << 20), 30000);
  EXPECT_TRUE(z->get_eof());
  // Going back from the end must also clear the end state, or the reads that follow would give
  // nothing.
  EXPECT_EQ(z->set_position(10), 10);
  EXPECT_FALSE(z->get_eof());
  EXPECT_EQ(z->go_to_end(), 30000);
  {
    kestrhost::LogCapture capture;
    EXPECT_EQ(z->write_bytes("x", 1), 0);
    EXPECT_TRUE(capture.contains("ASSERT", "inflate_write"));
  }
  delete z;
}

TEST(Inflater, CorruptDataSetsTheErrorAndStopsReads) {
  std::vector<unsigned char> junk = {0x78, 0x9c, 0xff, 0xff, 0xff, 0xff, 0x00, 0x12, 0x34};
  bx_file in(bx_file::memory_buffer, static_cast<int>(junk.size()), junk.data());
  bx_file* z = zlib_adapter::make_inflater(&in);
  unsigned char out[64];
  EXPECT_EQ(z->read_bytes(out, 64), 0);
  // The error lasts: a second read does not try again, and the seeks below stay at 0 because no
  // byte was ever inflated.
  EXPECT_EQ(z->read_bytes(out, 64), 0);
  EXPECT_EQ(z->set_position(100), 0);
  EXPECT_EQ(z->go_to_end(), 0);
  delete z;
}

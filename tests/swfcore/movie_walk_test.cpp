// Movies written by ffmpeg (FWS) and compressed by Python's zlib (CWS), walked tag by tag
// through the buffered reader or the inflater and the stream, against a small Python walk
// and ffprobe.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/buffered_file.h"
#include "base/bx_file.h"
#include "base/zlib_adapter.h"
#include "io/CFileSystem.h"
#include "support/SwfFileCallbacks.h"
#include "support/TempDataFolder.h"
#include "swfcore/rect.h"
#include "swfcore/stream.h"

using namespace swfcore;
using kestrtest::TempDataFolder;

namespace {

// Independent reference walk. The rectangle starts with a 5-bit field width n followed by four
// n-bit values, rounded up to whole bytes: n = 13 gives (5 + 52 + 7) // 8 = 8. A tag header holds
// the type above its low 6 bits, so 64 is type 1 with length 0; a low part of 63 means a 4-byte
// length follows. Lengths count the body without the header.
const char* kPythonWalk =
    "import sys,zlib\n"
    "f=open(sys.argv[1],'rb').read()\n"
    "if f[:3]==b'CWS':\n"
    "    o=zlib.decompressobj(); b=o.decompress(f[8:]); unused=len(o.unused_data)\n"
    "else:\n"
    "    b=f[8:]; unused=0\n"
    "print('length', int.from_bytes(f[4:8],'little'), 8+len(b), unused)\n"
    "n=b[0]>>3; p=(5+4*n+7)//8\n"
    "print('header', int.from_bytes(b[p:p+2],'little'), int.from_bytes(b[p+2:p+4],'little'))\n"
    "p+=4\n"
    "while p+2<=len(b):\n"
    "    h=int.from_bytes(b[p:p+2],'little'); t=h>>6; l=h&63; p+=2\n"
    "    if l==63: l=int.from_bytes(b[p:p+4],'little',signed=True); p+=4\n"
    "    print('tag', t, l); p+=l\n"
    "    if t==0: break\n";

// The tags are pairs of type and body length, in file order. The rate stays in the header's raw
// 8.8 form.
struct Walk {
  int declaredLength = 0, realLength = 0, unused = 0, rate = 0, frames = 0;
  std::vector<std::pair<int, int>> tags;
};

// The temporary output stream closes at the end of its statement, so the script is on disk before
// Python runs. A failed command returns an empty walk, which the test catches by asserting that
// there are tags.
Walk pythonWalk(const TempDataFolder& folder, const std::string& name) {
  std::ofstream(folder.file("walk.py")) << kPythonWalk;
  std::string out = folder.file(name + ".walk");
  Walk walk;
  if (kestrtest::runCommand("python3 '" + folder.file("walk.py") + "' '" + folder.file(name) + "' > '" + out + "'") != 0)
    return walk;
  std::ifstream in(out);
  std::string kind;
  while (in >> kind) {
    if (kind == "length") {
      in >> walk.declaredLength >> walk.realLength >> walk.unused;
    } else if (kind == "header") {
      in >> walk.rate >> walk.frames;
    } else {
      int t, l;
      in >> t >> l;
      walk.tags.emplace_back(t, l);
    }
  }
  return walk;
}

struct Probe {
  int width = 0, height = 0;
  std::string rate;
};

// Reads key=value lines; the substr offsets are the lengths of the prefixes. If the command fails,
// the width stays 0 and the test's width assertion stops it.
Probe ffprobe(const TempDataFolder& folder, const std::string& name) {
  std::string out = folder.file(name + ".probe");
  Probe probe;
  if (kestrtest::runCommand("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,r_frame_rate "
                            "-of default=nw=1 '" + folder.file(name) + "' > '" + out + "'") != 0)
    return probe;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("width=", 0) == 0) probe.width = std::stoi(line.substr(6));
    if (line.rfind("height=", 0) == 0) probe.height = std::stoi(line.substr(7));
    if (line.rfind("r_frame_rate=", 0) == 0) probe.rate = line.substr(13);
  }
  return probe;
}

struct Movie {
  const char* codec;
  int width, height, rate;
};

class MovieWalk : public ::testing::TestWithParam<Movie> {};

}  // namespace

TEST_P(MovieWalk, TagsRectangleAndRateMatchPythonAndFfprobe) {
  const Movie movie = GetParam();
  TempDataFolder folder;
  strova::io::CFileSystem::resetProcessState();
  std::ostringstream make;
  // The packed copy keeps the version and length bytes of the plain one, because the length field
  // gives the uncompressed size in both forms. Fourteen extra bytes follow the compressed data, so
  // the end of the zlib stream is not the end of the file.
  make << "cd '" << folder.path() << "' && ffmpeg -v error -f lavfi -i testsrc=size=" << movie.width << "x"
       << movie.height << ":rate=" << movie.rate << " -t 1 -c:v " << movie.codec << " plain.swf"
       << " && python3 -c \"import zlib;f=open('plain.swf','rb').read();"
          "open('packed.swf','wb').write(b'CWS'+f[3:8]+zlib.compress(f[8:])+b'trailing bytes')\"";
  ASSERT_EQ(kestrtest::runCommand(make.str()), 0);
  Probe probe = ffprobe(folder, "plain.swf");
  ASSERT_EQ(probe.width, movie.width);

  boost::intrusive_ptr<strova::io::IFileSystem> fs = strova::io::createFileSystem();
  kestrtest::SwfFileCallbacks callbacks(fs.get());
  for (const char* name : {"plain.swf", "packed.swf"}) {
    SCOPED_TRACE(name);
    Walk expected = pythonWalk(folder, name);
    ASSERT_FALSE(expected.tags.empty());
    EXPECT_EQ(expected.declaredLength, expected.realLength);

    bx_file file(name, "rb");
    ASSERT_EQ(file.get_error(), bx_file::NO_ERROR);
    unsigned char header[8];
    ASSERT_EQ(file.read_bytes(header, 8), 8);
    const bool compressed = header[0] == 'C';
    // Both readers start behind the 8 header bytes but count differently: the inflater's positions
    // begin at 0 with the inflated data, the buffered reader keeps file positions and is set to 8.
    bx_file* body = compressed ? zlib_adapter::make_inflater(&file) : get_buffered_file(&file);
    if (!compressed) body->set_position(8);
    stream in(body, compressed);
    EXPECT_EQ(in.get_position(), compressed ? 0 : 8);
    rect frame;
    frame.read(&in);
    // Rectangle units are twentieths of a pixel, so a width of 160 is stored as 3200.
    EXPECT_EQ((frame.m_x_max - frame.m_x_min) / 20, probe.width);
    EXPECT_EQ((frame.m_y_max - frame.m_y_min) / 20, probe.height);
    const int rate = in.read_u16();
    EXPECT_EQ(rate, expected.rate);
    // The high byte of the 8.8 rate is the whole frames per second: 10 is stored as 2560, and 2560
    // >> 8 gives "10/1".
    EXPECT_EQ(std::to_string(rate >> 8) + "/1", probe.rate);
    EXPECT_EQ(in.read_u16(), expected.frames);
    std::vector<std::pair<int, int>> tags;
    // The declared length includes the 8 header bytes, which the inflater's positions leave out:
    // 1000 declared ends at 992 when compressed and at 1000 when plain.
    const int end = expected.declaredLength - (compressed ? 8 : 0);
    while (in.get_position() < end) {
      int type = in.open_tag();
      // Must be taken before anything is read from the body, or the length would come out short.
      int length = in.get_tag_end_position() - in.get_position();
      tags.emplace_back(type, length);
      // In a tag of length 0 this byte already lies past its end, so the walk stays aligned only
      // if close_tag sets the position to the tag end.
      in.read_u8();  // a loader reads some of the body; close_tag moves on
      in.close_tag();
      if (type == 0) break;
    }
    EXPECT_EQ(tags, expected.tags);
    EXPECT_EQ(in.get_position(), end);
    body->close();
    delete body;
    // Closing the inflater hands the unread input back: the file sits right after the
    // compressed data, before the trailing bytes (Python's unused_data).
    if (compressed) {
      // With the 14 trailing bytes, the expected position is the packed size minus 14.
      EXPECT_EQ(file.get_position(), static_cast<int>(folder.read(name).size()) - expected.unused);
    }
  }
  fs = nullptr;
  strova::io::CFileSystem::resetProcessState();
}

// Whole frame rates only, since the rate check drops the fraction byte and expects a denominator
// of 1.
INSTANTIATE_TEST_SUITE_P(Ffmpeg, MovieWalk,
                         ::testing::Values(Movie{"flv1", 160, 120, 10}, Movie{"flv1", 320, 240, 30},
                                           Movie{"mjpeg", 96, 64, 25}, Movie{"mjpeg", 48, 48, 12}),
                         [](const ::testing::TestParamInfo<Movie>& info) {
                           // Gives names such as flv1_160x120_10; gtest needs them unique and made
                           // of letters, digits and underscores.
                           return std::string(info.param.codec) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height) + "_" + std::to_string(info.param.rate);
                         });

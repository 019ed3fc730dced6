// Movies written by ffmpeg load through the movie definition with the player's own tag
// loaders: header values as ffprobe reports them, an mjpeg movie whose header counts 0
// frames, and the same movies compressed by Python's zlib.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "base/bx_log.h"
#include "script_fixture.h"
#include "support/TempDataFolder.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using kestrtest::TempDataFolder;

namespace {

std::vector<std::string>& lines() {
  static std::vector<std::string> s_lines;
  return s_lines;
}
void capture_all(bool, const char* text) { lines().push_back(text); }
int count_lines(const std::string& text) {
  int n = 0;
  for (const std::string& line : lines()) n += line == text;
  return n;
}

struct Probe {
  int width = 0, height = 0;
  std::string rate;
};

Probe ffprobe(const TempDataFolder& folder, const char* name) {
  Probe probe;
  const std::string out = folder.file("probe.txt");
  if (kestrtest::runCommand("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,r_frame_rate "
                            "-of csv=p=0 '" + folder.file(name) + "' > '" + out + "'") != 0)
    return probe;
  const std::vector<unsigned char> text = folder.read("probe.txt");
  char rate[32] = {0};
  std::sscanf(std::string(text.begin(), text.end()).c_str(), "%d,%d,%31s", &probe.width, &probe.height, rate);
  probe.rate = rate;
  return probe;
}

uint32_t file_length(const std::vector<unsigned char>& f) {
  return f[4] | (f[5] << 8) | (f[6] << 16) | (static_cast<uint32_t>(f[7]) << 24);
}

class FfmpegMovies : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    lines().clear();
    register_log_callback(&capture_all);
    ensure_loaders_registered();
  }
  void TearDown() override {
    clears_tag_loaders();
    ScriptFixture::TearDown();
  }

  // Writes "<name>.swf" with ffmpeg (three frames of the test picture) and its CWS copy
  // "<name>c.swf"; false when a tool fails.
  bool make(const char* name, const char* codec, int width, int height, int rate) {
    std::ostringstream command;
    command << "cd '" << folder.path() << "' && ffmpeg -v error -f lavfi -i testsrc=size=" << width << "x" << height
            << ":rate=" << rate << " -frames:v 3 -c:v " << codec << " " << name << ".swf"
            << " && python3 -c \"import zlib;f=open('" << name << ".swf','rb').read();"
            << "open('" << name << "c.swf','wb').write(b'CWS'+f[3:8]+zlib.compress(f[8:]))\"";
    return kestrtest::runCommand(command.str()) == 0;
  }

  smart_ptr<movie_def_impl> load(const std::string& name) {
    bytes = folder.read(name);
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1));
    m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    return m;
  }

  TempDataFolder folder;
  std::vector<unsigned char> bytes;
};

}  // namespace

// ffmpeg's mjpeg movie: a shape, then per frame a DefineBitsJPEG2 (21), a PlaceObject and
// a ShowFrame, with RemoveObject and FreeCharacter (3) before each later picture; its
// header counts 0 frames.
TEST_F(FfmpegMovies, AnMjpegMovieCountingNoFramesHoldsOneAndDropsTheRest) {
  ASSERT_TRUE(make("mj", "mjpeg", 96, 64, 25));
  const Probe probe = ffprobe(folder, "mj.swf");
  ASSERT_EQ(probe.width, 96);
  for (const char* name : {"mj.swf", "mjc.swf"}) {
    SCOPED_TRACE(name);
    lines().clear();
    smart_ptr<movie_def_impl> m = load(name);
    const std::vector<unsigned char> plain = folder.read("mj.swf");
    // The header's frame count: after the rectangle (5 bits of size, 4 fields) and the rate.
    const size_t count = 8 + (5 + 4 * (plain[8] >> 3) + 7) / 8 + 2;
    ASSERT_EQ(plain[count] | plain[count + 1] << 8, 0);
    EXPECT_EQ(m->get_frame_count(), 1);
    EXPECT_EQ(static_cast<int>(m->get_width_pixels()), probe.width);
    EXPECT_EQ(static_cast<int>(m->get_height_pixels()), probe.height);
    EXPECT_EQ(probe.rate, "25/1");
    EXPECT_FLOAT_EQ(m->get_frame_rate(), 25.0f);
    const bool compressed = name[2] == 'c';
    EXPECT_EQ(m->get_file_bytes(), static_cast<int>(file_length(bytes)) - (compressed ? 8 : 0));
    EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
    // Frames 2 and 3 lie past the one frame: a line each, their tags dropped.
    EXPECT_EQ(count_lines("error: frame 1 is beyond the movie's 1 frames; its tags are dropped\n"), 1);
    EXPECT_EQ(count_lines("error: frame 2 is beyond the movie's 1 frames; its tags are dropped\n"), 1);
    // FreeCharacter has no loader: once in each later frame.
    EXPECT_EQ(count_lines("*** no tag loader for type 3\n"), 2);
    // Each picture is an empty bitmap with the jpeglib line.
    EXPECT_EQ(count_lines("swfcore is not linked to jpeglib -- can't load jpeg image data!\n"), 3);
    EXPECT_NE(m->get_bitmap_character(0), nullptr);  // ffmpeg numbers its picture 0, its shape 1
  }
}

TEST_F(FfmpegMovies, AnFlvMovieLoadsItsHeaderAsFfprobeReports) {
  ASSERT_TRUE(make("fl", "flv1", 160, 120, 10));
  const Probe probe = ffprobe(folder, "fl.swf");
  ASSERT_EQ(probe.width, 160);
  for (const char* name : {"fl.swf", "flc.swf"}) {
    SCOPED_TRACE(name);
    smart_ptr<movie_def_impl> m = load(name);
    EXPECT_EQ(m->get_frame_count(), 3);
    EXPECT_EQ(static_cast<int>(m->get_width_pixels()), probe.width);
    EXPECT_EQ(static_cast<int>(m->get_height_pixels()), probe.height);
    EXPECT_EQ(probe.rate, "10/1");
    EXPECT_FLOAT_EQ(m->get_frame_rate(), 10.0f);
    const bool compressed = name[2] == 'c';
    EXPECT_EQ(m->get_file_bytes(), static_cast<int>(file_length(bytes)) - (compressed ? 8 : 0));
    EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
    EXPECT_EQ(m->get_loading_frame(), 3);
  }
}

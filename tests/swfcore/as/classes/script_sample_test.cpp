// The shipped "script_sample.swf", loaded from the data folder through the player and run
// under a fixed clock in UTC, traces exactly the text committed beside this test.
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include "script_movie.h"
#include "swfcore/player_hooks.h"

namespace {

using namespace swfcore;

// The movie file's bytes, read from the disk at the first open and served from memory.
std::vector<unsigned char>& file_bytes() {
  static std::vector<unsigned char> s_bytes;
  return s_bytes;
}
bx_file* open_path(const char* url) {
  std::ifstream in(url, std::ios::binary);
  if (!in) return nullptr;
  file_bytes().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return new (swf::MEMHINT_DEFAULT)
      bx_file(bx_file::memory_buffer, static_cast<int>(file_bytes().size()), file_bytes().data());
}

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ScriptSample : public scripttest::ScriptMovie {};

TEST_F(ScriptSample, TheShippedMovieTracesTheExpectedText) {
  const char* zone = std::getenv("TZ");
  const std::string saved = zone ? zone : "";
  setenv("TZ", "UTC", 1);
  tzset();
  register_file_opener_callback(&open_path);
  stage = p->load_file(KESTR_BINARY_DIR "/data/script_sample.swf");
  ASSERT_NE(stage, nullptr);
  const std::vector<std::string> traced = play();
  reset_player_hooks();
  if (zone) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  const std::vector<std::string> expected =
      read_lines(KESTR_SOURCE_DIR "/tests/swfcore/as/classes/script_sample_expected.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(traced, expected);
  EXPECT_TRUE(logged("video requires FFMPEG library"));
}

}  // namespace

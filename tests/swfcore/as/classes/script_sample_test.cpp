// The shipped "script_sample.swf", loaded from the data folder through the player and run
// under a fixed clock in UTC with "script_loaded.swf" beside it, traces exactly the text
// committed beside this test, the frames after the first (timers, the loader) included.
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <iterator>

#include "script_movie.h"
#include "kestrbase/file/DataFolder.h"
#include "swfcore/player_hooks.h"

namespace {

using namespace swfcore;

// Each movie file's bytes, read from the disk at its open and served from memory that
// outlives the movies (the sample loads a second movie while the first plays).
std::deque<std::vector<unsigned char>>& file_bytes() {
  static std::deque<std::vector<unsigned char>> s_files;
  return s_files;
}
bx_file* open_path(const char* url) {
  std::ifstream in(url, std::ios::binary);
  if (!in) return nullptr;
  file_bytes().emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::vector<unsigned char>& bytes = file_bytes().back();
  return new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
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
  // The movie loads "script_loaded.swf" from its own folder, the data folder.
  SetDataFolderOverride(KESTR_BINARY_DIR "/data/");
  p->set_workdir(KESTR_BINARY_DIR "/data/");
  stage = p->load_file(KESTR_BINARY_DIR "/data/script_sample.swf");
  ASSERT_NE(stage, nullptr);
  std::vector<std::string> traced = play();
  // The timers and the loader report on the frames after.
  for (int frame = 0; frame < 3; ++frame) {
    scripttest::traced().clear();
    stage->advance(1.0f / 30, false);
    traced.insert(traced.end(), scripttest::traced().begin(), scripttest::traced().end());
  }
  reset_player_hooks();
  SetDataFolderOverride(nullptr);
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

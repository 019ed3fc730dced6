// The shipped "abc_sample.swf", loaded from the data folder through the player: the main
// timeline's class constructor traces, reads its slot, calls its method and stops at its
// first unsupported opcode.
#include <fstream>
#include <iterator>

#include "abc_fixture.h"
#include "swfcore/player_hooks.h"

namespace {

using namespace swfcore;

std::vector<unsigned char>& file_bytes() {
  static std::vector<unsigned char> s_bytes;
  return s_bytes;
}

bx_file* open_path(const char* url) {
  std::ifstream in(url, std::ios::binary);
  if (!in) return nullptr;
  file_bytes().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(file_bytes().size()),
                                            file_bytes().data());
}

class AbcSample : public abctest::AbcFixture {};

TEST_F(AbcSample, TheShippedMovieTracesItsConstructor) {
  register_file_opener_callback(&open_path);
  p->set_workdir(KESTR_BINARY_DIR "/data/");
  stage = p->load_file(KESTR_BINARY_DIR "/data/abc_sample.swf");
  ASSERT_NE(stage, nullptr);
  const std::vector<std::string> lines = play();
  reset_player_hooks();
  EXPECT_EQ(lines, (std::vector<std::string>{"abc_sample: constructed", "0", "abc_sample: greet", "TODO opcode 0x12"}));
  EXPECT_FALSE(asserted("read", 314));
}

}  // namespace

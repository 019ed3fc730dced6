// ActionScript 1/2 blocks from outside run by the interpreter on a small stage: the input is
// the block's bytes. The block runs twice on the root clip (the second run meets the cached
// literals and the functions of the first), once more as a DefineFunction2 body with a
// register frame, and the stage then plays a few frames, so onEnterFrame handlers and
// functions the block left behind run too. An action budget bounds loops the block makes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzMemoryBound.h"
#include "SwfFuzzPlayer.h"
#include "support/SwfWriter.h"
#include "base/bx_file.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;

namespace {

// One frame with a child clip at depth 1, named "child", so targets and paths find something.
const std::vector<unsigned char>& stage_movie() {
  static const std::vector<unsigned char> s_bytes = [] {
    std::vector<kestrtest::SwfTag> tags;
    std::vector<unsigned char> sprite = {2, 0, 1, 0, 0x40, 0x00, 0x00, 0x00};  // id 2, one frame: ShowFrame, End
    tags.push_back({39, sprite});
    kestrtest::SwfPlacement place;
    place.characterId = 2;
    place.name = "child";
    tags.push_back({26, kestrtest::writePlacement(place)});
    tags.push_back({1, {}});
    tags.push_back({0, {}});
    kestrtest::SwfHeader header;
    header.frameCount = 1;
    return kestrtest::writeSwfFile(header, tags, false);
  }();
  return s_bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFF) return 0;
  fuzzmemory::input_bound bound(64);
  static player* s_player = [] {
    standard_method_map_init();
    return fuzz_player();
  }();
  ensure_loaders_registered();
  set_action_budget(20000);
  {
    const std::vector<unsigned char>& movie_bytes = stage_movie();
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(s_player, 0, 1));
    m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(movie_bytes.size()),
                                               movie_bytes.data()));
    smart_ptr<root> stage(m->create_instance());
    sprite_instance* clip = stage ? cast_to<sprite_instance>(stage->get_root_movie()) : nullptr;
    if (clip) {
      action_buffer block;
      for (size_t i = 0; i < size; ++i) block.bytes().append(data[i]);
      as_environment* env = clip->get_environment();
      block.execute(env);
      block.execute(env);
      env->m_local_register.resize(env->m_local_register.size() + 8);
      as_value result;
      with_stack with;
      with.push_back(with_stack_entry(clip, block.get_length()));
      block.execute(env, 0, block.get_length(), &result, with, true);
      env->m_local_register.resize(0);
      env->m_stack.resize(0);
      for (int frame = 0; frame < 3; ++frame) stage->advance(1.0f / 30, false);
      clip->clear_display_objects();
    }
    stage = nullptr;
    m = nullptr;
  }
  s_player->clear_unused_instances();
  s_player->set_as_garbage();
  s_player->clear_garbage();
  set_action_budget(-1);
  return 0;
}

// ActionScript 3 blocks from outside: the input is a class name, a zero byte, then the body
// of a DoABC tag (the block). A movie is written around it with a SymbolClass tag that binds
// the main timeline to that name; the movie is read through the tag loaders, the timeline's
// class is instantiated, every method runs on the timeline and every body is listed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzMemoryBound.h"
#include "SwfFuzzPlayer.h"
#include "base/bx_file.h"
#include "base/bx_log.h"
#include "support/AbcWriter.h"
#include "support/SwfWriter.h"
#include "swfcore/as/call_method.h"
#include "swfcore/avm2/as_3_function.h"
#include "swfcore/avm2/swfcore_disasm.h"
#include "swfcore/display/character.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;

namespace {

void quiet(bool, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  fuzzmemory::input_bound bound(64);
  register_log_callback(&quiet);
  // The listing writes its instruction names to standard output.
  static bool s_quiet_output = std::freopen("/dev/null", "w", stdout) != nullptr;
  (void)s_quiet_output;
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t name_length = zero ? static_cast<size_t>(zero - data) : 0;
  const std::string class_name(reinterpret_cast<const char*>(data), name_length);
  const size_t block_start = zero ? name_length + 1 : 0;

  std::vector<unsigned char> abc = {1, 0, 0, 0, 'f', 0};
  abc.insert(abc.end(), data + block_start, data + size);
  const std::vector<kestrtest::SwfTag> tags = {
      {82, abc, true}, {76, kestrtest::symbolClassBody({{0, class_name}})}, {1, {}}, {0, {}}};
  std::vector<unsigned char> movie = kestrtest::writeSwfFile(kestrtest::SwfHeader(), tags, false);

  player* owner = fuzz_player();
  ensure_loaders_registered();
  smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(owner, 0, 1));
  m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(movie.size()), movie.data()));
  smart_ptr<abc_def> block(m->m_abc.get_ptr());
  if (block) {
    smart_ptr<root> stage(m->create_instance());
    character* clip = stage ? stage->get_root_movie() : nullptr;
    if (clip) {
      smart_ptr<as_function> ctor(m->instanciate_class(clip));
      as_environment env(owner);
      if (ctor) call_method(as_value(static_cast<as_object*>(ctor.get_ptr())), &env, as_value(clip), 0, 0, "???");
      for (int i = 0; i < block->methods.size(); ++i) {
        as_value method(static_cast<as_object*>(block->get_method(i)));
        env.push(as_value(i));
        call_method(method, &env, as_value(clip), 1, env.get_top_index(), "m");
        env.pop();
      }
      clip->clear_display_objects();
    }
    for (int i = 0; i < block->methods.size(); ++i)
      if (block->methods[i]->code.size() > 0) log_disasm_avm2(block->methods[i]->code, block.get_ptr());
  }
  block = nullptr;
  m = nullptr;
  // The player's heap holds every object an input made until a collection.
  owner->clear_unused_instances();
  owner->set_as_garbage();
  owner->clear_garbage();
  register_log_callback(nullptr);
  return 0;
}

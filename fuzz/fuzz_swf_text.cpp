// A movie of font, text, edit-text and CSM tag bodies from outside: the input is a
// font-shape flag byte, then records of a tag selector byte, a 16-bit length and that many
// body bytes. The movie is read, and every static text is displayed through a recording
// handler into a clip; every edit text makes its instance (through the text field seam).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "SwfFuzzPlayer.h"
#include "base/bx_file.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfWriter.h"
#include "swfcore/display/character.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/tag_table.h"
#include "swfcore/render_handler.h"
#include "swfcore/text/edit_text_character_def.h"
#include "swfcore/text/text_character_def.h"

using namespace swfcore;

namespace {

const int kTagTypes[] = {10, 48, 75, 13, 62, 73, 11, 33, 37, 74};

class clip : public character {
 public:
  explicit clip(player* p) : character(p, nullptr, -1, KIND_GENERIC) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  static bool registered = (ensure_loaders_registered(), true);
  (void)registered;
  const int font_shapes = data[0] & 1 ? 0 : 1;
  std::vector<kestrtest::SwfTag> tags;
  size_t at = 1;
  while (at + 3 <= size) {
    const int type = kTagTypes[data[at] % (sizeof(kTagTypes) / sizeof(kTagTypes[0]))];
    size_t length = data[at + 1] | (data[at + 2] << 8);
    at += 3;
    if (length > size - at) length = size - at;
    tags.push_back({type, std::vector<unsigned char>(data + at, data + at + length), true});
    at += length;
  }
  tags.push_back({1, {}});
  tags.push_back({0, {}});
  std::vector<unsigned char> bytes = kestrtest::writeSwfFile(kestrtest::SwfHeader(), tags, false);
  player* p = fuzz_player();
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  {
    smart_ptr<movie_def_impl> movie(new (swf::MEMHINT_DEFAULT) movie_def_impl(p, 0, font_shapes));
    movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    smart_ptr<character> instance(new (swf::MEMHINT_DEFAULT) clip(p));
    for (int id = 0; id < 65536; ++id) {
      character_def* def = movie->get_character_def(id);
      if (!def) continue;
      if (text_character_def* text = dynamic_cast<text_character_def*>(def)) text->display(instance.get_ptr());
      if (edit_text_character_def* edit = dynamic_cast<edit_text_character_def*>(def)) {
        edit->create_character_instance(instance.get_ptr(), id);
      }
    }
  }
  return 0;
}

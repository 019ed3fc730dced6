// Text fields' HTML from outside: the input is read by the HTML reader over a recording
// field and stripped by removeHTML, neither of which may read or write outside its text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SwfFuzzPlayer.h"
#include "base/bx_string.h"
#include "swfcore/movie/font.h"
#include "swfcore/text/html_reader.h"

using namespace swfcore;

namespace {

class recording_field : public html_text_target {
 public:
  recording_field(player* p, const bx_string& text) : m_player(p), m_text(text), m_font(new (swf::MEMHINT_DEFAULT) font(p)) {}
  const bx_string& get_html_text() const override { return m_text; }
  font* get_html_font() const override { return m_font.get_ptr(); }
  float get_html_text_height() const override { return 240.0f; }
  rgba get_html_color() const override { return rgba(0, 0, 0, 255); }
  player* get_html_player() const override { return m_player; }
  void append_text(const bx_string& run, const text_attributes& a, bool) override {
    m_bytes += run.size() + (a.m_font.get_ptr() ? a.m_font->m_name.size() : 0);
  }
  void append_image(const bx_string& source, int, int) override { m_bytes += source.size(); }
  size_t m_bytes = 0;

 private:
  player* m_player;
  bx_string m_text;
  smart_ptr<font> m_font;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const std::string raw(reinterpret_cast<const char*>(data), size);
  const bx_string text(raw.c_str());
  recording_field field(fuzz_player(), text);
  html_reader reader;
  reader.parse(&field);
  reader.m_stack.resize(0);
  bx_string stripped(text);
  removeHTML(&stripped);
  if (stripped.size() > text.size()) __builtin_trap();
  return 0;
}

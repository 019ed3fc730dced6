// The small HTML reader of text fields: paragraphs, fonts (face, colour, size), bold,
// italic, underline and inline images. It cuts the field's text into plain runs and tags,
// keeps a stack of text attributes that opening tags push and closing tags pop, and hands
// each run with the attributes on top to the field, each image as it comes.
//
//   html_reader reader;
//   reader.parse(field);           // field: the html_text_target of a text field
//   reader.m_stack.resize(0);      // the caller empties the stack
//
// Tag names compare with case ("p", "font", "b", "i", "u", "img"); attribute names without.
// Character entities are not decoded. removeHTML is the much cruder stripping of a text
// field definition's initial text. Tags and results of any length are kept whole.
#pragma once

#include "base/array.h"
#include "base/bx_string.h"
#include "base/hash.h"
#include "base/ref_counted.h"
#include "swfcore/movie/font.h"
#include "swfcore/rgba.h"

namespace swfcore {

class player;

// One run's font, size (twips), colour and underline.
struct text_attributes {
  smart_ptr<font> m_font;
  int m_size = 0;
  rgba m_color;
  bool m_underline = false;
};

// What the reader reads from and hands to a text field.
class html_text_target {
 public:
  virtual ~html_text_target() {}
  virtual const bx_string& get_html_text() const = 0;
  virtual font* get_html_font() const = 0;
  virtual float get_html_text_height() const = 0;
  virtual rgba get_html_color() const = 0;
  virtual player* get_html_player() const = 0;
  virtual void append_text(const bx_string& run, const text_attributes& attributes, bool html) = 0;
  virtual void append_image(const bx_string& source, int width, int height) = 0;
};

class html_reader {
 public:
  void parse(html_text_target* field);
  // Fills the table from one opening tag's text (without < and >); false for a closing tag
  // or an attribute value missing a quote (what was read before stays).
  static bool parse_tag(stringi_hash<bx_string>& attributes, const bx_string& tag);

  array<text_attributes> m_stack;

 private:
  void act_on_tag(html_text_target* field, const bx_string& tag, int* paragraphs);
};

// A colour value: "#" and hexadecimal digits read from the right, or a decimal number.
rgba parse_html_color(const char* value);
// A size value against the size on top ("%", "+", "-" or plain); top when a plain value
// is 0 or less. Results beyond the 32-bit range saturate.
int parse_html_size(const char* value, int top);
// The decimal value at the start of text (blanks and a sign allowed), saturated; 0 when
// there is none.
int parse_html_int(const char* text);

// Keeps only the characters between the last > before the first "</" and that "</";
// unchanged without a "</" or without such a >.
void removeHTML(bx_string* text);

}  // namespace swfcore

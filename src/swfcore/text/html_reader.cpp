/*
 * Turns a small set of HTML tags into styled append calls on a text field. parse walks the text
 * once: runs outside tags go to the field in the style on top of m_stack, an opening tag goes to
 * act_on_tag, which may push a changed copy of that style, and a closing tag pops one entry. The
 * number parsers saturate instead of overflowing. removeHTML is separate and works on a plain
 * string.
 */
#include "swfcore/text/html_reader.h"

#include <cstdint>
#include <cstring>

#include "base/bx_alloc.h"
#include "swfcore/number_to_int.h"

namespace swfcore {

namespace {

// The bytes [from, to) of text as a string of their own.
bx_string slice(const bx_string& text, int from, int to) {
  bx_string result;
  if (to <= from) return result;
  result.resize(to - from);
  const char* bytes = text.c_str();
  for (int i = from; i < to; ++i) result[i - from] = bytes[i];
  return result;
}

// The first position at or after from holding c, or -1.
int find_char(const bx_string& text, char c, int from) {
  const char* bytes = text.c_str();
  for (int i = from; i < text.size(); ++i) {
    if (bytes[i] == c) return i;
  }
  return -1;
}

int saturate(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

// A character that is no hex digit counts as 0 instead of failing the colour.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A new font of the field's player in the style of from.
font* styled_copy(player* owner, const font* from) {
  font* f = new (swf::MEMHINT_DEFAULT) font(owner);
  if (from) f->copy_from(*from);
  return f;
}

}  // namespace

// Reads an optional sign and digits and stops at the first other character: "12px" gives 12, an
// empty string 0.
int parse_html_int(const char* text) {
  while (is_blank(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Capping at each digit keeps the 64-bit value from overflowing on long input. The cap is one
    // above INT32_MAX so that "-2147483648" still comes out exactly.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  return saturate(negative ? -value : value);
}

rgba parse_html_color(const char* value) {
  uint32_t v = 0;
  if (value[0] == '#') {
    const int length = static_cast<int>(std::strlen(value));
    int shift = 0;
    // Digits are taken from the right, at most six: "#FF8000" gives 255, 128, 0, and "#F80" is
    // read as 0x000F80, giving 0, 15, 128.
    for (int i = length - 1; i >= 1 && shift < 24; --i, shift += 4) {
      v |= static_cast<uint32_t>(hex_digit(value[i])) << shift;
    }
  } else {
    v = static_cast<uint32_t>(parse_html_int(value));
  }
  return rgba(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255);
}

// Results are in twentieths of the number written, the unit of top. With top 240, "12" gives 240,
// "+2" gives 280 and "150%" gives 360. The % test comes first, so "+50%" is half of top, 120, and
// not a step. Zero, negative or unreadable plain numbers fall to top or, with a minus sign, to a
// step down.
int parse_html_size(const char* value, int top) {
  if (std::strchr(value, '%')) {
    // The last character is dropped, wherever the % stands.
    bx_string number(value);
    number.resize(number.size() - 1);
    return saturate(static_cast<int64_t>(top) * parse_html_int(number.c_str()) / 100);
  }
  if (value[0] == '+' || value[0] == '-') {
    const double step = static_cast<double>(static_cast<float>(parse_html_int(value + 1)) * 20.0f);
    const double sum = value[0] == '+' ? top + step : top - step;
    // The sum is a double, so it is compared with the int limits before the cast, which would be
    // undefined outside them.
    if (sum >= 2147483647.0) return INT32_MAX;
    if (sum <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(sum);
  }
  const int n = parse_html_int(value);
  if (n <= 0) return top;
  return saturate(static_cast<int64_t>(n) * 20);
}

// Stores the tag's name under "name" and each quoted attribute under its own name. On a missing
// quote it answers false but keeps the attributes read so far, and act_on_tag still uses those.
bool html_reader::parse_tag(stringi_hash<bx_string>& attributes, const bx_string& tag) {
  const char* text = tag.c_str();
  const int length = tag.size();
  if (length > 0 && text[0] == '/') return false;
  int name_end = find_char(tag, ' ', 0);
  if (name_end < 0) name_end = find_char(tag, '/', 0);
  if (name_end < 0) name_end = length;
  attributes.set(bx_stringi("name"), slice(tag, 0, name_end));
  int from = 0;
  for (;;) {
    const int equals = find_char(tag, '=', from);
    if (equals < 0) break;
    int name_start = 0;
    // The attribute's name begins after the nearest space before the equals sign.
    for (int i = equals - 1; i >= 0; --i) {
      if (text[i] == ' ') {
        name_start = i + 1;
        break;
      }
    }
    const int double_quote = find_char(tag, '"', equals);
    const int single_quote = find_char(tag, '\'', equals);
    int open = double_quote;
    // Whichever quote comes first opens the value, and the same kind must close it, so "Bob's" in
    // double quotes keeps its apostrophe.
    if (open < 0 || (single_quote >= 0 && single_quote < open)) open = single_quote;
    if (open < 0) return false;
    const int close = find_char(tag, text[open], open + 1);
    if (close < 0) return false;
    attributes.set(bx_stringi(slice(tag, name_start, equals)), slice(tag, open + 1, close));
    // Resuming after the closing quote keeps an equals sign inside a value, as in src="a?b=1",
    // from starting another attribute.
    from = close + 1;
  }
  return true;
}

void html_reader::act_on_tag(html_text_target* field, const bx_string& tag, int* paragraphs) {
  stringi_hash<bx_string> attributes;
  parse_tag(attributes, tag);
  text_attributes entry = m_stack.back();
  bx_string name, value;
  attributes.get(bx_stringi("name"), &name);
  if (name == "p") {
    // The break goes before each paragraph but the first, so the text does not begin with an empty
    // line.
    if (*paragraphs > 0) field->append_text(bx_string("\n"), m_stack.back(), true);
    ++*paragraphs;
  } else if (name == "font") {
    if (attributes.get(bx_stringi("face"), &value)) {
      // The font object is shared with the outer entries, so the change is made on a copy;
      // otherwise it would show in text outside this tag.
      font* f = styled_copy(field->get_html_player(), entry.m_font.get_ptr());
      f->m_name = value;
      entry.m_font = f;
    }
    if (attributes.get(bx_stringi("color"), &value) && value.size() > 0) entry.m_color = parse_html_color(value.c_str());
    if (attributes.get(bx_stringi("size"), &value)) entry.m_size = parse_html_size(value.c_str(), m_stack.back().m_size);
    // Pushed even when no attribute was found, so the closing tag has an entry of its own to pop.
    m_stack.push_back(entry);
  } else if (name == "b" || name == "i") {
    font* f = styled_copy(field->get_html_player(), entry.m_font.get_ptr());
    if (name == "b") {
      f->m_bold = true;
    } else {
      f->m_italic = true;
    }
    entry.m_font = f;
    m_stack.push_back(entry);
  } else if (name == "u") {
    entry.m_underline = true;
    m_stack.push_back(entry);
  } else if (name == "img") {
    bx_string source, width, height;
    attributes.get(bx_stringi("src"), &source);
    attributes.get(bx_stringi("width"), &width);
    attributes.get(bx_stringi("height"), &height);
    // A missing width or height is an empty string here and is passed on as 0.
    field->append_image(source, parse_html_int(width.c_str()), parse_html_int(height.c_str()));
  }
  attributes.clear();
}

void html_reader::parse(html_text_target* field) {
  if (!field) return;
  const bx_string text = field->get_html_text();
  const int length = text.size();
  if (length == 0) return;
  text_attributes base;
  base.m_font = field->get_html_font();
  // A script may set any size: it saturates rather than overflow the int.
  base.m_size = to_int32(field->get_html_text_height());
  base.m_color = field->get_html_color();
  m_stack.push_back(base);
  base.m_font = nullptr;
  int paragraphs = 0;
  int p = 0;
  while (p < length) {
    if (text[p] != '<') {
      const int next = find_char(text, '<', p);
      field->append_text(slice(text, p, next < 0 ? length : next), m_stack.back(), true);
      if (next < 0) break;
      p = next;
      continue;
    }
    const int close = find_char(text, '>', p);
    // A tag that never closes ends the reading; the rest of the text is dropped.
    if (close < 0 || p + 1 >= length) break;
    if (text[p + 1] == '/') {
      // The base entry stays, so surplus closing tags cannot empty the stack that back() reads.
      if (m_stack.size() > 1) m_stack.pop_back();
    } else {
      act_on_tag(field, slice(text, p + 1, close), &paragraphs);
    }
    p = close + 1;
  }
}

// Keeps the text between the first "</" and the nearest '>' before it: "<p><b>Hi</b></p>" becomes
// "Hi" and "<p></p>" becomes empty. Without such a pair the string is left unchanged.
void removeHTML(bx_string* text) {
  if (!text) return;
  const char* bytes = text->c_str();
  const char* closing = std::strstr(bytes, "</");
  if (!closing) return;
  const int end = static_cast<int>(closing - bytes);
  int start = -1;
  for (int i = end - 1; i >= 0; --i) {
    if (bytes[i] == '>') {
      start = i + 1;
      break;
    }
  }
  if (start < 0) return;
  *text = slice(*text, start, end);
}

}  // namespace swfcore

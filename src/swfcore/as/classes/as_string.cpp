/*
 * Implements the string methods as natives that fetch their subject with this_text, work on its
 * UTF-8 bytes and write the answer to fn.result. The searches run over bytes with strstr and then
 * count the characters before the find, while slice, substring and substr clamp character indexes
 * and share set_substring. split walks the text once and pushes its pieces into a new array. A
 * native that returns without writing leaves fn.result as the caller prepared it.
 * string_methods_init enters the natives in the method table for strings.
 */
#include "swfcore/as/classes/as_string.h"

#include <cstring>

#include "base/utf8.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/global_ctors.h"

namespace swfcore {

namespace {

int char_count(const bx_string& s) { return bx_string::utf8_char_count(s.c_str(), s.size()); }

// A search's byte offset: below 0 it counts as 0; past the text it finds nothing (-1).
int search_start(const fn_call& fn, const bx_string& s) {
  const int from = fn.nargs > 1 ? int_arg(fn, 1) : 0;
  if (from < 0) return 0;
  // An offset equal to the size is kept: it points at the closing zero, where an empty search text
  // still matches.
  return from > s.size() ? -1 : from;
}

// Copies the bytes up to, but not including, end. The check on n avoids taking the address of a
// first character when the piece is empty.
void assign(bx_string* out, const char* bytes, const char* end) {
  const int n = static_cast<int>(end - bytes);
  out->resize(n);
  if (n > 0) std::memcpy(&(*out)[0], bytes, static_cast<size_t>(n));
}

int clamp_index(int i, int n) { return i < 0 ? 0 : i > n ? n : i; }

// Takes character indexes with end excluded; the callers have already brought them to 0 <= start
// <= end <= character count.
void set_substring(const fn_call& fn, const bx_string& s, int start, int end) {
  fn.result->set_bx_string(s.utf8_substring(start, end));
}

}  // namespace

void as_global_string_ctor(const fn_call& fn) {
  // Any count other than one gives the empty text, so String() and String(1, 2) answer alike.
  if (fn.nargs != 1) {
    fn.result->set_string("");
    return;
  }
  bx_string buffer;
  fn.result->set_bx_string(fn.arg(0).to_string(&buffer));
}

void string_to_string(const fn_call& fn) { fn.result->set_bx_string(this_text(fn)); }

void string_length(const fn_call& fn) { fn.result->set_double(this_text(fn).size()); }

void string_char_at(const fn_call& fn) {
  const bx_string& s = this_text(fn);
  const int i = int_arg(fn, 0);
  // The bound is in characters, not bytes: 'éa' has 3 bytes, but its valid indexes are 0 and 1.
  // Outside them the result is not written.
  if (i < 0 || i >= char_count(s)) return;
  bx_string c;
  c.append_wide_char(s.utf8_char_at(i));
  fn.result->set_bx_string(c);
}

void string_char_code_at(const fn_call& fn) {
  const bx_string& s = this_text(fn);
  const int i = int_arg(fn, 0);
  if (i < 0 || i >= char_count(s)) {
    // The quotient is NaN, which tells an index outside the text apart from any real code.
    fn.result->set_double(0.0 / 0.0);
    return;
  }
  fn.result->set_double(s.utf8_char_at(i));
}

// Codes as unsigned 32-bit integers; 0 and codes from 0x80000000 add nothing.
void string_from_char_code(const fn_call& fn) {
  bx_string text;
  for (int i = 0; i < fn.nargs; ++i) {
    const uint32_t code = to_uint32(fn.arg(i).to_number());
    if (code != 0) text.append_wide_char(code);
  }
  fn.result->set_bx_string(text);
}

void string_concat(const fn_call& fn) {
  bx_string text(this_text(fn));
  bx_string buffer;
  for (int i = 0; i < fn.nargs; ++i) text += fn.arg(i).to_string(&buffer);
  fn.result->set_bx_string(text);
}

void string_to_uppercase(const fn_call& fn) { fn.result->set_bx_string(this_text(fn).utf8_to_upper()); }
void string_to_lowercase(const fn_call& fn) { fn.result->set_bx_string(this_text(fn).utf8_to_lower()); }

void string_index_of(const fn_call& fn) {
  // Set first, so that the early returns below already carry the answer for "not found".
  fn.result->set_double(-1);
  if (fn.nargs < 1) return;
  const bx_string& s = this_text(fn);
  const int from = search_start(fn, s);
  if (from < 0) return;
  const char* found = std::strstr(s.c_str() + from, fn.arg(0).to_string());
  // The find is a byte address, and counting the characters before it gives the index: in 'éa' the
  // 'a' starts at byte 2 and the answer is 1.
  if (found) fn.result->set_double(bx_string::utf8_char_count(s.c_str(), static_cast<int>(found - s.c_str())));
}

// Searches forward from the offset, each next search one byte after the last find.
void string_last_index_of(const fn_call& fn) {
  fn.result->set_double(-1);
  if (fn.nargs < 1) return;
  const bx_string& s = this_text(fn);
  const int from = search_start(fn, s);
  if (from < 0) return;
  const char* search = fn.arg(0).to_string();
  const char* last = nullptr;
  // Stepping one byte past a find lets overlapping ones count: 'aaa' searched for 'aa' is found at
  // 0, then at 1, and answers 1. The bound includes the closing zero, so an empty search matches
  // there last, and the next step ends the loop.
  for (const char* p = s.c_str() + from; p <= s.c_str() + s.size();) {
    const char* found = std::strstr(p, search);
    if (!found) break;
    last = found;
    p = found + 1;
  }
  if (last) fn.result->set_double(bx_string::utf8_char_count(s.c_str(), static_cast<int>(last - s.c_str())));
}

void string_slice(const fn_call& fn) {
  const bx_string& s = this_text(fn);
  const int n = char_count(s);
  int start = fn.nargs > 0 ? int_arg(fn, 0) : 0;
  int end = fn.nargs > 1 ? int_arg(fn, 1) : n;
  // Negative indexes count from the end: on 'hello', slice(-3, -1) becomes 2 and 4 and gives 'll'.
  if (start < 0) start += n;
  if (end < 0) end += n;
  start = clamp_index(start, n);
  if (end > n) end = n;
  // This also covers an end that is still negative: start is at least 0 by now, so end is raised
  // to it and the answer is the empty text.
  if (end < start) end = start;
  set_substring(fn, s, start, end);
}

void string_substring(const fn_call& fn) {
  const bx_string& s = this_text(fn);
  const int n = char_count(s);
  const int a = clamp_index(fn.nargs > 0 ? int_arg(fn, 0) : 0, n);
  const int b = clamp_index(fn.nargs > 1 ? int_arg(fn, 1) : n, n);
  // The smaller index becomes the start, so 'hello'.substring(4, 1) reads as 1 to 4 and gives
  // 'ell'.
  set_substring(fn, s, a < b ? a : b, a < b ? b : a);
}

void string_substr(const fn_call& fn) {
  if (fn.nargs < 1) return;
  const bx_string& s = this_text(fn);
  const int n = char_count(s);
  const int start = clamp_index(int_arg(fn, 0), n);
  const int length = fn.nargs > 1 ? clamp_index(int_arg(fn, 1), n) : n;
  // On 'hello', substr(3, 10) has its length clamped to 5; 3 + 5 passes the text's 5 characters,
  // so end becomes 5 and the answer is 'lo'. The sum is made in 64 bits so that it cannot
  // overflow.
  const int end = static_cast<int64_t>(start) + length < n ? start + length : n;
  if (start < end) set_substring(fn, s, start, end);
}

void string_split(const fn_call& fn) {
  const bx_string& s = this_text(fn);
  const char* delimiter = fn.nargs > 0 ? fn.arg(0).to_string() : "";
  const int limit = fn.nargs > 1 ? int_arg(fn, 1) : char_count(s);
  smart_ptr<as_array> result(new (swf::MEMHINT_DEFAULT) as_array(fn.get_player()));
  // The array becomes the result before the limit is checked, so a limit of 0 or less answers an
  // empty array. An empty subject ends the same way under the default limit, its character count
  // of 0.
  fn.result->set_as_object(result.get_ptr());
  if (limit <= 0) return;
  const size_t delimiter_length = std::strlen(delimiter);
  const char* p = s.c_str();
  bx_string piece;
  // An empty delimiter cuts the text into single characters. Decoding moves p past a whole
  // character, so a multi-byte one stays in one piece.
  if (delimiter_length == 0) {
    for (int count = 0; *p && count < limit; ++count) {
      const char* start = p;
      decode_next_unicode_character(&p);
      assign(&piece, start, p);
      result->push(as_value(piece));
    }
    return;
  }
  const char* piece_start = p;
  int count = 0;
  for (;;) {
    if (*p == *delimiter && std::strncmp(p, delimiter, delimiter_length) == 0) {
      assign(&piece, piece_start, p);
      result->push(as_value(piece));
      p += delimiter_length;
      piece_start = p;
      // A delimiter that ends the text adds no empty last piece. When the limit is reached the
      // rest is dropped: 'a,b,c' with limit 2 gives 'a' and 'b'.
      if (*p == 0 || ++count >= limit) return;
    } else if (*p == 0) {
      assign(&piece, piece_start, p);
      result->push(as_value(piece));
      return;
    } else {
      // Moving by whole characters keeps p, and so the start of a comparison, off the middle of a
      // multi-byte sequence.
      decode_next_unicode_character(&p);
    }
  }
}

void string_methods_init() {
  set_table_method(BUILTIN_STRING_METHOD, "toString", &string_to_string);
  set_table_method(BUILTIN_STRING_METHOD, "fromCharCode", &string_from_char_code);
  set_table_method(BUILTIN_STRING_METHOD, "charCodeAt", &string_char_code_at);
  set_table_method(BUILTIN_STRING_METHOD, "concat", &string_concat);
  set_table_method(BUILTIN_STRING_METHOD, "indexOf", &string_index_of);
  set_table_method(BUILTIN_STRING_METHOD, "lastIndexOf", &string_last_index_of);
  set_table_method(BUILTIN_STRING_METHOD, "slice", &string_slice);
  set_table_method(BUILTIN_STRING_METHOD, "split", &string_split);
  set_table_method(BUILTIN_STRING_METHOD, "substring", &string_substring);
  set_table_method(BUILTIN_STRING_METHOD, "substr", &string_substr);
  set_table_method(BUILTIN_STRING_METHOD, "toLowerCase", &string_to_lowercase);
  set_table_method(BUILTIN_STRING_METHOD, "toUpperCase", &string_to_uppercase);
  set_table_method(BUILTIN_STRING_METHOD, "charAt", &string_char_at);
  // Registered as a property, so that reading length runs the getter instead of handing out a
  // function.
  set_table_property(BUILTIN_STRING_METHOD, "length", &string_length);
}

}  // namespace swfcore

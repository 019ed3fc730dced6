// The methods of string values (built-in kind 4) and the global String function. The
// subject is the this value's text view. length counts bytes; charAt, charCodeAt, slice,
// substring, substr, split's default limit and the answers of indexOf and lastIndexOf
// count UTF-8 characters, while the start offsets of indexOf and lastIndexOf count bytes.
//
//   'éa'.length          // 3          'éa'.charAt(1)        // 'a'
//   'a,b,'.split(',')    // ['a', 'b']  'abcabc'.lastIndexOf('a', 1)   // 3
#pragma once

#include "swfcore/as/as_environment.h"

namespace swfcore {

void string_to_string(const fn_call& fn);
void string_from_char_code(const fn_call& fn);
void string_char_code_at(const fn_call& fn);
void string_concat(const fn_call& fn);
void string_index_of(const fn_call& fn);
void string_last_index_of(const fn_call& fn);
void string_slice(const fn_call& fn);
void string_split(const fn_call& fn);
void string_substring(const fn_call& fn);
void string_substr(const fn_call& fn);
void string_to_lowercase(const fn_call& fn);
void string_to_uppercase(const fn_call& fn);
void string_char_at(const fn_call& fn);
void string_length(const fn_call& fn);

}  // namespace swfcore

// Whole-text number parsers: the text must be one number as strtol / strtod read it
// (leading white space and a sign allowed); nothing may follow it.
#pragma once

namespace swfcore {

// The output always receives the value read; true when characters were consumed and the
// whole text was consumed.
bool string_to_number(int* result, const char* text);
bool string_to_number(double* result, const char* text);

}  // namespace swfcore

// Pack files: a directory of N numbered sub-files followed by the sub-files themselves.
//
//   offset 0         N, unsigned 16-bit
//   2 + 6 i          offset of sub-file i (unsigned 32-bit, from the end of the directory),
//                    then 2 bytes that nothing reads
//   2 + 6 N + off    sub-file i; it has no length of its own and ends where its reader stops
//
// All fields little-endian. The catalogues open a pack through the engine's file system
// and use these steps on the open file:
//
//   if (SeekPackSubFile(file, 0)) ReadPackInfo(file, info, 92);   // cars: 92 fields
//   if (SeekPackSubFile(file, 4)) ReadPackTexts(file, texts, 20);
//
// A sub-file number at or past N, a directory longer than the file or an offset that
// lands outside it gives no sub-file; short data keeps zeros and absent texts where it
// ends. Nothing is logged: a missing sub-file is a normal case for the catalogues.
#pragma once

#include "core/SAllocator.h"

namespace strova {
namespace io {
class IReadFile;
}
}  // namespace strova

// The pack of that name opened through the hub's engine file system (after the working
// directory is set back to the data folder) and moved to sub-file i; null when there is
// no file system, no such pack or no such sub-file. The caller drops the reference.
strova::io::IReadFile* OpenPackSubFile(const char* packName, int subFile);

// Moves the file to the first byte of sub-file i; false (position unspecified) when the
// pack has no such sub-file.
bool SeekPackSubFile(strova::io::IReadFile* file, int subFile);

// Information sub-file at the file's position: 1 byte skipped, then count little-endian
// signed 32-bit fields. Fields past the end of the data keep the value they had (callers
// pass zeros). Returns the number of whole fields read.
int ReadPackInfo(strova::io::IReadFile* file, int* fields, int count);

// Text sub-file at the file's position: one ignored 32-bit integer, then count texts, each
// a signed 32-bit length L and, when L is not 0, L bytes of text and a terminating zero
// byte. A text of length 0 stays absent (empty); a length that is negative or that more
// bytes than remain would be needed for ends the reading, as does the end of the data.
// Returns the number of length fields taken.
int ReadPackTexts(strova::io::IReadFile* file, strova::core::stringc* texts, int count);

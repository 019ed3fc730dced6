// The online client's portability layer: the one place where its code reaches memory,
// strings, numbers, files, time, random numbers and text conversion.
//
//   int h = ZQ_API_FILE_OPEN(path, "rb");          // handle 1..8, 0 = none
//   int n = ZQ_API_FILE_GET_LENGTH(h); ZQ_API_FILE_READ(buf, 1, n, h); ZQ_API_FILE_CLOSE(h);
//   char field[64]; getValue(reply, field, sizeof(field), 2, '|');   // third "|" field
//   int now = ZQ_API_GET_TIME();                    // milliseconds, wrapping; differences only
//
// Texts returned new (ZQ_API_STRNEW, ZQ_API_PARSE_DATA_NEW, the allocating UTF forms) are
// arrays of new[]; the caller deletes them with delete[].
//
// Field copies take the size of the caller's buffer and cut the field there (the field is
// still consumed whole, so the offsets do not change). The debug output formats and drops
// its message: request texts carry passwords, so nothing of them reaches a log.
//
// Not here: sockets (socket/), the request encoding (encoding/).
#pragma once

#include <cstddef>

// Memory and strings.
void* ZQ_API_MALLOC(size_t size);
void ZQ_API_FREE(void* p);
void* ZQ_API_MEMSET(void* p, int byte, size_t n);
void* ZQ_API_MEMCPY(void* dst, const void* src, size_t n);
char* ZQ_API_STRNEW(const char* text);
size_t ZQ_API_STRLEN(const char* text);
char* ZQ_API_STRCPY(char* dst, const char* src);
char* ZQ_API_STRNCPY(char* dst, const char* src, size_t n);
char* ZQ_API_STRCAT(char* dst, const char* src);
int ZQ_API_STRCMP(const char* a, const char* b);
int ZQ_API_STRNCMP(const char* a, const char* b, size_t n);
int ZQ_API_STRCASECMP(const char* a, const char* b);
const char* ZQ_API_STRSTR(const char* text, const char* part);
// direction 1: first occurrence, any other value: last; null when absent.
const char* ZQ_API_STRCHR(const char* text, char ch, int direction);
// Just after the count-th occurrence of ch, or null when there are fewer.
const char* ZQ_API_STRCHRFIND(const char* text, char ch, int count);
// Removes leading spaces in place; trailing spaces stay.
char* ZQ_API_STRTRIM(char* text);
void ZQ_API_TOLOWER(const char* src, char* dst);
const char* ZQ_API_GetNationality(const char* text);

// Numbers.
int ZQ_API_ATOI(const char* text);
double ZQ_API_ATOF(const char* text);
// Digits "0-9A-Z", bases 2..36; a negative value is "-" and its magnitude (INT_MIN too).
// The buffer holds at least 34 bytes. Another base writes an empty text.
char* ZQ_API_ITOA(int value, char* buffer, int base);
char* ZQ_API_FTOA(float value, char* buffer);

// Fields of separated texts. Field 0 is everything before the first separator, doubled
// separators enclose an empty field, an index past the last field is empty. out receives
// at most outSize-1 bytes of the field and is always terminated (outSize >= 1).
int getValue(const char* text, char* out, size_t outSize, int index, char separator);
// As getValue; the offset of the field in text, or -1 when it is empty or missing.
int ZQ_API_PARSE_DATA(const char* text, char* out, size_t outSize, int index, char separator);
// A new text from the field up to the next non-empty field (so it keeps the separators
// after it); the field's offset, or -1 and an empty text.
int ZQ_API_PARSE_DATA_NEW(const char* text, char** out, int index, char separator);

// Text conversion (UCS-2 units in the platform's byte order).
int ConvertUnicodeToUTF8(char* dst, const unsigned short* src, int count);
int ConvertUTF8ToUnicode(unsigned short* dst, const char* src, int length);
int TranslateUtf82Unicode(unsigned short** dst, const char* src, int length, int allocate);
int TranslateUnicode2Utf8(char** dst, const unsigned short* src, int count, int allocate);
unsigned short* UTF8ToUnicode_Old(unsigned short* dst, const char* src);
// src may start at an odd address. With dst null: the size needed with the terminator.
int ConvertUnicodeToUTF8_Old(char* dst, const void* src);

// IPv4 address texts, lowest byte first.
char* ZQ_API_IP_INT2STR(unsigned int address, char* buffer);
unsigned int ZQ_API_IP_STR2INT(const char* text);

// Files of the data folder, in an 8-slot table: handles 1..8, 0 = none. A handle out of
// range or of an empty slot does nothing and gives 0.
int ZQ_API_FILE_OPEN(const char* path, const char* mode);
int ZQ_API_FILE_READ(void* buffer, int size, int count, int handle);
int ZQ_API_FILE_WRITE(const void* buffer, int size, int count, int handle);
int ZQ_API_FILE_GET_LENGTH(int handle);
int ZQ_API_FILE_CLOSE(int handle);
// Tests: closes every open slot.
void ZQ_API_FILE_RESET();

// The data folder paths the client's files live at (the shell's, once it has registered
// them): the data folder followed by name. False when out cannot hold it.
bool ZQ_API_GetSaveFilePath(char* out, size_t outSize, const char* name);
bool ZQ_API_GetConfigFilePath(char* out, size_t outSize, const char* name);

// Time: milliseconds of the installed clock (the shell's OS_GetTime once the application
// has registered it), wrapping in 32 bits.
int ZQ_API_GET_TIME();
// Milliseconds from the reading earlier to the reading later, subtracted modulo 2^32 so
// that a wrap of the clock between them does not matter (a later reading may be the
// smaller number). Every time-out measures through this.
int ZQ_API_TIME_DIFF(int later, int earlier);
// The next draw of the client's 48-bit generator after reseeding it with the clock's
// whole seconds, plus the signed byte sum of text.
int ZQ_API_GET_RANDOM(const char* text);

// What the shell hands the client: its clock and its folder paths. A null entry keeps the
// client's own (a gettimeofday clock of the same form, the data folder of kestrbase).
struct ZQ_API_ShellHooks {
  int (*getTime)();
  bool (*getSaveFilePath)(char* out, size_t outSize, const char* name);
  bool (*getConfigFilePath)(char* out, size_t outSize, const char* name);
};
void ZQ_API_SetShellHooks(const ZQ_API_ShellHooks& hooks);
// Tests: the clock alone (null puts back the shell's or the client's own).
void ZQ_API_SetClock(int (*clock)());

// Debug output: formats into an 81920-byte buffer and drops the message.
void ZQ_DEBUG_INIT();
void ZQ_DEBUG_FINALIZE();
void ZQ_DEBUG_OUT(const char* format, ...);
// The formatting of ZQ_DEBUG_OUT into a caller's buffer ("%d" decimal, "%s" text, "%" and
// another character: that character); the length written.
int ZQ_DEBUG_FORMAT(char* buffer, size_t size, const char* format, ...);

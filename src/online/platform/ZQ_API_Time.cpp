// Clock, random numbers, folder paths and debug output of the portability layer.
#include <sys/time.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "kestrbase/file/DataFolder.h"
#include "online/platform/ZQ_API.h"

namespace {

// The client's own clock, of the shell's form: seconds * 1000 + microseconds / 1000,
// wrapping in 32 bits. Used until the application registers the shell's.
int wallClock() {
  // The zeros stand if gettimeofday fails, and the clock then reads 0.
  struct timeval now = {0, 0};
  gettimeofday(&now, nullptr);
  // The sum needs 64 bits: 1,700,000,000 seconds give 1,700,000,000,000 ms, whose low 32 bits read
  // as an int are -807,049,216. A negative reading is therefore normal, and readings are to be
  // compared through ZQ_API_TIME_DIFF only.
  const unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                                static_cast<unsigned long long>(now.tv_usec) / 1000ull;
  return static_cast<int>(static_cast<unsigned>(ms));
}

// Joins folder and name without adding a separator. The length is checked before anything is
// copied, so a path that does not fit leaves an empty string, not a cut one: 10 + 5 characters
// need an outSize of 16.
bool dataFolderPath(char* out, size_t outSize, const char* name) {
  if (out == nullptr || outSize == 0) return false;
  out[0] = '\0';
  const char* folder = GetDataFolder();
  const size_t a = std::strlen(folder);
  const size_t b = name != nullptr ? std::strlen(name) : 0;
  if (a + b + 1 > outSize) return false;
  std::memcpy(out, folder, a);
  if (b > 0) std::memcpy(out + a, name, b);
  out[a + b] = '\0';
  return true;
}

std::atomic<int (*)()> g_shellClock{nullptr};
std::atomic<int (*)()> g_testClock{nullptr};
bool (*g_savePath)(char*, size_t, const char*) = nullptr;
bool (*g_configPath)(char*, size_t, const char*) = nullptr;

// The client's 48-bit generator: the standard library's algorithm and seeding (srand48),
// with a state of its own so that reseeding it moves no other module's draws.
unsigned short g_random[3] = {0x330E, 0, 0};

void appendText(char* buffer, size_t size, size_t& n, const char* text) {
  while (*text != '\0' && n + 1 < size) buffer[n++] = *text++;
}

// Knows %d and %s; any other character after the percent sign is written as itself and takes no
// argument, so "%%" gives "%". Text that does not fit is cut, and the zeroed buffer with its last
// byte kept free ends the string.
int debugFormat(char* buffer, size_t size, const char* format, va_list args) {
  if (buffer == nullptr || size == 0) return 0;
  std::memset(buffer, 0, size);
  size_t n = 0;
  for (const char* p = format; p != nullptr && *p != '\0' && n + 1 < size; ++p) {
    if (*p != '%') {
      buffer[n++] = *p;
      continue;
    }
    ++p;
    // Without this stop a format ending in "%" would let the loop step past its terminator.
    if (*p == '\0') break;
    if (*p == 'd') {
      char digits[40];
      appendText(buffer, size, n, ZQ_API_ITOA(va_arg(args, int), digits, 10));
    } else if (*p == 's') {
      const char* text = va_arg(args, const char*);
      if (text != nullptr) appendText(buffer, size, n, text);
    } else {
      buffer[n++] = *p;
    }
  }
  return static_cast<int>(n);
}

}  // namespace

bool ZQ_API_GetSaveFilePath(char* out, size_t outSize, const char* name) {
  return g_savePath != nullptr ? g_savePath(out, outSize, name) : dataFolderPath(out, outSize, name);
}

bool ZQ_API_GetConfigFilePath(char* out, size_t outSize, const char* name) {
  return g_configPath != nullptr ? g_configPath(out, outSize, name) : dataFolderPath(out, outSize, name);
}

// The test clock wins over the shell's, and the client's own serves when neither is set.
int ZQ_API_GET_TIME() {
  int (*clock)() = g_testClock.load();
  if (clock == nullptr) clock = g_shellClock.load();
  return clock != nullptr ? clock() : wallClock();
}

// Unsigned subtraction stays right across the 32-bit wrap: from 2147483647 to -2147483648 is 1 ms.
// The two times must lie less than 2^31 ms apart.
int ZQ_API_TIME_DIFF(int later, int earlier) {
  return static_cast<int>(static_cast<unsigned>(later) - static_cast<unsigned>(earlier));
}

// Reseeds on each call from the clock's whole seconds, so within one second the results differ
// only by the sum of text's bytes.
int ZQ_API_GET_RANDOM(const char* text) {
  const unsigned seconds = static_cast<unsigned>(ZQ_API_GET_TIME()) / 1000u;
  g_random[0] = 0x330E;
  g_random[1] = static_cast<unsigned short>(seconds & 0xFFFF);
  g_random[2] = static_cast<unsigned short>(seconds >> 16);
  long value = nrand48(g_random);
  if (text != nullptr) {
    // The cast fixes the sign of bytes above 127 on platforms whose char is unsigned: 0xE9 adds
    // -23 everywhere.
    for (const char* p = text; *p != '\0'; ++p) value += static_cast<signed char>(*p);
  }
  return static_cast<int>(value);
}

// A null member brings back the built-in behaviour for that hook.
void ZQ_API_SetShellHooks(const ZQ_API_ShellHooks& hooks) {
  g_shellClock.store(hooks.getTime);
  g_savePath = hooks.getSaveFilePath;
  g_configPath = hooks.getConfigFilePath;
}

// Null hands the time back to the shell's clock, or to the client's own.
void ZQ_API_SetClock(int (*clock)()) { g_testClock.store(clock); }

void ZQ_DEBUG_INIT() {}
void ZQ_DEBUG_FINALIZE() {}

void ZQ_DEBUG_OUT(const char* format, ...) {
  char message[81920];
  va_list args;
  va_start(args, format);
  debugFormat(message, sizeof(message), format, args);
  va_end(args);
  // Dropped: debug messages may hold request texts, and request texts hold passwords.
}

int ZQ_DEBUG_FORMAT(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = debugFormat(buffer, size, format, args);
  va_end(args);
  return n;
}

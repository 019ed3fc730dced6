/* The one translation unit that compiles the installed stb_vorbis. Its standard-I/O
   calls go to the engine's stream shims (StbVorbisShims.cpp): the "FILE" it reads is a
   wum::StreamCursorInterface. */
#include <assert.h>
#include <limits.h>
#include <malloc.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <alloca.h>

/* Never defined here, because C code cannot see the C++ class; the library just passes the pointer
   on. C linkage matches the shims by name alone. */
typedef struct WumStbStream WumStbStream;
int wum_stb_fgetc(WumStbStream* stream);
/* Returns whole items, as fread does: with size 4, 10 bytes read count as 2. */
size_t wum_stb_fread(void* buffer, size_t size, size_t count, WumStbStream* stream);
long wum_stb_ftell(WumStbStream* stream);
int wum_stb_fseek(WumStbStream* stream, long offset, int origin);
int wum_stb_fclose(WumStbStream* stream);
WumStbStream* wum_stb_fopen(const char* name, const char* mode);

/* These macros must follow the system headers, whose own declarations they would otherwise
   rewrite, and precede stb_vorbis.h, whose calls they redirect. They are textual, so a system
   header first included below them would be affected too. */
#define FILE WumStbStream
#define fgetc wum_stb_fgetc
#define fread wum_stb_fread
#define ftell wum_stb_ftell
#define fseek wum_stb_fseek
#define fclose wum_stb_fclose
#define fopen wum_stb_fopen

#include "decoder/StbVorbisNames.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

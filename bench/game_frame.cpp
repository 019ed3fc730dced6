// The race frame on the sample track: the whole game (a copy of the shipped sample data
// folder, the application on the OpenGL ES 2 driver over Mesa's headless context, a
// fixed-step run) driven like the launcher's race script through the title, the main menu,
// RACE, the start page and the tutorial to racing with the pedal held. Then one frame of the
// game (update and draw) against the OpenGL calls of its neighbouring frame recorded
// through the driver's function table and replayed raw, in the same run. Prints the median ratio, the
// calls per frame and the state calls that set what OpenGL already held (goal: ratio at
// most 1.07, no such repeat), the game's own time a frame (the frame less its replay) and
// the heap blocks a frame asks for (goal: none in a steady race). Mesa's rasteriser runs on
// the benchmark's thread (LP_NUM_THREADS=0), as in the other drawing benchmarks, so the
// replay does not follow how many cores its workers get.
//
// Heap blocks are counted where the program's own code asks the C heap for them (the
// linker sends its malloc, calloc, realloc and posix_memalign through the counters below;
// the program-wide operator new takes its blocks there too), on the benchmark's thread
// while a game frame or a replay runs. Mesa's own C allocations are not counted; the
// replay's count shows what the driver's C++ parts take through operator new.
//
// The replay makes no objects and asks nothing: creations, deletions, shader building and
// queries of the recorded frame are left out; data the calls read from client memory
// (uniforms, buffer and texture uploads, vertex arrays and indices outside buffer objects)
// is copied when recorded, and client vertex arrays are pointed at their copies before
// each draw that reads them.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <stdlib.h>

#include "BenchRatio.h"
#include "support/game/RaceStart.h"
#include "support/TempDataFolder.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/gles2/GLFunctionPointerSet.h"

extern "C" char __executable_start;

namespace {

using strova::video::detail::CProgrammableGLFunctionPointerSet;
using strova::video::detail::glFunctions;

const int Width = 800, Height = 480, FrameMs = 16;

// ---- the heap counters ----

bool g_countingBlocks = false;
pthread_t g_countingThread;
unsigned long g_blocks = 0;

// With KESTR_BLOCK_TRACES set, the call stacks of the counted blocks are kept and printed
// at the end, grouped, as offsets in the program (addr2line -f -C -i -e <program> turns
// them into call sites) or as library symbols.
const int TraceDepth = 14, TraceLimit = 65536;
struct STrace {
  void* Frames[TraceDepth];
  int Depth;
};
STrace g_traces[TraceLimit];
int g_traceCount = 0;
bool g_tracing = false;
thread_local bool t_inTrace = false;

void countBlock() {
  if (g_countingBlocks && pthread_equal(pthread_self(), g_countingThread)) {
    ++g_blocks;
    if (g_tracing && !t_inTrace && g_traceCount < TraceLimit) {
      t_inTrace = true;
      STrace& t = g_traces[g_traceCount++];
      t.Depth = backtrace(t.Frames, TraceDepth);
      t_inTrace = false;
    }
  }
}

void printTraces() {
  std::map<std::vector<void*>, int> groups;
  for (int i = 0; i < g_traceCount; ++i)
    ++groups[std::vector<void*>(g_traces[i].Frames + 3, g_traces[i].Frames + g_traces[i].Depth)];
  std::vector<std::pair<int, std::vector<void*>>> sorted;
  for (const auto& g : groups) sorted.emplace_back(g.second, g.first);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& g : sorted) {
    std::printf("trace %d:", g.first);
    for (void* f : g.second) {
      Dl_info info;
      if (dladdr(f, &info) && info.dli_fbase != &__executable_start && info.dli_sname)
        std::printf(" %s", info.dli_sname);
      else
        std::printf(" 0x%zx", static_cast<size_t>(static_cast<char*>(f) - &__executable_start) - 1);
    }
    std::printf("\n");
  }
}

// Heap blocks asked for on this thread while work runs.
unsigned long blocksOf(const std::function<void()>& work) {
  g_countingThread = pthread_self();
  const unsigned long before = g_blocks;
  g_countingBlocks = true;
  work();
  g_countingBlocks = false;
  return g_blocks - before;
}

}  // namespace

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
int __real_posix_memalign(void** block, size_t alignment, size_t size);
void* __wrap_malloc(size_t size) {
  countBlock();
  return __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
  countBlock();
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* block, size_t size) {
  countBlock();
  return __real_realloc(block, size);
}
int __wrap_posix_memalign(void** block, size_t alignment, size_t size) {
  countBlock();
  return __real_posix_memalign(block, alignment, size);
}
}

namespace {

// ---- the recorder ----

CProgrammableGLFunctionPointerSet g_real;

struct SClientArray {
  bool Enabled = false;
  bool Client = false;  // set while no array buffer was bound
  GLint Size = 4;
  GLenum Type = GL_FLOAT;
  GLboolean Normalized = GL_FALSE;
  GLsizei Stride = 0;
  const void* Pointer = nullptr;
};

struct SRecording {
  bool On = false;
  std::vector<std::function<void()>> Calls;
  unsigned Skipped = 0;    // creations, deletions, shader building and queries
  unsigned Repointed = 0;  // client vertex arrays pointed at their copies
  GLuint ArrayBuffer = 0, ElementBuffer = 0;
  SClientArray Arrays[32];
  GLint UnpackAlignment = 4;
  // The contents of the index buffer objects, kept from every upload (the recorder is in
  // place before the application starts): the vertices a draw reaches through them.
  std::map<GLuint, std::vector<unsigned char>> ElementData;
};
SRecording g_rec;

typedef std::shared_ptr<std::vector<unsigned char>> Bytes;
Bytes copyOf(const void* data, size_t size) {
  Bytes b = std::make_shared<std::vector<unsigned char>>(size);
  if (data && size) std::memcpy(b->data(), data, size);
  return b;
}

size_t typeSize(GLenum type) {
  switch (type) {
    case GL_BYTE: case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT: case GL_UNSIGNED_SHORT: return 2;
    default: return 4;
  }
}

size_t pixelBytes(GLenum format, GLenum type) {
  if (type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_5_5_1)
    return 2;
  switch (format) {
    case GL_ALPHA: case GL_LUMINANCE: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGB: return 3;
    default: return 4;
  }
}

size_t imageBytes(GLsizei w, GLsizei h, GLenum format, GLenum type) {
  if (w <= 0 || h <= 0) return 0;
  const size_t row = static_cast<size_t>(w) * pixelBytes(format, type);
  const size_t a = static_cast<size_t>(g_rec.UnpackAlignment);
  const size_t padded = (row + a - 1) / a * a;
  return padded * static_cast<size_t>(h - 1) + row;
}

// Before a draw: copies of the client arrays it reads, vertices [0, end), pointed at.
void repointClientArrays(size_t end) {
  for (GLuint i = 0; i < 32; ++i) {
    const SClientArray& a = g_rec.Arrays[i];
    if (!a.Enabled || !a.Client || !a.Pointer || end == 0) continue;
    const size_t element = static_cast<size_t>(a.Size) * typeSize(a.Type);
    const size_t stride = a.Stride ? static_cast<size_t>(a.Stride) : element;
    Bytes copy = copyOf(a.Pointer, stride * (end - 1) + element);
    const GLuint bound = g_rec.ArrayBuffer;
    const SClientArray s = a;
    g_rec.Calls.push_back([i, s, copy, bound] {
      g_real.glBindBuffer(GL_ARRAY_BUFFER, 0);
      g_real.glVertexAttribPointer(i, s.Size, s.Type, s.Normalized, s.Stride, copy->data());
      g_real.glBindBuffer(GL_ARRAY_BUFFER, bound);
    });
    ++g_rec.Repointed;
  }
}

template <class T>
size_t maxIndex(const void* indices, GLsizei count) {
  size_t m = 0;
  const T* p = static_cast<const T*>(indices);
  for (GLsizei i = 0; i < count; ++i) m = p[i] > m ? p[i] : m;
  return m;
}

// Every entry records a call that replays it as made, and makes it.
#define GENERIC_ENTRY(ret, name, params, args)                                       \
  struct S_##name {                                                                  \
    template <class... A>                                                            \
    static ret GL_APIENTRY call(A... a) {                                            \
      if (g_rec.On) g_rec.Calls.push_back([a...] { g_real.name(a...); });            \
      return g_real.name(a...);                                                      \
    }                                                                                \
  };
STROVA_GL_FUNCTIONS(GENERIC_ENTRY)
#undef GENERIC_ENTRY

// Calls the replay leaves out: made and counted only.
#define SKIPPED_ENTRY(ret, name, params, args) \
  ret GL_APIENTRY skip_##name params {         \
    if (g_rec.On) ++g_rec.Skipped;             \
    return g_real.name args;                   \
  }
SKIPPED_ENTRY(void, glAttachShader, (GLuint p, GLuint s), (p, s))
SKIPPED_ENTRY(void, glCompileShader, (GLuint s), (s))
SKIPPED_ENTRY(GLuint, glCreateProgram, (void), ())
SKIPPED_ENTRY(GLuint, glCreateShader, (GLenum t), (t))
SKIPPED_ENTRY(void, glDeleteBuffers, (GLsizei n, const GLuint* b), (n, b))
SKIPPED_ENTRY(void, glDeleteFramebuffers, (GLsizei n, const GLuint* b), (n, b))
SKIPPED_ENTRY(void, glDeleteProgram, (GLuint p), (p))
SKIPPED_ENTRY(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* b), (n, b))
SKIPPED_ENTRY(void, glDeleteShader, (GLuint s), (s))
SKIPPED_ENTRY(void, glDeleteTextures, (GLsizei n, const GLuint* b), (n, b))
SKIPPED_ENTRY(void, glGenBuffers, (GLsizei n, GLuint* b), (n, b))
SKIPPED_ENTRY(void, glGenFramebuffers, (GLsizei n, GLuint* b), (n, b))
SKIPPED_ENTRY(void, glGenRenderbuffers, (GLsizei n, GLuint* b), (n, b))
SKIPPED_ENTRY(void, glGenTextures, (GLsizei n, GLuint* b), (n, b))
SKIPPED_ENTRY(GLint, glGetAttribLocation, (GLuint p, const GLchar* n), (p, n))
SKIPPED_ENTRY(void, glGetBooleanv, (GLenum e, GLboolean* d), (e, d))
SKIPPED_ENTRY(GLenum, glGetError, (void), ())
SKIPPED_ENTRY(void, glGetFloatv, (GLenum e, GLfloat* d), (e, d))
SKIPPED_ENTRY(void, glGetIntegerv, (GLenum e, GLint* d), (e, d))
SKIPPED_ENTRY(void, glGetProgramInfoLog, (GLuint p, GLsizei s, GLsizei* l, GLchar* t), (p, s, l, t))
SKIPPED_ENTRY(void, glGetProgramiv, (GLuint p, GLenum e, GLint* v), (p, e, v))
SKIPPED_ENTRY(void, glGetShaderInfoLog, (GLuint p, GLsizei s, GLsizei* l, GLchar* t), (p, s, l, t))
SKIPPED_ENTRY(void, glGetShaderiv, (GLuint p, GLenum e, GLint* v), (p, e, v))
SKIPPED_ENTRY(GLint, glGetUniformLocation, (GLuint p, const GLchar* n), (p, n))
SKIPPED_ENTRY(void, glLinkProgram, (GLuint p), (p))
SKIPPED_ENTRY(void, glShaderSource, (GLuint s, GLsizei c, const GLchar* const* t, const GLint* l), (s, c, t, l))
SKIPPED_ENTRY(GLenum, glCheckFramebufferStatus, (GLenum t), (t))
SKIPPED_ENTRY(void, glReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p),
              (x, y, w, h, f, t, p))
#undef SKIPPED_ENTRY

// Uniform arrays: the values copied.
#define UNIFORM_V(name, T, n)                                                              \
  void GL_APIENTRY rec_##name(GLint l, GLsizei c, const T* v) {                            \
    if (g_rec.On) {                                                                        \
      Bytes b = copyOf(v, sizeof(T) * (n) * static_cast<size_t>(c > 0 ? c : 0));           \
      g_rec.Calls.push_back([l, c, b] { g_real.name(l, c, reinterpret_cast<const T*>(b->data())); }); \
    }                                                                                      \
    g_real.name(l, c, v);                                                                  \
  }
UNIFORM_V(glUniform1fv, GLfloat, 1)
UNIFORM_V(glUniform2fv, GLfloat, 2)
UNIFORM_V(glUniform3fv, GLfloat, 3)
UNIFORM_V(glUniform4fv, GLfloat, 4)
UNIFORM_V(glUniform1iv, GLint, 1)
UNIFORM_V(glUniform2iv, GLint, 2)
UNIFORM_V(glUniform3iv, GLint, 3)
UNIFORM_V(glUniform4iv, GLint, 4)
#undef UNIFORM_V

void GL_APIENTRY rec_glUniformMatrix4fv(GLint l, GLsizei c, GLboolean t, const GLfloat* v) {
  if (g_rec.On) {
    Bytes b = copyOf(v, sizeof(GLfloat) * 16 * static_cast<size_t>(c > 0 ? c : 0));
    g_rec.Calls.push_back([l, c, t, b] { g_real.glUniformMatrix4fv(l, c, t, reinterpret_cast<const GLfloat*>(b->data())); });
  }
  g_real.glUniformMatrix4fv(l, c, t, v);
}

void GL_APIENTRY rec_glBindBuffer(GLenum target, GLuint buffer) {
  if (g_rec.On) g_rec.Calls.push_back([target, buffer] { g_real.glBindBuffer(target, buffer); });
  if (target == GL_ARRAY_BUFFER) g_rec.ArrayBuffer = buffer;
  if (target == GL_ELEMENT_ARRAY_BUFFER) g_rec.ElementBuffer = buffer;
  g_real.glBindBuffer(target, buffer);
}

void GL_APIENTRY rec_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  if (target == GL_ELEMENT_ARRAY_BUFFER) {
    std::vector<unsigned char>& kept = g_rec.ElementData[g_rec.ElementBuffer];
    kept.assign(static_cast<size_t>(size), 0);
    if (data) std::memcpy(kept.data(), data, kept.size());
  }
  if (g_rec.On) {
    Bytes b = data ? copyOf(data, static_cast<size_t>(size)) : Bytes();
    g_rec.Calls.push_back([target, size, b, usage] { g_real.glBufferData(target, size, b ? b->data() : nullptr, usage); });
  }
  g_real.glBufferData(target, size, data, usage);
}

void GL_APIENTRY rec_glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
  if (target == GL_ELEMENT_ARRAY_BUFFER) {
    std::vector<unsigned char>& kept = g_rec.ElementData[g_rec.ElementBuffer];
    if (offset >= 0 && static_cast<size_t>(offset + size) <= kept.size())
      std::memcpy(kept.data() + offset, data, static_cast<size_t>(size));
  }
  if (g_rec.On) {
    Bytes b = copyOf(data, static_cast<size_t>(size));
    g_rec.Calls.push_back([target, offset, size, b] { g_real.glBufferSubData(target, offset, size, b->data()); });
  }
  g_real.glBufferSubData(target, offset, size, data);
}

void GL_APIENTRY rec_glPixelStorei(GLenum pname, GLint param) {
  if (g_rec.On) g_rec.Calls.push_back([pname, param] { g_real.glPixelStorei(pname, param); });
  if (pname == GL_UNPACK_ALIGNMENT) g_rec.UnpackAlignment = param;
  g_real.glPixelStorei(pname, param);
}

void GL_APIENTRY rec_glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                                  GLenum format, GLenum type, const void* pixels) {
  if (g_rec.On) {
    Bytes b = pixels ? copyOf(pixels, imageBytes(w, h, format, type)) : Bytes();
    g_rec.Calls.push_back([=] { g_real.glTexImage2D(target, level, internal, w, h, border, format, type, b ? b->data() : nullptr); });
  }
  g_real.glTexImage2D(target, level, internal, w, h, border, format, type, pixels);
}

void GL_APIENTRY rec_glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                                     GLenum type, const void* pixels) {
  if (g_rec.On) {
    Bytes b = copyOf(pixels, imageBytes(w, h, format, type));
    g_rec.Calls.push_back([=] { g_real.glTexSubImage2D(target, level, x, y, w, h, format, type, b->data()); });
  }
  g_real.glTexSubImage2D(target, level, x, y, w, h, format, type, pixels);
}

void GL_APIENTRY rec_glCompressedTexImage2D(GLenum target, GLint level, GLenum internal, GLsizei w, GLsizei h,
                                            GLint border, GLsizei size, const void* data) {
  if (g_rec.On) {
    Bytes b = copyOf(data, static_cast<size_t>(size));
    g_rec.Calls.push_back([=] { g_real.glCompressedTexImage2D(target, level, internal, w, h, border, size, b->data()); });
  }
  g_real.glCompressedTexImage2D(target, level, internal, w, h, border, size, data);
}

void GL_APIENTRY rec_glCompressedTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                                               GLenum format, GLsizei size, const void* data) {
  if (g_rec.On) {
    Bytes b = copyOf(data, static_cast<size_t>(size));
    g_rec.Calls.push_back([=] { g_real.glCompressedTexSubImage2D(target, level, x, y, w, h, format, size, b->data()); });
  }
  g_real.glCompressedTexSubImage2D(target, level, x, y, w, h, format, size, data);
}

void GL_APIENTRY rec_glEnableVertexAttribArray(GLuint i) {
  if (g_rec.On) g_rec.Calls.push_back([i] { g_real.glEnableVertexAttribArray(i); });
  if (i < 32) g_rec.Arrays[i].Enabled = true;
  g_real.glEnableVertexAttribArray(i);
}

void GL_APIENTRY rec_glDisableVertexAttribArray(GLuint i) {
  if (g_rec.On) g_rec.Calls.push_back([i] { g_real.glDisableVertexAttribArray(i); });
  if (i < 32) g_rec.Arrays[i].Enabled = false;
  g_real.glDisableVertexAttribArray(i);
}

// A client pointer is replayed at the draws that read it, pointing at their copies.
void GL_APIENTRY rec_glVertexAttribPointer(GLuint i, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                           const void* pointer) {
  const bool client = g_rec.ArrayBuffer == 0;
  if (g_rec.On && !client)
    g_rec.Calls.push_back([=] { g_real.glVertexAttribPointer(i, size, type, normalized, stride, pointer); });
  if (i < 32) g_rec.Arrays[i] = SClientArray{g_rec.Arrays[i].Enabled, client, size, type, normalized, stride, pointer};
  g_real.glVertexAttribPointer(i, size, type, normalized, stride, pointer);
}

void GL_APIENTRY rec_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (g_rec.On) {
    repointClientArrays(static_cast<size_t>(first + count));
    g_rec.Calls.push_back([=] { g_real.glDrawArrays(mode, first, count); });
  }
  g_real.glDrawArrays(mode, first, count);
}

void GL_APIENTRY rec_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  if (g_rec.On) {
    if (g_rec.ElementBuffer == 0) {
      const size_t end = 1 + (type == GL_UNSIGNED_BYTE    ? maxIndex<GLubyte>(indices, count)
                              : type == GL_UNSIGNED_SHORT ? maxIndex<GLushort>(indices, count)
                                                          : maxIndex<GLuint>(indices, count));
      repointClientArrays(end);
      Bytes b = copyOf(indices, typeSize(type) * static_cast<size_t>(count));
      g_rec.Calls.push_back([=] { g_real.glDrawElements(mode, count, type, b->data()); });
    } else {
      // Indices in a buffer object: read from the kept copy of its contents.
      const std::vector<unsigned char>& kept = g_rec.ElementData[g_rec.ElementBuffer];
      const size_t offset = reinterpret_cast<size_t>(indices);
      const size_t bytes = typeSize(type) * static_cast<size_t>(count > 0 ? count : 0);
      if (offset + bytes <= kept.size()) {
        const void* first = kept.data() + offset;
        repointClientArrays(1 + (type == GL_UNSIGNED_BYTE    ? maxIndex<GLubyte>(first, count)
                                 : type == GL_UNSIGNED_SHORT ? maxIndex<GLushort>(first, count)
                                                             : maxIndex<GLuint>(first, count)));
      }
      g_rec.Calls.push_back([=] { g_real.glDrawElements(mode, count, type, indices); });
    }
  }
  g_real.glDrawElements(mode, count, type, indices);
}

void installRecorder() {
  g_real = glFunctions();
  CProgrammableGLFunctionPointerSet& gl = glFunctions();
#define SET_GENERIC(ret, name, params, args) gl.name = &S_##name::call;
  STROVA_GL_FUNCTIONS(SET_GENERIC)
#undef SET_GENERIC
#define SET(name, fn) gl.name = &fn;
  SET(glAttachShader, skip_glAttachShader) SET(glCompileShader, skip_glCompileShader)
  SET(glCreateProgram, skip_glCreateProgram) SET(glCreateShader, skip_glCreateShader)
  SET(glDeleteBuffers, skip_glDeleteBuffers) SET(glDeleteFramebuffers, skip_glDeleteFramebuffers)
  SET(glDeleteProgram, skip_glDeleteProgram) SET(glDeleteRenderbuffers, skip_glDeleteRenderbuffers)
  SET(glDeleteShader, skip_glDeleteShader) SET(glDeleteTextures, skip_glDeleteTextures)
  SET(glGenBuffers, skip_glGenBuffers) SET(glGenFramebuffers, skip_glGenFramebuffers)
  SET(glGenRenderbuffers, skip_glGenRenderbuffers) SET(glGenTextures, skip_glGenTextures)
  SET(glGetAttribLocation, skip_glGetAttribLocation) SET(glGetBooleanv, skip_glGetBooleanv)
  SET(glGetError, skip_glGetError) SET(glGetFloatv, skip_glGetFloatv) SET(glGetIntegerv, skip_glGetIntegerv)
  SET(glGetProgramInfoLog, skip_glGetProgramInfoLog) SET(glGetProgramiv, skip_glGetProgramiv)
  SET(glGetShaderInfoLog, skip_glGetShaderInfoLog) SET(glGetShaderiv, skip_glGetShaderiv)
  SET(glGetUniformLocation, skip_glGetUniformLocation) SET(glLinkProgram, skip_glLinkProgram)
  SET(glShaderSource, skip_glShaderSource) SET(glCheckFramebufferStatus, skip_glCheckFramebufferStatus)
  SET(glReadPixels, skip_glReadPixels)
  SET(glUniform1fv, rec_glUniform1fv) SET(glUniform2fv, rec_glUniform2fv) SET(glUniform3fv, rec_glUniform3fv)
  SET(glUniform4fv, rec_glUniform4fv) SET(glUniform1iv, rec_glUniform1iv) SET(glUniform2iv, rec_glUniform2iv)
  SET(glUniform3iv, rec_glUniform3iv) SET(glUniform4iv, rec_glUniform4iv)
  SET(glUniformMatrix4fv, rec_glUniformMatrix4fv) SET(glBindBuffer, rec_glBindBuffer)
  SET(glBufferData, rec_glBufferData) SET(glBufferSubData, rec_glBufferSubData) SET(glPixelStorei, rec_glPixelStorei)
  SET(glTexImage2D, rec_glTexImage2D) SET(glTexSubImage2D, rec_glTexSubImage2D)
  SET(glCompressedTexImage2D, rec_glCompressedTexImage2D) SET(glCompressedTexSubImage2D, rec_glCompressedTexSubImage2D)
  SET(glEnableVertexAttribArray, rec_glEnableVertexAttribArray)
  SET(glDisableVertexAttribArray, rec_glDisableVertexAttribArray)
  SET(glVertexAttribPointer, rec_glVertexAttribPointer) SET(glDrawArrays, rec_glDrawArrays)
  SET(glDrawElements, rec_glDrawElements)
#undef SET
}

// ---- the game ----

struct SGame {
  kestrtest::TempDataFolder Folder;
  kestrtest::CHeadlessGLContext Context{Width, Height};
  std::unique_ptr<kestrtest::CRaceStart> Race;
  bool Racing = false;

  SGame() {
    if (!Context.ok()) return;
    installRecorder();
    Race.reset(new kestrtest::CRaceStart(Folder.path(), Width, Height, FrameMs, [] {
      appRender();
      glFinish();
    }));
    Racing = Race->Racing;
  }
  ~SGame() {
    Race.reset();
    strova::video::detail::resetGLFunctions();
  }

  void frame() { Race->Frame(); }

  // The calls of one game frame, kept for the replay.
  void record() {
    g_rec.Calls.clear();
    g_rec.Skipped = g_rec.Repointed = 0;
    g_rec.On = true;
    frame();
    g_rec.On = false;
  }
  void replay() {
    for (const std::function<void()>& call : g_rec.Calls) call();
    g_real.glFinish();
  }
};

SGame& game() {
  static SGame* g = new SGame();  // kept to the end: the application outlives the cases
  return *g;
}

bool ready(benchmark::State& state) {
  if (!game().Racing) state.SkipWithError("no OpenGL ES 2 context or no race");
  return game().Racing;
}

// Each iteration records one game frame (not timed), replays its calls raw (timed), then
// makes the next game frame (timed): the replay and the game frame it is set against are
// neighbouring frames of the same moment of the race, which moves on under them (crashes,
// the views that follow, the cars around). A repetition's ratio is that of its two sums;
// the iteration time is the game frame's.
const int Iterations = 100, Repetitions = 5;
std::vector<double> g_ratios;
std::vector<double> g_ownMs;           // the game's own time a frame, by repetition
std::vector<double> g_blocksPerFrame;  // heap blocks a game frame asked for, by repetition

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GameFrame(benchmark::State& state) {
  if (!ready(state)) return;
  SGame& g = game();
  double gameSum = 0, replaySum = 0;
  unsigned long gameBlocks = 0, replayBlocks = 0;
  for (auto _ : state) {
    g.record();
    double replay = 0, frame = 0;
    replayBlocks += blocksOf([&g, &replay] { replay = seconds([&g] { g.replay(); }); });
    gameBlocks += blocksOf([&g, &frame] { frame = seconds([&g] { g.frame(); }); });
    replaySum += replay;
    gameSum += frame;
    state.SetIterationTime(frame);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["replay_ms"] = 1e3 * replaySum / n;
  state.counters["own_ms"] = 1e3 * (gameSum - replaySum) / n;
  state.counters["blocks"] = static_cast<double>(gameBlocks) / n;
  state.counters["replay_blocks"] = static_cast<double>(replayBlocks) / n;
  state.counters["ratio"] = gameSum / replaySum;
  g_ratios.push_back(gameSum / replaySum);
  g_ownMs.push_back(1e3 * (gameSum - replaySum) / n);
  g_blocksPerFrame.push_back(static_cast<double>(gameBlocks) / n);
}
BENCHMARK(BM_GameFrame)->UseManualTime()->Iterations(Iterations)->Repetitions(Repetitions)->Unit(benchmark::kMillisecond);

// One frame counted call by call, with the state calls that set what OpenGL held.
void printFrame() {
  SGame& g = game();
  if (!g.Racing) return;
  g.record();
  const size_t replayed = g_rec.Calls.size();
  const unsigned skipped = g_rec.Skipped, repointed = g_rec.Repointed;
  unsigned total = 0, repeats = 0, draws = 0;
  std::string repeated;
  {
    kestrtest::CGLCallRecorder counter;
    g.frame();
    total = counter.total();
    draws = counter.count("glDrawArrays") + counter.count("glDrawElements");
    repeats = counter.repeats();
    for (const std::string& name : counter.repeatedFunctions())
      repeated += " " + name + "=" + std::to_string(counter.repeats(name));
  }
  installRecorder();
  std::printf("race frame: %u GL calls (%u draws), %u setting what OpenGL held%s%s; replay: %zu calls "
              "(%u left out, %u client arrays repointed); goal: no repeated state call\n",
              total, draws, repeats, repeated.empty() ? "" : ":", repeated.c_str(), replayed, skipped, repointed);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "0", 0);
  if (getenv("KESTR_BLOCK_TRACES")) {
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder before any block is counted
    g_tracing = true;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (!g_ratios.empty())
    std::printf("game frame / its calls replayed raw: median %.3f over %zu repetitions (best %.3f, worst %.3f), "
                "goal <= 1.07\n",
                kestrbench::median(g_ratios), g_ratios.size(), *std::min_element(g_ratios.begin(), g_ratios.end()),
                *std::max_element(g_ratios.begin(), g_ratios.end()));
  if (!g_ownMs.empty())
    std::printf("game frame less its replay: median %.3f ms; heap blocks a frame: median %.1f, goal 0\n",
                kestrbench::median(g_ownMs), kestrbench::median(g_blocksPerFrame));
  printFrame();
  if (g_tracing) printTraces();
  benchmark::Shutdown();
  // The game stays up to the end; its copy of the data folder goes.
  std::filesystem::remove_all(game().Folder.path());
  return 0;
}

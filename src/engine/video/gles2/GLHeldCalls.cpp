#include "video/gles2/GLHeldCalls.h"

#include <cstdint>
#include <cstring>

namespace strova {
namespace video {
namespace detail {

namespace {

enum E_HELD_OP : uint8_t {
  EHO_BIND_BUFFER,
  EHO_ATTRIBUTE_POINTER,
  EHO_ENABLE_ARRAY,
  EHO_DISABLE_ARRAY,
  EHO_DRAW_ARRAYS,
  EHO_DRAW_ELEMENTS,
  EHO_UNIFORM_MATRIX4,
  EHO_UNIFORM_FLOATS,  // + components - 1
  EHO_UNIFORM_INTS = EHO_UNIFORM_FLOATS + 4,
};

// One held call. A uniform call's values lie in the value pool from word C on.
struct SHeldCall {
  uint8_t Op;
  GLboolean Flag;
  GLint A;
  GLint B;
  GLint C;
  GLenum Type;
  GLsizei Stride;
  const void* Pointer;
};

// About sixty repeat draws: the calls and values of a run stay within the first-level
// data cache while they wait.
const unsigned int MaxCalls = 256;
const unsigned int MaxWords = 1024;

struct SHeld {
  CProgrammableGLFunctionPointerSet Own;  // the entries the holding ones stand in for
  bool Installed;
  unsigned int Depth;  // open hold scopes
  unsigned int Count;
  unsigned int Words;
  SHeldCall Calls[MaxCalls];
  uint32_t Values[MaxWords];
};

SHeld g_held;  // the drawing thread's (the table is process-wide and used by that thread alone)

// A slot for a call that takes `words` words of values; null when the call is to be made
// now: when the lists are full, or for a draw outside a hold scope. Calls that only set
// state read no client memory when they are made (a draw reads the arrays they point at),
// so they wait whenever calls are held.
SHeldCall* slot(unsigned int words, bool draw = false) {
  SHeld& h = g_held;
  if (!h.Installed || (draw && h.Depth == 0) || h.Count == MaxCalls || h.Words + words > MaxWords) return nullptr;
  return &h.Calls[h.Count++];
}

// Every other entry: the held calls first, then this one through the entry it stands in for.
#define KESTR_MAKING(ret, name, params, args)      \
  ret GL_APIENTRY making_##name params {           \
    CHeldGLCalls::makeHeldCalls();                 \
    return g_held.Own.name args;                   \
  }
STROVA_GL_FUNCTIONS(KESTR_MAKING)
#undef KESTR_MAKING

void GL_APIENTRY held_glBindBuffer(GLenum target, GLuint buffer) {
  SHeldCall* c = slot(0);
  if (!c) return making_glBindBuffer(target, buffer);
  *c = SHeldCall{EHO_BIND_BUFFER, 0, static_cast<GLint>(target), static_cast<GLint>(buffer), 0, 0, 0, nullptr};
}

void GL_APIENTRY held_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                            GLsizei stride, const void* pointer) {
  SHeldCall* c = slot(0);
  if (!c) return making_glVertexAttribPointer(index, size, type, normalized, stride, pointer);
  *c = SHeldCall{EHO_ATTRIBUTE_POINTER, normalized, static_cast<GLint>(index), size, 0, type, stride, pointer};
}

void GL_APIENTRY held_glEnableVertexAttribArray(GLuint index) {
  SHeldCall* c = slot(0);
  if (!c) return making_glEnableVertexAttribArray(index);
  *c = SHeldCall{EHO_ENABLE_ARRAY, 0, static_cast<GLint>(index), 0, 0, 0, 0, nullptr};
}

void GL_APIENTRY held_glDisableVertexAttribArray(GLuint index) {
  SHeldCall* c = slot(0);
  if (!c) return making_glDisableVertexAttribArray(index);
  *c = SHeldCall{EHO_DISABLE_ARRAY, 0, static_cast<GLint>(index), 0, 0, 0, 0, nullptr};
}

void GL_APIENTRY held_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  SHeldCall* c = slot(0, true);
  if (!c) return making_glDrawArrays(mode, first, count);
  *c = SHeldCall{EHO_DRAW_ARRAYS, 0, static_cast<GLint>(mode), first, count, 0, 0, nullptr};
}

void GL_APIENTRY held_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  SHeldCall* c = slot(0, true);
  if (!c) return making_glDrawElements(mode, count, type, indices);
  *c = SHeldCall{EHO_DRAW_ELEMENTS, 0, static_cast<GLint>(mode), 0, count, type, 0, indices};
}

// A uniform call whose values are copied into the pool; false when it must be made now.
bool holdUniform(uint8_t op, GLint location, GLsizei count, GLboolean transpose, const void* values,
                 unsigned int wordsPerElement) {
  if (count < 0 || static_cast<unsigned int>(count) > MaxWords / wordsPerElement) return false;
  const unsigned int words = static_cast<unsigned int>(count) * wordsPerElement;
  if (words && !values) return false;
  SHeldCall* c = slot(words);
  if (!c) return false;
  SHeld& h = g_held;
  *c = SHeldCall{op, transpose, location, count, static_cast<GLint>(h.Words), 0, 0, nullptr};
  // A matrix and a vector, the commonest, copied at their fixed sizes in vector moves: a
  // copy of a size known only now goes through a string instruction slow to start.
  if (words == 16)
    std::memcpy(h.Values + h.Words, values, 16 * sizeof(uint32_t));
  else if (words == 4)
    std::memcpy(h.Values + h.Words, values, 4 * sizeof(uint32_t));
  else if (words)
    std::memcpy(h.Values + h.Words, values, words * sizeof(uint32_t));
  h.Words += words;
  return true;
}

void GL_APIENTRY held_glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
  if (!holdUniform(EHO_UNIFORM_MATRIX4, location, count, transpose, value, 16))
    making_glUniformMatrix4fv(location, count, transpose, value);
}

#define KESTR_HELD_UNIFORM(components, suffix, type, first)                                        \
  void GL_APIENTRY held_glUniform##components##suffix(GLint location, GLsizei count, const type* value) { \
    if (!holdUniform(static_cast<uint8_t>(first + components - 1), location, count, 0, value, components)) \
      making_glUniform##components##suffix(location, count, value);                                  \
  }
KESTR_HELD_UNIFORM(1, fv, GLfloat, EHO_UNIFORM_FLOATS)
KESTR_HELD_UNIFORM(2, fv, GLfloat, EHO_UNIFORM_FLOATS)
KESTR_HELD_UNIFORM(3, fv, GLfloat, EHO_UNIFORM_FLOATS)
KESTR_HELD_UNIFORM(4, fv, GLfloat, EHO_UNIFORM_FLOATS)
KESTR_HELD_UNIFORM(1, iv, GLint, EHO_UNIFORM_INTS)
KESTR_HELD_UNIFORM(2, iv, GLint, EHO_UNIFORM_INTS)
KESTR_HELD_UNIFORM(3, iv, GLint, EHO_UNIFORM_INTS)
KESTR_HELD_UNIFORM(4, iv, GLint, EHO_UNIFORM_INTS)
#undef KESTR_HELD_UNIFORM

CProgrammableGLFunctionPointerSet makeHoldingSet() {
  CProgrammableGLFunctionPointerSet set;
#define KESTR_SET_MAKING(ret, name, params, args) set.name = &making_##name;
  STROVA_GL_FUNCTIONS(KESTR_SET_MAKING)
#undef KESTR_SET_MAKING
#define KESTR_SET_HELD(name) set.name = &held_##name;
  KESTR_SET_HELD(glBindBuffer)
  KESTR_SET_HELD(glVertexAttribPointer)
  KESTR_SET_HELD(glEnableVertexAttribArray)
  KESTR_SET_HELD(glDisableVertexAttribArray)
  KESTR_SET_HELD(glDrawArrays)
  KESTR_SET_HELD(glDrawElements)
  KESTR_SET_HELD(glUniformMatrix4fv)
  KESTR_SET_HELD(glUniform1fv)
  KESTR_SET_HELD(glUniform2fv)
  KESTR_SET_HELD(glUniform3fv)
  KESTR_SET_HELD(glUniform4fv)
  KESTR_SET_HELD(glUniform1iv)
  KESTR_SET_HELD(glUniform2iv)
  KESTR_SET_HELD(glUniform3iv)
  KESTR_SET_HELD(glUniform4iv)
#undef KESTR_SET_HELD
  return set;
}

const CProgrammableGLFunctionPointerSet& holdingSet() {
  static const CProgrammableGLFunctionPointerSet set = makeHoldingSet();
  return set;
}

void makeUniform(const CProgrammableGLFunctionPointerSet& gl, const SHeldCall& c, const uint32_t* values) {
  const GLfloat* floats = reinterpret_cast<const GLfloat*>(values + c.C);
  const GLint* ints = reinterpret_cast<const GLint*>(values + c.C);
  switch (c.Op) {
    case EHO_UNIFORM_MATRIX4: gl.glUniformMatrix4fv(c.A, c.B, c.Flag, floats); break;
    case EHO_UNIFORM_FLOATS: gl.glUniform1fv(c.A, c.B, floats); break;
    case EHO_UNIFORM_FLOATS + 1: gl.glUniform2fv(c.A, c.B, floats); break;
    case EHO_UNIFORM_FLOATS + 2: gl.glUniform3fv(c.A, c.B, floats); break;
    case EHO_UNIFORM_FLOATS + 3: gl.glUniform4fv(c.A, c.B, floats); break;
    case EHO_UNIFORM_INTS: gl.glUniform1iv(c.A, c.B, ints); break;
    case EHO_UNIFORM_INTS + 1: gl.glUniform2iv(c.A, c.B, ints); break;
    case EHO_UNIFORM_INTS + 2: gl.glUniform3iv(c.A, c.B, ints); break;
    case EHO_UNIFORM_INTS + 3: gl.glUniform4iv(c.A, c.B, ints); break;
    default: break;
  }
}

void make(const CProgrammableGLFunctionPointerSet& gl, const SHeldCall& c, const uint32_t* values) {
  switch (c.Op) {
    case EHO_BIND_BUFFER: gl.glBindBuffer(static_cast<GLenum>(c.A), static_cast<GLuint>(c.B)); break;
    case EHO_ATTRIBUTE_POINTER:
      gl.glVertexAttribPointer(static_cast<GLuint>(c.A), c.B, c.Type, c.Flag, c.Stride, c.Pointer);
      break;
    case EHO_ENABLE_ARRAY: gl.glEnableVertexAttribArray(static_cast<GLuint>(c.A)); break;
    case EHO_DISABLE_ARRAY: gl.glDisableVertexAttribArray(static_cast<GLuint>(c.A)); break;
    case EHO_DRAW_ARRAYS: gl.glDrawArrays(static_cast<GLenum>(c.A), c.B, c.C); break;
    case EHO_DRAW_ELEMENTS: gl.glDrawElements(static_cast<GLenum>(c.A), c.C, c.Type, c.Pointer); break;
    default: makeUniform(gl, c, values); break;
  }
}

}  // namespace

CHeldGLCalls::CHoldScope::CHoldScope(bool hold) : Holds(hold) {
  if (!hold) return;
  SHeld& h = g_held;
  ++h.Depth;
  CProgrammableGLFunctionPointerSet& table = glFunctions();
  if (h.Installed && table.glDrawArrays == &held_glDrawArrays) return;
  // A table assigned whole while calls were held takes them first.
  makeHeldCalls();
  h.Own = table;
  table = holdingSet();
  h.Installed = true;
}

CHeldGLCalls::CHoldScope::~CHoldScope() {
  if (Holds) --g_held.Depth;
}

void CHeldGLCalls::makeHeldCalls() {
  SHeld& h = g_held;
  if (!h.Installed) return;
  h.Installed = false;
  // An entry assigned while the calls were held stays as it was assigned.
  CProgrammableGLFunctionPointerSet& table = glFunctions();
  const CProgrammableGLFunctionPointerSet& holding = holdingSet();
#define KESTR_PUT_BACK(ret, name, params, args) \
  if (table.name == holding.name) table.name = h.Own.name;
  STROVA_GL_FUNCTIONS(KESTR_PUT_BACK)
#undef KESTR_PUT_BACK
  const unsigned int count = h.Count;
  for (unsigned int i = 0; i < count; ++i) make(table, h.Calls[i], h.Values);
  h.Count = 0;
  h.Words = 0;
}

unsigned int CHeldGLCalls::getHeldCallCount() { return g_held.Count; }

}  // namespace detail
}  // namespace video
}  // namespace strova

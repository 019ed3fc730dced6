/*
 * Opens an off-screen OpenGL ES 2 context through EGL, reads pixels back, and records the calls
 * made through the driver's function table. While a recorder exists, each table entry runs
 * beforeCall, the real function and afterCall, which count the call, note whether it set a state
 * already held, and log errors. All recorders share one static record, so constructing a new one
 * clears the counts of the last. The pixel readers and the state queries bypass the table and are
 * not counted.
 */
#include "CHeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "video/gles2/GLFunctionPointerSet.h"

namespace kestrtest {

// Reads framebuffer 0 whatever is bound, then puts back the caller's binding and pack alignment.
std::vector<uint8_t> readScreenTopDown(int width, int height) {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  GLint framebuffer = 0, alignment = 4;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows must be tight to fit the vector: an alignment of 8 would pad a 12-byte row (width 3) to
  // 16 bytes and write past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  std::vector<uint8_t> topDown(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // OpenGL returns the bottom row first. With height 4, output row 0 is taken from row 3 and
  // output row 3 from row 0.
  for (int y = 0; y < height; ++y) std::memcpy(&topDown[y * row], &bottomUp[(height - 1 - y) * row], row);
  return topDown;
}

namespace {

// Matches whole names only, as strstr alone would accept a prefix of a longer one. Searching
// "EGL_AB EGL_A" for EGL_A rejects the hit at 0, where B follows, and accepts the one at 7. A null
// list contains nothing.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Recording state shared by the generated entries.
struct SRecord {
  // Keyed by the OpenGL function name; Total is the sum over all names, glGetError included.
  std::map<std::string, unsigned int> Counts;
  unsigned int Total = 0;
  std::map<std::string, unsigned int> Repeats;
  unsigned int RepeatTotal = 0;
  std::vector<std::string> Errors;
  // The first error the recorder has taken out of OpenGL that the code has not yet asked for.
  // Reading the real error clears it there, so it has to be kept here until recordedGetError hands
  // it over.
  GLenum Pending = GL_NO_ERROR;
  // Attributes whose current value a draw left undefined (bit = index): OpenGL ES 2 does
  // not keep the current value of an attribute that a draw read from an enabled array, so
  // setting it again before the next draw without that array is not a repeat, whatever
  // the context (Mesa's is a later version, which keeps it) answers.
  uint32_t UndefinedAttributes = 0;
  // The unrecorded functions. The recorded entries forward to them, and the bookkeeping uses them
  // so that it does not count itself.
  strova::video::detail::CProgrammableGLFunctionPointerSet Real;
};

SRecord& record() {
  static SRecord r;
  return r;
}

// Whether a call is about to set what OpenGL already holds: each state call the driver
// makes is checked against OpenGL's own answer (queried before the call, outside the
// recording); other calls are never repeats.
template <class Tag>
struct SRepeat {
  // Fallback for functions without a specialisation below: it accepts any arguments and reports no
  // repeat. Specialisations must stand before the recorded entries are generated, because those
  // entries instantiate check.
  template <class... A>
  static bool check(A...) {
    return false;
  }
};

GLint integerState(GLenum name) {
  GLint value[4] = {0, 0, 0, 0};
  record().Real.glGetIntegerv(name, value);
  return value[0];
}

bool integersHeld(GLenum name, std::initializer_list<GLint> values) {
  // Four slots whatever the number of values compared, since a viewport or scissor query writes
  // four. The list must not be longer than that.
  GLint held[4] = {0, 0, 0, 0};
  record().Real.glGetIntegerv(name, held);
  size_t i = 0;
  for (GLint v : values)
    if (held[i++] != v) return false;
  return true;
}

bool floatsHeld(GLenum name, std::initializer_list<GLfloat> values) {
  GLfloat held[4] = {0, 0, 0, 0};
  record().Real.glGetFloatv(name, held);
  size_t i = 0;
  // Exact comparison against what OpenGL stored. A value it clamps is not seen as a repeat:
  // glClearDepthf(2) is held as 1, so the same call again still differs.
  for (GLfloat v : values)
    if (held[i++] != v) return false;
  return true;
}

// count elements of n components at location, location + 1, ... of the current program.
template <class T>
bool uniformsHeld(GLint location, GLsizei count, int n, const T* values) {
  const GLint program = integerState(GL_CURRENT_PROGRAM);
  // Location -1 is a call OpenGL ignores, so it is not counted as a repeat; nor is a call with no
  // program in use.
  if (location < 0 || count < 1 || !program || !values) return false;
  for (GLsizei e = 0; e < count; ++e) {
    T held[16];
    // Both branches are compiled for either T, hence the casts; only the one matching T runs. T
    // must be GLfloat or GLint, and held has room for a 4x4 matrix.
    if (std::is_same<T, GLfloat>::value)
      glGetUniformfv(static_cast<GLuint>(program), location + e, reinterpret_cast<GLfloat*>(held));
    else
      glGetUniformiv(static_cast<GLuint>(program), location + e, reinterpret_cast<GLint*>(held));
    // Element e starts at e * n, so the third vec4 is compared from value 8. One differing element
    // makes the whole upload count as new. The comparison is bitwise, so 0.0 and -0.0 differ here,
    // unlike in floatsHeld.
    if (std::memcmp(held, values + e * n, n * sizeof(T)) != 0) return false;
  }
  return true;
}

GLint attributeState(GLuint index, GLenum name) {
  GLint value = 0;
  glGetVertexAttribiv(index, name, &value);
  return value;
}

// Gives each function an empty type of its own, because SRepeat is specialised by type and cannot
// be selected by a function's name.
#define KESTR_TAG(ret, name, params, args) struct STag_##name {};
STROVA_GL_FUNCTIONS(KESTR_TAG)
#undef KESTR_TAG

#define KESTR_REPEAT(name, params, ...)          \
  template <>                                    \
  struct SRepeat<STag_##name> {                  \
    static bool check params { return __VA_ARGS__; } \
  };

GLenum bindingOf(GLenum target) {
  // Maps a bind target to the query for its current binding. An unlisted target gives 0, which the
  // buffer and texture checks below treat as not a repeat.
  switch (target) {
    case GL_ARRAY_BUFFER: return GL_ARRAY_BUFFER_BINDING;
    case GL_ELEMENT_ARRAY_BUFFER: return GL_ELEMENT_ARRAY_BUFFER_BINDING;
    case GL_TEXTURE_2D: return GL_TEXTURE_BINDING_2D;
    case GL_TEXTURE_CUBE_MAP: return GL_TEXTURE_BINDING_CUBE_MAP;
    case GL_FRAMEBUFFER: return GL_FRAMEBUFFER_BINDING;
    case GL_RENDERBUFFER: return GL_RENDERBUFFER_BINDING;
    default: return 0;
  }
}

// Each entry pairs a function's parameters with an expression that is true when OpenGL already
// holds those values. The expression is passed as variadic macro arguments so that the commas in
// brace lists and lambdas survive. Calls that set several states, such as glBlendFunc for RGB and
// alpha or glStencilFunc for front and back, are repeats only if all of them match.
KESTR_REPEAT(glUseProgram, (GLuint program), integerState(GL_CURRENT_PROGRAM) == static_cast<GLint>(program))
KESTR_REPEAT(glBindBuffer, (GLenum target, GLuint buffer),
             bindingOf(target) && integerState(bindingOf(target)) == static_cast<GLint>(buffer))
KESTR_REPEAT(glBindTexture, (GLenum target, GLuint texture),
             bindingOf(target) && integerState(bindingOf(target)) == static_cast<GLint>(texture))
KESTR_REPEAT(glBindFramebuffer, (GLenum target, GLuint framebuffer),
             target == GL_FRAMEBUFFER && integerState(GL_FRAMEBUFFER_BINDING) == static_cast<GLint>(framebuffer))
KESTR_REPEAT(glBindRenderbuffer, (GLenum target, GLuint renderbuffer),
             target == GL_RENDERBUFFER && integerState(GL_RENDERBUFFER_BINDING) == static_cast<GLint>(renderbuffer))
KESTR_REPEAT(glActiveTexture, (GLenum texture), integerState(GL_ACTIVE_TEXTURE) == static_cast<GLint>(texture))
KESTR_REPEAT(glEnable, (GLenum cap), glIsEnabled(cap) == GL_TRUE)
KESTR_REPEAT(glDisable, (GLenum cap), glIsEnabled(cap) == GL_FALSE)
KESTR_REPEAT(glEnableVertexAttribArray, (GLuint index),
             attributeState(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED) == GL_TRUE)
KESTR_REPEAT(glDisableVertexAttribArray, (GLuint index),
             attributeState(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED) == GL_FALSE)
bool attributePointerHeld(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                          const void* pointer) {
  void* held = nullptr;
  glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &held);
  // glVertexAttribPointer also captures the buffer bound to GL_ARRAY_BUFFER. The same arguments
  // after binding another buffer therefore set something new, and the captured buffer has to be
  // compared as well.
  return attributeState(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING) == integerState(GL_ARRAY_BUFFER_BINDING) &&
         attributeState(index, GL_VERTEX_ATTRIB_ARRAY_SIZE) == size &&
         attributeState(index, GL_VERTEX_ATTRIB_ARRAY_TYPE) == static_cast<GLint>(type) &&
         (attributeState(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED) != 0) == (normalized != 0) &&
         attributeState(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE) == stride && held == pointer;
}
KESTR_REPEAT(glVertexAttribPointer,
             (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
             attributePointerHeld(index, size, type, normalized, stride, pointer))
bool attributeValueHeld(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
  GLfloat held[4] = {0, 0, 0, 0};
  glGetVertexAttribfv(index, GL_CURRENT_VERTEX_ATTRIB, held);
  return held[0] == x && held[1] == y && held[2] == z && held[3] == w;
}
// The value is defined again by the call itself.
bool attributeValueDefinedAndHeld(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
  // The mask covers indices 0 to 31; a higher index gets an empty bit and is judged by its held
  // value alone.
  const uint32_t bit = index < 32 ? 1u << index : 0u;
  const bool undefined = (record().UndefinedAttributes & bit) != 0;
  // Cleared whatever the outcome. After a draw with array 3 enabled (bit 8), the first
  // glVertexAttrib4f on index 3 is not a repeat even with equal values, but a second identical one
  // is.
  record().UndefinedAttributes &= ~bit;
  return !undefined && attributeValueHeld(index, x, y, z, w);
}
KESTR_REPEAT(glVertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w),
             attributeValueDefinedAndHeld(index, x, y, z, w))
// A draw is never a repeat; it leaves the attributes it reads from arrays undefined.
bool drawLeavesArrayAttributesUndefined() {
  GLint count = 0;
  record().Real.glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
  // Runs just before the real draw, while the enabled arrays are still those the draw will use.
  // Every enabled array is marked, without asking whether the current program reads it. Bits add
  // up over draws until a glVertexAttrib4f clears them.
  for (GLint i = 0; i < count && i < 32; ++i)
    if (attributeState(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED) == GL_TRUE)
      record().UndefinedAttributes |= 1u << i;
  return false;
}
KESTR_REPEAT(glDrawArrays, (GLenum, GLint, GLsizei), drawLeavesArrayAttributesUndefined())
KESTR_REPEAT(glDrawElements, (GLenum, GLsizei, GLenum, const void*), drawLeavesArrayAttributesUndefined())
KESTR_REPEAT(glUniform1f, (GLint location, GLfloat v0), uniformsHeld<GLfloat>(location, 1, 1, &v0))
KESTR_REPEAT(glUniform1i, (GLint location, GLint v0), uniformsHeld<GLint>(location, 1, 1, &v0))
KESTR_REPEAT(glUniform1fv, (GLint location, GLsizei count, const GLfloat* value),
             uniformsHeld(location, count, 1, value))
KESTR_REPEAT(glUniform2fv, (GLint location, GLsizei count, const GLfloat* value),
             uniformsHeld(location, count, 2, value))
KESTR_REPEAT(glUniform3fv, (GLint location, GLsizei count, const GLfloat* value),
             uniformsHeld(location, count, 3, value))
KESTR_REPEAT(glUniform4fv, (GLint location, GLsizei count, const GLfloat* value),
             uniformsHeld(location, count, 4, value))
KESTR_REPEAT(glUniform1iv, (GLint location, GLsizei count, const GLint* value), uniformsHeld(location, count, 1, value))
KESTR_REPEAT(glUniform2iv, (GLint location, GLsizei count, const GLint* value), uniformsHeld(location, count, 2, value))
KESTR_REPEAT(glUniform3iv, (GLint location, GLsizei count, const GLint* value), uniformsHeld(location, count, 3, value))
KESTR_REPEAT(glUniform4iv, (GLint location, GLsizei count, const GLint* value), uniformsHeld(location, count, 4, value))
KESTR_REPEAT(glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
             !transpose && uniformsHeld(location, count, 16, value))
KESTR_REPEAT(glDepthMask, (GLboolean flag), integerState(GL_DEPTH_WRITEMASK) == (flag ? 1 : 0))
KESTR_REPEAT(glDepthFunc, (GLenum func), integerState(GL_DEPTH_FUNC) == static_cast<GLint>(func))
KESTR_REPEAT(glCullFace, (GLenum mode), integerState(GL_CULL_FACE_MODE) == static_cast<GLint>(mode))
KESTR_REPEAT(glFrontFace, (GLenum mode), integerState(GL_FRONT_FACE) == static_cast<GLint>(mode))
KESTR_REPEAT(glBlendEquation, (GLenum mode),
             integerState(GL_BLEND_EQUATION_RGB) == static_cast<GLint>(mode) &&
                 integerState(GL_BLEND_EQUATION_ALPHA) == static_cast<GLint>(mode))
KESTR_REPEAT(glBlendFunc, (GLenum sfactor, GLenum dfactor),
             integerState(GL_BLEND_SRC_RGB) == static_cast<GLint>(sfactor) &&
                 integerState(GL_BLEND_SRC_ALPHA) == static_cast<GLint>(sfactor) &&
                 integerState(GL_BLEND_DST_RGB) == static_cast<GLint>(dfactor) &&
                 integerState(GL_BLEND_DST_ALPHA) == static_cast<GLint>(dfactor))
KESTR_REPEAT(glBlendColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), floatsHeld(GL_BLEND_COLOR, {r, g, b, a}))
KESTR_REPEAT(glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a),
             floatsHeld(GL_COLOR_CLEAR_VALUE, {r, g, b, a}))
KESTR_REPEAT(glClearDepthf, (GLfloat d), floatsHeld(GL_DEPTH_CLEAR_VALUE, {d}))
KESTR_REPEAT(glClearStencil, (GLint s), integerState(GL_STENCIL_CLEAR_VALUE) == s)
KESTR_REPEAT(glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), [&] {
  // The lambda is called in place because the macro needs an expression. Negating both sides
  // compares truth values, so any nonzero flag equals GL_TRUE.
  GLboolean held[4] = {0, 0, 0, 0};
  record().Real.glGetBooleanv(GL_COLOR_WRITEMASK, held);
  return !held[0] == !r && !held[1] == !g && !held[2] == !b && !held[3] == !a;
}())
KESTR_REPEAT(glDepthRangef, (GLfloat n, GLfloat f), floatsHeld(GL_DEPTH_RANGE, {n, f}))
KESTR_REPEAT(glLineWidth, (GLfloat width), floatsHeld(GL_LINE_WIDTH, {width}))
KESTR_REPEAT(glPolygonOffset, (GLfloat factor, GLfloat units),
             floatsHeld(GL_POLYGON_OFFSET_FACTOR, {factor}) && floatsHeld(GL_POLYGON_OFFSET_UNITS, {units}))
KESTR_REPEAT(glPixelStorei, (GLenum pname, GLint param),
             (pname == GL_UNPACK_ALIGNMENT || pname == GL_PACK_ALIGNMENT) && integerState(pname) == param)
KESTR_REPEAT(glScissor, (GLint x, GLint y, GLsizei width, GLsizei height),
             integersHeld(GL_SCISSOR_BOX, {x, y, width, height}))
KESTR_REPEAT(glViewport, (GLint x, GLint y, GLsizei width, GLsizei height),
             integersHeld(GL_VIEWPORT, {x, y, width, height}))
KESTR_REPEAT(glStencilMask, (GLuint mask),
             integerState(GL_STENCIL_WRITEMASK) == static_cast<GLint>(mask) &&
                 integerState(GL_STENCIL_BACK_WRITEMASK) == static_cast<GLint>(mask))
KESTR_REPEAT(glStencilFunc, (GLenum func, GLint ref, GLuint mask),
             integerState(GL_STENCIL_FUNC) == static_cast<GLint>(func) && integerState(GL_STENCIL_REF) == ref &&
                 integerState(GL_STENCIL_VALUE_MASK) == static_cast<GLint>(mask) &&
                 integerState(GL_STENCIL_BACK_FUNC) == static_cast<GLint>(func) &&
                 integerState(GL_STENCIL_BACK_REF) == ref &&
                 integerState(GL_STENCIL_BACK_VALUE_MASK) == static_cast<GLint>(mask))
KESTR_REPEAT(glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass),
             integerState(GL_STENCIL_FAIL) == static_cast<GLint>(fail) &&
                 integerState(GL_STENCIL_PASS_DEPTH_FAIL) == static_cast<GLint>(zfail) &&
                 integerState(GL_STENCIL_PASS_DEPTH_PASS) == static_cast<GLint>(zpass) &&
                 integerState(GL_STENCIL_BACK_FAIL) == static_cast<GLint>(fail) &&
                 integerState(GL_STENCIL_BACK_PASS_DEPTH_FAIL) == static_cast<GLint>(zfail) &&
                 integerState(GL_STENCIL_BACK_PASS_DEPTH_PASS) == static_cast<GLint>(zpass))
#undef KESTR_REPEAT

// Runs the check with OpenGL's error state kept apart: an error left by the code is kept
// for its own glGetError, one raised by the queries is dropped.
template <class Check>
void beforeCall(const char* name, Check check) {
  SRecord& r = record();
  // Taken before the queries, so that an error raised earlier is not mixed with theirs. An error
  // already pending wins, and the code sees the oldest one first.
  const GLenum earlier = r.Real.glGetError();
  if (earlier != GL_NO_ERROR && r.Pending == GL_NO_ERROR) r.Pending = earlier;
  // Has to run before the real call, as afterwards the state would match in nearly every case.
  if (check()) {
    ++r.Repeats[name];
    ++r.RepeatTotal;
  }
  // Empties the error state, so what afterCall finds was raised by the recorded call itself.
  while (r.Real.glGetError() != GL_NO_ERROR) {
  }
}

void afterCall(const char* name) {
  SRecord& r = record();
  ++r.Counts[name];
  ++r.Total;
  // A failing call is counted like any other. Its error goes to the log and, if none is waiting,
  // to Pending, so the code's own glGetError still sees it. An invalid enum given to glEnable is
  // logged as "glEnable: 0x0500".
  const GLenum error = r.Real.glGetError();
  if (error == GL_NO_ERROR) return;
  char text[96];
  std::snprintf(text, sizeof(text), "%s: 0x%04x", name, static_cast<unsigned>(error));
  r.Errors.push_back(text);
  if (r.Pending == GL_NO_ERROR) r.Pending = error;
}

// Defines one recorded entry per function. The destructor of call runs after the return expression
// is evaluated, so one body serves both void functions and those returning a value, and afterCall
// still follows the real call.
#define KESTR_RECORDED(ret, name, params, args)                   \
  ret GL_APIENTRY recorded_##name params {                        \
    beforeCall(#name, [&] { return SRepeat<STag_##name>::check args; }); \
    struct SCall {                                                \
      ~SCall() { afterCall(#name); }                              \
    } call;                                                       \
    return record().Real.name args;                               \
  }
// This also generates recorded_glGetError, which is not installed: its beforeCall would consume
// the very error the code is asking for. recordedGetError takes its place.
STROVA_GL_FUNCTIONS(KESTR_RECORDED)
#undef KESTR_RECORDED

GLenum GL_APIENTRY recordedGetError() {
  SRecord& r = record();
  ++r.Counts["glGetError"];
  ++r.Total;
  // The pending error is handed out once and comes before anything still in OpenGL. After one
  // failing glEnable the first query returns its error and the next GL_NO_ERROR. The query is
  // counted but is not tested for being a repeat.
  GLenum error = r.Pending;
  r.Pending = GL_NO_ERROR;
  if (error == GL_NO_ERROR) error = r.Real.glGetError();
  return error;
}

}  // namespace

// Each failing step sets m_error and returns, leaving m_ok false; m_ok becomes true only once the
// context is current. Handles obtained before a failure stay in the members for the destructor.
CHeadlessGLContext::CHeadlessGLContext(int width, int height)
    : m_display(EGL_NO_DISPLAY), m_surface(EGL_NO_SURFACE), m_context(EGL_NO_CONTEXT), m_width(width),
      m_height(height), m_ok(false) {
  // Asked without a display, EGL lists its client extensions. Where it cannot, it returns null,
  // which hasExtension treats as missing.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    m_error = "EGL_MESA_platform_surfaceless is missing";
    return;
  }
  // An extension function, so it is looked up at run time and may be null; the result then stays
  // EGL_NO_DISPLAY and fails below.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY,
                                                               nullptr)
                                          : EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    m_error = "eglInitialize failed";
    return;
  }
  // Stored only after initialisation succeeded, so the destructor terminates only a display that
  // was initialised.
  m_display = display;
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                               EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
  EGLConfig configs[64];
  EGLint count = 0;
  EGLConfig config = nullptr;
  if (eglChooseConfig(display, attributes, configs, 64, &count)) {
    // eglChooseConfig takes the sizes as minimums, so it may also return deeper formats. The loop
    // takes the first of up to 64 results with exactly 24 depth, 8 stencil and 8 alpha bits; a
    // 32-bit depth config is passed over.
    for (EGLint i = 0; i < count && !config; ++i) {
      EGLint d = 0, s = 0, a = 0;
      eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &d);
      eglGetConfigAttrib(display, configs[i], EGL_STENCIL_SIZE, &s);
      eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &a);
      if (d == 24 && s == 8 && a == 8) config = configs[i];
    }
  }
  if (!config) {
    m_error = "no RGBA8 D24 S8 config";
    return;
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  m_surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  m_context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (m_surface == EGL_NO_SURFACE || m_context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(display, m_surface, m_surface, m_context)) {
    m_error = "context creation failed";
    return;
  }
  m_ok = true;
}

CHeadlessGLContext::~CHeadlessGLContext() {
  if (m_display == EGL_NO_DISPLAY) return;
  // Released first, since EGL defers destroying a context or surface while it is current. The
  // checks below allow for a constructor that stopped halfway.
  eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
  if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
  eglTerminate(m_display);
}

CGLCallRecorder::CGLCallRecorder() {
  SRecord& r = record();
  // The real functions have to be in place before the recorded entries are installed, since every
  // entry calls through them.
  r.Real.fillFromLibrary();
  r.UndefinedAttributes = 0;  // what draws before the recording left is not known
  clear();
  clearErrors();
  strova::video::detail::CProgrammableGLFunctionPointerSet& set = strova::video::detail::glFunctions();
// Points each table entry at its recorded version. The glGetError entry set by this expansion is
// replaced right after it.
#define KESTR_INSTALL(ret, name, params, args) set.name = &recorded_##name;
  STROVA_GL_FUNCTIONS(KESTR_INSTALL)
#undef KESTR_INSTALL
  set.glGetError = &recordedGetError;
  (void)&recorded_glGetError;
}

// The static record is left as it is; the next recorder's constructor clears it.
CGLCallRecorder::~CGLCallRecorder() { strova::video::detail::resetGLFunctions(); }

unsigned int CGLCallRecorder::count(const std::string& function) const {
  // Uses find, as operator[] would add an entry for each name merely asked about.
  auto found = record().Counts.find(function);
  return found == record().Counts.end() ? 0 : found->second;
}

unsigned int CGLCallRecorder::total() const { return record().Total; }

unsigned int CGLCallRecorder::repeats(const std::string& function) const {
  auto found = record().Repeats.find(function);
  return found == record().Repeats.end() ? 0 : found->second;
}

unsigned int CGLCallRecorder::repeats() const { return record().RepeatTotal; }

// Names come out in alphabetical order, the order of the map, not in call order.
std::vector<std::string> CGLCallRecorder::repeatedFunctions() const {
  std::vector<std::string> names;
  for (const auto& entry : record().Repeats)
    if (entry.second > 0) names.push_back(entry.first);
  return names;
}

// Restarts the counts only. Logged errors, the pending error and the undefined attributes stay, so
// clearing between two frames does not lose what earlier draws left undefined.
void CGLCallRecorder::clear() {
  record().Counts.clear();
  record().Total = 0;
  record().Repeats.clear();
  record().RepeatTotal = 0;
}

const std::vector<std::string>& CGLCallRecorder::errors() const { return record().Errors; }

void CGLCallRecorder::clearErrors() {
  record().Errors.clear();
  // Without this, the code's next glGetError would return an error that has just been cleared from
  // the log.
  record().Pending = GL_NO_ERROR;
}

// OpenGL ES 2 cannot read a texture directly, so level 0 is attached to a temporary framebuffer
// and read from there. Rows keep the order OpenGL returns them in, without the flip of
// readScreenTopDown.
std::vector<unsigned char> readTextureRGBA(unsigned int texture, int width, int height) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  } else {
    // An empty result marks a texture that cannot be read this way, which zeroed pixels would not
    // distinguish from a black one.
    pixels.clear();
  }
  // The earlier binding is restored before the delete, as deleting a bound framebuffer would
  // switch to framebuffer 0.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  return pixels;
}

}  // namespace kestrtest

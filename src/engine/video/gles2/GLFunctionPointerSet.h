// The one table through which the OpenGL driver reaches OpenGL ES 2.
//
// Every OpenGL call of the driver, its buffers, textures and GLSL programs goes through
// the process-wide set that glFunctions() returns. It starts filled with libGLESv2's own
// entry points; a test may replace any entry (to count calls, or to look at glGetError
// after each one) and puts the real ones back with resetGLFunctions().
//
//   const detail::CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
//   gl.glEnable(GL_BLEND);
//
// STROVA_GL_FUNCTIONS lists the entries once: X(return type, name, parameters, arguments).
// Only OpenGL ES 2.0 calls are listed, although the context may be a newer one.
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

// The entries follow each other without separators, so the macro passed as X must supply its own
// semicolon. Parameters and arguments each carry their own parentheses, which keeps their commas
// from splitting them into further macro arguments; a call without parameters is written (void),
// (). A new entry here gains both its pointer member and its assignment in fillFromLibrary(). Its
// return type and parameter types must match the declaration in gl2.h exactly, including inner
// consts such as the one in glShaderSource, or that assignment does not compile.
#define STROVA_GL_FUNCTIONS(X)                                                                                   \
  X(void, glActiveTexture, (GLenum texture), (texture))                                                          \
  X(void, glAttachShader, (GLuint program, GLuint shader), (program, shader))                                    \
  X(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))                                        \
  X(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))                         \
  X(void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer))                      \
  X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))                                     \
  X(void, glBlendColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                              \
  X(void, glBlendEquation, (GLenum mode), (mode))                                                                \
  X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                                     \
  X(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),                        \
    (target, size, data, usage))                                                                                 \
  X(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),                  \
    (target, offset, size, data))                                                                                \
  X(GLenum, glCheckFramebufferStatus, (GLenum target), (target))                                                 \
  X(void, glClear, (GLbitfield mask), (mask))                                                                    \
  X(void, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                              \
  X(void, glClearDepthf, (GLfloat d), (d))                                                                       \
  X(void, glClearStencil, (GLint s), (s))                                                                        \
  X(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))                       \
  X(void, glCompileShader, (GLuint shader), (shader))                                                            \
  X(void, glCompressedTexImage2D,                                                                                \
    (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border,             \
     GLsizei imageSize, const void* data),                                                                       \
    (target, level, internalformat, width, height, border, imageSize, data))                                     \
  X(void, glCompressedTexSubImage2D,                                                                             \
    (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,     \
     GLsizei imageSize, const void* data),                                                                       \
    (target, level, xoffset, yoffset, width, height, format, imageSize, data))                                   \
  X(void, glCopyTexSubImage2D,                                                                                   \
    (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height), \
    (target, level, xoffset, yoffset, x, y, width, height))                                                      \
  X(GLuint, glCreateProgram, (void), ())                                                                         \
  X(GLuint, glCreateShader, (GLenum type), (type))                                                               \
  X(void, glCullFace, (GLenum mode), (mode))                                                                     \
  X(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))                                     \
  X(void, glDeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))                      \
  X(void, glDeleteProgram, (GLuint program), (program))                                                          \
  X(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))                   \
  X(void, glDeleteShader, (GLuint shader), (shader))                                                             \
  X(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                                  \
  X(void, glDepthFunc, (GLenum func), (func))                                                                    \
  X(void, glDepthMask, (GLboolean flag), (flag))                                                                 \
  X(void, glDepthRangef, (GLfloat n, GLfloat f), (n, f))                                                         \
  X(void, glDisable, (GLenum cap), (cap))                                                                        \
  X(void, glDisableVertexAttribArray, (GLuint index), (index))                                                   \
  X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))                         \
  X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),                        \
    (mode, count, type, indices))                                                                                \
  X(void, glEnable, (GLenum cap), (cap))                                                                         \
  X(void, glEnableVertexAttribArray, (GLuint index), (index))                                                    \
  X(void, glFinish, (void), ())                                                                                  \
  X(void, glFlush, (void), ())                                                                                   \
  X(void, glFramebufferRenderbuffer,                                                                             \
    (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),                          \
    (target, attachment, renderbuffertarget, renderbuffer))                                                      \
  X(void, glFramebufferTexture2D,                                                                                \
    (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),                           \
    (target, attachment, textarget, texture, level))                                                             \
  X(void, glFrontFace, (GLenum mode), (mode))                                                                    \
  X(void, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))                                              \
  X(void, glGenerateMipmap, (GLenum target), (target))                                                           \
  X(void, glGenFramebuffers, (GLsizei n, GLuint* framebuffers), (n, framebuffers))                               \
  X(void, glGenRenderbuffers, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))                            \
  X(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))                                           \
  X(void, glGetActiveAttrib,                                                                                     \
    (GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type, GLchar* name),   \
    (program, index, bufSize, length, size, type, name))                                                         \
  X(void, glGetActiveUniform,                                                                                    \
    (GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type, GLchar* name),   \
    (program, index, bufSize, length, size, type, name))                                                         \
  X(GLint, glGetAttribLocation, (GLuint program, const GLchar* name), (program, name))                           \
  X(void, glGetBooleanv, (GLenum pname, GLboolean* data), (pname, data))                                         \
  X(GLenum, glGetError, (void), ())                                                                              \
  X(void, glGetFloatv, (GLenum pname, GLfloat* data), (pname, data))                                             \
  X(void, glGetIntegerv, (GLenum pname, GLint* data), (pname, data))                                             \
  X(void, glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog),              \
    (program, bufSize, length, infoLog))                                                                         \
  X(void, glGetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params))               \
  X(void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog),                \
    (shader, bufSize, length, infoLog))                                                                          \
  X(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params))                  \
  X(const GLubyte*, glGetString, (GLenum name), (name))                                                          \
  X(GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))                          \
  X(void, glLineWidth, (GLfloat width), (width))                                                                 \
  X(void, glLinkProgram, (GLuint program), (program))                                                            \
  X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))                                            \
  X(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))                                     \
  X(void, glReadPixels,                                                                                          \
    (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),                 \
    (x, y, width, height, format, type, pixels))                                                                 \
  X(void, glRenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),          \
    (target, internalformat, width, height))                                                                     \
  X(void, glSampleCoverage, (GLfloat value, GLboolean invert), (value, invert))                                  \
  X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                   \
  X(void, glShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),      \
    (shader, count, string, length))                                                                             \
  X(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))                               \
  X(void, glStencilMask, (GLuint mask), (mask))                                                                  \
  X(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))                          \
  X(void, glTexImage2D,                                                                                          \
    (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,              \
     GLenum format, GLenum type, const void* pixels),                                                            \
    (target, level, internalformat, width, height, border, format, type, pixels))                                \
  X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))                 \
  X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))                   \
  X(void, glTexSubImage2D,                                                                                       \
    (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,     \
     GLenum type, const void* pixels),                                                                           \
    (target, level, xoffset, yoffset, width, height, format, type, pixels))                                      \
  X(void, glUniform1f, (GLint location, GLfloat v0), (location, v0))                                             \
  X(void, glUniform1fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))         \
  X(void, glUniform1i, (GLint location, GLint v0), (location, v0))                                               \
  X(void, glUniform1iv, (GLint location, GLsizei count, const GLint* value), (location, count, value))           \
  X(void, glUniform2fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))         \
  X(void, glUniform2iv, (GLint location, GLsizei count, const GLint* value), (location, count, value))           \
  X(void, glUniform3fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))         \
  X(void, glUniform3iv, (GLint location, GLsizei count, const GLint* value), (location, count, value))           \
  X(void, glUniform4fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))         \
  X(void, glUniform4iv, (GLint location, GLsizei count, const GLint* value), (location, count, value))           \
  X(void, glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),        \
    (location, count, transpose, value))                                                                         \
  X(void, glUseProgram, (GLuint program), (program))                                                             \
  X(void, glVertexAttrib4f, (GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w), (index, x, y, z, w))     \
  X(void, glVertexAttribPointer,                                                                                 \
    (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),          \
    (index, size, type, normalized, stride, pointer))                                                            \
  X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

namespace strova {
namespace video {
namespace detail {

// Holds one public pointer per listed call, named like the OpenGL function, so gl.glClear(mask)
// reads like a direct call. The pointers have no initialisers: a set declared as a local variable
// must go through fillFromLibrary() before any call is made through it. Code that keeps a
// reference to the shared set sees a replaced entry on its next call, even through a const
// reference, while a copy keeps the pointers it had when copied. Replace entries only while no
// other thread is calling through the set.
class CProgrammableGLFunctionPointerSet {
 public:
// Turns an entry into a data member. X(void, glDepthMask, (GLboolean flag), (flag)) becomes
// void(GL_APIENTRY* glDepthMask)(GLboolean flag); and args is ignored. GL_APIENTRY gives the
// pointer the calling convention of the library's functions, which a replacement function must
// share to be assignable on platforms where it differs from the default.
#define STROVA_GL_POINTER(ret, name, params, args) ret(GL_APIENTRY* name) params;
  // Declares the members in list order. Because this expansion and the one in fillFromLibrary()
  // read the same list, no pointer can be declared without also being filled. The helper macro is
  // undefined right afterwards, so it does not reach the files that include this header, whereas
  // STROVA_GL_FUNCTIONS stays defined for them.
  STROVA_GL_FUNCTIONS(STROVA_GL_POINTER)
#undef STROVA_GL_POINTER

  // Every entry from libGLESv2.
  void fillFromLibrary();
};

// The process-wide set the driver calls through.
CProgrammableGLFunctionPointerSet& glFunctions();
// For tests: every entry back to libGLESv2's.
void resetGLFunctions();

}  // namespace detail
}  // namespace video
}  // namespace strova

// A null OpenGL table for the drawing benchmarks: while a CNullGLTable lives, every entry of
// the driver's function table counts its call and answers zero without reaching OpenGL, so
// what a frame then costs is the engine's own work, which neither Mesa nor the machine's
// load on Mesa's threads moves. Made after the scene is set up on the real context (its
// buffers, textures and programs exist); the real entries are back when it goes.
//
//   {
//     kestrbench::CNullGLTable table;
//     driver->resetStateCache();
//     frame();  // kestrbench::NullGLCalls counts what it asked of OpenGL
//   }
//   driver->resetStateCache();
#pragma once

#include "video/gles2/GLFunctionPointerSet.h"

namespace kestrbench {

// Calls made to the null table in place of OpenGL's.
inline unsigned long NullGLCalls = 0;

template <typename F>
struct SNullGLCall;
template <typename R, typename... A>
struct SNullGLCall<R(GL_APIENTRY*)(A...)> {
  static R GL_APIENTRY call(A...) {
    ++NullGLCalls;
    return R();
  }
};

class CNullGLTable {
 public:
  CNullGLTable() : m_saved(strova::video::detail::glFunctions()) {
    strova::video::detail::CProgrammableGLFunctionPointerSet& gl = strova::video::detail::glFunctions();
#define KESTR_NULL_GL_ENTRY(ret, name, params, args) gl.name = &SNullGLCall<decltype(gl.name)>::call;
    STROVA_GL_FUNCTIONS(KESTR_NULL_GL_ENTRY)
#undef KESTR_NULL_GL_ENTRY
  }
  ~CNullGLTable() { strova::video::detail::glFunctions() = m_saved; }
  CNullGLTable(const CNullGLTable&) = delete;
  CNullGLTable& operator=(const CNullGLTable&) = delete;

 private:
  const strova::video::detail::CProgrammableGLFunctionPointerSet m_saved;
};

}  // namespace kestrbench

// A headless OpenGL ES 2 context for GL tests: Mesa's surfaceless EGL platform with a
// pbuffer (RGBA8, depth 24, stencil 8), current on the creating thread while it lives.
//
//   kestrtest::CHeadlessGLContext context(64, 64);
//   if (!context.ok()) GTEST_SKIP() << context.error();
//
// CGLCallRecorder replaces every entry of the driver's function-pointer table with one
// that counts the call and reads glGetError after it (errors are kept for the test and
// handed back to the code when it asks glGetError itself). It also asks OpenGL, before
// each state call (bindings, capabilities, uniforms, attribute arrays, fixed state),
// whether the call sets what OpenGL already holds, and counts those repeats.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestrtest {

// The window's pixels (framebuffer 0) as width x height x 4 bytes, R, G, B, A, top row
// first; the bound framebuffer and the pack alignment are put back.
std::vector<uint8_t> readScreenTopDown(int width, int height);

class CHeadlessGLContext {
 public:
  CHeadlessGLContext(int width, int height);
  ~CHeadlessGLContext();
  CHeadlessGLContext(const CHeadlessGLContext&) = delete;
  CHeadlessGLContext& operator=(const CHeadlessGLContext&) = delete;

  bool ok() const { return m_ok; }
  const std::string& error() const { return m_error; }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  void* m_display;
  void* m_surface;
  void* m_context;
  int m_width;
  int m_height;
  bool m_ok;
  std::string m_error;
};

class CGLCallRecorder {
 public:
  // Installs the recording entries; the destructor puts libGLESv2's back.
  CGLCallRecorder();
  ~CGLCallRecorder();

  unsigned int count(const std::string& function) const;
  unsigned int total() const;
  // Calls that set what OpenGL already held (OpenGL's own state, asked before each state
  // call): of one function, and of all.
  unsigned int repeats(const std::string& function) const;
  unsigned int repeats() const;
  // The functions with repeats, by name.
  std::vector<std::string> repeatedFunctions() const;
  void clear();
  // "glName: 0x0500" for every call after which OpenGL reported an error.
  const std::vector<std::string>& errors() const;
  void clearErrors();
};

// Level 0 of a 2D GL texture read back through a framebuffer object, as RGBA rows in
// upload order; empty when the framebuffer is not complete.
std::vector<unsigned char> readTextureRGBA(unsigned int texture, int width, int height);

}  // namespace kestrtest

#include "CHeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

#include "video/gles2/GLFunctionPointerSet.h"

namespace kestr {
namespace test {

namespace {

bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Recording state shared by the generated entries.
struct SRecord {
  std::map<std::string, unsigned int> Counts;
  unsigned int Total = 0;
  std::vector<std::string> Errors;
  GLenum Pending = GL_NO_ERROR;
  strova::video::detail::CProgrammableGLFunctionPointerSet Real;
};

SRecord& record() {
  static SRecord r;
  return r;
}

void afterCall(const char* name) {
  SRecord& r = record();
  ++r.Counts[name];
  ++r.Total;
  const GLenum error = r.Real.glGetError();
  if (error == GL_NO_ERROR) return;
  char text[96];
  std::snprintf(text, sizeof(text), "%s: 0x%04x", name, static_cast<unsigned>(error));
  r.Errors.push_back(text);
  if (r.Pending == GL_NO_ERROR) r.Pending = error;
}

#define KESTR_RECORDED(ret, name, params, args)                   \
  ret GL_APIENTRY recorded_##name params {                        \
    struct SCall {                                                \
      ~SCall() { afterCall(#name); }                              \
    } call;                                                       \
    return record().Real.name args;                               \
  }
STROVA_GL_FUNCTIONS(KESTR_RECORDED)
#undef KESTR_RECORDED

GLenum GL_APIENTRY recordedGetError() {
  SRecord& r = record();
  ++r.Counts["glGetError"];
  ++r.Total;
  GLenum error = r.Pending;
  r.Pending = GL_NO_ERROR;
  if (error == GL_NO_ERROR) error = r.Real.glGetError();
  return error;
}

}  // namespace

CHeadlessGLContext::CHeadlessGLContext(int width, int height)
    : m_display(EGL_NO_DISPLAY), m_surface(EGL_NO_SURFACE), m_context(EGL_NO_CONTEXT), m_width(width),
      m_height(height), m_ok(false) {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    m_error = "EGL_MESA_platform_surfaceless is missing";
    return;
  }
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
  m_display = display;
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                               EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
  EGLConfig configs[64];
  EGLint count = 0;
  EGLConfig config = nullptr;
  if (eglChooseConfig(display, attributes, configs, 64, &count)) {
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
  eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
  if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
  eglTerminate(m_display);
}

CGLCallRecorder::CGLCallRecorder() {
  SRecord& r = record();
  r.Real.fillFromLibrary();
  clear();
  clearErrors();
  strova::video::detail::CProgrammableGLFunctionPointerSet& set = strova::video::detail::glFunctions();
#define KESTR_INSTALL(ret, name, params, args) set.name = &recorded_##name;
  STROVA_GL_FUNCTIONS(KESTR_INSTALL)
#undef KESTR_INSTALL
  set.glGetError = &recordedGetError;
  (void)&recorded_glGetError;
}

CGLCallRecorder::~CGLCallRecorder() { strova::video::detail::resetGLFunctions(); }

unsigned int CGLCallRecorder::count(const std::string& function) const {
  auto found = record().Counts.find(function);
  return found == record().Counts.end() ? 0 : found->second;
}

unsigned int CGLCallRecorder::total() const { return record().Total; }

void CGLCallRecorder::clear() {
  record().Counts.clear();
  record().Total = 0;
}

const std::vector<std::string>& CGLCallRecorder::errors() const { return record().Errors; }

void CGLCallRecorder::clearErrors() {
  record().Errors.clear();
  record().Pending = GL_NO_ERROR;
}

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
    pixels.clear();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  return pixels;
}

}  // namespace test
}  // namespace kestr

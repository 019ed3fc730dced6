/*
 * Gives the host an offscreen OpenGL ES 2 context and lets its frames be read back. hostEglCreate
 * fills a HostEglContext step by step, from display through config, surface and context, and
 * hostEglDestroy can take it back from any of those steps. hostEglSwap ends a frame and clears the
 * pbuffer, so a frame has to be read with hostEglReadPixels before its swap. The OpenGL calls act
 * on whatever context is current on the calling thread, so ctx has to be current there.
 */
#include "host_egl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <android/log.h>

#include <cstring>
#include <new>
#include <string>

struct HostEglContext {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;
  int width = 0;
  int height = 0;
  // Copied from OpenGL once in hostEglCreate, so they can be read later without a current context.
  std::string version;
  std::string renderer;
};

namespace {

const char* kTag = "HostEGL";

// Matches whole names only, by looking at the characters on both sides of a hit. For
// "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image" the first hit is followed by '_' and
// skipped, and the second, after a space and at the end, returns true.
bool hasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

EGLDisplay openSurfacelessDisplay() {
  const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "EGL_MESA_platform_surfaceless is missing");
    return EGL_NO_DISPLAY;
  }
  // The extension is checked first because eglGetProcAddress may return a non-null pointer even
  // for a function the implementation does not support.
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "eglGetPlatformDisplayEXT is missing");
    return EGL_NO_DISPLAY;
  }
  return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// The first config with exactly RGBA8, depth 24 and stencil 8 that renders ES 2 to pbuffers.
bool chooseConfig(EGLDisplay display, EGLConfig* out) {
  const EGLint attribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                            EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                            EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24,
                            EGL_STENCIL_SIZE, 8, EGL_NONE};
  EGLConfig configs[64];
  EGLint count = 0;
  if (!eglChooseConfig(display, attribs, configs, 64, &count) || count == 0) return false;
  // The sizes in attribs are minimums to eglChooseConfig, so it may also return, say, a depth 32
  // config. The loop keeps only an exact match, and looks at 64 configs at most.
  for (EGLint i = 0; i < count; ++i) {
    EGLint r, g, b, a, d, s;
    eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &r);
    eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &g);
    eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &b);
    eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &a);
    eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &d);
    eglGetConfigAttrib(display, configs[i], EGL_STENCIL_SIZE, &s);
    if (r == 8 && g == 8 && b == 8 && a == 8 && d == 24 && s == 8) {
      *out = configs[i];
      return true;
    }
  }
  return false;
}

// Frees ctx, so the caller must not touch it again. The error code is read before hostEglDestroy,
// whose own EGL calls would replace it. When configs were found but none matched exactly, no EGL
// call failed and the code logged is 0x3000, EGL_SUCCESS.
void fail(HostEglContext* ctx, const char* what) {
  __android_log_print(ANDROID_LOG_ERROR, kTag, "%s failed (EGL error 0x%x)", what,
                      static_cast<unsigned>(eglGetError()));
  hostEglDestroy(ctx);
}

}  // namespace

HostEglContext* hostEglCreate(int width, int height) {
  if (width <= 0 || height <= 0) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "bad surface size %dx%d", width, height);
    return nullptr;
  }
  HostEglContext* ctx = new (std::nothrow) HostEglContext;
  if (ctx == nullptr) return nullptr;
  ctx->width = width;
  ctx->height = height;
  ctx->display = openSurfacelessDisplay();
  if (ctx->display == EGL_NO_DISPLAY) return fail(ctx, "eglGetPlatformDisplayEXT"), nullptr;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(ctx->display, &major, &minor)) {
    // Cleared so that hostEglDestroy skips its EGL calls on a display that never got initialised
    // and just deletes ctx.
    ctx->display = EGL_NO_DISPLAY;
    return fail(ctx, "eglInitialize"), nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(ctx, "eglBindAPI"), nullptr;
  EGLConfig config;
  if (!chooseConfig(ctx->display, &config)) return fail(ctx, "eglChooseConfig (RGBA8 D24 S8)"), nullptr;
  const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  ctx->surface = eglCreatePbufferSurface(ctx->display, config, surfaceAttribs);
  if (ctx->surface == EGL_NO_SURFACE) return fail(ctx, "eglCreatePbufferSurface"), nullptr;
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  ctx->context = eglCreateContext(ctx->display, config, EGL_NO_CONTEXT, contextAttribs);
  if (ctx->context == EGL_NO_CONTEXT) return fail(ctx, "eglCreateContext"), nullptr;
  // Has to come before glGetString and glViewport, which need a current context.
  if (!hostEglMakeCurrent(ctx)) return fail(ctx, "eglMakeCurrent"), nullptr;
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  ctx->version = v != nullptr ? v : "";
  ctx->renderer = r != nullptr ? r : "";
  glViewport(0, 0, width, height);
  return ctx;
}

bool hostEglMakeCurrent(HostEglContext* ctx) {
  if (ctx == nullptr) return false;
  return eglMakeCurrent(ctx->display, ctx->surface, ctx->surface, ctx->context) == EGL_TRUE;
}

namespace {

// After a device's swap the next frame's buffer holds nothing defined (the default swap
// behaviour destroys it); a pbuffer would keep the frame just shown, so whatever the game
// does not draw over would pile up frame after frame. The surface is cleared to black
// instead, with every state the library may have cached put back as it was.
void clearLikeADestroyedBuffer() {
  GLint fbo = 0, stencilMask = 0, stencilClear = 0;
  GLfloat colour[4] = {0, 0, 0, 0}, depthClear = 1;
  GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE}, depthMask = GL_TRUE;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
  glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
  glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencilClear);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
  glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

  // glClear works on the bound framebuffer and obeys the scissor box and the write masks, so each
  // is opened first. With a 100x100 scissor box left on, for instance, only that box would be
  // cleared.
  if (fbo != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFFFFFFFFu);
  glClearColor(0, 0, 0, 1);
  glClearDepthf(1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  glClearStencil(stencilClear);
  glClearDepthf(depthClear);
  glClearColor(colour[0], colour[1], colour[2], colour[3]);
  glStencilMask(static_cast<GLuint>(stencilMask));
  glDepthMask(depthMask);
  glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  if (fbo != 0) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
}

}  // namespace

bool hostEglSwap(HostEglContext* ctx) {
  if (ctx == nullptr) return false;
  // A failed swap returns before the clear, so the frame is not wiped.
  if (eglSwapBuffers(ctx->display, ctx->surface) != EGL_TRUE) return false;
  clearLikeADestroyedBuffer();
  return true;
}

bool hostEglReadPixels(HostEglContext* ctx, unsigned char* out, size_t outSize) {
  if (ctx == nullptr || out == nullptr) return false;
  // Widened before multiplying so that the product is not computed in int; 1280x720 needs 3686400
  // bytes.
  const size_t need = static_cast<size_t>(ctx->width) * static_cast<size_t>(ctx->height) * 4u;
  if (outSize < need) return false;
  // The library may leave any framebuffer and pack alignment bound; read the surface.
  GLint boundFbo = 0, packAlign = 4;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFbo);
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlign);
  if (boundFbo != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows must follow each other without padding to fit need. With a width of 3, a height of 2 and
  // an alignment of 8, the 12-byte first row would be padded to 16 and 28 bytes written where need
  // is 24.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, ctx->width, ctx->height, GL_RGBA, GL_UNSIGNED_BYTE, out);
  const GLenum err = glGetError();
  glPixelStorei(GL_PACK_ALIGNMENT, packAlign);
  if (boundFbo != 0) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFbo));
  return err == GL_NO_ERROR;
}

// The pointer belongs to ctx and is valid until hostEglDestroy.
const char* hostEglVersion(HostEglContext* ctx) { return ctx != nullptr ? ctx->version.c_str() : ""; }
const char* hostEglRenderer(HostEglContext* ctx) { return ctx != nullptr ? ctx->renderer.c_str() : ""; }

void hostEglDestroy(HostEglContext* ctx) {
  if (ctx == nullptr) return;
  if (ctx->display != EGL_NO_DISPLAY) {
    // Unbinding comes first because a context or surface that is still current is only marked for
    // deletion.
    eglMakeCurrent(ctx->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (ctx->context != EGL_NO_CONTEXT) eglDestroyContext(ctx->display, ctx->context);
    if (ctx->surface != EGL_NO_SURFACE) eglDestroySurface(ctx->display, ctx->surface);
    eglTerminate(ctx->display);
  }
  delete ctx;
}

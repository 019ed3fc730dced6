// A headless OpenGL ES 2 context for the JVM launcher: Mesa's surfaceless EGL platform with
// a pbuffer of the surface size, RGBA8 with depth 24 and stencil 8. The pbuffer is the
// default framebuffer the library draws into; swap is the point where a frame ends, and
// the colour buffer can be read back as RGBA rows (bottom row first, as OpenGL gives them).
//
// Order of calls: hostEglCreate (also makes the context current on the calling thread),
// any number of hostEglMakeCurrent / hostEglSwap / hostEglReadPixels, hostEglDestroy.
// OpenGL is only ever called on the thread the context is current on.
#pragma once

#include <cstddef>

struct HostEglContext;

// Null on failure, with the reason in the Android log (tag "HostEGL").
HostEglContext* hostEglCreate(int width, int height);
bool hostEglMakeCurrent(HostEglContext* ctx);
bool hostEglSwap(HostEglContext* ctx);
// Reads width * height * 4 bytes of RGBA into out; false when out is too small.
bool hostEglReadPixels(HostEglContext* ctx, unsigned char* out, size_t outSize);
// GL_VERSION and GL_RENDERER of the context, for the launcher's log.
const char* hostEglVersion(HostEglContext* ctx);
const char* hostEglRenderer(HostEglContext* ctx);
void hostEglDestroy(HostEglContext* ctx);

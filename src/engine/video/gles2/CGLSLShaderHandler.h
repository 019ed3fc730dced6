// The GLSL ES shader language of the programmable OpenGL driver: checks at driver start
// that GLSL ES 1.00 or better is there and keeps its version (100 x major + first decimal).
#pragma once

namespace strova {
namespace video {

class IShaderManager;

class CGLSLShaderHandler {
 public:
  CGLSLShaderHandler() : m_version(0) {}

  bool initShaderHandler(IShaderManager*) { return true; }
  // glVersion: 100 x major + minor. True when GLSL ES shaders can be used; logs the
  // version and the binary shader formats.
  bool doVersionCheck(unsigned int glVersion);
  int getVersion() const { return m_version; }

  // The number text of a GL_SHADING_LANGUAGE_VERSION string ("OpenGL ES GLSL ES 1.00 build"
  // gives "1.00") written into out (size bytes), and its value.
  static int parseVersion(const char* text, char* out, unsigned int size);

 private:
  int m_version;
};

}  // namespace video
}  // namespace strova

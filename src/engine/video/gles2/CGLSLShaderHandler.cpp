/*
 * Decides at startup whether GLSL ES shaders can be used, by cutting the number out of the
 * driver's version string and turning it into an integer. doVersionCheck queries GL, parseVersion
 * isolates the number and parseDecimal evaluates it. The result stays in m_version, and the binary
 * shader formats are only logged.
 */
#include "video/gles2/CGLSLShaderHandler.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "os/Printer.h"
#include "video/gles2/GLFunctionPointerSet.h"

namespace strova {
namespace video {

namespace {

// Optional '-', digits, optional '.' and digits, optional 'e' with optional '-' and digits.
float parseDecimal(const char* text) {
  // Reading stops at the first character that does not fit, so text without a leading number gives
  // 0. "2.5e-1" builds 2.5, reads exponent 1 with a negative sign and yields 0.25. The decimal
  // point is a dot whatever the locale.
  const char* p = text;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  float value = 0.0f;
  while (*p >= '0' && *p <= '9') value = value * 10.0f + static_cast<float>(*p++ - '0');
  if (*p == '.') {
    ++p;
    float scale = 0.1f;
    while (*p >= '0' && *p <= '9') {
      value += scale * static_cast<float>(*p++ - '0');
      scale *= 0.1f;
    }
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    bool negativeExponent = false;
    if (*p == '-') {
      negativeExponent = true;
      ++p;
    }
    int exponent = 0;
    while (*p >= '0' && *p <= '9' && exponent < 100) exponent = exponent * 10 + (*p++ - '0');
    value *= std::pow(10.0f, static_cast<float>(negativeExponent ? -exponent : exponent));
  }
  return negative ? -value : value;
}

}  // namespace

// Takes one digit before the first dot and runs to the next blank: "OpenGL ES GLSL ES 1.00 build"
// leaves "1.00" in out and returns 100. Without a usable dot the whole text is taken. Text that
// does not fit is cut to size - 1 characters, and null text leaves out empty and returns 0.
int CGLSLShaderHandler::parseVersion(const char* text, char* out, unsigned int size) {
  if (!out || size == 0) return 0;
  out[0] = '\0';
  if (!text) return 0;
  const char* begin = text;
  const char* end = text + std::strlen(text);
  const char* dot = std::strchr(text, '.');
  if (dot && dot != text) {
    begin = dot - 1;
    const char* blank = std::strchr(dot, ' ');
    if (blank) end = blank;
  }
  unsigned int length = static_cast<unsigned int>(end - begin);
  if (length >= size) length = size - 1;
  std::memcpy(out, begin, length);
  out[length] = '\0';
  const float value = parseDecimal(out);
  const float whole = std::floor(value);
  return static_cast<int>(whole) * 100 + static_cast<int>(std::ceil((value - whole) * 10.0f));
}

bool CGLSLShaderHandler::doVersionCheck(unsigned int glVersion) {
  if (glVersion < 200) return false;
  const detail::CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
  const char* text = reinterpret_cast<const char*>(gl.glGetString(GL_SHADING_LANGUAGE_VERSION));
  char number[64];
  m_version = parseVersion(text, number, sizeof(number));
  if (m_version < 100) return false;

  os::Printer::log("    GLSL|ES version", number, ELOG_INFORMATION);
  GLint formats = 0;
  gl.glGetIntegerv(GL_NUM_SHADER_BINARY_FORMATS, &formats);
  char count[16];
  std::snprintf(count, sizeof(count), "%d", formats);
  os::Printer::log("    GLSL|ES number of binary shader format supported", count, ELOG_INFORMATION);
  // formats starts at 0, so a query that writes nothing skips the list. GL writes as many values
  // as it reported, hence an array of that size, and the upper bound keeps the allocation small.
  if (formats > 0 && formats < 4096) {
    GLint* values = new GLint[formats];
    gl.glGetIntegerv(GL_SHADER_BINARY_FORMATS, values);
    for (GLint i = 0; i < formats; ++i) {
      std::snprintf(count, sizeof(count), "%d", values[i]);
      os::Printer::log("     - Shader binary format", count, ELOG_INFORMATION);
    }
    delete[] values;
  }
  return true;
}

}  // namespace video
}  // namespace strova

/*
 * Owns one GL shader object together with a private copy of its source pieces. The constructor
 * copies the pieces, creates the object and optionally compiles it, and compileShader records
 * success in a flag. Because the copies outlive the compile, rmRecompileShader can feed them to a
 * fresh object in a new context. Programs attach the object by its GL name, which is 0 when
 * creation failed.
 */
#include "video/gles2/CGLSLShaderCode.h"

#include <cstring>

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "os/Printer.h"
#include "video/gles2/GLFunctionPointerSet.h"

namespace strova {
namespace video {

namespace {
const char* stageName(GLint type) { return type == GL_VERTEX_SHADER ? "vertex" : "fargment"; }
}  // namespace

CGLSLShaderCode::CGLSLShaderCode(const char* name, const char* const* texts, unsigned int shaderType,
                                 TDriver* driver, bool compile)
    : IShaderCode(name),
      m_texts(nullptr),
      m_textCount(0),
      m_glKind(shaderType == 4 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER),
      m_driver(driver),
      m_shaderName(0),
      m_compiled(false) {
  // The list is counted up to its null entry, and a null list counts as empty. The array gets one
  // extra slot so that the copy is null-terminated too.
  if (texts)
    while (texts[m_textCount]) ++m_textCount;
  m_texts = new char*[m_textCount + 1];
  for (uint32_t i = 0; i < m_textCount; ++i) {
    const size_t length = std::strlen(texts[i]);
    m_texts[i] = new char[length + 1];
    std::memcpy(m_texts[i], texts[i], length + 1);
  }
  m_texts[m_textCount] = nullptr;
  createShader(m_glKind, m_texts, m_textCount);
  if (compile) compileShader();
}

CGLSLShaderCode::CGLSLShaderCode(TDriver* driver)
    : IShaderCode(""), m_texts(nullptr), m_textCount(0), m_glKind(GL_FRAGMENT_SHADER), m_driver(driver),
      m_shaderName(0), m_compiled(false) {}

CGLSLShaderCode::~CGLSLShaderCode() {
  if (m_shaderName) detail::glFunctions().glDeleteShader(m_shaderName);
  if (m_texts) {
    for (uint32_t i = 0; i < m_textCount; ++i) delete[] m_texts[i];
    delete[] m_texts;
  }
}

void CGLSLShaderCode::createShader(unsigned int glKind, const char* const* texts, unsigned int count) {
  const detail::CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
  if (!m_shaderName) m_shaderName = gl.glCreateShader(glKind);
  // The null length array tells GL that each piece ends at its own terminator. An existing object
  // is reused and has its source replaced.
  if (m_shaderName) gl.glShaderSource(m_shaderName, static_cast<GLsizei>(count), texts, nullptr);
}

bool CGLSLShaderCode::compileShader() const {
  // False does not have to mean an error here, because an already compiled stage also gives it.
  // Callers that need the state ask isCompiled instead.
  if (m_compiled || !m_shaderName) return false;
  const detail::CProgrammableGLFunctionPointerSet& gl = detail::glFunctions();
  gl.glCompileShader(m_shaderName);
  GLint status = 0, length = 0;
  gl.glGetShaderiv(m_shaderName, GL_COMPILE_STATUS, &status);
  gl.glGetShaderiv(m_shaderName, GL_INFO_LOG_LENGTH, &length);
  core::SScopedEnableProcessBufferHeapExcess excess;
  if (status) {
    if (length > 1) {
      char* log = static_cast<char*>(core::allocProcessBuffer(length + 1));
      if (log) {
        gl.glGetShaderInfoLog(m_shaderName, length, nullptr, log);
        log[length] = '\0';
        GLint type = 0;
        gl.glGetShaderiv(m_shaderName, GL_SHADER_TYPE, &type);
        // A successful compile may still leave a log with plain remarks, so it is printed only if
        // it contains the word in capitals.
        if (std::strstr(log, "WARNING"))
          os::Printer::logf(ELOG_WARNING, "GLSL %s shader program have warnings\n%s", stageName(type), log);
        core::releaseProcessBuffer(log);
      }
    }
    m_compiled = true;
    return true;
  }
  // A driver may give no log for a failure. Length 0 then becomes size 1, and the 2-byte buffer
  // prints as an empty text after the message.
  const int size = length > 0 ? length : 1;
  char* log = static_cast<char*>(core::allocProcessBuffer(size + 1));
  if (log) {
    log[0] = '\0';
    if (length > 0) gl.glGetShaderInfoLog(m_shaderName, length, nullptr, log);
    log[size] = '\0';
    GLint type = 0;
    gl.glGetShaderiv(m_shaderName, GL_SHADER_TYPE, &type);
    os::Printer::logf(ELOG_ERROR, "GLSL %s shader failed to compile\n%s", stageName(type), log);
    core::releaseProcessBuffer(log);
  }
  return false;
}

bool CGLSLShaderCode::rmRecompileShader() {
  // The context that owned the old object is gone: nothing to delete.
  m_shaderName = 0;
  createShader(m_glKind, m_texts, m_textCount);
  // The flag must be cleared before compileShader, which would otherwise return at once and leave
  // the new object uncompiled.
  m_compiled = false;
  return compileShader();
}

}  // namespace video
}  // namespace strova

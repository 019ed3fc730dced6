// One GLSL ES stage (vertex or fragment) compiled from its stage texts. The texts are
// kept so that the stage can be compiled again in a new context after a loss.
//
//   code = new CGLSLShaderCode(name, texts, 4, driver, true);   // compiled at once
//   code->rmRecompileShader();                                 // after a lost context
#pragma once

#include <cstdint>

#include "video/shader/IShaderCode.h"

namespace strova {
namespace video {

template <class THandler>
class CProgrammableGLDriver;
class CGLSLShaderHandler;

class CGLSLShaderCode : public IShaderCode {
 public:
  typedef CProgrammableGLDriver<CGLSLShaderHandler> TDriver;

  // texts: null-terminated list; shaderType 4 is a vertex stage, anything else fragment.
  CGLSLShaderCode(const char* name, const char* const* texts, unsigned int shaderType, TDriver* driver,
                  bool compile);
  explicit CGLSLShaderCode(TDriver* driver);
  ~CGLSLShaderCode() override;

  void serializeAttributes(io::IAttributes*) const override {}
  void deserializeAttributes(io::IAttributes*) override {}

  // Makes the OpenGL shader when there is none and hands it the texts.
  void createShader(unsigned int glKind, const char* const* texts, unsigned int count);
  // True when it compiled now; false on failure or when it was compiled already.
  bool compileShader() const;
  // Forgets the dead object, makes a new one from the kept texts and compiles it.
  bool rmRecompileShader();

  uint32_t getShaderName() const { return m_shaderName; }
  unsigned int getGLKind() const { return m_glKind; }
  bool isCompiled() const { return m_compiled; }
  unsigned int getTextCount() const { return m_textCount; }

 private:
  char** m_texts;
  uint32_t m_textCount;
  uint32_t m_glKind;
  [[maybe_unused]] TDriver* m_driver;  // the driver the code was made for
  uint32_t m_shaderName;
  mutable bool m_compiled;
};

}  // namespace video
}  // namespace strova

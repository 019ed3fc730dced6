// The GLSL shader manager: builds each stage text (engine defines, "glsl.config", the
// caller's defines, the file), compiles every distinct text once as a shared shader code,
// and links vertex and fragment codes into registered programs.
//
//   shader = manager->createShader("water", "water.vsh", "#define FOG\n", "water.fsh", nullptr,
//                                  nullptr, nullptr);   // null when a stage or the link fails
#pragma once

#include "video/gles2/CGLSLShader.h"
#include "video/shader/ICodeShaderManager.h"

namespace strova {
namespace io {
class IReadFile;
}  // namespace io

namespace video {

class CGLSLShaderManager : public ICodeShaderManager {
 public:
  // A compiled code for the file (type 4 vertex, 14 fragment), shared by name; null when
  // the file cannot be read or does not compile.
  boost::intrusive_ptr<CGLSLShaderCode> createShaderCode(const char* fileName, unsigned int type,
                                                         const char* defines, io::IReadFile* file);
  boost::intrusive_ptr<IShader> createShader(const char* name, const char* vertexFile, const char* vertexDefines,
                                             const char* fragmentFile, const char* fragmentDefines,
                                             io::IReadFile* vertexReadFile, io::IReadFile* fragmentReadFile);
  boost::intrusive_ptr<IShader> createShader(const char* name, const boost::intrusive_ptr<CGLSLShaderCode>& vertex,
                                             const boost::intrusive_ptr<CGLSLShaderCode>& fragment);
  boost::intrusive_ptr<IShader> createEmptyShader(const char* name) override;
  // The pink fallback made from its two built-in programs.
  boost::intrusive_ptr<IShader> createPinkWireFrameShader() override;

 private:
  boost::intrusive_ptr<IShader> createShaderInternal(const char* name,
                                                     const boost::intrusive_ptr<CGLSLShaderCode>& vertex,
                                                     const boost::intrusive_ptr<CGLSLShaderCode>& fragment);
  CGLSLShaderCode::TDriver* glDriver() const;
};

}  // namespace video
}  // namespace strova

/*
 * Builds shader stages and programs from files and keeps them so that a repeated request gets the
 * existing object. createShaderCode assembles the source pieces, compiles them and registers the
 * result, and createShader does this for both stages before createShaderInternal links them.
 * Lookups by name come first, which saves file access and compiling. Only stages that compiled and
 * programs that pass the checks are registered, so a failed request is tried again next time.
 */
#include "video/gles2/CGLSLShaderManager.h"

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "io/CMemoryReadFile.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "os/Printer.h"
#include "video/gles2/CProgrammableGLDriver.h"
#include "video/shader/PinkShaderSource.h"

namespace strova {
namespace video {

namespace {
const uint32_t OptionHighPrecision = 0x400;
const uint32_t OptionBias = 0x800;
const uint32_t OptionForceBias = 0x1000;
}  // namespace

CGLSLShaderCode::TDriver* CGLSLShaderManager::glDriver() const {
  return static_cast<CGLSLShaderCode::TDriver*>(m_driver);
}

boost::intrusive_ptr<CGLSLShaderCode> CGLSLShaderManager::createShaderCode(const char* fileName, unsigned int type,
                                                                           const char* defines, io::IReadFile* file) {
  if (!fileName) return nullptr;
  // A length of -1 marks the additional config as not loaded yet, so this has to run before the
  // config text is used below.
  if (getAdditionalConfigLength() == -1) initAdditionalConfig("glsl.config");
  core::SScopedEnableProcessBufferHeapExcess excess;
  // The defines are part of the lookup name, because the same file with other defines is a
  // different stage. Each return path below has to release this buffer.
  char* codeName = makeShaderCodeName(fileName, nullptr, defines, nullptr);
  if (!codeName) return nullptr;
  boost::intrusive_ptr<IShaderCode> known = getShaderCode(codeName);
  if (known) {
    core::releaseProcessBuffer(codeName);
    // The cast holds only as long as this manager's code collection contains nothing but
    // CGLSLShaderCode objects.
    return static_cast<CGLSLShaderCode*>(known.get());
  }

  io::IReadFile* opened = nullptr;
  // A file passed in by the caller is read but not dropped. Only the one opened here is dropped
  // after reading.
  if (!file) {
    io::IFileSystem* fileSystem = m_driver ? m_driver->getFileSystem() : nullptr;
    opened = fileSystem ? fileSystem->createAndOpenFile(fileName) : nullptr;
    file = opened;
  }
  if (!file) {
    core::releaseProcessBuffer(codeName);
    return nullptr;
  }
  const long size = file->getSize();
  // The upper bound keeps size + 1 within an int, and a negative size gives no buffer and ends in
  // the read error below. An empty file is accepted: nothing is read, and 0 is not less than 0.
  char* text = size >= 0 && size < 0x7ffffff0 ? static_cast<char*>(core::allocProcessBuffer(static_cast<int>(size) + 1))
                                              : nullptr;
  const int read = text && size > 0 ? file->read(text, static_cast<unsigned int>(size)) : 0;
  if (opened) opened->drop();
  if (!text || read < size) {
    os::Printer::logf(ELOG_ERROR, "error reading %s", fileName);
    core::releaseProcessBuffer(text);
    core::releaseProcessBuffer(codeName);
    return nullptr;
  }
  text[size] = '\0';

  const uint32_t options = m_driver ? m_driver->getOptions() : 0;
  // The pieces are compiled in this order, so the defines have to stand before the file text that
  // tests them. Options 0xC00 switch on the first two. Pieces that are off must be empty strings,
  // since a null would end the list early. The newline after the caller's defines keeps their last
  // line from running into the first line of the file.
  const char* texts[] = {(options & OptionHighPrecision) ? "#define STROVA_USE_HIGHP\n" : "",
                         (options & OptionBias) ? "#define STROVA_USE_BIAS\n" : "",
                         (options & OptionForceBias) ? "#define STROVA_FORCE_USE_BIAS\n" : "",
                         "#define STROVA_OPENGLES_2\n",
                         getAdditionalConfig() ? getAdditionalConfig() : "",
                         defines ? defines : "",
                         "\n",
                         text,
                         nullptr};
  // The constructor copies the pieces, which is why the buffers can be released right after it.
  boost::intrusive_ptr<CGLSLShaderCode> code(new CGLSLShaderCode(codeName, texts, type, glDriver(), true));
  core::releaseProcessBuffer(text);
  core::releaseProcessBuffer(codeName);
  if (!code->isCompiled()) return nullptr;
  addShaderCode(code);
  return code;
}

// If the name is already known, the files and defines are ignored, even if they differ from those
// of the first call. When the fragment stage fails, the vertex stage remains registered and a
// later request can use it.
boost::intrusive_ptr<IShader> CGLSLShaderManager::createShader(const char* name, const char* vertexFile,
                                                               const char* vertexDefines, const char* fragmentFile,
                                                               const char* fragmentDefines,
                                                               io::IReadFile* vertexReadFile,
                                                               io::IReadFile* fragmentReadFile) {
  boost::intrusive_ptr<IShader> known = name ? getShader(name) : nullptr;
  if (known) return known;
  boost::intrusive_ptr<CGLSLShaderCode> vertex = createShaderCode(vertexFile, 4, vertexDefines, vertexReadFile);
  if (!vertex) return nullptr;
  boost::intrusive_ptr<CGLSLShaderCode> fragment =
      createShaderCode(fragmentFile, 14, fragmentDefines, fragmentReadFile);
  if (!fragment) return nullptr;
  return createShaderInternal(name, vertex, fragment);
}

boost::intrusive_ptr<IShader> CGLSLShaderManager::createShader(const char* name,
                                                               const boost::intrusive_ptr<CGLSLShaderCode>& vertex,
                                                               const boost::intrusive_ptr<CGLSLShaderCode>& fragment) {
  boost::intrusive_ptr<IShader> known = name ? getShader(name) : nullptr;
  if (known) return known;
  if (!vertex || !fragment) return nullptr;
  return createShaderInternal(name, vertex, fragment);
}

boost::intrusive_ptr<IShader> CGLSLShaderManager::createShaderInternal(
    const char* name, const boost::intrusive_ptr<CGLSLShaderCode>& vertex,
    const boost::intrusive_ptr<CGLSLShaderCode>& fragment) {
  boost::intrusive_ptr<CGLSLShader> shader(
      new CGLSLShader(m_shaders.getNextId(), name, vertex, fragment, glDriver(), true));
  // The shader is built before its id and state are checked. On each failing path the smart
  // pointer releases it, and with it the GL program.
  if (shader->getID() == TShaderCollection::InvalidId || !shader->isValid()) return nullptr;
  if (!addShader(shader)) return nullptr;
  return shader;
}

boost::intrusive_ptr<IShader> CGLSLShaderManager::createEmptyShader(const char*) {
  // The empty shader has no program and is not registered, so lookups by name do not find it.
  return new CGLSLShader(glDriver());
}

boost::intrusive_ptr<IShader> CGLSLShaderManager::createPinkWireFrameShader() {
  using namespace detail;
  // The memory files only wrap the programs.
  io::IReadFile* vertex = new io::CMemoryReadFile(PinkVertexProgram, PinkVertexProgramLength, PinkVertexProgramName, false);
  io::IReadFile* fragment =
      new io::CMemoryReadFile(PinkFragmentProgram, PinkFragmentProgramLength, PinkFragmentProgramName, false);
  boost::intrusive_ptr<IShader> shader =
      createShader(PinkShaderName, PinkVertexProgramName, "", PinkFragmentProgramName, "", vertex, fragment);
  // createShader reads the files before it returns and leaves them to the caller, so the
  // references from new are given up here. This also holds when the shader was already known and
  // the files were not read.
  vertex->drop();
  fragment->drop();
  return shader;
}

}  // namespace video
}  // namespace strova

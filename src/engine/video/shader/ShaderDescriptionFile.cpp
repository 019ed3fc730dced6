// Shader description files: a shader's tree written to and read from an XML attribute file.
#include <cstdio>
#include <cstring>

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "core/SScopedProcessArray.h"
#include "io/CAttributes.h"
#include "io/CXMLAttributesReader.h"
#include "io/CXMLAttributesWriter.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IXMLWriter.h"
#include "video/shader/IShaderManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {

// An empty attribute set for the driver (what the file system's createEmptyAttributes
// gives; this file system does not offer it).
io::IAttributes* createEmptyAttributes(IVideoDriver* driver) { return new io::CAttributes(driver); }

const char kExtension[] = ".shd";

bool endsWithExtension(const char* name) {
  const size_t length = std::strlen(name);
  const size_t extension = sizeof(kExtension) - 1;
  return length >= extension && std::strcmp(name + length - extension, kExtension) == 0;
}

// "<folder>/<name>" (plus the extension when asked) in the path buffer; false when the
// path does not fit.
bool composePath(char* buffer, const char* folder, const char* name, bool addExtension) {
  const int written = std::snprintf(buffer, IShaderManager::PathBufferSize, addExtension ? "%s/%s.shd" : "%s/%s",
                                    folder, name);
  return written >= 0 && written < IShaderManager::PathBufferSize;
}

}  // namespace

bool IShaderManager::serializeShader(const boost::intrusive_ptr<IShader>& shader, const char* name) {
  io::IFileSystem* fileSystem = m_driver ? m_driver->getFileSystem() : nullptr;
  if (!shader || !name || !fileSystem) return false;
  core::SScopedEnableProcessBufferHeapExcess excess;
  core::SScopedProcessArray<char> path = core::SScopedProcessArray<char>::allocate(PathBufferSize);
  if (!path.get() || !composePath(path.get(), m_shaderDirectory.c_str(), name, !endsWithExtension(name))) return false;

  io::IXMLWriter* writer = fileSystem->createXMLWriter(path.get());
  if (!writer) return false;
  io::IAttributes* attributes = createEmptyAttributes(m_driver);
  if (!attributes) {
    writer->drop();
    return false;
  }
  shader->serializeAttributes(attributes);
  {
    io::CXMLAttributesWriter out(writer, true, nullptr);
    out.write(attributes);
  }
  attributes->drop();
  writer->drop();
  return true;
}

bool IShaderManager::loadShader(const char* fileName) {
  io::IFileSystem* fileSystem = m_driver ? m_driver->getFileSystem() : nullptr;
  if (!fileName || !fileSystem || !endsWithExtension(fileName)) return false;
  core::SScopedEnableProcessBufferHeapExcess excess;
  core::SScopedProcessArray<char> path = core::SScopedProcessArray<char>::allocate(PathBufferSize);
  if (!path.get()) return false;

  // Every search path is tried; the last one that holds the file wins.
  io::IReadFile* file = nullptr;
  for (const core::stringc& folder : m_searchPaths) {
    if (!composePath(path.get(), folder.c_str(), fileName, false) || !fileSystem->existFile(path.get())) continue;
    io::IReadFile* candidate = fileSystem->createAndOpenFile(path.get());
    if (!candidate) continue;
    if (file) file->drop();
    file = candidate;
  }
  if (!file) return false;

  boost::intrusive_ptr<IShader> shader = createEmptyShader(fileName);
  io::IStrovaXMLReader<wchar_t, IReferenceCounted>* reader = shader ? fileSystem->createXMLReader(file) : nullptr;
  file->drop();
  io::IAttributes* attributes = reader ? createEmptyAttributes(m_driver) : nullptr;
  if (!attributes) {
    if (reader) reader->drop();
    return false;
  }
  {
    io::CXMLAttributesReader in(reader, false, nullptr);
    in.read(attributes);
  }
  // The shader takes the id the registry is about to give it before it reads its tree, so
  // that what it derives from the id (the null shader's hash) is right.
  shader->setID(m_shaders.getNextId());
  shader->deserializeAttributes(attributes);
  attributes->drop();
  reader->drop();
  // A shader of that name already registered stays; the loaded one is not registered.
  if (m_shaders.getId(shader->getName().c_str()) != TShaderCollection::InvalidId) return false;
  return addShader(shader);
}

}  // namespace video
}  // namespace strova

/*
 * Keeps the registry of shaders by name and id, plus the directories to search for shader files.
 * init() supplies the driver and the starting directory; until then the driver is null and the
 * directory is ".". Shaders enter the registry under their own borrowed name or under a copy that
 * the registry owns.
 */
#include "video/shader/IShaderManager.h"

#include <algorithm>

#include "io/IFileSystem.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

IShaderManager::IShaderManager() : m_driver(nullptr), m_shaderDirectory(".") {}

IShaderManager::~IShaderManager() {}

boost::intrusive_ptr<IShader> IShaderManager::createPinkWireFrameShader() { return boost::intrusive_ptr<IShader>(); }

void IShaderManager::init(IVideoDriver* driver, bool addWorkingDirectory) {
  m_driver = driver;
  io::IFileSystem* fileSystem = driver ? driver->getFileSystem() : nullptr;
  // Without a file system the directory keeps its earlier value and no search path is added.
  if (!fileSystem) return;
  const char* workingDirectory = fileSystem->getWorkingDirectory();
  m_shaderDirectory = workingDirectory ? workingDirectory : "";
  if (addWorkingDirectory) addShaderSearchPath(m_shaderDirectory.c_str(), false);
}

void IShaderManager::addShaderSearchPath(const char* path, bool front) {
  if (!path) return;
  // The search runs from the end the path would be added at.
  const bool listed = front ? std::find(m_searchPaths.begin(), m_searchPaths.end(), path) != m_searchPaths.end()
                            : std::find(m_searchPaths.rbegin(), m_searchPaths.rend(), path) != m_searchPaths.rend();
  // A path already listed keeps its place: with a and b listed, adding b at the front leaves a, b.
  if (listed) return;
  if (front)
    m_searchPaths.insert(m_searchPaths.begin(), core::stringc(path));
  else
    m_searchPaths.push_back(core::stringc(path));
}

bool IShaderManager::addShader(const boost::intrusive_ptr<IShader>& shader) {
  if (!shader) return false;
  // The name is borrowed from the shader, which the entry itself keeps alive; false tells the
  // registry not to free it.
  return m_shaders.insert(shader->getName().c_str(), shader, false) != TShaderCollection::InvalidId;
}

bool IShaderManager::addShader(const char* name, const boost::intrusive_ptr<IShader>& shader) {
  if (!name || !shader) return false;
  const size_t length = std::char_traits<char>::length(name);
  // The caller's text may not outlive the call, so the registry gets its own copy, terminator
  // included, and true makes it the owner. This name may differ from the shader's own.
  char* copy = new char[length + 1];
  std::char_traits<char>::copy(copy, name, length + 1);
  // A refused insert frees the managed copy itself.
  return m_shaders.insert(copy, shader, true) != TShaderCollection::InvalidId;
}

unsigned int IShaderManager::removeUnusedShaders() { return m_shaders.removeAll(false); }

void IShaderManager::clearDriverSpecificResources() {
  for (TShaderCollection::const_iterator it = m_shaders.idBegin(); it != m_shaders.idEnd(); ++it) {
    // Shaders stay registered and keep their ids; they only drop their GPU objects. An entry may
    // hold a null pointer, hence the check.
    const boost::intrusive_ptr<IShader>& shader = m_shaders.get(it->second.Id);
    if (shader) shader->releaseDriverSpecificResources();
  }
}

// createBatchBaker is defined with the generic baker, which stands on the material layer.

boost::intrusive_ptr<IShader> IShaderManager::getShader(const char* name) const {
  // createShader() in the null manager relies on a null result here to mean that the name is still
  // free.
  return m_shaders.get(m_shaders.getId(name));
}

}  // namespace video
}  // namespace strova

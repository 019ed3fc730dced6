/*
 * Hands out null shaders: a named one is looked up first and registered on a miss, an empty one is
 * made anew on each call and not registered.
 */
#include "video/null/CNullShaderManager.h"

#include "video/shader/PinkShaderSource.h"

namespace strova {
namespace video {

boost::intrusive_ptr<IShader> CNullShaderManager::createShader(const char* name) {
  boost::intrusive_ptr<IShader> shader = getShader(name);
  // Without a name nothing is created, whatever the lookup gave.
  if (shader || !name) return shader;
  shader = new CNullShader(m_shaders.getNextId(), name, m_driver);
  if (!addShader(shader)) return nullptr;
  return shader;
}

boost::intrusive_ptr<IShader> CNullShaderManager::createPinkWireFrameShader() {
  return createShader(detail::PinkShaderName);
}

boost::intrusive_ptr<IShader> CNullShaderManager::createEmptyShader(const char*) {
  return new CNullShader(m_driver);
}

}  // namespace video
}  // namespace strova

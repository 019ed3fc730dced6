/*
 * Looks up a shader's parameters and attributes by scanning its tables, and reaches its batch
 * baker through the manager's registry. The baker is stored in the registry entry and not in the
 * shader, so both baker methods first check that the entry under m_id really holds this shader.
 */
#include "video/shader/IShader.h"

#include "video/shader/IShaderManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

// The tables start empty, so lookups return "none" until a derived class fills them.
IShader::IShader(unsigned short id, const char* name, IVideoDriver* driver)
    : IReferenceCounted(0),
      m_driver(driver),
      m_name(name ? name : ""),
      m_vertexAttributes(nullptr),
      m_vertexAttributeMask(0),
      m_vertexAttributeCount(0),
      m_lowestLightIndex(255),
      m_valid(true),
      m_id(id) {}

IShader::~IShader() {
  // The derived part is already destroyed here, so the driver may use the pointer for its identity
  // or for base members, not for derived behaviour.
  if (m_driver) m_driver->onShaderDestroyed(this);
}

unsigned short IShader::getParameterID(E_SHADER_PARAMETER_TYPE type, E_SHADER_STAGE stage,
                                       unsigned short start) const {
  if (stage >= ESS_COUNT) return 0xffff;
  const SStageTable& table = m_stages[stage];
  // To walk through all matches, pass the last result + 1 as start: with matches at 2 and 5, start
  // 3 gives 5. A start at or past Count gives 0xffff.
  for (unsigned int i = start; i < table.Count; ++i)
    if (table.Parameters[i].Type == type) return static_cast<unsigned short>(i);
  return 0xffff;
}

unsigned short IShader::getParameterID(const char* name, E_SHADER_STAGE stage, unsigned short start) const {
  if (stage >= ESS_COUNT || !name) return 0xffff;
  const core::SSharedString interned(name, false);
  if (interned.isNull()) return 0xffff;
  const SStageTable& table = m_stages[stage];
  for (unsigned int i = start; i < table.Count; ++i)
    if (table.Parameters[i].Name == interned) return static_cast<unsigned short>(i);
  return 0xffff;
}

unsigned char IShader::getVertexAttributeDefIndex(E_VERTEX_ATTRIBUTE attribute) const {
  // The result is an index into the attribute definitions, not the program's location.
  for (unsigned int i = 0; i < m_vertexAttributeCount; ++i)
    if (m_vertexAttributes[i].Attribute == attribute) return static_cast<unsigned char>(i);
  return 255;
}

boost::intrusive_ptr<IBatchBaker> IShader::getBatchBaker() const {
  IShaderManager* manager = m_driver ? m_driver->getShaderManager() : nullptr;
  if (!manager) return nullptr;
  IShaderManager::TShaderCollection& shaders = manager->getShaderCollection();
  // The slot must hold this very shader: another one may have been registered under the
  // id that an unregistered shader carries.
  if (shaders.get(m_id).get() != this) return nullptr;
  detail::shadermanager::SShaderProperties& properties = shaders.getProperties(m_id);
  // If the manager makes no baker, the entry stays null and the next call asks again.
  if (!properties.BatchBaker) properties.BatchBaker = manager->createBatchBaker(this);
  return properties.BatchBaker;
}

void IShader::removeBatchBaker() {
  IShaderManager* manager = m_driver ? m_driver->getShaderManager() : nullptr;
  if (!manager) return;
  IShaderManager::TShaderCollection& shaders = manager->getShaderCollection();
  // Without this check an unregistered shader could drop the baker of another shader that holds
  // its id.
  if (shaders.get(m_id).get() != this) return;
  shaders.getProperties(m_id).BatchBaker.reset();
}

}  // namespace video
}  // namespace strova

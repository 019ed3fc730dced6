// A complete GPU program as the engine sees it: an id and a name, the vertex attributes it
// reads (with their locations) and, per stage, its parameters (uniforms) with their engine
// meanings. Material renderers find parameters here by type or by name; the driver walks
// the tables when it commits a material; batching asks for the shader's batch baker.
//
// The tables are filled and freed by the derived class (the GLSL program, the null
// driver's shader). Engine-supplied parameters (types "Point Size" to "Time") come first
// in each stage's table. Lookups never fail loudly: 0xffff or 255 means "none".
//
// Not done here: compiling, linking or binding (the derived class does that).
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "core/SAllocator.h"
#include "core/SSharedString.h"
#include "video/EVertexAttributes.h"
#include "video/shader/IBatchBaker.h"
#include "video/shader/SShaderParameterDef.h"

namespace strova {
namespace io {
class IAttributes;
}  // namespace io

namespace video {

class IVideoDriver;

enum E_SHADER_STAGE { ESS_VERTEX = 0, ESS_FRAGMENT = 1, ESS_COUNT };

// One vertex attribute that a program reads.
struct SVertexAttributeDef {
  core::SSharedString Name;               // the attribute's name in the program
  unsigned short Attribute = EVA_UNKNOWN;  // E_VERTEX_ATTRIBUTE
  unsigned short Location = 0xffff;        // the program's attribute location
};

class IShader : public IReferenceCounted {
 public:
  // Count 0: the creator's intrusive pointer takes the first reference.
  IShader(unsigned short id, const char* name, IVideoDriver* driver);
  // Tells the driver first (it forgets the shader when it is its current one).
  ~IShader() override;

  // The shader description tree (see IShaderManager::serializeShader).
  virtual void serializeAttributes(io::IAttributes* out) const;
  // Updates the existing tables in place: the name, each attribute's type and location,
  // each parameter's type and sub-id, and the mask; creates and removes nothing.
  virtual void deserializeAttributes(io::IAttributes* in);
  // Drops every GPU object, keeping what is needed to rebuild them.
  virtual void releaseDriverSpecificResources() = 0;

  // The first parameter of the stage at or after start with that type; 0xffff for none.
  unsigned short getParameterID(E_SHADER_PARAMETER_TYPE type, E_SHADER_STAGE stage, unsigned short start = 0) const;
  // The same by interned name (exact, case-sensitive); a name never interned gives 0xffff
  // and is not added.
  unsigned short getParameterID(const char* name, E_SHADER_STAGE stage, unsigned short start = 0) const;
  unsigned char getVertexAttributeDefIndex(E_VERTEX_ATTRIBUTE attribute) const;

  // The baker kept in this shader's entry of its manager's registry, made on first request;
  // null when the shader is not registered.
  boost::intrusive_ptr<IBatchBaker> getBatchBaker() const;
  void removeBatchBaker();

  unsigned short getID() const { return m_id; }
  void setID(unsigned short id) { m_id = id; }
  const core::stringc& getName() const { return m_name; }
  IVideoDriver* getVideoDriver() const { return m_driver; }
  bool isValid() const { return m_valid; }
  unsigned int getVertexAttributeMask() const { return m_vertexAttributeMask; }
  unsigned char getVertexAttributeCount() const { return m_vertexAttributeCount; }
  const SVertexAttributeDef* getVertexAttributeDefs() const { return m_vertexAttributes; }
  unsigned char getLowestLightIndex() const { return m_lowestLightIndex; }
  unsigned short getParameterCount(E_SHADER_STAGE stage) const { return m_stages[stage].Count; }
  unsigned short getAutomaticParameterCount(E_SHADER_STAGE stage) const { return m_stages[stage].AutomaticCount; }
  const SShaderParameterDef* getParameters(E_SHADER_STAGE stage) const { return m_stages[stage].Parameters; }

 protected:
  struct SStageTable {
    SShaderParameterDef* Parameters = nullptr;
    unsigned short AutomaticCount = 0;  // engine-supplied parameters at the front
    unsigned short Count = 0;
  };

  IVideoDriver* m_driver;
  core::stringc m_name;
  SVertexAttributeDef* m_vertexAttributes;
  SStageTable m_stages[ESS_COUNT];
  unsigned int m_vertexAttributeMask;
  unsigned char m_vertexAttributeCount;
  unsigned char m_lowestLightIndex;
  bool m_valid;
  unsigned short m_id;
};

}  // namespace video
}  // namespace strova

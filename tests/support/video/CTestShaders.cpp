/*
 * Builds shaders from tables held in vectors, so tests need no compiled program. The constructor
 * copies each table into arrays that the destructor frees, and the manager passes it blanked
 * copies of its prototype tables.
 */
#include "CTestShaders.h"

namespace kestrtest {

using namespace strova::video;

// Counts constructions in the whole process and does not drop when a baker is released, so a test
// needs a baseline or a reset.
int CTestBatchBaker::created = 0;

CTableShader::CTableShader(unsigned short id, const char* name, IVideoDriver* driver,
                           const std::vector<SVertexAttributeDef>& attributes,
                           const std::vector<SShaderParameterDef>& vertexParameters,
                           const std::vector<SShaderParameterDef>& fragmentParameters)
    : IShader(id, name, driver) {
  if (!attributes.empty()) {
    m_vertexAttributes = new SVertexAttributeDef[attributes.size()];
    for (size_t i = 0; i < attributes.size(); ++i) {
      m_vertexAttributes[i] = attributes[i];
      // Shifting a 32-bit one by 32 or more is undefined, so larger attributes get no mask bit.
      // Attribute 3 sets 0x8.
      if (attributes[i].Attribute < 32) m_vertexAttributeMask |= 1u << attributes[i].Attribute;
    }
    m_vertexAttributeCount = static_cast<unsigned char>(attributes.size());
  }
  const std::vector<SShaderParameterDef>* stages[2] = {&vertexParameters, &fragmentParameters};
  for (int s = 0; s < 2; ++s) {
    if (stages[s]->empty()) continue;
    m_stages[s].Parameters = new SShaderParameterDef[stages[s]->size()];
    for (size_t i = 0; i < stages[s]->size(); ++i) m_stages[s].Parameters[i] = (*stages[s])[i];
    m_stages[s].Count = static_cast<unsigned short>(stages[s]->size());
    // Sorting works on the shader's own copy, so the caller's vector keeps its order.
    m_stages[s].AutomaticCount = static_cast<unsigned short>(sortParameters(m_stages[s].Parameters, m_stages[s].Count));
  }
}

CTableShader::~CTableShader() {
  delete[] m_vertexAttributes;
  for (SStageTable& stage : m_stages) delete[] stage.Parameters;
}

boost::intrusive_ptr<IShader> CTestShaderManager::createEmptyShader(const char*) {
  // Copies are blanked, which leaves the prototypes intact for the next shader. The requested name
  // is ignored.
  std::vector<SVertexAttributeDef> attributes = prototypeAttributes;
  for (SVertexAttributeDef& a : attributes) {
    a.Attribute = EVA_UNKNOWN;
    a.Location = 0;
  }
  std::vector<SShaderParameterDef> stages[2] = {prototypeParameters[0], prototypeParameters[1]};
  for (auto& stage : stages)
    for (SShaderParameterDef& p : stage) {
      p.Type = EPST_UNKNOWN;
      p.SubID = 0;
    }
  CTableShader* shader = new CTableShader(0, "", m_driver, attributes, stages[0], stages[1]);
  return shader;
}

}  // namespace kestrtest

// A linked GLSL ES program with the tables read back from it: which engine vertex
// attribute each active attribute is (with its location), and which engine parameter
// each active uniform is (value type, array size, location, sub-id). One uniform table,
// kept as stage 0; stage 1 stays empty.
//
//   shader = new CGLSLShader(id, name, vertexCode, fragmentCode, driver, true);   // linked
//   shader->rmRegenerateShader(driver);       // after a lost context: recompile, relink
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "video/ETransformationStates.h"
#include "video/gles2/CGLSLShaderCode.h"
#include "video/gles2/GLUniformCache.h"
#include "video/shader/IShader.h"

namespace strova {
namespace video {

class CGLSLShader : public IShader {
 public:
  typedef CGLSLShaderCode::TDriver TDriver;

  CGLSLShader(unsigned short id, const char* name, const boost::intrusive_ptr<CGLSLShaderCode>& vertexCode,
              const boost::intrusive_ptr<CGLSLShaderCode>& fragmentCode, TDriver* driver, bool link);
  explicit CGLSLShader(TDriver* driver);
  ~CGLSLShader() override;

  void serializeAttributes(io::IAttributes*) const override {}
  void deserializeAttributes(io::IAttributes*) override {}
  void releaseDriverSpecificResources() override;

  bool linkProgram();
  bool compileAndLink();
  bool rmRegenerateShader(TDriver* driver);
  void releaseShaderCode();
  void deleteInfo();

  uint32_t getProgram() const { return m_program; }
  bool isInformationReady() const { return m_informationReady; }
  const boost::intrusive_ptr<CGLSLShaderCode>& getVertexCode() const { return m_vertexCode; }
  const boost::intrusive_ptr<CGLSLShaderCode>& getFragmentCode() const { return m_fragmentCode; }

  // The generation of each transform source (CShaderMatrices::getGeneration) that the
  // program's automatic matrix uniforms were last uploaded at; all 0 after a link, which
  // resets every uniform.
  uint64_t* getUploadedGenerations() { return m_uploadedGenerations; }
  // The values the program's uniforms hold as last uploaded; emptied by a link.
  detail::CUniformValueCache& getUniformCache() { return m_uniformCache; }
  // A number unique in the process, new whenever the program is made, linked or lets its
  // tables go: what was read from the tables at another stamp (or of another program at
  // the same address) is stale.
  uint32_t getLinkStamp() const { return m_linkStamp; }

  // The engine value type of an OpenGL uniform type; 255 for the others.
  static unsigned char getValueType(unsigned int glType);

 private:
  static uint32_t nextLinkStamp();
  void createProgram();
  void attachShaders();
  bool readTables();

  boost::intrusive_ptr<CGLSLShaderCode> m_vertexCode;
  boost::intrusive_ptr<CGLSLShaderCode> m_fragmentCode;
  uint32_t m_program;
  // Read together by every draw: kept within one cache line.
  alignas(32) uint64_t m_uploadedGenerations[ETS_COUNT] = {};
  uint32_t m_linkStamp = nextLinkStamp();
  detail::CUniformValueCache m_uniformCache;
  bool m_informationReady;
  // One block: the attribute records, then the parameter definitions.
  void* m_tables;
};

}  // namespace video
}  // namespace strova

// Test doubles of the shader layer: a shader whose tables are given, a shader code, a
// batch baker that counts itself, and a code shader manager that makes them.
#pragma once

#include <vector>

#include "video/material/CMaterial.h"
#include "video/CVertexAttributeMap.h"
#include "video/shader/IBatchBaker.h"
#include "video/shader/ICodeShaderManager.h"
#include "video/shader/IShader.h"
#include "video/shader/IShaderCode.h"

namespace kestr {
namespace test {

class CTableShader : public strova::video::IShader {
 public:
  CTableShader(unsigned short id, const char* name, strova::video::IVideoDriver* driver,
               const std::vector<strova::video::SVertexAttributeDef>& attributes,
               const std::vector<strova::video::SShaderParameterDef>& vertexParameters,
               const std::vector<strova::video::SShaderParameterDef>& fragmentParameters);
  ~CTableShader() override;

  void releaseDriverSpecificResources() override { ++releases; }
  // A code the program shares with others.
  void use(const boost::intrusive_ptr<strova::video::IShaderCode>& code) { codes.push_back(code); }

  int releases = 0;
  std::vector<boost::intrusive_ptr<strova::video::IShaderCode>> codes;
};

class CTestShaderCode : public strova::video::IShaderCode {
 public:
  explicit CTestShaderCode(const char* name) : IShaderCode(name) {}
  void serializeAttributes(strova::io::IAttributes*) const override {}
  void deserializeAttributes(strova::io::IAttributes*) override {}
};

// A baker that is only created, kept and released.
class CTestBatchBaker : public strova::video::IBatchBaker {
 public:
  CTestBatchBaker() { ++created; }
  static int created;

  void bake(const boost::intrusive_ptr<const strova::video::CVertexStreams>&, const strova::video::CPrimitiveStream&,
            const strova::video::CMaterial*, uint8_t, const unsigned char*,
            const boost::intrusive_ptr<strova::video::CVertexStreams>&, strova::video::CPrimitiveStream&,
            const boost::intrusive_ptr<strova::video::CMaterial>&,
            const boost::intrusive_ptr<strova::video::CVertexAttributeMap>&, strova::video::IVideoDriver*,
            unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int,
            unsigned int) override {}
  boost::intrusive_ptr<strova::video::CMaterial> getBatchMaterial(const boost::intrusive_ptr<strova::video::CMaterial>&,
                                                                  uint8_t) const override {
    return nullptr;
  }
  const boost::intrusive_ptr<strova::video::CVertexAttributeMap>& getVertexAttributeMap() const override {
    return map;
  }
  void configureAppendBuffer(strova::scene::CAppendMeshBuffer&) const override {}
  bool isCompatible(const boost::intrusive_ptr<strova::video::CMaterial>&, uint8_t) const override { return false; }

  boost::intrusive_ptr<strova::video::CVertexAttributeMap> map;
};

// createEmptyShader makes a shader with the prototype's table layout (attribute and
// parameter names) and every type unknown, the way a program is known before its
// description is read.
class CTestShaderManager : public strova::video::ICodeShaderManager {
 public:
  boost::intrusive_ptr<strova::video::IShader> createEmptyShader(const char* name) override;
  boost::intrusive_ptr<strova::video::IBatchBaker> createBatchBaker(const strova::video::IShader*) const override {
    return new CTestBatchBaker();
  }

  std::vector<strova::video::SVertexAttributeDef> prototypeAttributes;
  std::vector<strova::video::SShaderParameterDef> prototypeParameters[2];
};

}  // namespace test
}  // namespace kestr

// A shader manager with a second registry for shader code (compiled stage texts shared
// between programs) and an additional configuration text appended to every stage text.
//
//   manager->initAdditionalConfig("glsl.config");   // once; '^' stands for a line feed
//   unsigned length;
//   char* name = manager->makeShaderCodeName(defines, nullptr, source, &length);
//   ...                                              // name = the texts and the config
//   core::releaseProcessBuffer(name);
#pragma once

#include "core/SIDedCollection.h"
#include "video/shader/IShaderCode.h"
#include "video/shader/IShaderManager.h"

namespace strova {
namespace video {

class ICodeShaderManager : public IShaderManager {
 public:
  class CShaderCodeManager {
   public:
    typedef core::detail::SIDedCollection<boost::intrusive_ptr<IShaderCode>, unsigned short, false,
                                          core::detail::sidedcollection::SEmptyProperties>
        TCodeCollection;
    TCodeCollection Codes;
  };

  ICodeShaderManager();
  // The configuration text, then the codes (highest id first), then the shaders.
  ~ICodeShaderManager() override;

  boost::intrusive_ptr<IShaderCode> getShaderCode(const char* name) const;
  // Under the code's own name (borrowed); returns its id, 0xffff when refused.
  unsigned short addShaderCode(const boost::intrusive_ptr<IShaderCode>& code);
  unsigned int removeUnusedShaderCodes();
  // Shaders first, so that they let go of their codes, then the codes; returns the
  // number of shaders removed.
  unsigned int removeUnusedShaders() override;

  // Loads the configuration text once through the driver's file system. A missing file is
  // logged once per run and retried silently at the next call.
  void initAdditionalConfig(const char* fileName);
  const char* getAdditionalConfig() const { return m_additionalConfig; }
  int getAdditionalConfigLength() const { return m_additionalConfigLength; }

  // The three texts (null counts as empty) and the configuration text, joined in a process
  // buffer that the caller releases; the total length goes to outLength when given.
  char* makeShaderCodeName(const char* text1, const char* text2, const char* text3, unsigned int* outLength) const;
  char* makeShaderCodeName(const char* text1, unsigned int length1, const char* text2, unsigned int length2,
                           const char* text3, unsigned int length3, unsigned int* outLength) const;

  CShaderCodeManager& getShaderCodeManager() { return m_codeManager; }

  // For tests: the missing-configuration warning appears again.
  static void resetAdditionalConfigWarning();

 private:
  CShaderCodeManager m_codeManager;
  char* m_additionalConfig;
  int m_additionalConfigLength;
};

}  // namespace video
}  // namespace strova

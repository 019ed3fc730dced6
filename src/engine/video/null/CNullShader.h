// The null driver's shader: tables stay empty, binding does nothing, and the hash that
// tells programs apart is the shader's id.
#pragma once

#include "video/shader/IShader.h"

namespace strova {
namespace video {

class CNullShader : public IShader {
 public:
  // Id 0, empty name, hash 0.
  explicit CNullShader(IVideoDriver* driver);
  // Reads attribute 0 only (mask 1); the hash is the id.
  CNullShader(unsigned short id, const char* name, IVideoDriver* driver);

  void releaseDriverSpecificResources() override {}
  void deserializeAttributes(io::IAttributes* in) override;

  virtual void bindShader() {}
  virtual unsigned int getHashValue();
  virtual unsigned int getShaderSize();

 private:
  void updateHash();

  unsigned int m_hashValue;
  bool m_hashDirty;
  unsigned int m_shaderSize;
};

}  // namespace video
}  // namespace strova

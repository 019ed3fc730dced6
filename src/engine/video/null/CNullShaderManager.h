// The null driver's shader manager: null shaders, created once per name.
#pragma once

#include "video/null/CNullShader.h"
#include "video/shader/IShaderManager.h"

namespace strova {
namespace video {

class CNullShaderManager : public IShaderManager {
 public:
  // The registered shader of that name, or a new null shader registered under it.
  boost::intrusive_ptr<IShader> createShader(const char* name);
  // A new unnamed null shader of the driver.
  boost::intrusive_ptr<IShader> createEmptyShader(const char* name) override;
  // The null shader registered under the pink fallback's name.
  boost::intrusive_ptr<IShader> createPinkWireFrameShader() override;
};

}  // namespace video
}  // namespace strova

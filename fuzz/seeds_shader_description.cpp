// Seed corpus for fuzz_shader_description: the description files the shader manager writes
// for shaders with attributes and parameters in both stages.
#include <boost/intrusive_ptr.hpp>
#include <string>

#include "core/SSharedString.h"
#include "io/IFileSystem.h"
#include "support/TempDataFolder.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"

using namespace strova;
using namespace strova::video;
using strova::core::SSharedString;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  core::initSharedStringHeap(true);
  {
    // Files are written inside the data folder, then copied into the corpus.
    kestrtest::TempDataFolder folder;
    boost::intrusive_ptr<io::IFileSystem> fileSystem = io::createFileSystem();
    fileSystem->changeWorkingDirectoryTo(folder.path().c_str());
    kestrtest::CRecordingVideoDriver driver;
    kestrtest::CTestShaderManager manager;
    driver.fileSystem = fileSystem.get();
    driver.shaderManager = &manager;
    manager.init(&driver, true);
    boost::intrusive_ptr<IShader> water = new kestrtest::CTableShader(
        0, "water", &driver,
        {SVertexAttributeDef{SSharedString("a_pos", true), EVA_POSITION, 0},
         SVertexAttributeDef{SSharedString("a_uv", true), EVA_TEXCOORD0, 1}},
        {SShaderParameterDef(SSharedString("u_wvp", true), EPST_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 255, 1,
                             0),
         SShaderParameterDef(SSharedString("Light1Dir", true), EPST_LIGHT_DIRECTION, ESPVT_FLOAT3, 1, 1, 4)},
        {SShaderParameterDef(SSharedString("tex", true), EPST_TEXTURE, ESPVT_SAMPLER2D, 0, 1, 2),
         SShaderParameterDef(SSharedString("fogColor", true), EPST_FOG_COLOR, ESPVT_FLOAT4, 255, 1, 3)});
    boost::intrusive_ptr<IShader> flat = new kestrtest::CTableShader(1, "flat", &driver, {}, {}, {});
    for (const auto& shader : {water, flat}) {
      const std::string name = std::string(shader->getName().c_str()) + ".shd";
      if (!manager.serializeShader(shader, name.c_str())) return 1;
      kestrtest::writeWholeFile(std::string(argv[1]) + "/" + name, folder.read(name));
    }
    // A working directory inside the folder would outlive it.
    fileSystem->changeWorkingDirectoryTo("/");
  }
  core::initSharedStringHeap(false);
  return 0;
}

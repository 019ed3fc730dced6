// Batching a mesh buffer read from arbitrary bytes: the first byte picks the byte order
// (bit 0), normals as 16-bit values (bit 1), quantised positions (bit 2), the primitive
// type (bits 3 to 5) and the sign of the vertex delta (bit 6); the second and third bytes
// the delta; the rest is a mesh buffer record. The buffer is quantised and its triangles
// are written into a batch's index buffer, whose room and 16-bit range must hold; then the
// generic baker of a shader with positions, a texture coordinate set, normals, colours and
// tangents bakes it into an append buffer under a world transform.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/batchStreams.h"
#include "core/createQuantizedBuffer.h"
#include "io/CMemoryReadFile.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/MeshBufferFile.h"
#include "EngineInit.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/CVertexAttributeMap.h"
#include "video/EVertexAttributes.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/shader/IShaderManager.h"
#include "video/CVertexStreams.h"
#include "video/IBuffer.h"

namespace {

using namespace strova;
using namespace strova::video;

// One driver, shader, material and append buffer for the whole run.
struct SBakeEnvironment {
  SBakeEnvironment() {
    strova::init();
    Driver = new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_DRAWING);
    std::vector<SVertexAttributeDef> attributes;
    const unsigned short kinds[5] = {EVA_POSITION, EVA_TEXCOORD0, EVA_NORMAL, EVA_COLOR0, EVA_TANGENT0};
    for (unsigned short a : kinds) {
      SVertexAttributeDef d;
      d.Name = core::SSharedString(getStringsInternal(static_cast<E_VERTEX_ATTRIBUTE*>(nullptr))[a], true);
      d.Attribute = a;
      attributes.push_back(d);
    }
    Shader = new kestrtest::CTableShader(0, "fuzz", Driver, attributes, {}, {});
    Driver->getShaderManager()->addShader(Shader);
    CMaterialRendererManager* manager = Driver->getMaterialRendererManager();
    manager->beginMaterialRenderer("fuzz", false);
    manager->beginTechnique("T", true);
    manager->addRenderPass(Shader, video::detail::renderpass::SRenderState());
    manager->endTechnique(true, 0);
    Material = CMaterial::allocate(manager->getMaterialRenderers().get(manager->endMaterialRenderer()), "fuzz", 0);
    Baker = Shader->getBatchBaker();
    Baker->getBatchMaterial(Material, 0);
    Target = new scene::CAppendMeshBuffer(36 * 4096, 6 * 4096, Driver, EBU_PROCESS, (1u << EVA_COUNT) - 1u);
    Baker->configureAppendBuffer(*Target);
    core::CMatrix4<float> world;
    world.setTranslation(core::vector3d<float>(1, 2, 3));
    world[0] = 2.0f;
    Driver->setTransform(ETS_WORLD, world);
  }
  kestrtest::CRecordingVideoDriver* Driver;
  boost::intrusive_ptr<IShader> Shader;
  boost::intrusive_ptr<CMaterial> Material;
  boost::intrusive_ptr<IBatchBaker> Baker;
  boost::intrusive_ptr<scene::CAppendMeshBuffer> Target;
};

SBakeEnvironment& environment() {
  static SBakeEnvironment* e = new SBakeEnvironment();
  return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t flags = data[0];
  const int delta = (flags & 0x40 ? -1 : 1) * int(data[1] | (data[2] << 8));
  kestrtest::CRecordingVideoDriver driver;
  strova::io::IReadFile* file =
      strova::io::createMemoryReadFile(data + 3, static_cast<long>(size - 3), "fuzz", false);
  boost::intrusive_ptr<strova::scene::CMeshBuffer> buffer = strova::io::loadMB(file, flags & 1, &driver);
  file->drop();
  if (!buffer) return 0;
  boost::intrusive_ptr<strova::scene::CMeshBuffer> quantized =
      strova::core::createQuantizedBuffer(*buffer, (flags & 2) != 0, (flags & 4) != 0, &driver);
  if (quantized && quantized->getVertexStreams()->getVertexCount() != buffer->getVertexStreams()->getVertexCount())
    std::abort();

  // A batch index buffer of 4096 triangles, the source's primitives written from triangle 1.
  const unsigned int room = 4096 * 6;
  strova::video::CPrimitiveStream target;
  target.IndexBuffer = driver.createBuffer(strova::video::EBT_INDEX, strova::video::EBU_PROCESS, room,
                                           new unsigned char[room](), true);
  strova::video::CPrimitiveStream source = buffer->getPrimitiveStream();
  source.PrimitiveType = static_cast<unsigned short>((flags >> 3) & 7) + 4;  // strips, fans, lists, quads
  const unsigned int count = source.getPrimitiveCount();
  strova::core::overridePrimitiveStream(source, 0, count < 8192 ? count : 8192, target, 1, delta);

  SBakeEnvironment& e = environment();
  const strova::video::CPrimitiveStream& primitives = buffer->getPrimitiveStream();
  const strova::video::CVertexAttributeMap identity(buffer->getVertexStreams());
  e.Target->map();
  e.Baker->bake(buffer->getVertexStreams(), primitives, e.Material.get(), 0, identity.getEntries(),
                e.Target->getVertexStreams(), e.Target->getPrimitiveStream(), nullptr, e.Baker->getVertexAttributeMap(),
                e.Driver, primitives.VertexStart, primitives.VertexEnd, 0, primitives.getPrimitiveCount(),
                data[1] & 63, data[2] & 63, 0xffffffffu);
  e.Target->unmap();
  return 0;
}

// What the scene tests on Mesa share: a one-colour program, a mesh of bare triangle
// positions, the engine's view and projection worked out by glm, and one frame of the
// device's run drawn by drawAll.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "IDevice.h"
#include "os/Timer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/CSceneManager.h"
#include "support/scene/CTestMesh.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/EShaderParameterTypes.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

namespace kestrtest {

// Positions drawn in the colour of the material parameter "tint".
inline const char* const TintVertex =
    "attribute vec3 position;\n"
    "uniform mat4 modelviewprojection;\n"
    "void main() { gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
inline const char* const TintFragment =
    "precision mediump float;\n"
    "uniform vec4 tint;\n"
    "void main() { gl_FragColor = tint; }\n";

// Sets a tint material's colour from a packed RGBA value (red in the low byte).
inline void setTint(strova::video::CMaterial& material, uint32_t colour) {
  const float value[4] = {(colour & 255) / 255.f, ((colour >> 8) & 255) / 255.f, ((colour >> 16) & 255) / 255.f,
                          (colour >> 24) / 255.f};
  material.setParameterCvt(material.Renderer->getParameterID("tint"), 0u, strova::video::ESPVT_FLOAT4, value);
}

// A mesh of one buffer of triangles (x, y, z per vertex, three vertices a triangle) in a
// static driver buffer, drawn with material; its box holds every position.
inline boost::intrusive_ptr<CTestMesh> positionsMesh(strova::video::IVideoDriver* driver,
                                                     const std::vector<float>& positions,
                                                     const boost::intrusive_ptr<strova::video::CMaterial>& material) {
  using namespace strova::video;
  const unsigned int bytes = static_cast<unsigned int>(positions.size() * sizeof(float));
  unsigned char* data = new unsigned char[bytes];
  std::memcpy(data, positions.data(), bytes);
  SVertexStream s;
  s.Buffer = driver->createBuffer(EBT_VERTEX, EBU_STATIC, bytes, data, true);
  s.Attribute = EVA_POSITION;
  s.ValueType = EVAVT_FLOAT;
  s.ComponentCount = 3;
  s.Stride = 12;
  const unsigned int count = static_cast<unsigned int>(positions.size() / 3);
  boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::allocate(count, 1u << EVA_POSITION, 0, 1, &s, nullptr);
  CPrimitiveStream primitives;
  primitives.IndexType = EIT_NONE;
  primitives.PrimitiveType = EPT_TRIANGLES;
  primitives.IndexCount = count;
  primitives.VertexEnd = count;
  boost::intrusive_ptr<CTestMesh> mesh = new CTestMesh();
  mesh->addBuffer(new strova::scene::CMeshBuffer(streams, primitives, 0), material);
  mesh->Box.reset(positions[0], positions[1], positions[2]);
  for (size_t i = 3; i + 2 < positions.size(); i += 3)
    mesh->Box.addInternalPoint(positions[i], positions[i + 1], positions[i + 2]);
  return mesh;
}

// The engine's view: glm's right-handed look-at with its third row negated.
inline glm::mat4 engineView(const glm::vec3& eye, const glm::vec3& target) {
  glm::mat4 m = glm::lookAtRH(eye, target, glm::vec3(0, 1, 0));
  for (int c = 0; c < 4; ++c) m[c][2] = -m[c][2];
  return m;
}

// Where a view-projection puts a world point on a width x height screen, in pixels from
// the top left.
inline glm::vec2 projectToScreen(const glm::mat4& viewProjection, const glm::vec3& p, int width, int height) {
  const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
  return glm::vec2((clip.x / clip.w + 1.0f) * 0.5f * width, (1.0f - clip.y / clip.w) * 0.5f * height);
}

// One frame of the run loop: events and tasks, animation, the scene cleared by clearMask
// and drawn by drawAll, the present. Answers whether the device still runs.
inline bool runAndDrawFrame(strova::IDevice* device, strova::scene::CSceneManager* smgr,
                            strova::video::IVideoDriver* driver, int clearMask) {
  const bool running = device->run();
  smgr->update(16.0f, false);
  driver->beginScene();
  driver->clearBuffers(clearMask);
  smgr->drawAll(static_cast<strova::scene::ISceneNode*>(nullptr));
  driver->endScene();
  return running;
}

// One frame drawn straight by the scene manager, without the run loop: the timer ticks,
// colour and depth are cleared and drawAll draws the scene.
inline void drawSceneFrame(strova::scene::CSceneManager* smgr, strova::video::IVideoDriver* driver) {
  strova::os::Timer::tick();
  driver->beginScene();
  driver->clearBuffers(3);
  smgr->drawAll(static_cast<strova::scene::ISceneNode*>(nullptr));
  driver->endScene();
}

}  // namespace kestrtest

// A recording stand-in for the binary scene files behind the material renderer manager:
// named files that hold named effects. Opening counts, and constructing an effect builds a
// renderer of that name through the manager's builder (one technique per entry of the
// effect's technique list, each with one pass of the given shader), or gives the one
// registered under that name already, as the scene loader does.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "video/material/CMaterialRendererManager.h"
#include "video/material/ColladaDatabaseHooks.h"

namespace strova {
namespace video {
namespace test {

// The double's database, handed out as the loader's opaque database pointer.
struct SDatabaseDouble {
  std::string File;
};

class ColladaDatabaseDouble {
 public:
  struct SEffect {
    std::vector<std::string> Techniques;
  };

  ColladaDatabaseDouble(CMaterialRendererManager& manager, const boost::intrusive_ptr<IShader>& shader)
      : m_manager(manager), m_shader(shader) {
    current() = this;
    detail::SColladaDatabaseHooks& hooks = detail::colladaDatabaseHooks();
    hooks.open = &open;
    hooks.constructEffect = &construct;
    hooks.close = &close;
  }
  ~ColladaDatabaseDouble() {
    detail::resetColladaDatabaseHooks();
    current() = nullptr;
  }

  // A file of effects, each with its techniques ("BaseTechnique" when none are given).
  void addEffect(const std::string& file, const std::string& effect, std::vector<std::string> techniques = {}) {
    if (techniques.empty()) techniques.push_back("BaseTechnique");
    m_files[file][effect].Techniques = techniques;
  }
  void addFile(const std::string& file) { m_files[file]; }

  std::vector<std::string> Opened;
  std::vector<std::string> Constructed;
  int Closed = 0;
  int Factories = 0;  // opens that named a factory

 private:
  static ColladaDatabaseDouble*& current() {
    static ColladaDatabaseDouble* instance = nullptr;
    return instance;
  }
  static collada::CColladaDatabase* open(const char* file, collada::CColladaFactory* factory) {
    ColladaDatabaseDouble& d = *current();
    d.Opened.push_back(file);
    if (factory) ++d.Factories;
    if (!d.m_files.count(file)) return nullptr;
    SDatabaseDouble* database = new SDatabaseDouble;
    database->File = file;
    return reinterpret_cast<collada::CColladaDatabase*>(database);
  }
  static void close(collada::CColladaDatabase* database) {
    ++current()->Closed;
    delete reinterpret_cast<SDatabaseDouble*>(database);
  }
  static boost::intrusive_ptr<CMaterialRenderer> construct(collada::CColladaDatabase* database, IVideoDriver*,
                                                           const char* name, scene::ISceneNode*) {
    ColladaDatabaseDouble& d = *current();
    const std::map<std::string, SEffect>& effects = d.m_files[reinterpret_cast<SDatabaseDouble*>(database)->File];
    std::map<std::string, SEffect>::const_iterator effect = effects.find(name);
    if (effect == effects.end()) return nullptr;
    d.Constructed.push_back(name);
    CMaterialRendererManager& m = d.m_manager;
    const uint16_t registered = m.getMaterialRenderers().getId(name);
    if (registered != 0xffff) return m.getMaterialRenderers().get(registered);
    m.beginMaterialRenderer(name, true);
    for (const std::string& technique : effect->second.Techniques) {
      m.beginTechnique(technique.c_str(), true);
      m.addRenderPass(d.m_shader, detail::renderpass::SRenderState());
      m.endTechnique(true, 0);
    }
    return m.getMaterialRenderers().get(m.endMaterialRenderer());
  }

  CMaterialRendererManager& m_manager;
  boost::intrusive_ptr<IShader> m_shader;
  std::map<std::string, std::map<std::string, SEffect>> m_files;
};

}  // namespace test
}  // namespace video
}  // namespace strova

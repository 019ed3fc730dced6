// The registry of a driver's shaders, and the reading and writing of shader description
// files (".shd").
//
// Every driver owns one manager, created before the driver and handed to its constructor,
// which calls init. Shaders are found by name or 16-bit id, created once and shared,
// released together when unused (removeUnusedShaders), told to drop their GPU objects
// when the driver tears its implementation data down (clearDriverSpecificResources), and
// walked by the driver to rebuild every program after a context loss.
//
//   manager->init(driver, true);                 // shader directory = working directory
//   manager->addShader(shader);                  // under the shader's own name
//   manager->serializeShader(shader, "water");   // <shader directory>/water.shd
//   manager->loadShader("water.shd");            // from the search paths
//
// Shader description files are XML attribute files of the tree that IShader writes and
// reads. Paths are composed in 250 bytes; a longer one fails. No locks: render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/SAllocator.h"
#include "core/SIDedCollection.h"
#include "video/shader/IBatchBaker.h"
#include "video/shader/IShader.h"

namespace strova {
namespace video {

class IVideoDriver;

namespace detail {
namespace shadermanager {
// Kept with each shader's name: its batch baker, made on first request.
struct SShaderProperties {
  boost::intrusive_ptr<IBatchBaker> BatchBaker;
};
}  // namespace shadermanager
}  // namespace detail

class IShaderManager {
 public:
  typedef core::detail::SIDedCollection<boost::intrusive_ptr<IShader>, unsigned short, false,
                                        detail::shadermanager::SShaderProperties>
      TShaderCollection;

  // Size of the buffer in which file paths are composed (the path must fit with its zero).
  static const int PathBufferSize = 250;

  IShaderManager();
  virtual ~IShaderManager();

  // Stores the driver and copies its file system's working directory into the shader
  // directory; with the flag, adds that directory to the search paths.
  virtual void init(IVideoDriver* driver, bool addWorkingDirectory);
  // Drops every shader that only the registry holds; returns how many.
  virtual unsigned int removeUnusedShaders();
  virtual void clearDriverSpecificResources();
  // A new shader of the driver's kind with id 0.
  virtual boost::intrusive_ptr<IShader> createEmptyShader(const char* name) = 0;
  // The shader of the pink wireframe fallback, made by the back end's own kind of shader;
  // null for a manager that has none (the default).
  virtual boost::intrusive_ptr<IShader> createPinkWireFrameShader();
  // The batch baker for a shader: a new generic baker (defined with it in the material
  // layer); a manager may supply its own kind.
  virtual boost::intrusive_ptr<IBatchBaker> createBatchBaker(const IShader* shader) const;

  // Nothing changes when an equal path is listed already.
  void addShaderSearchPath(const char* path, bool front);
  // Under the shader's own name (borrowed: the registry holds the shader, so the name
  // outlives the entry); false when the name is taken or the shader is null.
  bool addShader(const boost::intrusive_ptr<IShader>& shader);
  // Under a copy of name that the registry owns.
  bool addShader(const char* name, const boost::intrusive_ptr<IShader>& shader);

  // Reads "<search path>/<fileName>" (fileName must end in ".shd"; the last search path
  // that holds it wins) into a new shader and registers it. False when no file, no shader,
  // a name already registered or an unreadable file.
  bool loadShader(const char* fileName);
  // Writes "<shader directory>/<name>.shd" (name may carry the extension already).
  bool serializeShader(const boost::intrusive_ptr<IShader>& shader, const char* name);

  boost::intrusive_ptr<IShader> getShader(const char* name) const;
  boost::intrusive_ptr<IShader> getShader(unsigned short id) const { return m_shaders.get(id); }
  TShaderCollection& getShaderCollection() { return m_shaders; }
  const TShaderCollection& getShaderCollection() const { return m_shaders; }
  IVideoDriver* getVideoDriver() const { return m_driver; }
  const core::vector<core::stringc>& getShaderSearchPaths() const { return m_searchPaths; }
  const core::stringc& getShaderDirectory() const { return m_shaderDirectory; }

 protected:
  TShaderCollection m_shaders;
  IVideoDriver* m_driver;
  core::vector<core::stringc> m_searchPaths;
  core::stringc m_shaderDirectory;
};

}  // namespace video
}  // namespace strova

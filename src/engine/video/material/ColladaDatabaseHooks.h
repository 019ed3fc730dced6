// Where the material renderer manager reaches the binary scene files, whose loader (the
// Collada database and its effect construction) is built above the materials.
//
// The manager opens "./DefaultEffects.bdae" for the built-in renderers and the effect
// files that technique maps name by "url", asks the database to construct an effect by
// name (the database builds the renderer through the manager's builder, which registers
// it) and closes the database again. The asset loader fills the entries when it is linked
// in; while an entry is null no file opens, so no effect is built.
//
//   CColladaDatabase* db = hooks.open("./DefaultEffects.bdae", nullptr);  // null: unreadable
//   r = hooks.constructEffect(db, driver, "Unlit Textured Blend", nullptr);
//   hooks.close(db);
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace strova {
namespace collada {
class CColladaDatabase;
class CColladaFactory;
}  // namespace collada
namespace io {
class IReadFile;
}  // namespace io
namespace scene {
class ISceneNode;
}  // namespace scene

namespace video {

class CMaterial;
class CMaterialRenderer;
class IVideoDriver;

namespace detail {

struct SColladaDatabaseHooks {
  // CColladaDatabase(file name, factory); a null factory stands for the loader's
  // CColladaDatabase::DefaultFactory. Null when the file cannot be read.
  collada::CColladaDatabase* (*open)(const char* fileName, collada::CColladaFactory* factory);
  // CColladaDatabase::constructEffect(driver, effect name, root node or null): the
  // registered renderer of the effect, or null when the effect cannot be built.
  boost::intrusive_ptr<CMaterialRenderer> (*constructEffect)(collada::CColladaDatabase* database,
                                                             IVideoDriver* driver, const char* effectName,
                                                             scene::ISceneNode* root);
  // Destroys a database that open gave.
  void (*close)(collada::CColladaDatabase* database);
  // The name of the first loaded scene file (in the file cache's order of names) that has
  // an effect of this name, or null.
  const char* (*effectFileName)(const char* effectName);
  // CColladaDatabase(read file, factory) over an open scene file (a zip member, say); the
  // file is read whole before this returns. A null factory stands for the default one.
  // Null when the file cannot be read.
  collada::CColladaDatabase* (*openFile)(io::IReadFile* file, collada::CColladaFactory* factory);
  // CColladaDatabase::constructMaterial(driver, material index, root node or null): a new
  // material, or null when the file has no such material or it cannot be built.
  boost::intrusive_ptr<CMaterial> (*constructMaterial)(collada::CColladaDatabase* database, IVideoDriver* driver,
                                                       int index, scene::ISceneNode* root);
};

SColladaDatabaseHooks& colladaDatabaseHooks();
// For tests: every entry back to null.
void resetColladaDatabaseHooks();

// The three steps with null entries treated as "no file".
collada::CColladaDatabase* openColladaDatabase(const char* fileName, collada::CColladaFactory* factory);
boost::intrusive_ptr<CMaterialRenderer> constructColladaEffect(collada::CColladaDatabase* database,
                                                               IVideoDriver* driver, const char* effectName,
                                                               scene::ISceneNode* root);
void closeColladaDatabase(collada::CColladaDatabase* database);
collada::CColladaDatabase* openColladaDatabase(io::IReadFile* file, collada::CColladaFactory* factory);
boost::intrusive_ptr<CMaterial> constructColladaMaterial(collada::CColladaDatabase* database, IVideoDriver* driver,
                                                         int index, scene::ISceneNode* root);
// The empty text when no loaded file has the effect.
const char* colladaEffectFileName(const char* effectName);

}  // namespace detail
}  // namespace video
}  // namespace strova

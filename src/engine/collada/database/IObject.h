// What every object built from a scene file carries: an id or name and a database handle
// that keeps the file loaded while the object lives.
#pragma once

#include "collada/database/CColladaDatabase.h"
#include "core/SAllocator.h"

namespace strova {
namespace collada {

class IObject {
 public:
  explicit IObject(const CColladaDatabase& database) : Database(database) {}
  IObject(const CColladaDatabase& database, const char* id) : Id(id ? id : ""), Database(database) {}

  const CColladaDatabase& getDatabase() const { return Database; }

 protected:
  core::stringc Id;
  CColladaDatabase Database;
};

}  // namespace collada
}  // namespace strova

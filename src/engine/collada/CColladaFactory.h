// The overridable object factory through which database handles turn records into engine
// objects. The game installs a subclass; CColladaDatabase::DefaultFactory serves handles
// made without one. Its operations come with the builders that call them.
#pragma once

namespace strova {
namespace collada {

class CColladaFactory {
 public:
  virtual ~CColladaFactory() = default;
};

}  // namespace collada
}  // namespace strova

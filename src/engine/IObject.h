// Empty base of scene objects: no fields, no virtual operations.
#pragma once

namespace strova {

class IObject {
 public:
  IObject() {}
  ~IObject() {}
};

}  // namespace strova

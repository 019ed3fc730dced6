// Fills an attribute set from some stored form (XML attribute files: CXMLAttributesReader).
#pragma once

namespace strova {
namespace io {

class IAttributes;

class IAttributesReader {
 public:
  virtual ~IAttributesReader() {}
  virtual bool read(IAttributes* attributes) = 0;
};

}  // namespace io
}  // namespace strova

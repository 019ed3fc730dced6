// Stores an attribute set in some form (XML attribute files: CXMLAttributesWriter).
#pragma once

namespace strova {
namespace io {

class IAttributes;

class IAttributesWriter {
 public:
  virtual ~IAttributesWriter() {}
  virtual bool write(IAttributes* attributes) = 0;
};

}  // namespace io
}  // namespace strova

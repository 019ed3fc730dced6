// An image record of a scene file with its texture, kept together with a database handle
// so that the file stays loaded while the image is used.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/ResRecord.h"
#include "video/ITexture.h"

namespace strova {
namespace collada {

class CImage : public IReferenceCounted {
 public:
  CImage(const char* id, const CColladaDatabase& database, const boost::intrusive_ptr<video::ITexture>& texture,
         const res::Record& image)
      : IReferenceCounted(1), Id(id), Database(database), Texture(texture), Image(image) {}

  const char* getId() const { return Id; }
  const CColladaDatabase& getDatabase() const { return Database; }
  const boost::intrusive_ptr<video::ITexture>& getTexture() const { return Texture; }
  const res::Record& getImage() const { return Image; }

 private:
  const char* Id;
  CColladaDatabase Database;
  boost::intrusive_ptr<video::ITexture> Texture;
  res::Record Image;
};

}  // namespace collada
}  // namespace strova

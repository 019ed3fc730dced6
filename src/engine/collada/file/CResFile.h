// One loaded binary scene file, shared by every database handle that reads it and keyed
// in the resource file manager by its absolute path.
//
// A file wholly in memory may be relocated where it lies (the read file is then held);
// otherwise it is read through the manager's getReadFile (a zip archive's entry, or the
// file itself) into an image of its own. A file that does not load says so through
// isLoaded() and is never handed out.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "collada/file/ResFile.h"
#include "collada/file/ResRecord.h"
#include "core/SAllocator.h"
#include "io/IReadFile.h"
#include "video/IBuffer.h"

namespace strova {
namespace collada {

class CResFile : public IReferenceCounted {
 public:
  CResFile(const char* name, io::IReadFile* file, bool inPlace);
  ~CResFile() override;

  bool isLoaded() const { return Data.isLoaded(); }
  const core::stringc& getName() const { return Name; }
  res::File& getFile() { return Data; }
  res::Record getRoot() { return Data.getRoot(); }

  // Lets go of the runtime objects the records hold (textures, maps, buffers).
  void releaseObjects();
  // Drops a buffer reference; a buffer others still hold is first detached from the
  // file's memory.
  void releaseBuffer(boost::intrusive_ptr<video::IBuffer>& buffer);
  // Makes a buffer independent of the file's memory (video memory only, or a private copy).
  void releaseRemovableBuffer(boost::intrusive_ptr<video::IBuffer>& buffer);
  // Frees segment memory once its data lives in buffers: bit 0 geometries, bit 1 skins.
  void releaseRemovableBuffer(uint8_t mask);

 private:
  io::IReadFile* ReadFile;  // held while relocated in place
  core::stringc Name;
  res::File Data;
};

}  // namespace collada
}  // namespace strova

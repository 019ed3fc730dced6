// The game's texture factory for the image records of scene files: the file name is
// rewritten for the device (2-bit PVRTC on low-resolution platforms), low-resolution and
// NOMIPMAP-stripped variants are tried first, texture names are upper-cased, a car body
// reflection uses its fixed variant, and every texture found gets the game's sampling.
//
//   CustomResFactory factory;                             // the hub's
//   CResFileManager::Inst->setResFactory(&factory);       // right after the device exists
//
// Candidates are looked up as the asset layer does: the texture registered under the
// texture name, else the file next to the scene file, as given, or stored inside it.
// Not here: textures loaded by name outside scene files.
#pragma once

#include <string>
#include <vector>

#include "collada/file/CResFactory.h"

class CustomResFactory : public strova::collada::CResFactory {
 public:
  ~CustomResFactory() override {}
  boost::intrusive_ptr<strova::video::ITexture> getTexture(strova::collada::CResFile* file,
                                                           const strova::core::stringc& dir,
                                                           strova::io::IReadFile* readFile,
                                                           strova::video::CTextureManager* textures,
                                                           const strova::res::Record& image) override;

  // One look-up: the file name and the texture name it is registered under.
  struct SCandidate {
    std::string file;
    std::string name;
  };
  // The look-ups of a stored file name, in order, under the current settings: the
  // variants, then the final look-up, whose miss is the answer.
  static std::vector<SCandidate> Candidates(const std::string& stored);
};

// The game's sampling: LOD bias -2, linear magnification, trilinear minification when the
// texture has mip levels, anisotropy 4; each written only when it differs.
void setup_tex(const boost::intrusive_ptr<strova::video::ITexture>& texture);

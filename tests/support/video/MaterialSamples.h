// A small set of material objects for fuzz targets and their seeds: a renderer of two
// techniques over a table shader, with a colour, a float array, a matrix and a texture
// parameter; a material of it; a global parameter manager with the driver's fog set.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "CRecordingVideoDriver.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/CLight.h"
#include "video/material/CMaterial.h"

namespace kestr {
namespace test {

struct SMaterialSamples {
  SMaterialSamples();
  ~SMaterialSamples();
  CRecordingVideoDriver Driver;
  strova::video::CGlobalMaterialParameterManager* Globals;
  boost::intrusive_ptr<strova::video::CMaterialRenderer> Renderer;
  boost::intrusive_ptr<strova::video::CMaterial> Material;
  boost::intrusive_ptr<strova::video::CLight> Light;
};

}  // namespace test
}  // namespace kestr

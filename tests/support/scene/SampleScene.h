// The sample XML scene of the shipped data: a root with its attributes, a group of mesh
// nodes and a camera, saved by a scene manager over the null driver with the node kinds
// built so far (CTestSceneNodeFactory). The bytes are the saved UTF-32 document.
#pragma once

#include <vector>

namespace kestrtest {

std::vector<unsigned char> sampleSceneXml();

}  // namespace kestrtest

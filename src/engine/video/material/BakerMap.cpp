#include "video/material/BakerMap.h"

namespace strova {

TBakerMap BakerMap;

}  // namespace strova

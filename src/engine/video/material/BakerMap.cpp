#include "video/BakerMap.h"

namespace strova {

TBakerMap BakerMap;

}  // namespace strova

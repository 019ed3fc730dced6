// The engine-wide cache of batch bakers by an unsigned 32-bit key. Batching fills it; the
// material renderer manager empties it when it removes every batch baker, and it is
// destroyed at exit. No lock: the render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <functional>
#include <map>

#include "core/SAllocator.h"
#include "video/shader/IBatchBaker.h"

namespace strova {

typedef std::map<uint32_t, boost::intrusive_ptr<video::IBatchBaker>, std::less<uint32_t>,
                 core::SAllocator<std::pair<const uint32_t, boost::intrusive_ptr<video::IBatchBaker>>>>
    TBakerMap;

extern TBakerMap BakerMap;

}  // namespace strova

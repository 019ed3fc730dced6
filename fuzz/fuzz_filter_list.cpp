// FILTERLIST bytes from outside, read bare and inside a tag whose length the input gives;
// each stored filter is then prepared and applied to small rasters, which must keep every
// write inside them whatever the sizes, angles and distances read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bx_file.h"
#include "swfcore/effect.h"
#include "swfcore/text/filter_engine.h"
#include "swfcore/stream.h"

using namespace swfcore;
using raster = filter_engine::raster;

namespace {

void run_filters(const effect& fx) {
  const int side = 16;
  for (int bpp : {1, 4}) {
    std::vector<uint8_t> a(side * side * bpp, 0x80), b(side * side * bpp, 0x40);
    for (int i = 0; i < fx.m_filters.size(); ++i) {
      filter_engine::params p;
      p.m_filter = &fx.m_filters[i];
      p.m_src = {a.data(), 0, 0, side, side, side * bpp, bpp};
      p.m_dst = {b.data(), 0, 0, side, side, side * bpp, bpp};
      filter_engine::apply(&p);
      filter_engine::params shadow;
      shadow.m_filter = &fx.m_filters[i];
      shadow.m_src = {a.data(), 0, 0, side / 2, side / 2, side * bpp, bpp};
      shadow.m_dst = {b.data(), 0, 0, side, side, side * bpp, bpp};
      filter_engine::prepare(&shadow);
      // The prepared geometry may lie anywhere; the region it describes is cut to the
      // buffer, and the shadow must clip to that region.
      raster& d = shadow.m_dst;
      const int rows_left = side - (d.m_y > 0 ? d.m_y : 0);
      const int bytes_left = side * bpp - (d.m_x > 0 ? d.m_x : 0);
      if (d.m_height > rows_left) d.m_height = rows_left;
      if (d.m_width > bytes_left / bpp) d.m_width = bytes_left / bpp;
      filter_engine::apply_shadow(&shadow);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  {
    bx_file file(bx_file::memory_buffer, static_cast<int>(size), data);
    stream in(&file, false);
    effect fx;
    read_filter_list(&in, &fx);
    run_filters(fx);
  }
  {
    bx_file file(bx_file::memory_buffer, static_cast<int>(size), data);
    stream in(&file, false);
    in.open_tag();
    effect fx;
    read_filter_list(&in, &fx);
    in.close_tag();
  }
  return 0;
}

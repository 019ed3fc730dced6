// Image helpers: box-filter mip reduction in place and an uncompressed 32-bit TGA writer.
#pragma once

#include "base/image.h"

namespace swfcore {

class bx_file;

// Halves the image in place (each size at least 1). Pixels are averaged over 2 × 2 blocks
// only when both sizes are even; otherwise they are left as they are.
void make_next_miplevel(image_rgb* image);
void make_next_miplevel(image_rgba* image);

// An 18-byte header, then blue, green, red, alpha per pixel from the bottom row up.
void write_tga(bx_file* out, image_rgba* image);

}  // namespace swfcore

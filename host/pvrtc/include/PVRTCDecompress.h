// Software decoder of PVRTC1 images, 2 and 4 bits per pixel: the platform decompressor that
// the engine's pixel conversion calls on devices whose GPU cannot sample PVRTC.
//
//   PVRTCDecompress(blocks, 0, 256, 256, rgba);   // 4 bpp: 256 * 256 * 4 bytes out, R, G, B, A
//   PVRTCDecompress(blocks, 1, 128, 64, rgba);    // 2 bpp
//
// The blocks are 64-bit words in Morton (twiddled) order, each a 32-bit modulation word
// followed by a 32-bit colour word, both little-endian. An image is decoded as if it were
// at least 8 x 8 (4 bpp) or 16 x 8 (2 bpp) pixels, the smallest size with 2 x 2 blocks, so
// the compressed data always holds at least 32 bytes; the output holds width x height
// pixels. The data holds max(32, 8 x ceil(width / block width) x ceil(height / 4)) bytes;
// blocks are read for floor(width / block width) x floor(height / block height) blocks of
// the padded size, and a block that would lie beyond the data (a size other than a power
// of two, or one dimension below the minimum) reads as an all-zero block.
//
// Not here: encoding, PVRTC2, and any check of the data's length, which the caller sizes.
#pragma once

void PVRTCDecompress(const void* compressedData, int do2bitMode, int width, int height, unsigned char* resultImage);

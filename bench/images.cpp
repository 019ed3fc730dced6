// Image conversion, PVRTC decoding and PNG loading against their references in the same run:
// a 2048 x 2048 same-format convert, BGRA -> RGBA and 565 -> RGBA8 against memcpy of the same
// bytes; a 1024 x 1024 PVRTC 4-bpp decode against memcpy of its output; the engine's PNG
// loader against libpng driven directly on the same file; the engine's JPEG loader against
// libjpeg decoding the same file from memory. Prints each median ratio with its goal.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "PVRTCDecompress.h"
#include "BenchRatio.h"
#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "video/image/CImage.h"
#include "video/image/CImageLoaderPNG.h"
#include "video/texture/CTextureManager.h"
#include "video/image/IImageWriter.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

using namespace strova;
using namespace strova::video;

namespace {

// At four bytes a pixel a square of this side is 16,777,216 bytes, and at two bytes (565) half of
// that.
const uint32_t Side = 2048;

// Pseudo-random bytes from a fixed seed, so every run works on the same input. The 32-bit state
// wraps modulo 2^32 by unsigned arithmetic.
std::vector<unsigned char> noise(size_t n) {
  std::vector<unsigned char> v(n);
  uint32_t x = 12345;
  for (auto& b : v) {
    x = x * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat quickly: the lowest
    // one just alternates. The first step gives x = 87628868, hence the byte 5.
    b = static_cast<unsigned char>(x >> 24);
  }
  return v;
}

// Both buffers are allocated and filled before the loop, so only the conversion is timed. They are
// sized for tightly packed rows, with no room for padding.
void convertCase(benchmark::State& state, E_PIXEL_FORMAT from, E_PIXEL_FORMAT to) {
  const std::vector<unsigned char> src = noise(size_t(Side) * Side * pixel_format::getSize(from));
  std::vector<unsigned char> dst(size_t(Side) * Side * pixel_format::getSize(to));
  for (auto _ : state) {
    pixel_format::convert(from, src.data(), 0, to, dst.data(), 0, Side, Side, false);
    // Nothing reads dst afterwards. Exposing its pointer and then clobbering memory forces the
    // stores to happen; without the pair the compiler could drop work it can see through.
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  // Throughput counts bytes written, not read, which keeps the 565 case comparable with a memcpy
  // of the same output size.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dst.size()));
}

void memcpyCase(benchmark::State& state, size_t bytes) {
  const std::vector<unsigned char> src = noise(bytes);
  std::vector<unsigned char> dst(bytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_ConvertSameFormat(benchmark::State& state) { convertCase(state, EPF_R8G8B8A8, EPF_R8G8B8A8); }
void BM_ConvertBGRAtoRGBA(benchmark::State& state) { convertCase(state, EPF_B8G8R8A8, EPF_R8G8B8A8); }
void BM_Convert565toRGBA8(benchmark::State& state) { convertCase(state, EPF_R5G6B5, EPF_R8G8B8A8); }
void BM_MemcpyRGBA2048(benchmark::State& state) { memcpyCase(state, size_t(Side) * Side * 4); }

void BM_PVRTC4Decode1024(benchmark::State& state) {
  // Four bits a pixel is half a byte, so 1024 x 1024 pixels take 524,288 bytes of input and expand
  // to 4,194,304 bytes of RGBA.
  const std::vector<unsigned char> blocks = noise(1024 * 1024 / 2);
  std::vector<unsigned char> out(1024 * 1024 * 4);
  for (auto _ : state) {
    PVRTCDecompress(blocks.data(), 0, 1024, 1024, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
void BM_MemcpyRGBA1024(benchmark::State& state) { memcpyCase(state, 1024 * 1024 * 4); }

// A 512 x 512 RGBA PNG of smooth content, written by the engine's writer.
const std::vector<unsigned char>& pngFile() {
  // Built once, on the first call. The benchmarks fetch the reference before their loops, so
  // encoding is never timed and both PNG readers decode identical bytes.
  static const std::vector<unsigned char> file = [] {
    boost::intrusive_ptr<CImage> image(new CImage(EPF_R8G8B8A8, core::dimension2d<int>(512, 512)));
    unsigned char* p = static_cast<unsigned char*>(image->getData());
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) {
        // Assumes rows of exactly 512 * 4 bytes: pixel x = 3, y = 2 starts at byte (2 * 512 + 3) *
        // 4 = 4108.
        unsigned char* q = p + (y * 512 + x) * 4;
        q[0] = static_cast<unsigned char>(x / 2);
        q[1] = static_cast<unsigned char>(y / 2);
        q[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
        q[3] = 255;
      }
    io::CMemoryWriteFile* out = new io::CMemoryWriteFile(1 << 20);
    IImageWriter* writer = createImageWriterPNG();
    writer->writeImage(out, image, 0);
    writer->drop();
    // The bytes are copied while the write file is still held, since its buffer must not be used
    // after the drop.
    std::vector<unsigned char> bytes(out->getBuffer(), out->getBuffer() + out->getBufferSize());
    out->drop();
    return bytes;
  }();
  return file;
}

void BM_LoadImagePNG(benchmark::State& state) {
  const std::vector<unsigned char>& file = pngFile();
  // The texture manager's own way in: the loader chosen by content, then its decoding.
  CTextureManager manager(nullptr);
  for (auto _ : state) {
    // A new file object for each pass makes every load start at the beginning of the data. Its
    // creation and drop are timed, as the libpng setup and teardown are in the reference.
    io::IReadFile* f = io::createMemoryReadFile(file.data(), long(file.size()), "bench.png", false);
    boost::intrusive_ptr<CImage> image = manager.createImageFromFile(f);
    benchmark::DoNotOptimize(image.get());
    f->drop();
  }
}

// Read cursor over a PNG in memory; it does not own the data. pos never exceeds size, so size -
// pos cannot wrap.
struct SPngSource {
  const unsigned char* data;
  size_t size, pos;
};

// libpng's read callback has to deliver exactly the requested length or not return. On short data
// png_error jumps back to the setjmp in BM_LibpngDirect, so the copy below it is not reached.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  SPngSource* s = static_cast<SPngSource*>(png_get_io_ptr(png));
  if (s->size - s->pos < length) png_error(png, "short");
  std::memcpy(out, s->data + s->pos, length);
  s->pos += length;
}

void BM_LibpngDirect(benchmark::State& state) {
  const std::vector<unsigned char>& file = pngFile();
  for (auto _ : state) {
    // Recreated for each pass so that reading restarts at position 0. libpng keeps only a pointer
    // to it, so it has to outlive the read calls.
    SPngSource source = {file.data(), file.size(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_read_struct(&png, &info, nullptr);
      continue;
    }
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // No transformations are requested, so the rows keep the file's own layout. This call settles
    // the row size and has to come before png_get_rowbytes: 512 RGBA pixels of 8 bits give 2048
    // bytes a row.
    png_read_update_info(png, info);
    std::vector<unsigned char> pixels(size_t(png_get_rowbytes(png, info)) * h);
    std::vector<png_bytep> rows(h);
    // png_read_image wants one pointer per row; all of them point into the single pixel block.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + y * png_get_rowbytes(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
    (void)w;
  }
}

// A 512 x 512 RGB JPEG of smooth content (quality 90), written with libjpeg.
const std::vector<unsigned char>& jpegFile() {
  static const std::vector<unsigned char> file = [] {
    const int side = 512;
    std::vector<unsigned char> rgb(size_t(side) * side * 3);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        unsigned char* q = &rgb[(size_t(y) * side + x) * 3];
        q[0] = static_cast<unsigned char>(x / 2);
        q[1] = static_cast<unsigned char>(y / 2);
        // The largest sum is 511 + 511 = 1022, and 1022 / 4 = 255, so the gradient fits a byte
        // without wrapping.
        q[2] = static_cast<unsigned char>((x + y) / 4);
      }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so the calls below have no
    // failure checks.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // A null buffer with size 0 makes libjpeg allocate and grow the output itself. Both variables
    // are final only after jpeg_finish_compress, and the caller then frees the buffer.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = side;
    cinfo.image_height = side;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset the quality, so
    // jpeg_set_quality has to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg advances next_scanline itself, here by one row a call.
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * side * 3];
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<unsigned char> bytes(out, out + outSize);
    std::free(out);
    return bytes;
  }();
  return file;
}

void BM_LoadImageJPEG(benchmark::State& state) {
  const std::vector<unsigned char>& file = jpegFile();
  CTextureManager manager(nullptr);
  for (auto _ : state) {
    io::IReadFile* f = io::createMemoryReadFile(file.data(), long(file.size()), "bench.jpg", false);
    boost::intrusive_ptr<CImage> image = manager.createImageFromFile(f);
    // A failed load would otherwise count as a very fast one and spoil the ratio. The file is
    // dropped here too, because the break skips the drop at the end of the loop.
    if (!image) {
      f->drop();
      state.SkipWithError("the engine did not load the JPEG");
      break;
    }
    benchmark::DoNotOptimize(image.get());
    f->drop();
  }
}

void BM_LibjpegDirect(benchmark::State& state) {
  const std::vector<unsigned char>& file = jpegFile();
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // The output dimensions are valid only after jpeg_start_decompress. For this RGB file the
    // stride is 512 * 3 = 1536 bytes.
    const size_t stride = size_t(cinfo.output_width) * cinfo.output_components;
    std::vector<unsigned char> pixels(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = &pixels[stride * cinfo.output_scanline];
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // All scanlines have to be read before this call; finishing early is an error in libjpeg.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.data());
  }
}

// These names reappear as strings in main's ratio table, so renaming a benchmark means changing
// both places.
BENCHMARK(BM_ConvertSameFormat);
BENCHMARK(BM_ConvertBGRAtoRGBA);
BENCHMARK(BM_Convert565toRGBA8);
BENCHMARK(BM_MemcpyRGBA2048);
BENCHMARK(BM_PVRTC4Decode1024);
BENCHMARK(BM_MemcpyRGBA1024);
BENCHMARK(BM_LoadImagePNG);
BENCHMARK(BM_LibpngDirect);
BENCHMARK(BM_LoadImageJPEG);
BENCHMARK(BM_LibjpegDirect);

}  // namespace

int main(int argc, char** argv) {
  // Only the 565 conversion has a goal; the other ratios are for comparison.
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_ConvertSameFormat", "BM_MemcpyRGBA2048", 0},
                                          {"BM_ConvertBGRAtoRGBA", "BM_MemcpyRGBA2048", 0},
                                          {"BM_Convert565toRGBA8", "BM_MemcpyRGBA2048", 3.0},
                                          {"BM_PVRTC4Decode1024", "BM_MemcpyRGBA1024", 0},
                                          {"BM_LoadImagePNG", "BM_LibpngDirect", 0},
                                          {"BM_LoadImageJPEG", "BM_LibjpegDirect", 0}});
}

/*
 * Checks two halves of the filter code: the reader that turns a FILTERLIST into an effect, and the
 * engine that blurs, shadows, blends, copies and clears rasters. List tests build bytes with a
 * writer, pass them through ReadList and look at both the filters kept and the position where
 * reading stopped. Engine tests wrap vectors they own in rasters, run an operation in place and
 * compare the vectors with values worked out by hand or with a numpy model run as a child process.
 * The model is given the destination as it was before the operation, so tests that change it in
 * place copy it first. The numpy comparisons are skipped when numpy cannot be imported.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/bx_file.h"
#include "support/SwfFilterWriter.h"
#include "swfcore/effect.h"
#include "swfcore/text/filter_engine.h"
#include "swfcore/stream.h"

using namespace swfcore;
using kestrtest::SwfBitWriter;
using raster = filter_engine::raster;

namespace {

// Reads one FILTERLIST from the bytes; position is where the reader stopped.
struct ReadList {
  // The bytes are copied into the member first and the file is opened over that copy, so the
  // memory outlives both the file and the stream. No tag is opened, so position counts from the
  // start of the list, its count byte included.
  explicit ReadList(const std::vector<unsigned char>& data) : bytes(data) {
    bx_file file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
    stream in(&file, false);
    read_filter_list(&in, &fx);
    position = in.get_position();
  }
  std::vector<unsigned char> bytes;
  effect fx;
  int position = 0;
};

// The raster points into the caller's vector, which must outlive it and must not be resized
// meanwhile. Sizes are in bytes: bpp is 1 or 4 here, and a pitch of 0 means rows packed without
// padding, so 7 pixels of 4 bytes give a pitch of 28.
raster make_raster(std::vector<uint8_t>& pixels, int width, int height, int bpp, int pitch = 0) {
  raster r;
  r.m_data = pixels.data();
  r.m_width = width;
  r.m_height = height;
  r.m_bpp = bpp;
  r.m_pitch = pitch ? pitch : width * bpp;
  return r;
}

// A linear congruential generator, so a seed gives the same bytes on each run and a failure can be
// repeated. Bits 16 to 23 are taken because the low bits of such a generator repeat after short
// periods; the unsigned overflow is defined to wrap.
std::vector<uint8_t> random_pixels(int count, unsigned seed) {
  std::vector<uint8_t> v(count);
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    v[i] = static_cast<uint8_t>(seed >> 16);
  }
  return v;
}

// Runs the numpy model of one operation on the input files and returns the bytes it writes.
// The model repeats the float32 arithmetic of the operation step by step.
const char* kNumpyModel = R"PY(
import sys, math
import numpy as np
op = sys.argv[1]
args = [float(a) for a in sys.argv[4:]]
src = np.fromfile(sys.argv[2], dtype=np.uint8)
dst = np.fromfile(sys.argv[3], dtype=np.uint8)
f32 = np.float32
def kernel(n):
    s = f32(n * 0.5)
    w = [f32(math.exp(-(i * i) / (2.0 * float(s) * float(s))) / (float(s) * 2.5066283)) for i in range(-n, n + 1)]
    total = f32(0)
    for x in w: total = f32(total + x)
    return [f32(x / total) for x in w]
if op == 'blur':
    width, height, bpp, size, vertical = int(args[0]), int(args[1]), int(args[2]), args[3], int(args[4])
    n = int(size)
    w = kernel(n)
    img = src.reshape(height, width, bpp).astype(f32)
    if vertical: img = img.transpose(1, 0, 2)
    rows, length = img.shape[0], img.shape[1]
    out = np.zeros(img.shape, dtype=f32)
    for i in range(length):
        acc = np.zeros((rows, bpp), dtype=f32)
        for o in range(max(-n, -i), min(n, length - 1 - i) + 1):
            s = img[:, i + o, :]
            if bpp == 1:
                acc = acc + s * w[n + o]
            else:
                v = (w[n + o] * s[:, 3]) / f32(255)
                acc[:, 0:3] = acc[:, 0:3] + s[:, 0:3] * v[:, None]
                acc[:, 3] = acc[:, 3] + w[n + o] * s[:, 3]
        out[:, i, :] = acc
    if vertical: out = out.transpose(1, 0, 2)
    sys.stdout.buffer.write(np.clip(np.trunc(out), 0, 255).astype(np.uint8).tobytes())
elif op == 'shadow':
    sw, sh, dw, dh, dx, dy, angle, dist, b, g, r, a, composite = [int(x) if k != 6 and k != 7 else x for k, x in enumerate(args)]
    s = src.reshape(sh, sw, 4).astype(np.int64)
    d = dst.reshape(dh, dw, 4).astype(np.int64).copy()
    ox = int(dist * math.cos(angle)); oy = int(dist * math.sin(angle))
    for y in range(sh):
        for x in range(sw):
            if s[y, x, 3] != 0:
                d[dy + oy + y, dx + ox + x] = [b, g, r, a * s[y, x, 3] // 255]
    if composite:
        for y in range(min(sh, dh)):
            for x in range(min(sw, dw)):
                al = s[y, x, 3]
                if al != 0:
                    d[y, x] = np.minimum(255, s[y, x] + d[y, x] * (255 - al) // 255)
    sys.stdout.buffer.write(d.astype(np.uint8).tobytes())
elif op == 'blend':
    sw, sh, dw, dh = [int(x) for x in args]
    s = src.reshape(sh, sw, 4).astype(np.int64)
    d = dst.reshape(dh, dw, 4).astype(np.int64).copy()
    h, w = min(sh, dh), min(sw, dw)
    al = s[:h, :w, 3:4]
    mixed = np.minimum(255, s[:h, :w] + d[:h, :w] * (255 - al) // 255)
    d[:h, :w] = np.where(al != 0, mixed, d[:h, :w])
    sys.stdout.buffer.write(d.astype(np.uint8).tobytes())
)PY";

// Tries the import in the same interpreter that numpy_model runs. An exit status of 0 means it
// worked; a missing interpreter or module gives another status, with the error text discarded.
bool numpy_available() { return std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") == 0; }

// Returns the name of a new file holding the data, or an empty string when none could be created.
// The caller deletes the file.
std::string write_temp(const std::vector<uint8_t>& data) {
  // A writable array, because mkstemp replaces the six X characters with the name it chose.
  char path[] = "/tmp/filter_numpyXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "";
  // The FILE takes over the descriptor, so the fclose below closes both.
  FILE* out = fdopen(fd, "wb");
  if (!data.empty()) std::fwrite(data.data(), 1, data.size(), out);
  std::fclose(out);
  return path;
}

// Passes the inputs as files and the numbers as arguments, and collects what the script writes to
// standard output. If the script cannot start or fails before writing, the result is empty and the
// caller's comparison with its pixels fails, so an error in the model does not pass unnoticed.
std::vector<uint8_t> numpy_model(const char* op, const std::vector<uint8_t>& src, const std::vector<uint8_t>& dst,
                                 const std::vector<double>& args) {
  std::string script = write_temp(std::vector<uint8_t>(kNumpyModel, kNumpyModel + std::strlen(kNumpyModel)));
  std::string a = write_temp(src), b = write_temp(dst);
  std::string command = "/usr/bin/python3 -I " + script + " " + op + " " + a + " " + b;
  char number[64];
  for (double v : args) {
    // Seventeen significant digits let Python read back exactly the same double. A float such as
    // 0.6f therefore arrives with its own rounding, not as 0.6.
    std::snprintf(number, sizeof number, " %.17g", v);
    command += number;
  }
  std::vector<uint8_t> result;
  FILE* in = popen(command.c_str(), "r");
  if (in) {
    unsigned char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) result.insert(result.end(), chunk, chunk + got);
    // Waits for the script to end; the input files can be removed only after that.
    pclose(in);
  }
  std::remove(script.c_str());
  std::remove(a.c_str());
  std::remove(b.c_str());
  return result;
}

}  // namespace

TEST(FilterList, EmptyListHasNoStorage) {
  // The braces make a vector of one byte with value 0, the filter count, not an empty vector.
  ReadList r({0});
  EXPECT_EQ(r.fx.m_filters.size(), 0);
  EXPECT_EQ(r.fx.m_filters.capacity(), 0);
  EXPECT_EQ(r.fx.m_blend_mode, 0);
  EXPECT_EQ(effect::identity.m_filters.size(), 0);
  EXPECT_EQ(effect::identity.m_blend_mode, 0);
}

TEST(FilterList, BevelIsConsumedAndTheGlowAfterItRead) {
  SwfBitWriter out;
  out.u8(2);
  kestrtest::writeBevelFilter(out, {1, 2, 3, 4}, {5, 6, 7, 8});
  kestrtest::SwfShadowFilter glow;
  glow.color = {10, 20, 30, 40};
  glow.blurX = 6.5;
  glow.blurY = 3.25;
  glow.strengthFraction = 0x00;
  glow.strengthInteger = 0x02;
  glow.flags = 0xA1;  // skipped: only byte 2 carries what the record keeps
  kestrtest::writeGlowFilter(out, glow);
  ReadList r(out.data());
  // One count byte, then 28 for the bevel and 16 for the glow, each with its id byte. A bevel
  // skipped by the wrong length would also shift the glow's fields below.
  EXPECT_EQ(r.position, 1 + 28 + 16);
  ASSERT_EQ(r.fx.m_filters.size(), 1);
  // Room is reserved for the count in the list, 2, although the bevel is dropped and one filter is
  // stored.
  EXPECT_EQ(r.fx.m_filters.capacity(), 2);
  const filter& f = r.fx.m_filters[0];
  EXPECT_EQ(f.m_id, filter::GLOW);
  EXPECT_EQ(f.m_color.m_b, 30);
  EXPECT_EQ(f.m_color.m_g, 20);
  EXPECT_EQ(f.m_color.m_r, 10);
  EXPECT_EQ(f.m_color.m_a, 40);
  // The raw bytes matter because the engine works on pixels in the same blue, green, red, alpha
  // order.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&f.m_color);
  EXPECT_EQ(bytes[0], 30);  // blue first in memory
  EXPECT_EQ(bytes[3], 40);
  EXPECT_FLOAT_EQ(f.m_blur_x, 6.5f);
  EXPECT_FLOAT_EQ(f.m_blur_y, 3.25f);
  EXPECT_EQ(f.m_strength, 2);
  EXPECT_EQ(f.m_strength_low, 0.0f);
  EXPECT_FALSE(f.m_inner);
  EXPECT_FALSE(f.m_knockout);
  EXPECT_FALSE(f.m_composite);
  EXPECT_EQ(f.m_passes, 1);
}

TEST(FilterList, DropShadowAndBlurFields) {
  SwfBitWriter out;
  out.u8(2);
  kestrtest::SwfShadowFilter shadow;
  shadow.color = {0x11, 0x22, 0x33, 0x44};
  shadow.blurX = 2;
  shadow.blurY = 3;
  shadow.angle = 0.75;
  shadow.distance = 5;
  shadow.strengthFraction = 0x80;  // read as a signed byte
  shadow.strengthInteger = 0xE3;   // inner, knockout, composite, strength 3
  shadow.flags = 0x21;
  kestrtest::writeDropShadowFilter(out, shadow);
  kestrtest::writeBlurFilter(out, {4.5, 1.0, 27});
  ReadList r(out.data());
  ASSERT_EQ(r.fx.m_filters.size(), 2);
  const filter& s = r.fx.m_filters[0];
  EXPECT_EQ(s.m_id, filter::DROP_SHADOW);
  EXPECT_EQ(s.m_color.m_r, 0x11);
  EXPECT_EQ(s.m_color.m_b, 0x33);
  EXPECT_FLOAT_EQ(s.m_angle, 0.75f);
  EXPECT_FLOAT_EQ(s.m_distance, 5.0f);
  EXPECT_EQ(s.m_strength_low, -128.0f);
  // 0xE3 is 1110 0011 in binary: the top three bits are these switches and the low five hold the
  // strength, 3.
  EXPECT_TRUE(s.m_inner);
  EXPECT_TRUE(s.m_knockout);
  EXPECT_TRUE(s.m_composite);
  EXPECT_EQ(s.m_strength, 3);
  EXPECT_EQ(s.m_flags, 0x21);
  const filter& b = r.fx.m_filters[1];
  EXPECT_EQ(b.m_id, filter::BLUR);
  EXPECT_FLOAT_EQ(b.m_blur_x, 4.5f);
  EXPECT_FLOAT_EQ(b.m_blur_y, 1.0f);
  EXPECT_EQ(b.m_passes, 27);

  // Copies carry their filters.
  effect copy = r.fx;
  ASSERT_EQ(copy.m_filters.size(), 2);
  EXPECT_EQ(copy.m_filters[1].m_passes, 27);
}

// Each dropped kind has a body of its own length. A wrong length would make the reader take the
// next id from the middle of a body, so finding the blur behind four of them checks all four
// lengths.
TEST(FilterList, OtherKindsAreConsumedAndDropped) {
  SwfBitWriter out;
  out.u8(6);
  kestrtest::writeGradientFilter(out, 4, 3);
  kestrtest::writeConvolutionFilter(out, 3, 2);
  kestrtest::writeColorMatrixFilter(out);
  kestrtest::writeGradientFilter(out, 7, 1);
  kestrtest::writeBlurFilter(out, {2, 2, 1});
  out.u8(9);  // unknown: nothing further is read for it
  ReadList r(out.data());
  EXPECT_EQ(r.position, static_cast<int>(r.bytes.size()));
  ASSERT_EQ(r.fx.m_filters.size(), 1);
  EXPECT_EQ(r.fx.m_filters[0].m_id, filter::BLUR);

  // An unknown id leaves the next bytes to be read as the following filter.
  SwfBitWriter unknown;
  unknown.u8(2);
  unknown.u8(8);
  kestrtest::writeBlurFilter(unknown, {1, 3, 2});
  ReadList u(unknown.data());
  // The unknown filter still uses up one of the two places in the count, and the blur takes the
  // second.
  ASSERT_EQ(u.fx.m_filters.size(), 1);
  EXPECT_FLOAT_EQ(u.fx.m_filters[0].m_blur_y, 3.0f);
}

TEST(FilterList, SkippedBodyStopsAtTheTagEnd) {
  // A convolution claiming a 255 × 255 matrix inside a six-byte tag.
  std::vector<unsigned char> bytes = {static_cast<unsigned char>((70 << 6) | 6), static_cast<unsigned char>(70 >> 2),
                                      1, 5, 255, 255, 0, 0, 7, 7, 7};
  // The first two bytes are a tag header, code times 64 plus length: 70 * 64 + 6 = 4486, or
  // 0x1186, stored low byte first. The body is the next six bytes: count 1, id 5, the two matrix
  // sides and two zeros. The sevens lie after the tag.
  bx_file file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
  stream in(&file, false);
  EXPECT_EQ(in.open_tag(), 70);
  effect fx;
  kestrhost::LogCapture capture;
  read_filter_list(&in, &fx);
  // Two header bytes and six of body. Anything above 8 would mean the skip had run on into the
  // sevens.
  EXPECT_EQ(in.get_position(), 8);
  EXPECT_FALSE(capture.contains("ASSERT", ""));
  EXPECT_EQ(fx.m_filters.size(), 0);
}

TEST(FilterEngine, KernelAndSqrtTable) {
  float w[3];
  // A radius n fills 2n + 1 weights. With sigma at half the radius, 0.5, the outer weights are
  // exp(-2) = 0.1353 against 1 in the middle; divided by their sum, 1.2707, they become 0.1065 and
  // 0.7870.
  gaussian_kernel(w, 1);
  EXPECT_NEAR(w[0], 0.1065, 5e-5);
  EXPECT_NEAR(w[1], 0.7870, 5e-5);
  EXPECT_NEAR(w[2], 0.1065, 5e-5);
  float big[257];
  gaussian_kernel(big, 128);
  double sum = 0;
  for (float x : big) sum += x;
  EXPECT_NEAR(sum, 1.0, 1e-4);
  // Exact equality holds because the weight depends on the squared distance, the same on both
  // sides.
  EXPECT_EQ(big[0], big[256]);
  float zero[1];
  // Sigma would be 0 here and the formula would divide by it, so this radius has to give a single
  // weight of 1.
  gaussian_kernel(zero, 0);
  EXPECT_EQ(zero[0], 1.0f);

  struct Entry { int index, value; };
  for (Entry e : {Entry{0, 0}, Entry{1, 15}, Entry{2, 22}, Entry{3, 27}, Entry{64, 127}, Entry{128, 180},
                  Entry{254, 254}, Entry{255, 255}})
    EXPECT_EQ(sqrt_table[e.index], e.value) << e.index;
  // Entries are truncated, not rounded: 255 * sqrt(1 / 255) is 15.97 and gives 15.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(sqrt_table[i], static_cast<int>(255 * std::sqrt(i / 255.0))) << i;
}

TEST(FilterEngine, TenPixelRowBlurredWithRadiusOne) {
  std::vector<uint8_t> src(10, 255), dst(10, 0);
  filter f;
  f.m_blur_x = 1;
  filter_engine::params p;
  p.m_filter = &f;
  p.m_src = make_raster(src, 10, 1, 1);
  p.m_dst = make_raster(dst, 10, 1, 1);
  filter_engine::apply_blur_h(&p);
  // An end pixel lacks one neighbour and the weights are not rescaled for it: 255 * (0.7870 +
  // 0.1065) = 227.8, truncated to 227. Inner pixels get all three weights and keep 255.
  EXPECT_EQ(dst, (std::vector<uint8_t>{227, 255, 255, 255, 255, 255, 255, 255, 255, 227}));
}

TEST(FilterEngine, ApplyExchangesTheBuffers) {
  std::vector<uint8_t> a(16, 200), b(16, 7);
  // Pixel 4 starts row 1 of the 4 by 4 raster; pixel 5 is its right neighbour and pixel 0 the one
  // above. With both at 0, a blur in either direction changes pixel 4, which is the one tested
  // below.
  a[0] = a[5] = 0;
  const std::vector<uint8_t> original = a;
  struct Case { float x, y; const uint8_t* result; bool blurred; };
  // The result's buffer follows the number of passes: none gives a, one gives b, and two give a
  // again, because the second pass writes back into the first one's source. A size of 0.4 counts
  // as a pass, but its radius truncates to 0.
  for (Case c : {Case{0, 0, a.data(), false}, Case{0.4f, 0, b.data(), false}, Case{2, 0, b.data(), true},
                 Case{0, 2, b.data(), true}, Case{2, 2, a.data(), true}}) {
    // The sizes are equal, so a keeps its storage and the pointers in the case table stay valid.
    a = original;
    std::fill(b.begin(), b.end(), 7);
    filter f;
    f.m_id = filter::BLUR;
    f.m_blur_x = c.x;
    f.m_blur_y = c.y;
    filter_engine::params p;
    p.m_filter = &f;
    p.m_src = make_raster(a, 4, 4, 1);
    p.m_dst = make_raster(b, 4, 4, 1);
    filter_engine::apply(&p);
    EXPECT_EQ(p.m_dst.m_data, c.result) << c.x << " " << c.y;
    EXPECT_NE(p.m_src.m_data, p.m_dst.m_data);
    if (c.result == a.data() && !c.blurred) {
      EXPECT_EQ(a, original);
    }
    if (c.result == b.data() && !c.blurred) {
      EXPECT_EQ(b, std::vector<uint8_t>(16, 7));  // the pass wrote nothing
    }
    if (c.blurred) {
      EXPECT_NE(c.result[4], original[4]);
    }
  }

  // A drop shadow copies; a glow leaves the cleared former source as its result.
  a = original;
  std::fill(b.begin(), b.end(), 7);
  filter shadow;
  shadow.m_id = filter::DROP_SHADOW;
  filter_engine::params p;
  p.m_filter = &shadow;
  p.m_src = make_raster(a, 4, 4, 1);
  p.m_dst = make_raster(b, 4, 4, 1);
  filter_engine::apply(&p);
  EXPECT_EQ(b, original);
  filter glow;
  glow.m_id = filter::GLOW;
  p.m_filter = &glow;
  // The rasters are carried over from the shadow call, which left a as the source; the glow clears
  // it and makes it the destination.
  filter_engine::apply(&p);
  EXPECT_EQ(p.m_dst.m_data, a.data());
  EXPECT_EQ(a, std::vector<uint8_t>(16, 0));
}

TEST(FilterEngine, PrepareGeometry) {
  struct Case { int id; float blur_x, blur_y, angle, distance; int x, y, width, height; };
  const float quarter = static_cast<float>(M_PI / 4);
  // For the 10 by 5 source, blur 4 by 3 adds 4 and 3 to the size and moves the origin by half,
  // truncated: -2 and -1. Glow adds twice its blur, 10 + 2 * 2 = 14 and 5 + 2 * 2 = 9. A shadow
  // thrown 4 at 45 degrees moves 2.83 each way, taken as 3.
  for (Case c : {Case{filter::BLUR, 4, 3, 0, 0, -2, -1, 14, 8}, Case{filter::GLOW, 2, 2, 0, 0, -1, -1, 14, 9},
                 Case{filter::DROP_SHADOW, 0, 0, quarter, 4, 3, 3, 13, 8},
                 Case{filter::DROP_SHADOW, 3, 1, static_cast<float>(M_PI), 4, -4, 0, 16, 6}}) {
    filter f;
    f.m_id = c.id;
    f.m_blur_x = c.blur_x;
    f.m_blur_y = c.blur_y;
    f.m_angle = c.angle;
    f.m_distance = c.distance;
    filter_engine::params p;
    p.m_filter = &f;
    p.m_src.m_width = 10;
    p.m_src.m_height = 5;
    // An origin that prepare failed to write would show up as 99.
    p.m_dst.m_x = p.m_dst.m_y = 99;
    filter_engine::prepare(&p);
    EXPECT_EQ(p.m_dst.m_x, c.x) << c.id << " " << c.angle;
    EXPECT_EQ(p.m_dst.m_y, c.y) << c.id << " " << c.angle;
    EXPECT_EQ(p.m_dst.m_width, c.width) << c.id << " " << c.angle;
    EXPECT_EQ(p.m_dst.m_height, c.height) << c.id << " " << c.angle;
  }
}

TEST(FilterEngine, BlurMatchesNumpy) {
  if (!numpy_available()) GTEST_SKIP() << "python3-numpy is not installed";
  struct Case { int width, height, bpp; float size; bool vertical; };
  // The cases cover both pixel sizes in both directions. In the last, radius 9 on rows of 5 pixels
  // cuts the kernel off at both ends at once.
  for (Case c : {Case{23, 9, 1, 3, false}, Case{11, 17, 1, 5, true}, Case{19, 7, 4, 4, false}, Case{6, 21, 4, 6, true},
                 Case{5, 3, 1, 9, false}}) {
    std::vector<uint8_t> src = random_pixels(c.width * c.height * c.bpp, c.width * 31 + c.bpp);
    std::vector<uint8_t> dst(src.size(), 0);
    filter f;
    (c.vertical ? f.m_blur_y : f.m_blur_x) = c.size;
    filter_engine::params p;
    p.m_filter = &f;
    p.m_src = make_raster(src, c.width, c.height, c.bpp);
    p.m_dst = make_raster(dst, c.width, c.height, c.bpp);
    if (c.vertical) filter_engine::apply_blur_v(&p); else filter_engine::apply_blur_h(&p);
    std::vector<uint8_t> expected =
        numpy_model("blur", src, dst, {double(c.width), double(c.height), double(c.bpp), c.size, double(c.vertical)});
    // Bytes must match exactly, which works only while the model adds float32 values in the
    // engine's order. Reordering the sums in one of them can shift a truncated result by one.
    EXPECT_EQ(dst, expected) << c.width << "x" << c.height << " bpp " << c.bpp;
  }
}

TEST(FilterEngine, ShadowAndBlendMatchNumpy) {
  if (!numpy_available()) GTEST_SKIP() << "python3-numpy is not installed";
  const int sw = 7, sh = 5, dw = 14, dh = 12;
  std::vector<uint8_t> src = random_pixels(sw * sh * 4, 5);
  // Alpha is the fourth byte of a pixel, and a step of 12 bytes clears it in every third pixel, so
  // the skipping of transparent pixels is exercised.
  for (size_t i = 3; i < src.size(); i += 12) src[i] = 0;  // some transparent pixels
  for (bool composite : {false, true}) {
    std::vector<uint8_t> dst = random_pixels(dw * dh * 4, 9);
    const std::vector<uint8_t> before = dst;
    filter f;
    f.m_id = filter::DROP_SHADOW;
    f.m_angle = 0.6f;
    f.m_distance = 5;
    f.m_color = {40, 80, 120, 200};
    // Bit 0x20 of the flags is what turns on blending the source over its shadow.
    f.m_flags = composite ? 0x20 : 0;
    filter_engine::params p;
    p.m_filter = &f;
    p.m_src = make_raster(src, sw, sh, 4);
    p.m_dst = make_raster(dst, dw, dh, 4);
    // m_x is in bytes but m_y in rows, while the model takes both in pixels and so receives 1 and
    // 2. The throw adds int(5 * cos 0.6) = 4 columns and int(5 * sin 0.6) = 2 rows; the shadow
    // ends at column 11 and row 8, inside the 14 by 12 destination, as the model has no bounds
    // check.
    p.m_dst.m_x = 4;  // bytes: one pixel in
    p.m_dst.m_y = 2;
    // The size shrinks by the offset, but the pitch set by make_raster stays that of the full
    // 14-pixel row.
    p.m_dst.m_width = dw - 1;
    p.m_dst.m_height = dh - 2;
    filter_engine::apply_shadow(&p);
    EXPECT_EQ(dst, numpy_model("shadow", src, before,
                               {sw, sh, dw, dh, 1, 2, 0.6f, 5, 40, 80, 120, 200, double(composite)}))
        << composite;
  }

  std::vector<uint8_t> dst = random_pixels(9 * 4 * 4, 3);
  const std::vector<uint8_t> before = dst;
  std::vector<uint8_t> over = random_pixels(sw * sh * 4, 77);
  // The first pixel is fully transparent and must leave the destination alone; the second is
  // opaque and must replace it.
  over[3] = 0;
  over[7] = 255;
  // The source is 7 by 5 and the destination 9 by 4, so only the shared 7 by 4 corner changes.
  filter_engine::blend(make_raster(over, sw, sh, 4), make_raster(dst, 9, 4, 4));
  EXPECT_EQ(dst, numpy_model("blend", over, before, {sw, sh, 9, 4}));
}

// Faults mended: a radius past the kernel, writes outside the destination and rasters of
// different pixel sizes.
TEST(FilterEngine, WritesStayInsideTheirBuffers) {
  kestrhost::LogCapture capture;
  for (float size : {129.0f, 200.0f, 255.0f, 300.0f, NAN, INFINITY}) {
    std::vector<uint8_t> src(300, 255), dst(300, 0);
    filter f;
    f.m_blur_x = f.m_blur_y = size;
    filter_engine::params p;
    p.m_filter = &f;
    p.m_src = make_raster(src, 300, 1, 1);
    p.m_dst = make_raster(dst, 300, 1, 1);
    filter_engine::apply_blur_h(&p);
    // For NaN and infinity no pixel value is expected; those sizes only have to stay within the
    // buffers.
    if (std::isfinite(size)) {
      EXPECT_GT(dst[150], 0) << size;
    }
    p.m_src = make_raster(src, 1, 300, 1, 1);
    p.m_dst = make_raster(dst, 1, 300, 1, 1);
    filter_engine::apply_blur_v(&p);
  }
  EXPECT_TRUE(capture.contains("ASSERT", ""));  // 256 and above

  // Different pixel sizes: the destination is left as it was.
  std::vector<uint8_t> one(16, 9), four(64, 3);
  filter f;
  f.m_blur_x = f.m_blur_y = 2;
  filter_engine::params p;
  p.m_filter = &f;
  p.m_src = make_raster(one, 4, 4, 1);
  p.m_dst = make_raster(four, 4, 4, 4);
  filter_engine::copy(p.m_src, p.m_dst);
  filter_engine::apply_blur_h(&p);
  filter_engine::apply_blur_v(&p);
  // Exchanged so that the mismatch is tried both ways: the first calls could write only to the
  // 4-byte raster, these only to the 1-byte one.
  std::swap(p.m_src, p.m_dst);
  filter_engine::copy(p.m_src, p.m_dst);
  filter_engine::apply_blur_h(&p);
  EXPECT_EQ(four, std::vector<uint8_t>(64, 3));
  EXPECT_EQ(one, std::vector<uint8_t>(16, 9));

  // A shadow thrown past the destination and a source larger than it: only the
  // destination's own pixels change (ASan checks the rest; the guard bytes here).
  std::vector<uint8_t> src(8 * 8 * 4, 255), dst(4 * 4 * 4 + 16, 1);
  filter shadow;
  shadow.m_id = filter::DROP_SHADOW;
  shadow.m_distance = 3;
  shadow.m_flags = 0x20;
  shadow.m_color = {10, 10, 10, 255};
  filter_engine::params s;
  s.m_filter = &shadow;
  s.m_src = make_raster(src, 8, 8, 4);
  s.m_dst = make_raster(dst, 4, 4, 4);
  filter_engine::apply_shadow(&s);
  for (size_t i = 64; i < dst.size(); ++i) EXPECT_EQ(dst[i], 1) << i;
  EXPECT_EQ(dst[3 * 4], 255);  // shadow at column 3, then the source blended over
  // Two pixels left, as m_x is in bytes, and two rows up. With the angle at pi the throw goes
  // further left, so the shadow starts before the first pixel of the buffer.
  s.m_dst.m_x = -8;
  s.m_dst.m_y = -2;
  shadow.m_angle = static_cast<float>(M_PI);
  filter_engine::apply_shadow(&s);
  filter_engine::blend(s.m_src, s.m_dst);
  for (size_t i = 64; i < dst.size(); ++i) EXPECT_EQ(dst[i], 1) << i;
}

TEST(FilterEngine, CopyAndClearRows) {
  std::vector<uint8_t> src(6 * 3, 0), dst(8 * 4, 0xEE);
  // Each byte is its index plus one, so a copied value tells where it came from.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i + 1);
  raster s = make_raster(src, 2, 2, 1, 6);
  s.m_x = 1;
  s.m_y = 1;
  raster d = make_raster(dst, 2, 2, 1, 8);
  d.m_x = 3;
  d.m_y = 2;
  filter_engine::copy(s, d);
  // The first source pixel is row 1, column 1: index 6 + 1 = 7, value 8. The next row starts one
  // pitch of 6 later, at index 13, value 14.
  EXPECT_EQ(dst[2 * 8 + 3], 8);
  EXPECT_EQ(dst[2 * 8 + 4], 9);
  EXPECT_EQ(dst[3 * 8 + 3], 14);
  // The column just past the 2-pixel width keeps its fill, so the copy moves only the width and
  // not the whole pitch.
  EXPECT_EQ(dst[3 * 8 + 5], 0xEE);
  // Clear starts at m_data: the first-pixel offset is not applied.
  raster c = make_raster(dst, 2, 2, 1, 8);
  c.m_x = 5;
  c.m_y = 1;
  filter_engine::clear(c);
  // Two rows of pitch 8 are 16 bytes: clearing covers the full pitch, not just the 2-pixel width,
  // and stops before row 2, where the copied 8 remains.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], 0) << i;
  EXPECT_EQ(dst[2 * 8 + 3], 8);
}

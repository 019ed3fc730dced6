// Matrix concat, invert and transformPoint over 10,000 random matrices, called as the
// script natives they are, against a float32 numpy model of the same rules.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "../../script_fixture.h"
#include "oracle_table.h"
#include "swfcore/as/classes/as_geom.h"

namespace {

using namespace swfcore;

// Random matrices and points go through the script methods on C++ objects, and inputs and results
// are written as float bit patterns, one case per line. The table is saved to a temporary file,
// which a python3 script checks, and the command has to return 0. Bit patterns carry infinities,
// NaNs and the last bit of rounding across unchanged. The column order written here has to stay
// the one the script reads.
class GeomOracle : public scripttest::ScriptFixture {
 protected:
  // Calls the object's method with the arguments; the result comes back.
  as_value call(as_object* self, const char* name, const std::vector<as_value>& args) {
    as_environment env(p.get_ptr());
    as_value method;
    EXPECT_TRUE(self->get_member(bx_stringi(name), &method)) << name;
    // Pushed last to first so that the first argument ends on top, where call_method is told to
    // start; testing before the decrement lets the unsigned index stop at 0 and skips an empty
    // list.
    for (size_t i = args.size(); i-- > 0;) env.push(args[i]);
    return call_method(method, &env, as_value(self), static_cast<int>(args.size()), env.get_top_index(), name);
  }
};

// The result has eight digits whatever the value: 1.0f gives 3f800000 and 0.0f gives 00000000.
std::string bits(float x) {
  uint32_t u;
  std::memcpy(&u, &x, 4);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08x", u);
  return buffer;
}

// Mostly moderate values, with zeros, huge values, infinities and NaNs mixed in, and some
// matrices whose rows are proportional (determinant exactly 0).
float random_element(std::mt19937& rng) {
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_real_distribution<float> moderate(-100.0f, 100.0f);
  const int k = pick(rng);
  if (k < 3) return 0.0f;
  if (k < 5) return std::numeric_limits<float>::infinity() * (k == 3 ? 1 : -1);
  if (k < 6) return std::numeric_limits<float>::quiet_NaN();
  if (k < 8) return moderate(rng) * 1e36f;
  return moderate(rng);
}

void fill(std::mt19937& rng, matrix* m) {
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) m->m_[r][c] = random_element(rng);
  // One matrix in ten gets a second row twice the first in its first two columns: 3 5 over 6 10
  // gives 3 * 10 - 5 * 6 = 0. The third column plays no part in the determinant.
  if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) {
    m->m_[1][0] = m->m_[0][0] * 2;
    m->m_[1][1] = m->m_[0][1] * 2;
  }
}

void write_matrix(std::string* line, const matrix& m) {
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) *line += bits(m.m_[r][c]) + " ";
}

TEST_F(GeomOracle, RandomMatricesAgreeWithNumpy) {
  std::mt19937 rng(20261229);
  std::vector<std::string> lines;
  for (int i = 0; i < 10000; ++i) {
    matrix pm, mm;
    fill(rng, &pm);
    fill(rng, &mm);
    const float x = random_element(rng), y = random_element(rng);
    // concat and invert change the object they are called on, so each operation gets a matrix
    // object of its own.
    smart_ptr<as_matrix> product = new (swf::MEMHINT_DEFAULT) as_matrix(p.get_ptr(), &mm);
    smart_ptr<as_matrix> left = new (swf::MEMHINT_DEFAULT) as_matrix(p.get_ptr(), &pm);
    smart_ptr<as_matrix> inverse = new (swf::MEMHINT_DEFAULT) as_matrix(p.get_ptr(), &mm);
    smart_ptr<as_matrix> mapping = new (swf::MEMHINT_DEFAULT) as_matrix(p.get_ptr(), &mm);
    call(product.get_ptr(), "concat", {as_value(left.get_ptr())});
    call(inverse.get_ptr(), "invert", {});
    as_value point(new (swf::MEMHINT_DEFAULT) as_point(p.get_ptr(), x, y));
    as_value mapped = call(mapping.get_ptr(), "transformPoint", {point});
    as_point* out = cast_to<as_point>(mapped.to_object());
    ASSERT_NE(out, nullptr);
    std::string line;
    write_matrix(&line, pm);
    write_matrix(&line, mm);
    line += bits(x) + " " + bits(y) + " ";
    write_matrix(&line, product->m_matrix);
    write_matrix(&line, inverse->m_matrix);
    line += bits(out->m_point.m_x) + " " + bits(out->m_point.m_y);
    lines.push_back(line);
  }
  kestrtest::TempDataFolder folder;
  const std::string table = folder.file("geom.txt");
  std::ofstream file(table, std::ios::binary);
  for (const std::string& line : lines) file << line << "\n";
  // Closed before the command starts, or buffered lines might not yet be in the file python3
  // reads.
  file.close();
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/swfcore/as/classes/geom_oracle.py '" +
                                  table + "'"),
            0);
}

}  // namespace

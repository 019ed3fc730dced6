/*
 * Decodes the decal sub-file into plain tables and answers lookups in them. A bounds-checked
 * cursor walks the bytes once, in file order, and the first read that fails ends the whole read.
 * Images and modules are unpacked at once, while placements and frame headers stay as raw records
 * that the lookups decode on demand.
 */
#include "game/car/decals/DecalFile.h"

#include <cstring>

namespace {

class ByteReader {
 public:
  // A null pointer counts as zero bytes, so the first read fails instead of touching it.
  ByteReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}
  // The position never passes the size, so the subtraction cannot wrap, and a huge length from the
  // file cannot overflow as it could in m_pos + n.
  bool Has(size_t n) const { return n <= m_size - m_pos; }
  bool U8(uint8_t& v) {
    if (!Has(1)) return false;
    v = m_bytes[m_pos++];
    return true;
  }
  bool U16(uint16_t& v) {
    if (!Has(2)) return false;
    v = static_cast<uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return true;
  }
  bool S16(short& v) {
    uint16_t u = 0;
    if (!U16(u)) return false;
    v = static_cast<short>(u);
    return true;
  }
  bool U32(uint32_t& v) {
    if (!Has(4)) return false;
    // Each byte is widened before its shift, so a high byte of 0x80 or more does not run into the
    // sign bit of an int.
    v = static_cast<uint32_t>(m_bytes[m_pos]) | (static_cast<uint32_t>(m_bytes[m_pos + 1]) << 8) |
        (static_cast<uint32_t>(m_bytes[m_pos + 2]) << 16) | (static_cast<uint32_t>(m_bytes[m_pos + 3]) << 24);
    m_pos += 4;
    return true;
  }
  // count records of size bytes; the whole records that are there when the bytes end.
  bool Records(size_t count, size_t size, std::vector<uint8_t>& out) {
    // Asked for 3 records of 6 bytes with 15 bytes left, this keeps 2, moves on 12 bytes and
    // returns false.
    const size_t whole = (m_size - m_pos) / size;
    const size_t n = (count < whole ? count : whole) * size;
    out.assign(m_bytes + m_pos, m_bytes + m_pos + n);
    m_pos += n;
    return count <= whole;
  }
  // The result points into the caller's bytes and is null, with the cursor unmoved, when too few
  // remain.
  const uint8_t* Take(size_t n) {
    if (!Has(n)) return nullptr;
    const uint8_t* at = m_bytes + m_pos;
    m_pos += n;
    return at;
  }

 private:
  const uint8_t* m_bytes;
  size_t m_size;
  size_t m_pos = 0;
};

bool ReadImages(ByteReader& in, DecalFileData& data) {
  for (;;) {
    uint32_t length = 0;
    if (!in.U32(length)) return false;
    // A zero length closes the list and has no id after it.
    if (length == 0) return true;
    const uint8_t* name = in.Take(length);
    uint32_t id = 0;
    if (!name || !in.U32(id)) return false;
    // The name ends at its first zero byte, or at its length when it has none.
    const void* end = std::memchr(name, 0, length);
    const size_t n = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - name) : length;
    data.images.emplace_back(static_cast<int>(id), std::string(reinterpret_cast<const char*>(name), n));
  }
}

bool ReadModules(ByteReader& in, DecalFileData& data) {
  uint16_t count = 0;
  if (!in.U16(count)) return false;
  for (int i = 0; i < count; ++i) {
    DecalModule m;
    m.index = i;
    if (!in.U8(m.imageId) || !in.S16(m.rect.x) || !in.S16(m.rect.y) || !in.S16(m.rect.width) ||
        !in.S16(m.rect.height))
      return false;
    // A module is added only once all its fields are read, so a cut file leaves no half-filled
    // entry.
    data.modules.push_back(m);
  }
  return true;
}

}  // namespace

int DecalFileData::FramePlacementCount(int f) const {
  if (f < 0 || f >= FrameCount()) return 0;
  // This is the header's own count, not checked against the placement table; GetPlacement refuses
  // the indices that fall outside.
  return frameHeaders[static_cast<size_t>(f) * FRAME_HEADER_SIZE];
}

int DecalFileData::FrameFirstPlacement(int f) const {
  if (f < 0 || f >= FrameCount()) return 0;
  const uint8_t* h = &frameHeaders[static_cast<size_t>(f) * FRAME_HEADER_SIZE];
  return h[2] | (h[3] << 8);
}

bool DecalFileData::GetPlacement(int p, DecalPlacement& out) const {
  if (p < 0 || p >= PlacementCount()) return false;
  const uint8_t* b = &placements[static_cast<size_t>(p) * PLACEMENT_SIZE];
  out.flags = b[5];
  // The top two flag bits extend the index to 0..1023: a low byte of 5 with flags 0x41 gives 5 +
  // 256 = 261.
  out.moduleIndex = b[0] + 256 * (b[5] >> 6);
  // The cast to short restores the sign, so bytes FF FF give -1 and a placement can start left of
  // the body.
  out.x = static_cast<short>(b[1] | (b[2] << 8));
  out.y = static_cast<short>(b[3] | (b[4] << 8));
  return true;
}

void DecalFileData::Clear() {
  images.clear();
  modules.clear();
  placements.clear();
  frameHeaders.clear();
}

bool ReadDecalFile(const uint8_t* bytes, size_t size, DecalFileData& data) {
  // Clearing first keeps a reused object from mixing two files.
  data.Clear();
  ByteReader in(bytes, size);
  uint16_t header16 = 0;
  uint32_t header32 = 0;
  if (!in.U16(header16) || !in.U32(header32)) return false;
  if (!ReadImages(in, data) || !ReadModules(in, data)) return false;
  uint16_t placements = 0, frames = 0;
  if (!in.U16(placements)) return false;
  if (!in.Records(placements, DecalFileData::PLACEMENT_SIZE, data.placements)) return false;
  if (!in.U16(frames)) return false;
  return in.Records(frames, DecalFileData::FRAME_HEADER_SIZE, data.frameHeaders);
}

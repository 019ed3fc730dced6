// Reading an ActionScript 3 block: the constant pool, method signatures, metadata,
// instances, classes, scripts and bodies, in the published ABC 46.16 layout.
#include "swfcore/movie/abc_def.h"

#include "base/bx_assert.h"
#include "swfcore/avm2/as_3_function.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/stream.h"

#include <cstring>
#include <string>

#include "base/bx_file.h"
#include "base/membuf.h"

namespace swfcore {

namespace {

// The reader's checks report under the block reader's own source name and line numbers.
const char kAssertFile[] = "src/swfcore/swfcore_abc";

void abc_assert(const char* function, unsigned line) { assert_failed(kAssertFile, function, line); }

// A value with its top bit set turns negative in the cast, so range checks on indexes also test
// for below 0.
int read_u30(abc_input* in) { return static_cast<int>(in->read_u30()); }

bool is_qname(int kind) { return kind == 0x07 || kind == 0x0D; }

// The published namespace kinds.
bool is_namespace_kind(int kind) {
  return kind == 0x05 || kind == 0x08 || (kind >= 0x16 && kind <= 0x1A);
}

// A length beyond the bytes left is cut to them, so a length of 50 with 10 bytes left reads 10.
void read_string(abc_input* in, bx_string* target) {
  const uint32_t length = in->read_u30();
  const uint32_t bound = static_cast<uint32_t>(in->left());
  BX_ASSERT(length <= bound);
  in->read_text(static_cast<int>(length <= bound ? length : bound), target);
}

// The kind decides which operands follow and in which order: 0x07 has the namespace before the
// name, 0x09 the name before the set. The indexes are stored unchecked; the lookups test them
// against the pools.
void read_multiname(abc_input* in, multiname* m) {
  m->kind = in->read_u8();
  switch (m->kind) {
    case 0x07:
    case 0x0D:
      m->ns = read_u30(in);
      m->name = read_u30(in);
      break;
    case 0x09:
    case 0x0E:
      m->name = read_u30(in);
      m->ns_set = read_u30(in);
      break;
    case 0x1B:
    case 0x1C:
      m->ns_set = read_u30(in);
      break;
    case 0x0F:
      // This kind is reported, yet its operand is still consumed, because the next pool entry
      // starts right behind it.
      abc_assert("read_cpool", 497);
      m->name = read_u30(in);  // the runtime namespace's name, in the published layout
      break;
    case 0x10:
      abc_assert("read_cpool", 501);
      m->name = read_u30(in);
      break;
    case 0x11:
      abc_assert("read_cpool", 505);
      break;
    case 0x12:
      abc_assert("read_cpool", 509);
      break;
    default:
      abc_assert("read_cpool", 528);
      break;
  }
}

// A pool count n holds n - 1 entries in the stream after the implicit entry 0.
int read_pool_count(abc_input* in, int entry_bytes) {
  const uint32_t count = in->read_u30();
  // The added 1 stands for the implicit entry 0. With 16 bytes left and 8-byte entries the bound
  // is 3: entry 0 and two from the stream.
  const uint32_t bound = static_cast<uint32_t>(in->left() / entry_bytes) + 1;
  BX_ASSERT(count <= bound);
  return static_cast<int>(count <= bound ? count : bound);
}

}  // namespace

void read_trait_list(abc_input* in, abc_def* abc, trait_list* traits) {
  // A trait takes at least two bytes, its name and its kind, so the count is held to half the
  // bytes left before the list is sized.
  const int count = abc->read_count(in, 2);
  traits->resize(count);
  for (int i = 0; i < count; ++i) {
    smart_ptr<traits_info> t = new (swf::MEMHINT_DEFAULT) traits_info();
    t->read(in, abc);
    (*traits)[i] = t;
  }
}

// The values are dropped; reading them only moves the position to the start of the next record.
void metadata_info::read(abc_input* in, abc_def* abc) {
  abc_assert("read", 19);
  read_u30(in);  // name
  const int items = abc->read_count(in, 2);
  for (int i = 0; i < 2 * items; ++i) read_u30(in);  // the keys, then the values
}

void traits_info::read(abc_input* in, abc_def* abc) {
  name = read_u30(in);
  // Index 0 is the implicit entry and names nothing. The test also guards the pool access below,
  // which is skipped when the index is out of range.
  const bool named = name > 0 && name < abc->multiname_pool.size();
  if (!named || abc->multiname_pool[name].kind != 0x07) abc_assert("read", 34);
  const uint8_t byte = in->read_u8();
  // One byte carries both fields: 0x46 gives kind 6 from the low four bits and attributes 4 from
  // the high four.
  kind = byte & 0x0F;
  attributes = byte >> 4;
  switch (kind) {
    case SLOT:
    case CONST:
      id = read_u30(in);
      index = read_u30(in);
      // Index 0 passes here, unlike in the name check: as a slot's type it means any type.
      if (index < 0 || index >= abc->multiname_pool.size()) abc_assert("read", 49);
      value_index = read_u30(in);
      // The kind byte exists only behind a non-zero value index. Reading it regardless would shift
      // everything after it by one byte.
      if (value_index != 0) value_kind = in->read_u8();
      break;
    case CLASS:
      id = read_u30(in);
      index = read_u30(in);
      if (index < 0 || index >= abc->classes.size()) abc_assert("read", 65);
      break;
    case FUNCTION:
      id = read_u30(in);
      index = read_u30(in);
      if (index < 0 || index >= abc->methods.size()) abc_assert("read", 73);
      break;
    case METHOD:
    case GETTER:
    case SETTER:
      id = read_u30(in);
      index = read_u30(in);
      if (index < 0 || index >= abc->methods.size()) abc_assert("read", 83);
      break;
    default:
      abc_assert("read", 87);
      break;
  }
  if (attributes & ATTR_METADATA) {
    abc_assert("read", 93);
    const int count = abc->read_count(in, 1);
    metadata.resize(count);
    for (int i = 0; i < count; ++i) metadata[i] = read_u30(in);
  }
}

void except_info::read(abc_input* in, abc_def*) {
  from = read_u30(in);
  to = read_u30(in);
  target = read_u30(in);
  exception_type = read_u30(in);
  var_name = read_u30(in);
}

void instance_info::read(abc_input* in, abc_def* abc) {
  name = read_u30(in);
  super_name = read_u30(in);
  flags = in->read_u8();
  // The namespace index is in the stream only when the flag is set, so the flags must be read
  // first.
  if (flags & PROTECTED_NS) protected_ns = read_u30(in);
  const int count = abc->read_count(in, 1);
  interfaces.resize(count);
  for (int i = 0; i < count; ++i) interfaces[i] = read_u30(in);
  // Stored without a range check; get_method answers null for an index outside methods when the
  // constructor is looked up.
  instance_init = read_u30(in);
  read_trait_list(in, abc, &traits);
}

void class_info::read(abc_input* in, abc_def* abc) {
  static_init = read_u30(in);
  if (static_init < 0 || static_init >= abc->methods.size()) abc_assert("read", 154);
  read_trait_list(in, abc, &traits);
}

void script_info::read(abc_input* in, abc_def* abc) {
  init = read_u30(in);
  if (init < 0 || init >= abc->methods.size()) abc_assert("read", 170);
  read_trait_list(in, abc, &traits);
}

// Bytes past the end read as zero and the position still moves by the full length: asking for 8
// with 3 left copies 3, clears 5 and advances 8.
void abc_input::read_bytes(uint8_t* out, int length) {
  if (length <= 0) return;
  const int inside = left() < length ? left() : length;
  if (inside > 0) std::memcpy(out, m_data + m_position, static_cast<size_t>(inside));
  if (inside < length) std::memset(out + inside, 0, static_cast<size_t>(length - inside));
  m_position += length;
}

// The bytes come lowest first. Six zero bytes, then F0 and 3F, build 0x3FF0000000000000, and
// copying those bits into a double gives 1.0.
double abc_input::read_d64() {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(read_u8()) << (8 * i);
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

// The text ends at the first zero byte, at the length or at the end of the data, whichever comes
// first. The position moves by the whole length regardless: length 5 over "ab", a zero and "cd"
// gives "ab" and advances 5.
void abc_input::read_text(int length, bx_string* target) {
  const int start = m_position < m_size ? m_position : m_size;
  int end = start;
  while (end < m_size && end - start < length && m_data[end] != 0) ++end;
  *target = std::string(reinterpret_cast<const char*>(m_data + start), end - start).c_str();
  m_position += length;
}

abc_def::abc_def(player*) {}

// The tables are emptied in the reverse of the order in which read fills them, so records go
// before the methods and pools that their indexes refer to.
abc_def::~abc_def() {
  scripts.resize(0);
  classes.resize(0);
  instances.resize(0);
  metadata.resize(0);
  methods.resize(0);
  multiname_pool.resize(0);
  ns_set_pool.resize(0);
  namespace_pool.resize(0);
  string_pool.resize(0);
  double_pool.resize(0);
  uint_pool.resize(0);
  int_pool.resize(0);
}

// entry_bytes is the least an entry can take, not its real size. With 10 bytes left and 4 per
// entry the count is held to 2, which keeps a huge count from sizing a table.
int abc_def::read_count(abc_input* in, int entry_bytes) {
  const uint32_t count = in->read_u30();
  const uint32_t bound = static_cast<uint32_t>(in->left() / (entry_bytes > 0 ? entry_bytes : 1));
  BX_ASSERT(count <= bound);
  return static_cast<int>(count <= bound ? count : bound);
}

// Called between sections, where at least the next count must still follow; being at the end
// already is therefore reported. The caller goes on reading either way.
void abc_def::section_end(abc_input* in, int line) {
  if (in->get_position() >= in->get_size()) abc_assert("read", static_cast<unsigned>(line));
}

void abc_def::read(stream* in, movie_definition_sub* m) {
  if (!in) return;
  const int end = in->get_tag_end_position();
  const int start = in->get_position();
  // The tag's bytes as far as the input has them: a forged length claims no memory.
  membuf bytes;
  bx_file* file = in->get_input();
  int have = 0;
  while (file && have < end - start) {
    // The first megabyte at once, then chunks that double with the bytes read so far: few
    // copies, and no more memory than twice what the input really holds.
    const int chunk = have > 1024 * 1024 ? have : 1024 * 1024;
    // The last chunk is cut to what the tag still has. A tag of 5 MB is read as 1, 1, 2 and 1 MB.
    const int want = end - start - have < chunk ? end - start - have : chunk;
    // A failed resize or read only ends the loop; the bytes gathered so far are still parsed.
    if (!bytes.resize(have + want)) break;
    const int got = file->read_bytes(static_cast<uint8_t*>(bytes.data()) + have, want);
    if (got <= 0) break;
    have += got;
  }
  // The size passed is have, because after a short read the buffer is larger than the bytes that
  // arrived. The block reads from this buffer, so bytes must outlive it.
  abc_input block(static_cast<const uint8_t*>(static_cast<const membuf&>(bytes).data()), have);
  read(&block, m ? m->get_player() : nullptr);
}

void abc_def::read(abc_input* in, player* owner) {
  if (!in) return;
  const int minor = in->read_u16();
  const int major = in->read_u16();
  // The minor number comes first in the stream. Another version is reported, then read in this
  // same layout.
  if (minor != 16 || major != 46) abc_assert("read", 231);
  // The section order is fixed by the format, and the later checks rely on it: traits are tested
  // against the multiname pool and the method table, so both must be filled before instances,
  // classes and scripts.
  read_cpool(in);
  section_end(in, 235);
  read_methods(in, owner);
  section_end(in, 248);

  const int metadata_count = read_count(in, 2);
  metadata.resize(metadata_count);
  for (int i = 0; i < metadata_count; ++i) {
    abc_assert("read", 256);
    metadata[i] = new (swf::MEMHINT_DEFAULT) metadata_info();
    metadata[i]->read(in, this);
  }
  section_end(in, 262);

  // An instance and its class take six bytes at least.
  const int class_count = read_count(in, 6);
  instances.resize(class_count);
  for (int i = 0; i < class_count; ++i) {
    instances[i] = new (swf::MEMHINT_DEFAULT) instance_info();
    instances[i]->read(in, this);
  }
  section_end(in, 277);
  // One count serves instances and classes, and the stream holds it once. The table gets its full
  // size before its records are read, so a trait may refer to a class whose own record comes
  // later.
  classes.resize(class_count);
  for (int i = 0; i < class_count; ++i) {
    classes[i] = new (swf::MEMHINT_DEFAULT) class_info();
    classes[i]->read(in, this);
  }
  section_end(in, 290);

  const int script_count = read_count(in, 2);
  scripts.resize(script_count);
  for (int i = 0; i < script_count; ++i) {
    scripts[i] = new (swf::MEMHINT_DEFAULT) script_info();
    scripts[i]->read(in, this);
  }
  section_end(in, 304);

  read_bodies(in, owner);
  // The test is for inequality, so bytes left over after the bodies are reported as well as a read
  // past the end.
  if (in->get_position() != in->get_size()) abc_assert("read", 314);
}

void abc_def::read_methods(abc_input* in, player* owner) {
  // Four bytes is the smallest signature: parameter count, return type, name and flags.
  const int count = read_count(in, 4);
  methods.resize(count);
  for (int i = 0; i < count; ++i) {
    smart_ptr<as_3_function> f = new (swf::MEMHINT_DEFAULT) as_3_function(this, i, owner);
    f->read(in);
    methods[i] = f;
  }
}

// A body whose method index is outside methods is read into a scratch method, so that the
// rest of the block stays aligned.
void abc_def::read_bodies(abc_input* in, player* owner) {
  // Eight bytes is the smallest body: the method index, four limits, and the code, exception and
  // trait counts, each in one byte.
  const int count = read_count(in, 8);
  for (int i = 0; i < count; ++i) {
    const int index = read_u30(in);
    const bool known = index >= 0 && index < methods.size();
    BX_ASSERT(known);
    if (known) {
      methods[index]->read_body(in);
    } else {
      smart_ptr<as_3_function> scratch = new (swf::MEMHINT_DEFAULT) as_3_function(this, index, owner);
      scratch->read_body(in);
    }
  }
}

// Each loop starts at 1 because entry 0 is not in the stream. A count of 0 and a count of 1 both
// mean no stored entries, but 0 leaves the pool empty, hence the n > 0 tests before entry 0 is
// set.
void abc_def::read_cpool(abc_input* in) {
  int n = read_pool_count(in, 1);
  int_pool.resize(n);
  for (int i = 1; i < n; ++i) int_pool[i] = static_cast<int>(in->read_u30());
  if (n > 0) int_pool[0] = 0;

  n = read_pool_count(in, 1);
  uint_pool.resize(n);
  for (int i = 1; i < n; ++i) uint_pool[i] = in->read_u30();
  if (n > 0) uint_pool[0] = 0;

  n = read_pool_count(in, 8);
  double_pool.resize(n);
  for (int i = 1; i < n; ++i) double_pool[i] = in->read_d64();
  if (n > 0) double_pool[0] = 0.0;

  n = read_pool_count(in, 1);
  string_pool.resize(n);
  for (int i = 1; i < n; ++i) read_string(in, &string_pool[i]);

  n = read_pool_count(in, 2);
  namespace_pool.resize(n);
  for (int i = 1; i < n; ++i) {
    namespace_pool[i].kind = in->read_u8();
    namespace_pool[i].name = read_u30(in);
    // An unknown kind is reported but the entry stays in the pool, so the indexes of later entries
    // do not shift.
    if (!is_namespace_kind(namespace_pool[i].kind)) abc_assert("read_cpool", 439);
  }

  n = read_pool_count(in, 1);
  ns_set_pool.resize(n);
  for (int i = 1; i < n; ++i) {
    const int members = read_count(in, 1);
    ns_set_pool[i].resize(members);
    for (int k = 0; k < members; ++k) ns_set_pool[i][k] = read_u30(in);
  }

  n = read_pool_count(in, 1);
  multiname_pool.resize(n);
  for (int i = 1; i < n; ++i) read_multiname(in, &multiname_pool[i]);
}

const bx_string* abc_def::get_string(int index) const {
  if (index < 0 || index >= string_pool.size()) return nullptr;
  return &string_pool[index];
}

const bx_string* abc_def::get_multiname_text(int index) const {
  if (index < 0 || index >= multiname_pool.size()) return nullptr;
  return get_string(multiname_pool[index].name);
}

// A class answers to its bare name and to its package name: "Main" in package "game" matches both
// "Main" and "game.Main". The first match in block order wins, so a bare name shared by two
// packages finds the earlier one.
instance_info* abc_def::find_instance(const bx_string& class_name) {
  for (int i = 0; i < instances.size(); ++i) {
    instance_info* inst = instances[i].get_ptr();
    if (!inst || inst->name <= 0 || inst->name >= multiname_pool.size()) continue;
    const multiname& mn = multiname_pool[inst->name];
    const bx_string* text = get_string(mn.name);
    if (!text) continue;
    if (*text == class_name) return inst;
    // Only these kinds carry a single namespace to take a package from; the others can match by
    // bare name alone.
    if (!is_qname(mn.kind) || mn.ns <= 0 || mn.ns >= namespace_pool.size()) continue;
    const bx_string* package = get_string(namespace_pool[mn.ns].name);
    // Without this test a class in the unnamed package would be compared as ".Main".
    if (!package || package->size() == 0) continue;
    bx_string full(*package);
    full += ".";
    full += *text;
    if (full == class_name) return inst;
  }
  return nullptr;
}

// Null means either that no instance has the name or that its constructor index is outside
// methods. The block keeps ownership of the method returned.
as_function* abc_def::get_class_constructor(const bx_string& class_name) {
  instance_info* inst = find_instance(class_name);
  if (!inst) return nullptr;
  return get_method(inst->instance_init);
}

as_function* abc_def::get_method(int index) const {
  if (index < 0 || index >= methods.size()) return nullptr;
  return methods[index].get_ptr();
}

void define_abc_loader(stream* in, int, movie_definition_sub* m) {
  if (!in || !m) return;
  // The flags and the name must be consumed first, since abc_def::read takes everything from the
  // current position to the tag's end as the block.
  in->read_u32();  // flags
  bx_string name;
  in->read_string(&name);
  // The smart pointer holds the block before read runs, because the methods made there refer back
  // to it weakly.
  smart_ptr<abc_def> abc = new (swf::MEMHINT_DEFAULT) abc_def(m->get_player());
  abc->read(in, m);
  m->add_abc(name, abc.get_ptr());
}

}  // namespace swfcore

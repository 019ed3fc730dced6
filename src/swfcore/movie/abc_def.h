// The ActionScript 3 bytecode block of a movie (a DoABC tag, ABC version 46.16), held by its
// movie with a strong reference: the constant pools, one method object per method
// signature, the instance, class and script descriptions with their traits, and the bodies.
// The reader is lenient: a check that fails logs its assertion and reading goes on; every
// count is bounded by the bytes left in the tag, and an index outside its pool is never
// followed.
//
//   smart_ptr<abc_def> abc(new (swf::MEMHINT_DEFAULT) abc_def(player));
//   abc->read(in, movie);                               // up to the tag's end
//   as_function* ctor = abc->get_class_constructor("pkg.Clip");
//
// The reading code and the method objects live with the virtual machine (avm2/).
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "base/ref_counted.h"

namespace swfcore {

class abc_def;
class as_3_function;
class as_function;
class movie_definition_sub;
class player;
class stream;

// The bytes of a block in memory, read in the ABC encodings; reads past the end give zero
// bytes (the position still advances, so that section checks see the overrun).
class abc_input {
 public:
  abc_input(const uint8_t* data, int size) : m_data(data), m_size(size), m_position(0) {}

  uint8_t read_u8() {
    const int at = m_position++;
    return at < m_size ? m_data[at] : 0;
  }
  uint16_t read_u16() {
    const uint16_t lo = read_u8();
    return static_cast<uint16_t>(lo | (read_u8() << 8));
  }
  // u30 (also s32 and u32): 7 bits a byte, lowest first, five bytes at most; the fifth
  // gives the top four bits.
  uint32_t read_u30() {
    uint32_t result = read_u8();
    if (!(result & 0x80)) return result;
    result = (result & 0x7F) | (static_cast<uint32_t>(read_u8()) << 7);
    if (!(result & 0x4000)) return result;
    result = (result & 0x3FFF) | (static_cast<uint32_t>(read_u8()) << 14);
    if (!(result & 0x200000)) return result;
    result = (result & 0x1FFFFF) | (static_cast<uint32_t>(read_u8()) << 21);
    if (!(result & 0x10000000)) return result;
    return (result & 0xFFFFFFF) | (static_cast<uint32_t>(read_u8()) << 28);
  }
  double read_d64();
  // length bytes; the text ends at a zero byte among them.
  void read_text(int length, bx_string* target);
  void read_bytes(uint8_t* out, int length);

  int get_position() const { return m_position; }
  int get_size() const { return m_size; }
  // Bytes not yet read (0 past the end).
  int left() const { return m_position < m_size ? m_size - m_position : 0; }

 private:
  const uint8_t* m_data;
  int m_size;
  int m_position;
};

struct namespac {
  int kind = 0;
  int name = 0;  // string-pool index
};

struct multiname {
  int kind = 0;
  int ns = 0;      // namespace-pool index (QName, QNameA)
  int ns_set = 0;  // namespace-set index (Multiname, MultinameL and their A forms)
  int name = 0;    // string-pool index
};

class metadata_info : public ref_counted {
 public:
  // Consumes one entry (name, item count, keys, values); nothing of it is kept.
  void read(abc_input* in, abc_def* abc);
};

class traits_info : public ref_counted {
 public:
  enum kind_code { SLOT = 0, METHOD = 1, GETTER = 2, SETTER = 3, CLASS = 4, FUNCTION = 5, CONST = 6 };
  enum attribute_bit { ATTR_METADATA = 0x4 };

  void read(abc_input* in, abc_def* abc);

  int name = 0;
  uint8_t kind = 0;
  uint8_t attributes = 0;
  int id = 0;
  int index = 0;
  int value_index = 0;
  uint8_t value_kind = 0;
  array<int> metadata;
};

typedef array<smart_ptr<traits_info> > trait_list;

// A u30 count and that many traits.
void read_trait_list(abc_input* in, abc_def* abc, trait_list* traits);

class except_info : public ref_counted {
 public:
  void read(abc_input* in, abc_def* abc);

  int from = 0;
  int to = 0;
  int target = 0;
  int exception_type = 0;
  int var_name = 0;
};

class instance_info : public ref_counted {
 public:
  enum flag_bit { PROTECTED_NS = 0x08 };

  void read(abc_input* in, abc_def* abc);

  int name = 0;
  int super_name = 0;
  uint8_t flags = 0;
  int protected_ns = 0;
  array<int> interfaces;
  int instance_init = 0;
  trait_list traits;
};

class class_info : public ref_counted {
 public:
  void read(abc_input* in, abc_def* abc);

  int static_init = 0;
  trait_list traits;
};

class script_info : public ref_counted {
 public:
  void read(abc_input* in, abc_def* abc);

  int init = 0;
  trait_list traits;
};

class abc_def : public ref_counted {
 public:
  explicit abc_def(player* owner);
  ~abc_def() override;
  abc_def(const abc_def&) = delete;
  abc_def& operator=(const abc_def&) = delete;

  // The whole block, from the stream's position to the end of the current tag (taken into
  // memory first, as far as the input has bytes).
  void read(stream* in, movie_definition_sub* m);
  // The block in the bytes.
  void read(abc_input* in, player* owner);
  void read_cpool(abc_input* in);

  // The instance whose class QName equals the name, with or without its namespace prefix
  // ("pkg.Name" or "Name"); null when none does.
  instance_info* find_instance(const bx_string& class_name);
  // The method at the found instance's instance_init; null when there is none.
  as_function* get_class_constructor(const bx_string& class_name);
  // The method object at the index; null outside methods.
  as_function* get_method(int index) const;
  // The text of a multiname's name, or null when the index or its name is outside the pools.
  const bx_string* get_multiname_text(int index) const;
  const bx_string* get_string(int index) const;

  // A u30 count of entries that take at least entry_bytes each, bounded by the bytes left
  // in the tag (a larger count logs the assertion and is cut).
  int read_count(abc_input* in, int entry_bytes);

  array<int> int_pool;
  array<unsigned int> uint_pool;
  array<double> double_pool;
  array<bx_string> string_pool;
  array<namespac> namespace_pool;
  array<array<int> > ns_set_pool;
  array<multiname> multiname_pool;
  array<smart_ptr<as_3_function> > methods;
  array<smart_ptr<metadata_info> > metadata;
  array<smart_ptr<instance_info> > instances;
  array<smart_ptr<class_info> > classes;
  array<smart_ptr<script_info> > scripts;

 private:
  void read_methods(abc_input* in, player* owner);
  void read_bodies(abc_input* in, player* owner);
  void section_end(abc_input* in, int line);
};

// The DoABC tag (82): flags word, name, then the block, handed to the movie's add_abc.
void define_abc_loader(stream* in, int tag_type, movie_definition_sub* m);

}  // namespace swfcore

// The ActionScript 3 block reader: written blocks of every kind read back field for field,
// the format's edge cases, and the bounds that keep damaged blocks inside the tag.
#include <cmath>

#include "abc_fixture.h"

namespace {

using namespace swfcore;
using kestrtest::AbcCode;
using kestrtest::AbcWriter;

class AbcReader : public abctest::AbcFixture {};

// One block with an entry of every kind.
AbcWriter every_kind() {
  AbcWriter w;
  // Index 0 of a pool is its default entry and is not written, so this first integer becomes entry
  // 1 and the pool ends up with three entries.
  w.integer(-5);
  w.integer(0x7FFFFFFF);
  w.uinteger(0xFFFFFFFFu);
  w.number(2.5);
  w.number(-1e300);
  const uint32_t pkg = w.packageNs("pkg");
  // These six follow the package namespace, so they take indexes 2 to 7 and the pool has eight
  // entries with its default.
  static const uint8_t kKinds[] = {0x05, 0x08, 0x17, 0x18, 0x19, 0x1A};
  for (uint8_t k : kKinds) w.ns(k, "n");
  const uint32_t set = w.nsSet({1, 2, 3});
  const uint32_t clip = w.qname(pkg, "Clip");
  // The tests use literal indexes, so the order of these calls matters. Clip is multiname 1, the
  // nine written here are 2 to 10, and the two names after them are 11 and 12. Inserting one in
  // the middle would shift the expected numbers of those that follow.
  w.multiname({0x0D, 2, w.string("qa"), 0});
  w.multiname({0x09, 0, w.string("m"), set});
  w.multiname({0x0E, 0, w.string("ma"), set});
  w.multiname({0x1B, 0, 0, set});
  w.multiname({0x1C, 0, 0, set});
  w.multiname({0x0F, 0, w.string("rt"), 0});
  w.multiname({0x10, 0, w.string("rta"), 0});
  w.multiname({0x11, 0, 0, 0});
  w.multiname({0x12, 0, 0, 0});
  const uint32_t slot = w.qname(pkg, "s");
  const uint32_t go = w.qname(pkg, "go");

  AbcWriter::Method m0;
  m0.paramTypes = {clip, 0};
  m0.returnType = clip;
  m0.name = w.string("ctor");
  // One default for two parameters belongs to the last of them. Kind 0x03 marks an integer, so
  // value index 1 refers to the -5 written above.
  m0.options = {{1, 0x03}};
  m0.paramNames = {w.string("a"), w.string("b")};
  w.method(m0);
  // Method 1 is left empty; it serves as the initializer of both the class and the script further
  // down.
  w.method({});
  w.metadata.push_back({w.string("Meta"), {{w.string("k1"), w.string("v1")}, {w.string("k2"), w.string("v2")}}});

  // The fields run name, kind, attributes, id, type or method index, value index, value kind,
  // metadata. Together the entries cover slots with and without a value, a constant, a method, a
  // getter, a setter, a function and a method with metadata.
  std::vector<AbcWriter::Trait> traits = {
      {slot, 0, 0, 1, clip, 0, 0, {}},    {slot, 0, 0, 2, 0, 1, 0x03, {}}, {slot, 6, 0, 3, 0, 2, 0x06, {}},
      {go, 1, 0, 4, 1, 0, 0, {}},         {go, 2, 0x1, 5, 1, 0, 0, {}},    {go, 3, 0x2, 6, 0, 0, 0, {}},
      {go, 5, 0, 7, 1, 0, 0, {}},         {go, 1, 0, 8, 0, 0, 0, {1, 0}},
  };
  AbcWriter::Instance inst;
  inst.name = clip;
  inst.superName = slot;
  // Bit 0x08 announces that a protected namespace index follows. Without it the reader would take
  // that index for the interface count.
  inst.flags = 0x08 | 0x01;
  inst.protectedNs = pkg;
  inst.interfaces = {go, slot};
  inst.init = 0;
  inst.traits = traits;
  w.instances.push_back(inst);
  w.classes.push_back({1, {{go, 4, 0, 1, 0, 0, 0, {}}}});
  w.scripts.push_back({1, {{clip, 4, 0, 1, 0, 0, 0, {}}}});
  AbcWriter::Body b;
  b.method = 0;
  b.maxStack = 3;
  b.localCount = 2;
  b.initScopeDepth = 1;
  b.maxScopeDepth = 5;
  // Three one-byte instructions: load the receiver, push it as a scope, return nothing.
  b.code = AbcCode().op(0xD0).op(0x30).op(0x47).bytes();
  b.exceptions = {{1, 2, 3, clip, slot}};
  b.traits = {{slot, 0, 0, 1, 0, 0, 0, {}}};
  w.body(b);
  return w;
}

TEST_F(AbcReader, EveryKindReadsBackFieldForField) {
  abc_def* abc = load(every_kind());
  ASSERT_NE(abc, nullptr);
  // The fatal check comes before the indexing, since going on with a short pool would read past
  // its end. Two integers were written, and the default entry makes three.
  ASSERT_EQ(abc->int_pool.size(), 3);
  EXPECT_EQ(abc->int_pool[0], 0);
  EXPECT_EQ(abc->int_pool[1], -5);
  EXPECT_EQ(abc->int_pool[2], 0x7FFFFFFF);
  ASSERT_EQ(abc->uint_pool.size(), 2);
  EXPECT_EQ(abc->uint_pool[1], 0xFFFFFFFFu);
  ASSERT_EQ(abc->double_pool.size(), 3);
  EXPECT_EQ(abc->double_pool[1], 2.5);
  EXPECT_EQ(abc->double_pool[2], -1e300);
  // Entry 0 is the default empty string. "pkg" is entry 1 because the package namespace was the
  // first item written that carries text.
  EXPECT_STREQ(abc->string_pool[0].c_str(), "");
  EXPECT_STREQ(abc->string_pool[1].c_str(), "pkg");
  ASSERT_EQ(abc->namespace_pool.size(), 8);
  EXPECT_EQ(abc->namespace_pool[1].kind, 0x16);
  EXPECT_EQ(abc->namespace_pool[7].kind, 0x1A);
  ASSERT_EQ(abc->ns_set_pool.size(), 2);
  ASSERT_EQ(abc->ns_set_pool[1].size(), 3);
  EXPECT_EQ(abc->ns_set_pool[1][2], 3);
  ASSERT_EQ(abc->multiname_pool.size(), 13);
  EXPECT_EQ(abc->multiname_pool[1].kind, 0x07);
  EXPECT_EQ(abc->multiname_pool[1].ns, 1);
  EXPECT_STREQ(abc->get_multiname_text(1)->c_str(), "Clip");
  EXPECT_EQ(abc->multiname_pool[2].kind, 0x0D);
  EXPECT_STREQ(abc->get_multiname_text(2)->c_str(), "qa");
  EXPECT_STREQ(abc->get_multiname_text(3)->c_str(), "m");
  EXPECT_EQ(abc->multiname_pool[3].ns_set, 1);
  EXPECT_EQ(abc->multiname_pool[5].ns_set, 1);
  EXPECT_STREQ(abc->get_multiname_text(7)->c_str(), "rt");  // the runtime names are consumed
  EXPECT_STREQ(abc->get_multiname_text(8)->c_str(), "rta");
  EXPECT_EQ(abc->multiname_pool[10].kind, 0x12);
  EXPECT_STREQ(abc->get_multiname_text(12)->c_str(), "go");

  ASSERT_EQ(abc->methods.size(), 2);
  as_3_function* m0 = abc->methods[0].get_ptr();
  ASSERT_EQ(m0->param_types.size(), 2);
  EXPECT_EQ(m0->param_types[0], 1);
  EXPECT_EQ(m0->return_type, 1);
  EXPECT_STREQ(abc->get_string(m0->name)->c_str(), "ctor");
  // The block sets no flags for this method itself: 0x08 says that defaults follow and 0x80 that
  // parameter names follow, which adds up to 0x88.
  EXPECT_EQ(m0->flags, 0x88);
  ASSERT_EQ(m0->options.size(), 1);
  EXPECT_EQ(m0->options[0].value, 1);
  EXPECT_EQ(m0->options[0].kind, 0x03);
  ASSERT_EQ(m0->param_names.size(), 2);
  EXPECT_STREQ(abc->get_string(m0->param_names[1])->c_str(), "b");
  // Each method records its own position in the block, which lets it be matched with the index
  // that other entries use for it.
  EXPECT_EQ(m0->method_index, 0);
  EXPECT_EQ(abc->methods[1]->method_index, 1);
  EXPECT_EQ(abc->metadata.size(), 1);

  ASSERT_EQ(abc->instances.size(), 1);
  instance_info* inst = abc->instances[0].get_ptr();
  EXPECT_EQ(inst->name, 1);
  EXPECT_EQ(inst->super_name, 11);
  EXPECT_EQ(inst->flags, 0x09);
  EXPECT_EQ(inst->protected_ns, 1);
  ASSERT_EQ(inst->interfaces.size(), 2);
  EXPECT_EQ(inst->interfaces[0], 12);
  ASSERT_EQ(inst->traits.size(), 8);
  EXPECT_EQ(inst->traits[0]->kind, traits_info::SLOT);
  EXPECT_EQ(inst->traits[0]->index, 1);
  // With a value index of 0 no kind byte follows in the data. A reader that expected one would be
  // a byte off from the next trait on.
  EXPECT_EQ(inst->traits[0]->value_index, 0);
  EXPECT_EQ(inst->traits[1]->value_index, 1);
  EXPECT_EQ(inst->traits[1]->value_kind, 0x03);
  EXPECT_EQ(inst->traits[2]->kind, traits_info::CONST);
  EXPECT_EQ(inst->traits[2]->value_kind, 0x06);
  EXPECT_EQ(inst->traits[3]->kind, traits_info::METHOD);
  EXPECT_EQ(inst->traits[3]->id, 4);
  EXPECT_EQ(inst->traits[4]->kind, traits_info::GETTER);
  EXPECT_EQ(inst->traits[4]->attributes, 0x1);
  EXPECT_EQ(inst->traits[5]->kind, traits_info::SETTER);
  EXPECT_EQ(inst->traits[6]->kind, traits_info::FUNCTION);
  // This trait was written with attributes 0; its metadata list is what brings in bit 0x4, the
  // sign that a list of indexes follows.
  EXPECT_EQ(inst->traits[7]->attributes, 0x4);
  ASSERT_EQ(inst->traits[7]->metadata.size(), 2);
  EXPECT_EQ(inst->traits[7]->metadata[0], 1);
  ASSERT_EQ(abc->classes.size(), 1);
  EXPECT_EQ(abc->classes[0]->static_init, 1);
  EXPECT_EQ(abc->classes[0]->traits[0]->kind, traits_info::CLASS);
  ASSERT_EQ(abc->scripts.size(), 1);
  EXPECT_EQ(abc->scripts[0]->init, 1);
  EXPECT_EQ(abc->scripts[0]->traits[0]->index, 0);

  EXPECT_EQ(m0->max_stack, 3);
  EXPECT_EQ(m0->local_count, 2);
  EXPECT_EQ(m0->init_scope_depth, 1);
  EXPECT_EQ(m0->max_scope_depth, 5);
  ASSERT_EQ(m0->code.size(), 3);
  EXPECT_EQ(m0->code[2], 0x47);
  ASSERT_EQ(m0->exceptions.size(), 1);
  EXPECT_EQ(m0->exceptions[0]->from, 1);
  EXPECT_EQ(m0->exceptions[0]->to, 2);
  EXPECT_EQ(m0->exceptions[0]->target, 3);
  EXPECT_EQ(m0->exceptions[0]->exception_type, 1);
  EXPECT_EQ(m0->exceptions[0]->var_name, 11);
  ASSERT_EQ(m0->traits.size(), 1);

  // Everything was consumed up to the tag's end; the unsupported parts log their lines.
  EXPECT_FALSE(asserted("read", 314));
  EXPECT_FALSE(asserted("read", 34));
  EXPECT_TRUE(asserted("read_cpool", 497));
  EXPECT_TRUE(asserted("read_cpool", 501));
  EXPECT_TRUE(asserted("read_cpool", 505));
  EXPECT_TRUE(asserted("read_cpool", 509));
  // Several checks report under the name "read", so the number is what tells one from another.
  EXPECT_TRUE(asserted("read", 256));
  EXPECT_TRUE(asserted("read", 19));
  EXPECT_TRUE(asserted("read", 93));
  EXPECT_TRUE(asserted("read", 412));
  EXPECT_FALSE(asserted("read", 65));  // class traits after the class section find their class
}

TEST_F(AbcReader, EmptyBlockEndsAtTheTagEndWithoutAssertion) {
  abc_def* abc = load(AbcWriter());
  ASSERT_NE(abc, nullptr);
  // Here the pools lack even their default entry, because a count of 0 was written. Sizes are not
  // negative, so a sum of zero means each of them is empty.
  EXPECT_EQ(abc->int_pool.size() + abc->uint_pool.size() + abc->double_pool.size() + abc->string_pool.size(), 0);
  EXPECT_EQ(abc->namespace_pool.size() + abc->ns_set_pool.size() + abc->multiname_pool.size(), 0);
  EXPECT_EQ(abc->methods.size() + abc->metadata.size() + abc->instances.size(), 0);
  EXPECT_EQ(abc->classes.size() + abc->scripts.size(), 0);
  EXPECT_FALSE(any_assert());
  EXPECT_EQ(abc->get_class_constructor(bx_string("Any")), nullptr);
}

TEST_F(AbcReader, FormatEdgeCases) {
  {
    AbcWriter w;
    // A pool count includes the default entry, so 1 means that no entry data follows. Reading an
    // entry all the same would eat into the next pool's count.
    for (int& c : w.poolCount) c = 1;  // each pool: its default entry only
    abc_def* abc = load(w);
    ASSERT_NE(abc, nullptr);
    EXPECT_EQ(abc->int_pool.size(), 1);
    EXPECT_EQ(abc->double_pool.size(), 1);
    EXPECT_EQ(abc->double_pool[0], 0.0);
    EXPECT_EQ(abc->string_pool.size(), 1);
    EXPECT_EQ(abc->namespace_pool.size(), 1);
    EXPECT_EQ(abc->namespace_pool[0].kind, 0);
    EXPECT_EQ(abc->ns_set_pool[0].size(), 0);
    EXPECT_EQ(abc->multiname_pool.size(), 1);
    EXPECT_FALSE(any_assert());
  }
  {
    // Captured lines pile up over the loads of one test. Clearing them keeps an assertion from an
    // earlier block from counting for this one.
    m_asserts.clear();
    AbcWriter w;
    // The unusual minor version and the namespace of kind 0 are expected to log lines without
    // stopping the reader: the namespace is still stored as entry 1, and reading goes on to the
    // tag's end.
    w.minor = 15;
    w.ns(0x00, "odd");
    abc_def* abc = load(w);
    ASSERT_NE(abc, nullptr);
    EXPECT_TRUE(asserted("read", 231));
    EXPECT_TRUE(asserted("read_cpool", 439));
    ASSERT_EQ(abc->namespace_pool.size(), 2);
    EXPECT_EQ(abc->namespace_pool[1].kind, 0);
    EXPECT_FALSE(asserted("read", 314));
  }
  {
    m_asserts.clear();
    AbcWriter w;
    const uint32_t name = w.qname(w.packageNs(""), "k");
    w.method({});
    // Kind byte 0x46: const with metadata indexes after the const fields.
    w.scripts.push_back({0, {{name, 6, 0x4, 1, name, 0, 0, {7, 8, 9}}}});
    abc_def* abc = load(w);
    ASSERT_NE(abc, nullptr);
    const traits_info* t = abc->scripts[0]->traits[0].get_ptr();
    // The single byte 0x46 splits into its low half, kind 6, and its high half, attributes 4. That
    // attribute bit is why three metadata indexes are read; leaving them unread would misplace
    // whatever comes after.
    EXPECT_EQ(t->kind, 6);
    EXPECT_EQ(t->attributes, 4);
    ASSERT_EQ(t->metadata.size(), 3);
    EXPECT_EQ(t->metadata[2], 9);
    EXPECT_TRUE(asserted("read", 93));
    EXPECT_FALSE(asserted("read", 314));
  }
  {
    m_asserts.clear();
    AbcWriter w;
    const uint32_t name = w.qname(w.packageNs(""), "C");
    w.method({});
    // A class trait among instance traits always asserts (no classes read yet); a trait
    // whose name is no QName asserts too.
    w.instance(name, 0, 0, {{name, 4, 0, 1, 0, 0, 0, {}}, {99, 0, 0, 1, 0, 0, 0, {}}});
    abc_def* abc = load(w);
    ASSERT_NE(abc, nullptr);
    EXPECT_TRUE(asserted("read", 65));
    EXPECT_TRUE(asserted("read", 34));
    // The class section has no count of its own: one class follows for each instance, so the
    // single instance written here gives one class.
    EXPECT_EQ(abc->classes.size(), 1);
  }
}

// A 5-byte count of 2^32 - 1 entries is cut to what the tag can hold; the block is still read.
TEST_F(AbcReader, HugeCountsAreBoundedByTheTag) {
  AbcWriter w;
  w.damage = [](const char* section, std::vector<unsigned char>& bytes) {
    // The hook is given a section name, and this test picks out one section so that the bytes are
    // added in a single place, right behind the version, where the integer pool's count belongs.
    if (std::string(section) != "version") return;
    // Each byte carries seven bits, lowest first, and its top bit says that another follows. Four
    // times 0xFF gives 28 ones and 0x0F adds four more, making 4294967295.
    for (unsigned char b : {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) bytes.push_back(b);  // int pool count
  };
  w.poolCount[0] = -1;
  abc_def* abc = load(w);
  ASSERT_NE(abc, nullptr);
  // The exact size depends on how many bytes the tag has left, so only an upper limit is checked.
  EXPECT_LT(abc->int_pool.size(), 64);
}

// A body whose method index is outside the methods is consumed, so the next body still
// reaches its method.
TEST_F(AbcReader, BodyOfAnUnknownMethodKeepsTheRestAligned) {
  AbcWriter w;
  w.method({});
  // Only method 0 exists, so index 7 has no method to receive this body.
  w.body(7, AbcCode().op(0x24).byte(1).op(0x47));
  w.body(0, AbcCode().op(0xD0).op(0x47));
  abc_def* abc = load(w);
  ASSERT_NE(abc, nullptr);
  // The length tells the two bodies apart: the unknown method's code has three bytes, this one's
  // has two.
  ASSERT_EQ(abc->methods[0]->code.size(), 2);
  EXPECT_EQ(abc->methods[0]->code[0], 0xD0);
  EXPECT_FALSE(asserted("read", 314));
}

TEST_F(AbcReader, FindInstanceComparesTheClassName) {
  AbcWriter w;
  const uint32_t a = w.qname(w.packageNs("pkg"), "A");
  const uint32_t b = w.qname(w.packageNs("pkg"), "B");
  const uint32_t c = w.qname(w.packageNs(""), "C");
  // One method per instance, so that a constructor found by class name can be recognised by its
  // index.
  for (int i = 0; i < 3; ++i) w.method({});
  w.instance(a, 0, 0, {});
  w.instance(b, 0, 1, {});
  w.instance(c, 0, 2, {});
  abc_def* abc = load(w);
  ASSERT_NE(abc, nullptr);
  EXPECT_EQ(abc->find_instance(bx_string("pkg.B")), abc->instances[1].get_ptr());
  // A bare name finds a class inside a package too, but a package that is given must match:
  // "other.B" below finds nothing although a B exists.
  EXPECT_EQ(abc->find_instance(bx_string("B")), abc->instances[1].get_ptr());
  EXPECT_EQ(abc->find_instance(bx_string("C")), abc->instances[2].get_ptr());
  EXPECT_EQ(abc->find_instance(bx_string("other.B")), nullptr);
  EXPECT_EQ(abc->find_instance(bx_string("D")), nullptr);
  // Instance B names method 1 as its initializer, and that is the method returned as its
  // constructor.
  EXPECT_EQ(abc->get_class_constructor(bx_string("pkg.B")), abc->get_method(1));
  EXPECT_EQ(abc->get_class_constructor(bx_string("D")), nullptr);
}

// The methods refer to their block weakly: when the movie drops it, block and methods go.
TEST_F(AbcReader, BlockAndMethodsAreFreedTogether) {
  AbcWriter w;
  w.method({});
  abc_def* abc = load(w);
  ASSERT_NE(abc, nullptr);
  // A weak pointer watches the block without keeping it alive; a counted one here would defeat the
  // test.
  weak_ptr<abc_def> block(abc);
  // This method is held on purpose, so that its link back to the block can still be examined once
  // the block is gone.
  smart_ptr<as_3_function> method(abc->methods[0].get_ptr());
  // The movie owns the block, so dropping the movie frees it. From here on the raw abc pointer is
  // dangling and must not be used.
  movie = nullptr;
  EXPECT_EQ(block.get_ptr(), nullptr);
  // The surviving method's link reads as null and does not point at freed memory.
  EXPECT_EQ(method->abc.get_ptr(), nullptr);
}

}  // namespace

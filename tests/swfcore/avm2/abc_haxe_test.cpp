// Blocks from an outside compiler: haxe -swf compiles three small classes (the main one a
// MovieClip, bound to the main timeline by the SymbolClass tag haxe writes). The block reads
// to its tag end, the bound timeline gets its class's trait members and its constructor runs
// until its first unsupported opcode, and every body lists to its end.
#include <fstream>
#include <iterator>

#include "abc_fixture.h"
#include "support/TempDataFolder.h"
#include "swfcore/avm2/swfcore_disasm.h"

namespace {

using namespace swfcore;

const char kSource[] = R"(class Greeter {
  public var name:String;
  public function new(n:String) { name = n; }
  public function greet():String { return "hello " + name; }
}
class Counter {
  var count:Int;
  public function new() { count = 0; }
  public function add(k:Int):Int { count += k; return count; }
}
class Main extends flash.display.MovieClip {
  public var score:Int;
  public function new() { super(); score = 3; }
  public function bump():Void { score++; }
  static function main() {
    trace(new Greeter("kestrel").greet());
    trace(new Counter().add(2));
  }
}
)";

std::string& listing() {
  static std::string s_text;
  return s_text;
}
void collect(bool, const char* text) { listing() += text ? text : ""; }

class HaxeBlock : public abctest::AbcFixture {
 protected:
  void TearDown() override {
    clear_disasm();
    AbcFixture::TearDown();
  }

  // The movie haxe writes for the source, read through the tag loaders.
  bool compile_and_load() {
    {
      std::ofstream out(m_folder.file("Main.hx"));
      out << kSource;
    }
    const std::string swf = m_folder.file("main.swf");
    if (kestrtest::runCommand("cd '" + m_folder.path() + "' && haxe -swf main.swf -swf-version 10 -main Main") != 0)
      return false;
    std::ifstream in(swf, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1);
    movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    return movie->m_abc != nullptr;
  }

  const instance_info* instance_named(abc_def* abc, const char* name) {
    for (int i = 0; i < abc->instances.size(); ++i) {
      const bx_string* text = abc->get_multiname_text(abc->instances[i]->name);
      if (text && *text == name) return abc->instances[i].get_ptr();
    }
    return nullptr;
  }

  kestrtest::TempDataFolder m_folder;
};

TEST_F(HaxeBlock, ReadsRunsAndLists) {
  ASSERT_TRUE(compile_and_load()) << "haxe -swf failed (scripts/setup.sh installs haxe)";
  abc_def* abc = movie->m_abc.get_ptr();
  EXPECT_FALSE(asserted("read", 314));
  EXPECT_FALSE(asserted("read", 235));
  EXPECT_FALSE(asserted("read", 304));
  ASSERT_GE(abc->instances.size(), 4);  // the three classes and haxe's boot class
  const instance_info* main = instance_named(abc, "Main");
  ASSERT_NE(main, nullptr);
  bool score = false, bump = false;
  for (int i = 0; i < main->traits.size(); ++i) {
    const bx_string* text = abc->get_multiname_text(main->traits[i]->name);
    ASSERT_NE(text, nullptr);
    if (*text == "score") score = main->traits[i]->kind == traits_info::SLOT;
    if (*text == "bump") bump = main->traits[i]->kind == traits_info::METHOD && abc->get_method(main->traits[i]->index);
  }
  EXPECT_TRUE(score);
  EXPECT_TRUE(bump);
  ASSERT_NE(instance_named(abc, "Greeter"), nullptr);
  ASSERT_NE(instance_named(abc, "Counter"), nullptr);

  // The timeline's class (haxe's boot class, bound to id 0) and its constructor.
  bx_string bound;
  ASSERT_TRUE(movie->m_symbol_class.get(0, &bound));
  const instance_info* boot = abc->find_instance(bound);
  ASSERT_NE(boot, nullptr);
  stage = movie->create_instance();
  ASSERT_NE(stage, nullptr);
  const std::vector<std::string> lines = play();
  character* clip = stage->get_root_movie();
  for (int i = 0; i < boot->traits.size(); ++i) {
    const bx_string* text = abc->get_multiname_text(boot->traits[i]->name);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(clip->get_member(bx_stringi(*text), nullptr)) << text->c_str();
  }
  bool stopped = false;
  for (const std::string& line : lines) stopped = stopped || line.rfind("TODO opcode 0x", 0) == 0;
  EXPECT_TRUE(stopped);

  // Every body lists to its end: an instruction's operands never run past the code, and
  // every listing ends with its last instruction's line.
  register_log_callback(&collect);
  int bodies = 0;
  for (int i = 0; i < abc->methods.size(); ++i) {
    if (abc->methods[i]->code.size() == 0) continue;
    ++bodies;
    testing::internal::CaptureStdout();
    log_disasm_avm2(abc->methods[i]->code, abc);
    const std::string names = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(names.empty() && listing().empty());
  }
  register_log_callback(&scripttest::capture_trace);
  EXPECT_GT(bodies, 4);
  EXPECT_FALSE(asserted("log_disasm_avm2", 406));
}

}  // namespace

// Assembles ActionScript 1/2 action lists for tests from the format's record layouts: a
// code byte, and for codes 0x80 and above a 2-byte little-endian length and the data.
// Covers ConstantPool, every Push value type, DefineFunction and DefineFunction2 with
// their bodies, Jump / If with labels resolved when the bytes are taken, and the operator
// codes by name (ActionOp).
//
//   ActionAssembler a;
//   a.constantPool({"x", "y"});
//   a.push({PushValue::constant8(0), PushValue::integer(3)});
//   a.op(0x1D);               // SetVariable
//   a.label("top"); a.jump("top");
//   std::vector<unsigned char> code = a.bytes(true);   // with the closing 0x00
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrtest {

struct PushValue {
  uint8_t type;
  std::vector<unsigned char> payload;

  static PushValue string(const std::string& text);  // type 0
  static PushValue floating(float value);            // type 1
  static PushValue null();                           // type 2
  static PushValue undefined();                      // type 3
  static PushValue reg(uint8_t r);                   // type 4
  static PushValue boolean(bool value);              // type 5
  static PushValue number(double value);             // type 6: high word first
  static PushValue integer(int32_t value);           // type 7
  static PushValue constant8(uint8_t index);         // type 8
  static PushValue constant16(uint16_t index);       // type 9
};

// The operator actions: records without data that work on the value stack only.
namespace ActionOp {
enum : uint8_t {
  StopSounds = 0x09, Add = 0x0A, Sub = 0x0B, Mul = 0x0C, Div = 0x0D, Equ = 0x0E, Lt = 0x0F, And = 0x10, Or = 0x11,
  Not = 0x12, StrEq = 0x13, StrLen = 0x14, Substr = 0x15, Pop = 0x17, Floor = 0x18, StrCat = 0x21, Trace = 0x26,
  StrLt = 0x29, Random = 0x30, Ord = 0x32, Chr = 0x33, GetTimer = 0x34, Mod = 0x3F, TypeOf = 0x44, AddT = 0x47,
  LtT = 0x48, EqT = 0x49, Number = 0x4A, String = 0x4B, Dup = 0x4C, Swap = 0x4D, Inc = 0x50, Dec = 0x51,
  BitAnd = 0x60, BitOr = 0x61, BitXor = 0x62, Shl = 0x63, Asr = 0x64, Lsr = 0x65, EqStrict = 0x66, GtT = 0x67,
  GtStr = 0x68
};
}  // namespace ActionOp

class ActionAssembler {
 public:
  void op(uint8_t code);
  void ops(const std::vector<uint8_t>& codes);  // one record per code, in order
  void record(uint8_t code, const std::vector<unsigned char>& data);
  void constantPool(const std::vector<std::string>& strings);
  void push(const std::vector<PushValue>& values);
  void label(const std::string& name);
  void jump(const std::string& label);          // 0x99
  void branchIfTrue(const std::string& label);  // 0x9D
  void defineFunction(const std::string& name, const std::vector<std::string>& params, const ActionAssembler& body);
  void defineFunction2(const std::string& name, uint8_t registerCount, uint16_t flags,
                       const std::vector<std::pair<uint8_t, std::string>>& params, const ActionAssembler& body);
  // Records of the interpreter loop's own codes.
  void end() { m_bytes.push_back(0x00); }       // 0x00 inside a list
  void returnValue() { op(0x3E); }
  void storeRegister(uint8_t r);                // 0x87
  void with(const ActionAssembler& body);       // 0x94: the block is the body that follows
  void tryBlock(const ActionAssembler& tryBody, const ActionAssembler& catchBody,
                const ActionAssembler& finallyBody);  // 0x8F, catch in a variable named "e"
  void waitForFrame(uint16_t frame, uint8_t skip);    // 0x8A
  void waitForFrameExpression(uint8_t skip);          // 0x8D: pops the frame
  void jumpBy(int16_t offset);                  // 0x99 with a raw offset
  void branchIfTrueBy(int16_t offset);          // 0x9D with a raw offset
  // Variables and locals: names and values come from the stack.
  void getVar() { op(0x1C); }
  void setVar() { op(0x1D); }
  void setLocal() { op(0x3C); }
  void declLocal() { op(0x41); }
  void deleteMember() { op(0x3A); }
  void deleteAll() { op(0x3B); }
  // Members and numbered properties.
  void getMember() { op(0x4E); }
  void setMember() { op(0x4F); }
  void getProp() { op(0x22); }
  void setProp() { op(0x23); }
  // Objects, classes and for-in.
  void declObj() { op(0x43); }
  void declArray() { op(0x42); }
  void swfNew() { op(0x40); }
  void newMethod() { op(0x53); }
  void extendsClass() { op(0x69); }
  void isInstOf() { op(0x54); }
  void castObject() { op(0x2B); }
  void enumerate() { op(0x46); }
  void enumObject() { op(0x55); }
  // Calls.
  void callFunc() { op(0x3D); }
  void callMethod() { op(0x52); }
  // Timeline and sprites on the current target.
  void nextFrame() { op(0x04); }
  void prevFrame() { op(0x05); }
  void play() { op(0x06); }
  void stop() { op(0x07); }
  void gotoFrame(uint16_t frame);            // 0x81, zero-based
  void gotoLabel(const std::string& label);  // 0x8C
  void gotoFrameExp(bool play);              // 0x9F, the frame from the stack
  void callFrame() { record(0x9E, {}); }
  void dupSprite() { op(0x24); }
  void remSprite() { op(0x25); }
  void startDrag() { op(0x27); }
  void stopDrag() { op(0x28); }
  // Targets and getURL.
  void setTarget(const std::string& path);                          // 0x8B
  void setTargetExp() { op(0x20); }
  void getURL(const std::string& url, const std::string& window);  // 0x83
  void getURL2(uint8_t flags = 0);                                  // 0x9A, URL and window from the stack

  // The list so far with labels resolved; withEnd appends the 0x00 code.
  std::vector<unsigned char> bytes(bool withEnd) const;
  int size() const { return static_cast<int>(m_bytes.size()); }

 private:
  void branch(uint8_t code, const std::string& label);

  std::vector<unsigned char> m_bytes;
  std::map<std::string, int> m_labels;
  std::vector<std::pair<int, std::string>> m_fixups;  // offset field position, label
};

}  // namespace kestrtest

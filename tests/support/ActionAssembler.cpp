/*
 * Assembles an action list in one growing buffer. Operators go in as single bytes through op(),
 * and actions with data through record(), which adds the length. Nested bodies come from
 * assemblers of their own and are copied in behind the record that gives their size. Labels are
 * positions in their own assembler's buffer; a branch leaves two zero bytes and a fixup, which
 * bytes() fills in on a copy, so a label may follow its branch and the list can still grow
 * afterwards. Misuse is reported as a test failure and the test runs on.
 */
#include "ActionAssembler.h"

#include <cstring>

#include <gtest/gtest.h>

namespace kestrtest {

namespace {

void put16(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// Low half first: 0x12345678 is written 78 56 34 12.
void put32(std::vector<unsigned char>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// The zero ends the string for a reader, so text with a zero inside would be cut there.
void putText(std::vector<unsigned char>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace

// The payload leaves out the type byte, which push() writes in front of it.
PushValue PushValue::string(const std::string& text) {
  PushValue v{0, {}};
  putText(v.payload, text);
  return v;
}

PushValue PushValue::floating(float value) {
  PushValue v{1, {}};
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  put32(v.payload, bits);
  return v;
}

PushValue PushValue::null() { return PushValue{2, {}}; }
PushValue PushValue::undefined() { return PushValue{3, {}}; }
PushValue PushValue::reg(uint8_t r) { return PushValue{4, {r}}; }
PushValue PushValue::boolean(bool value) { return PushValue{5, {static_cast<unsigned char>(value ? 1 : 0)}}; }

// Only the two words are swapped; each is still little-endian inside. 1.0 (3FF00000 00000000)
// becomes 00 00 F0 3F 00 00 00 00.
PushValue PushValue::number(double value) {
  PushValue v{6, {}};
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  put32(v.payload, static_cast<uint32_t>(bits >> 32));
  put32(v.payload, static_cast<uint32_t>(bits));
  return v;
}

PushValue PushValue::integer(int32_t value) {
  PushValue v{7, {}};
  put32(v.payload, static_cast<uint32_t>(value));
  return v;
}

PushValue PushValue::constant8(uint8_t index) { return PushValue{8, {index}}; }

PushValue PushValue::constant16(uint16_t index) {
  PushValue v{9, {}};
  put16(v.payload, index);
  return v;
}

// A reader takes the two bytes after a code of 0x80 or more as a length, so such a code is refused
// and nothing is appended.
void ActionAssembler::op(uint8_t code) {
  if (code >= 0x80) {
    ADD_FAILURE() << "codes from 0x80 carry a length";
    return;
  }
  m_bytes.push_back(code);
}

void ActionAssembler::ops(const std::vector<uint8_t>& codes) {
  for (uint8_t code : codes) op(code);
}

// The length covers the data only, not the three header bytes: pushing the integer 3 gives 96 05
// 00 07 03 00 00 00. Data over 65535 bytes does not fit the field, and the record is then left out
// whole.
void ActionAssembler::record(uint8_t code, const std::vector<unsigned char>& data) {
  if (code < 0x80 || data.size() > 0xFFFF) {
    ADD_FAILURE() << "record 0x" << std::hex << int(code) << " cannot carry " << std::dec << data.size() << " bytes";
    return;
  }
  m_bytes.push_back(code);
  put16(m_bytes, static_cast<uint32_t>(data.size()));
  m_bytes.insert(m_bytes.end(), data.begin(), data.end());
}

void ActionAssembler::constantPool(const std::vector<std::string>& strings) {
  std::vector<unsigned char> data;
  put16(data, static_cast<uint32_t>(strings.size()));
  for (const std::string& s : strings) putText(data, s);
  record(0x88, data);
}

void ActionAssembler::push(const std::vector<PushValue>& values) {
  std::vector<unsigned char> data;
  for (const PushValue& v : values) {
    data.push_back(v.type);
    data.insert(data.end(), v.payload.begin(), v.payload.end());
  }
  record(0x96, data);
}

// Marks where the next record will start. Using a name again moves the label for earlier branches
// too, since they are resolved only in bytes().
void ActionAssembler::label(const std::string& name) { m_labels[name] = size(); }

void ActionAssembler::branch(uint8_t code, const std::string& label) {
  record(code, {0, 0});
  // The offset field is the last two bytes of the record just written, hence the position taken
  // after it.
  m_fixups.emplace_back(size() - 2, label);
}

void ActionAssembler::jump(const std::string& label) { branch(0x99, label); }
void ActionAssembler::branchIfTrue(const std::string& label) { branch(0x9D, label); }

// The record's length covers only the header; the body lies behind it, and its size is the
// header's last field. The body is taken without a closing zero and with its own labels resolved.
// Those offsets are relative, so they still hold after the copy. The size field allows bodies up
// to 65535 bytes.
void ActionAssembler::defineFunction(const std::string& name, const std::vector<std::string>& params,
                                     const ActionAssembler& body) {
  std::vector<unsigned char> code = body.bytes(false);
  std::vector<unsigned char> data;
  putText(data, name);
  put16(data, static_cast<uint32_t>(params.size()));
  for (const std::string& p : params) putText(data, p);
  put16(data, static_cast<uint32_t>(code.size()));
  record(0x9B, data);
  m_bytes.insert(m_bytes.end(), code.begin(), code.end());
}

void ActionAssembler::defineFunction2(const std::string& name, uint8_t registerCount, uint16_t flags,
                                      const std::vector<std::pair<uint8_t, std::string>>& params,
                                      const ActionAssembler& body) {
  std::vector<unsigned char> code = body.bytes(false);
  std::vector<unsigned char> data;
  putText(data, name);
  put16(data, static_cast<uint32_t>(params.size()));
  data.push_back(registerCount);
  put16(data, flags);
  // Each parameter names the register that receives it; register 0 means it is stored as a
  // variable under its name.
  for (const auto& p : params) {
    data.push_back(p.first);
    putText(data, p.second);
  }
  put16(data, static_cast<uint32_t>(code.size()));
  record(0x8E, data);
  m_bytes.insert(m_bytes.end(), code.begin(), code.end());
}

void ActionAssembler::storeRegister(uint8_t r) { record(0x87, {r}); }

void ActionAssembler::with(const ActionAssembler& body) {
  std::vector<unsigned char> code = body.bytes(false);
  std::vector<unsigned char> data;
  put16(data, static_cast<uint32_t>(code.size()));
  record(0x94, data);
  m_bytes.insert(m_bytes.end(), code.begin(), code.end());
}

// All three sizes come before the blocks, and the blocks must follow in the same order, since a
// reader finds each one by adding up the sizes before it.
void ActionAssembler::tryBlock(const ActionAssembler& tryBody, const ActionAssembler& catchBody,
                               const ActionAssembler& finallyBody) {
  std::vector<unsigned char> tryCode = tryBody.bytes(false), catchCode = catchBody.bytes(false),
                             finallyCode = finallyBody.bytes(false);
  std::vector<unsigned char> data;
  data.push_back(0x03);  // catch and finally blocks present, the catch binds a name
  put16(data, static_cast<uint32_t>(tryCode.size()));
  put16(data, static_cast<uint32_t>(catchCode.size()));
  put16(data, static_cast<uint32_t>(finallyCode.size()));
  putText(data, "e");
  record(0x8F, data);
  m_bytes.insert(m_bytes.end(), tryCode.begin(), tryCode.end());
  m_bytes.insert(m_bytes.end(), catchCode.begin(), catchCode.end());
  m_bytes.insert(m_bytes.end(), finallyCode.begin(), finallyCode.end());
}

void ActionAssembler::waitForFrame(uint16_t frame, uint8_t skip) {
  std::vector<unsigned char> data;
  put16(data, frame);
  data.push_back(skip);
  record(0x8A, data);
}

void ActionAssembler::waitForFrameExpression(uint8_t skip) { record(0x8D, {skip}); }

// The offset counts from the end of this five-byte record: 0 goes on to the next record, -5 jumps
// to this one again.
void ActionAssembler::jumpBy(int16_t offset) {
  std::vector<unsigned char> data;
  put16(data, static_cast<uint16_t>(offset));
  record(0x99, data);
}

void ActionAssembler::branchIfTrueBy(int16_t offset) {
  std::vector<unsigned char> data;
  put16(data, static_cast<uint16_t>(offset));
  record(0x9D, data);
}

void ActionAssembler::gotoFrame(uint16_t frame) {
  std::vector<unsigned char> data;
  put16(data, frame);
  record(0x81, data);
}

void ActionAssembler::gotoLabel(const std::string& label) {
  std::vector<unsigned char> data;
  putText(data, label);
  record(0x8C, data);
}

// Only the play bit is ever set; the scene bias bit stays clear, so no bias field follows.
void ActionAssembler::gotoFrameExp(bool play) { record(0x9F, {static_cast<unsigned char>(play ? 1 : 0)}); }

void ActionAssembler::setTarget(const std::string& path) {
  std::vector<unsigned char> data;
  putText(data, path);
  record(0x8B, data);
}

void ActionAssembler::getURL(const std::string& url, const std::string& window) {
  std::vector<unsigned char> data;
  putText(data, url);
  putText(data, window);
  record(0x83, data);
}

void ActionAssembler::getURL2(uint8_t flags) { record(0x9A, {flags}); }

std::vector<unsigned char> ActionAssembler::bytes(bool withEnd) const {
  std::vector<unsigned char> out = m_bytes;
  for (const auto& fix : m_fixups) {
    auto it = m_labels.find(fix.second);
    if (it == m_labels.end()) {
      // The branch keeps its zero offset and falls through to the next record, while the remaining
      // fixups are still resolved.
      ADD_FAILURE() << "unknown label " << fix.second;
      continue;
    }
    // With a label at 0 and a jump as the first record, the field is at 3 and the offset is 0 - 5
    // = -5, written FB FF. Two bytes hold distances from -32768 to 32767.
    int offset = it->second - (fix.first + 2);  // from the record that follows
    out[fix.first] = static_cast<unsigned char>(offset & 0xFF);
    out[fix.first + 1] = static_cast<unsigned char>((offset >> 8) & 0xFF);
  }
  // Added last, so a label set after the final record points at this closing zero.
  if (withEnd) out.push_back(0);
  return out;
}

}  // namespace kestrtest

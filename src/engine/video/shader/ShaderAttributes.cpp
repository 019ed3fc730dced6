// The shader description tree: how shaders, their parameters and primitive streams write
// themselves into attribute sets and read themselves back.
#include "io/IAttributes.h"
#include "video/CPrimitiveStream.h"
#include "video/shader/IShader.h"
#include "video/shader/SShaderParameterDef.h"

namespace strova {
namespace video {

namespace {

// These names are part of the file format: writing and reading both find a stage's group by them.
const char* const kStageGroups[ESS_COUNT] = {"Stage 0", "Stage 1"};

// The null pointer is never followed; its type alone selects which enumeration's name table is
// returned.
const char* const* attributeNames() { return getStringsInternal(static_cast<E_VERTEX_ATTRIBUTE*>(nullptr)); }
const char* const* parameterTypeNames() {
  return getStringsInternal(static_cast<E_SHADER_PARAMETER_TYPE*>(nullptr));
}
const char* const* valueTypeNames() {
  return getStringsInternal(static_cast<E_SHADER_PARAMETER_VALUE_TYPE*>(nullptr));
}
// The invalid definition has a null name, which becomes an empty group name.
const char* groupName(const core::SSharedString& name) { return name.isNull() ? "" : name.get(); }

}  // namespace

void SShaderParameterDef::serializeAttributes(io::IAttributes* out) const {
  if (!out) return;
  out->addEnum("Type", Type, parameterTypeNames(), false);
  out->addEnum("ValueType", ValueType, valueTypeNames(), true);
  out->addInt("SubID", SubID, false);
  // An array size or index of 0xffffffff, the "none" value, appears as -1 in the file.
  out->addInt("ArraySize", static_cast<int>(ArraySize), true);
  out->addInt("Index", static_cast<int>(Index), true);
}

// Each push needs its pop at the same level, since the next group opens inside whichever one is
// current. The tree is Name, "Vertex Attributes" with one group per attribute, the mask, then one
// group per stage with its parameters in a nested group.
void IShader::serializeAttributes(io::IAttributes* out) const {
  if (!out) return;
  out->addString("Name", m_name.c_str(), true);
  out->push("Vertex Attributes");
  for (unsigned int i = 0; i < m_vertexAttributeCount; ++i) {
    const SVertexAttributeDef& def = m_vertexAttributes[i];
    out->push(groupName(def.Name));
    out->addEnum("Type", def.Attribute, attributeNames(), false);
    out->addInt("Index", def.Location, false);
    out->pop();
  }
  out->pop();
  out->addInt("VertexAttributeMask", static_cast<int>(m_vertexAttributeMask), true);
  for (int stage = 0; stage < ESS_COUNT; ++stage) {
    const SStageTable& table = m_stages[stage];
    out->push(kStageGroups[stage]);
    out->addInt("ParameterCount", table.Count, true);
    out->push("Parameters");
    for (unsigned int i = 0; i < table.Count; ++i) {
      out->push(groupName(table.Parameters[i].Name));
      table.Parameters[i].serializeAttributes(out);
      out->pop();
    }
    // Closes "Parameters"; the second pop closes the stage, so that the next stage becomes its
    // sibling and not its child.
    out->pop();
    out->pop();
  }
}

// Updates the tables the shader already has and never grows them: each existing entry looks up the
// group of its own name, so a group in the file that matches no entry is ignored. loadShader calls
// this before it registers the shader, because the registry borrows the characters of the name
// replaced here.
void IShader::deserializeAttributes(io::IAttributes* in) {
  if (!in) return;
  m_name = in->getString("Name");
  in->push("Vertex Attributes");
  for (unsigned int i = 0; i < m_vertexAttributeCount; ++i) {
    SVertexAttributeDef& def = m_vertexAttributes[i];
    in->push(groupName(def.Name));
    def.Attribute = static_cast<unsigned short>(in->getEnum("Type", attributeNames()));
    def.Location = static_cast<unsigned short>(in->getInt("Index"));
    in->pop();
    // A shift by 32 or more is undefined for a 32-bit value, so larger attribute numbers set no
    // bit.
    if (def.Attribute < 32) m_vertexAttributeMask |= 1u << def.Attribute;
  }
  in->pop();
  for (int stage = 0; stage < ESS_COUNT; ++stage) {
    SStageTable& table = m_stages[stage];
    in->push(kStageGroups[stage]);
    if (table.Parameters) {
      in->push("Parameters");
      // Only the type and sub-id are taken from the file; the value type, array size and index
      // keep what the shader's own table says.
      for (unsigned int i = 0; i < table.Count; ++i) {
        SShaderParameterDef& def = table.Parameters[i];
        in->push(groupName(def.Name));
        def.Type = static_cast<unsigned short>(in->getEnum("Type", parameterTypeNames()));
        def.SubID = static_cast<unsigned char>(in->getInt("SubID"));
        in->pop();
      }
      in->pop();
    }
    in->pop();
  }
  m_vertexAttributeMask = static_cast<unsigned int>(in->getInt("VertexAttributeMask"));
}

// Whether the stream has an index buffer decides which attributes are written. Without one there
// is no index type, offset or vertex end, and IndexCount is still written. The index buffer itself
// is not part of the set.
void CPrimitiveStream::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  if (!out) return;
  const char* const* primitiveNames = getStringsInternal(static_cast<E_PRIMITIVE_TYPE*>(nullptr));
  out->addEnum("PrimitiveType", PrimitiveType, primitiveNames, false);
  if (IndexBuffer) {
    out->addEnum("IndexType", IndexType, getStringsInternal(static_cast<E_INDEX_TYPE*>(nullptr)), false);
    out->addInt("Offset", static_cast<int>(Offset), false);
    out->addInt("IndexCount", static_cast<int>(IndexCount), false);
    // Derived from the stream, so it is written for information; reading leaves it out.
    out->addInt("PrimitiveCount", static_cast<int>(getPrimitiveCount()), true);
    out->addInt("VertexStart", static_cast<int>(VertexStart), false);
    out->addInt("VertexEnd", static_cast<int>(VertexEnd), false);
  } else {
    out->addInt("VertexStart", static_cast<int>(VertexStart), false);
    out->addInt("IndexCount", static_cast<int>(IndexCount), false);
    out->addInt("PrimitiveCount", static_cast<int>(getPrimitiveCount()), true);
  }
}

// The first three attributes are read for both kinds of stream. The index buffer must be in place
// beforehand, because its presence decides whether the rest is read.
void CPrimitiveStream::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  if (!in) return;
  PrimitiveType =
      static_cast<unsigned short>(in->getEnum("PrimitiveType", getStringsInternal(static_cast<E_PRIMITIVE_TYPE*>(nullptr))));
  IndexCount = static_cast<unsigned int>(in->getInt("IndexCount"));
  VertexStart = static_cast<unsigned int>(in->getInt("VertexStart"));
  if (!IndexBuffer) return;
  // A set written by a stream without an index buffer lacks these three attributes; the stream
  // then keeps its current values.
  if (in->existsAttribute("IndexType"))
    IndexType = static_cast<unsigned short>(in->getEnum("IndexType", getStringsInternal(static_cast<E_INDEX_TYPE*>(nullptr))));
  if (in->existsAttribute("Offset")) Offset = static_cast<unsigned int>(in->getInt("Offset"));
  if (in->existsAttribute("VertexEnd")) VertexEnd = static_cast<unsigned int>(in->getInt("VertexEnd"));
}

}  // namespace video
}  // namespace strova

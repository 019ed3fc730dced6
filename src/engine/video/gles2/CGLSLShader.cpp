/*
 * Turns a vertex and a fragment stage into a linked GL program and reads back which attributes and
 * uniforms the linker kept. Control runs from program creation through attaching to linkProgram,
 * which hands over to readTables on success. The tables share one raw memory block that deleteInfo
 * tears down, and a link stamp changes whenever their content may have changed. After a context
 * loss the same path runs again, but the stages must be recompiled first because attaching uses
 * their new GL names. A program name of 0 means there is no program, and the steps that need one
 * check for it.
 */
#include "video/gles2/CGLSLShader.h"

#include <atomic>
#include <new>

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "os/Printer.h"
#include "video/EShaderParameterTypes.h"
#include "video/gles2/CProgrammableGLDriver.h"
#include "video/gles2/GLFunctionPointerSet.h"

namespace strova {
namespace video {

namespace {
const detail::CProgrammableGLFunctionPointerSet& gl() { return detail::glFunctions(); }
}  // namespace

unsigned char CGLSLShader::getValueType(unsigned int glType) {
  switch (glType) {
    case GL_INT:
    case GL_BOOL:
      return ESPVT_INT;
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
      return ESPVT_INT2;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
      return ESPVT_INT3;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
      return ESPVT_INT4;
    case GL_FLOAT:
      return ESPVT_FLOAT;
    case GL_FLOAT_VEC2:
      return ESPVT_FLOAT2;
    case GL_FLOAT_VEC3:
      return ESPVT_FLOAT3;
    case GL_FLOAT_VEC4:
      return ESPVT_FLOAT4;
    case GL_FLOAT_MAT2:
      return ESPVT_FLOAT2X2;
    case GL_FLOAT_MAT3:
      return ESPVT_FLOAT3X3;
    case GL_FLOAT_MAT4:
      return ESPVT_FLOAT4X4;
    case GL_SAMPLER_2D:
      return ESPVT_SAMPLER2D;
    case 0x8B5F:
      return ESPVT_SAMPLER3D;
    case GL_SAMPLER_CUBE:
      return ESPVT_SAMPLERCUBE;
    case 0x8B63:
      return ESPVT_SAMPLERRECT;
    default:
      return 255;
  }
}

// With link false the program is created and its stages attached but not linked, which leaves
// compileAndLink or linkProgram to finish the work. If a requested link fails, the program is
// deleted and its name zeroed, so that the destructor does not delete it a second time.
CGLSLShader::CGLSLShader(unsigned short id, const char* name, const boost::intrusive_ptr<CGLSLShaderCode>& vertexCode,
                         const boost::intrusive_ptr<CGLSLShaderCode>& fragmentCode, TDriver* driver, bool link)
    : IShader(id, name, static_cast<IVideoDriver*>(driver)),
      m_vertexCode(vertexCode),
      m_fragmentCode(fragmentCode),
      m_program(0),
      m_informationReady(false),
      m_tables(nullptr) {
  createProgram();
  attachShaders();
  if (link && !linkProgram() && m_program) {
    gl().glDeleteProgram(m_program);
    m_program = 0;
  }
}

CGLSLShader::CGLSLShader(TDriver* driver)
    : IShader(0, "", static_cast<IVideoDriver*>(driver)), m_program(0), m_informationReady(false), m_tables(nullptr) {}

CGLSLShader::~CGLSLShader() {
  if (m_program) gl().glDeleteProgram(m_program);
  deleteInfo();
  m_fragmentCode.reset();
  m_vertexCode.reset();
}

// fetch_add returns the value before the addition, so the first stamp handed out is 1. Relaxed
// ordering is enough because only the uniqueness of the number matters and no other data is
// published through it.
uint32_t CGLSLShader::nextLinkStamp() {
  static std::atomic<uint32_t> last(0);
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CGLSLShader::createProgram() { m_program = gl().glCreateProgram(); }

void CGLSLShader::attachShaders() {
  if (!m_program) return;
  // A stage whose GL object could not be made has the name 0 and is skipped. The link then reports
  // the incomplete program.
  if (m_vertexCode && m_vertexCode->getShaderName()) gl().glAttachShader(m_program, m_vertexCode->getShaderName());
  if (m_fragmentCode && m_fragmentCode->getShaderName())
    gl().glAttachShader(m_program, m_fragmentCode->getShaderName());
}

// Takes a new stamp and empties both tables. The block comes from a plain operator new, so freeing
// it runs no destructors: the names held by the records have to be destroyed by hand first.
// Clearing the pointers and counts afterwards makes a second call harmless, as happens when a
// shader without tables is destroyed.
void CGLSLShader::deleteInfo() {
  m_linkStamp = nextLinkStamp();
  SShaderParameterDef* parameters = m_stages[ESS_VERTEX].Parameters;
  for (unsigned int i = 0; i < m_vertexAttributeCount; ++i) m_vertexAttributes[i].~SVertexAttributeDef();
  for (unsigned int i = 0; i < m_stages[ESS_VERTEX].Count; ++i) parameters[i].~SShaderParameterDef();
  ::operator delete(m_tables);
  m_tables = nullptr;
  m_vertexAttributes = nullptr;
  m_vertexAttributeCount = 0;
  m_stages[ESS_VERTEX] = SStageTable();
}

bool CGLSLShader::linkProgram() {
  if (!m_program) return false;
  const detail::CProgrammableGLFunctionPointerSet& g = gl();
  core::SScopedEnableProcessBufferHeapExcess excess;
  // Linking puts the program's uniforms back to their initial values, so anything remembered about
  // earlier uploads must be dropped with it. If it were kept, an upload could be skipped although
  // the program no longer holds that value.
  for (uint64_t& generation : m_uploadedGenerations) generation = 0;
  m_uniformCache.forget();
  m_linkStamp = nextLinkStamp();
  g.glLinkProgram(m_program);
  GLint status = 0, length = 0;
  g.glGetProgramiv(m_program, GL_LINK_STATUS, &status);
  g.glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminator, so a length of 1 is an empty log and not worth a
  // warning. A failed link is logged even without text: length 0 gives size 1 and a buffer of 2
  // bytes that holds an empty string. With length 40 the buffer has 41 bytes and the last one is
  // set to zero here.
  if (!status || length > 1) {
    const int size = length > 0 ? length : 1;
    char* log = static_cast<char*>(core::allocProcessBuffer(size + 1));
    if (log) {
      log[0] = '\0';
      if (length > 0) g.glGetProgramInfoLog(m_program, length, nullptr, log);
      log[size] = '\0';
      if (!status)
        os::Printer::logf(ELOG_ERROR, "%s : GLSL shader program failed to link\n%s", m_name.c_str(), log);
      else
        os::Printer::logf(ELOG_WARNING, "%s : GLSL shader program has warnings\n%s", m_name.c_str(), log);
      core::releaseProcessBuffer(log);
    }
    if (!status) {
      // Returning here leaves the tables of an earlier link allocated until the next readTables or
      // the destructor. The stamp taken before the link already marks them as stale.
      m_valid = false;
      return false;
    }
  }
  return readTables();
}

bool CGLSLShader::readTables() {
  const detail::CProgrammableGLFunctionPointerSet& g = gl();
  GLint attributes = 0, uniforms = 0, attributeLength = 0, uniformLength = 0;
  g.glGetProgramiv(m_program, GL_ACTIVE_ATTRIBUTES, &attributes);
  g.glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &uniforms);
  // The old tables go before the checks that can return early, so a failure below leaves empty
  // tables instead of those of the previous link. This takes a further stamp on top of the one
  // from linkProgram.
  deleteInfo();
  g.glGetProgramiv(m_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &attributeLength);
  if (attributes > 0 && attributeLength <= 0) {
    os::Printer::log(m_name.c_str(), "failed to find attribute information", ELOG_ERROR);
    return false;
  }
  g.glGetProgramiv(m_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &uniformLength);
  if (uniforms > 0 && uniformLength <= 0) {
    os::Printer::log(m_name.c_str(), "failed to find uniform information", ELOG_ERROR);
    return false;
  }
  // The attribute count is 8 bits wide; OpenGL ES 2 allows far fewer attributes anyway.
  if (attributes > 255) attributes = 255;
  // The uniform count is stored in 16 bits. Negative counts are raised to 0 below, since the
  // conversion to size_t would turn them into huge sizes.
  if (uniforms > 0xffff) uniforms = 0xffff;
  if (attributes < 0) attributes = 0;
  if (uniforms < 0) uniforms = 0;

  // For 3 attributes and 5 uniforms the block holds 3 records followed directly by 5 definitions,
  // with no padding between them. The size of SVertexAttributeDef therefore has to remain a
  // multiple of the alignment SShaderParameterDef needs. With neither attributes nor uniforms
  // nothing is allocated and m_tables stays null.
  const size_t attributeBytes = sizeof(SVertexAttributeDef) * static_cast<size_t>(attributes);
  const size_t total = attributeBytes + sizeof(SShaderParameterDef) * static_cast<size_t>(uniforms);
  if (total) m_tables = ::operator new(total);
  SVertexAttributeDef* records = static_cast<SVertexAttributeDef*>(m_tables);
  SShaderParameterDef* parameters =
      reinterpret_cast<SShaderParameterDef*>(static_cast<unsigned char*>(m_tables) + attributeBytes);
  // Every record is constructed before the count is published, because deleteInfo destroys as many
  // records as the count says, including those the loop below never fills in.
  for (GLint i = 0; i < attributes; ++i) {
    new (&records[i]) SVertexAttributeDef();
    records[i].Attribute = 0;
    records[i].Location = 0;
  }
  m_vertexAttributes = records;
  m_vertexAttributeCount = static_cast<unsigned char>(attributes);

  char* name = static_cast<char*>(core::allocProcessBuffer(attributeLength + 1));
  for (GLint i = 0; i < attributes && name; ++i) {
    GLsizei written = 0;
    GLint size = 0;
    GLenum type = 0;
    name[0] = '\0';
    g.glGetActiveAttrib(m_program, static_cast<GLuint>(i), attributeLength + 1, &written, &size, &type, name);
    const E_VERTEX_ATTRIBUTE attribute = guessShaderVertexAttribute(name);
    // The unsigned cast rejects negative values as well. An attribute the engine does not
    // recognise keeps its blank record, so the position in the table still equals the GL attribute
    // index.
    if (static_cast<unsigned>(attribute) >= EVA_COUNT) continue;
    records[i].Name = core::SSharedString(name, true);
    records[i].Attribute = static_cast<unsigned short>(attribute);
    records[i].Location = static_cast<unsigned short>(g.glGetAttribLocation(m_program, name));
    m_vertexAttributeMask |= 1u << attribute;
  }
  core::releaseProcessBuffer(name);

  if (uniforms == 0) return true;
  m_stages[ESS_VERTEX].Parameters = parameters;
  m_stages[ESS_VERTEX].Count = static_cast<unsigned short>(uniforms);
  // 255 stands for no light uniform found. The loop lowers it to the smallest light sub-id:
  // sub-ids 2 and then 1 leave 1.
  m_lowestLightIndex = 255;
  // The loop below assigns to the entries, which requires them to be constructed already. It also
  // keeps deleteInfo correct when the name buffer is null and the loop does not run.
  for (GLint j = 0; j < uniforms; ++j) new (&parameters[j]) SShaderParameterDef();
  name = static_cast<char*>(core::allocProcessBuffer(uniformLength + 1));
  for (GLint j = 0; j < uniforms && name; ++j) {
    GLsizei written = 0;
    GLint size = 0;
    GLenum type = 0;
    name[0] = '\0';
    g.glGetActiveUniform(m_program, static_cast<GLuint>(j), uniformLength + 1, &written, &size, &type, name);
    const unsigned char valueType = getValueType(type);
    unsigned int parameterType = guessShaderParameterType(name);
    // When the name says nothing, the GL type decides: an unrecognised sampler2D becomes
    // EPST_TEXTURE, an unrecognised vec4 becomes EPST_CONSTANT.
    if (parameterType == EPST_UNKNOWN) parameterType = isSamplerValueType(valueType) ? EPST_TEXTURE : EPST_CONSTANT;
    // GL answers -1 for a name without a location, and the unsigned cast below stores that as
    // 0xffffffff.
    const GLint location = g.glGetUniformLocation(m_program, name);
    const unsigned char subId = guessSubIdFromName(name, static_cast<E_SHADER_PARAMETER_TYPE>(parameterType));
    parameters[j] = SShaderParameterDef(core::SSharedString(name, true), static_cast<unsigned short>(parameterType),
                                        valueType, subId, static_cast<unsigned int>(size),
                                        static_cast<unsigned int>(location));
    if (isLightParameterType(parameterType) && subId < m_lowestLightIndex) m_lowestLightIndex = subId;
  }
  core::releaseProcessBuffer(name);
  m_informationReady = true;
  // Sorting has to wait until the loop is done, because the loop fills the entries by GL uniform
  // index.
  m_stages[ESS_VERTEX].AutomaticCount = static_cast<unsigned short>(sortParameters(parameters, uniforms));
  return true;
}

// The results of the two compiles are ignored on purpose of the return value's meaning: false also
// stands for a stage that was compiled earlier. A stage that really failed makes the link fail.
bool CGLSLShader::compileAndLink() {
  if (m_vertexCode) m_vertexCode->compileShader();
  if (m_fragmentCode) m_fragmentCode->compileShader();
  return linkProgram();
}

// Needs both stage objects, so it returns false once releaseShaderCode has run. The old program
// name is overwritten without a delete, since it belonged to the lost context.
bool CGLSLShader::rmRegenerateShader(TDriver*) {
  if (!m_vertexCode || !m_fragmentCode) return false;
  m_vertexCode->rmRecompileShader();
  m_fragmentCode->rmRecompileShader();
  createProgram();
  attachShaders();
  // readTables only adds bits to this mask, so bits from the previous link would otherwise
  // survive.
  m_vertexAttributeMask = 0;
  const bool linked = linkProgram();
  if (!linked && m_program) {
    gl().glDeleteProgram(m_program);
    m_program = 0;
  }
  return linked;
}

void CGLSLShader::releaseShaderCode() {
  m_vertexCode.reset();
  m_fragmentCode.reset();
}

// Zeroing the name keeps the destructor from deleting the program again. With the stages released
// too, this shader can be neither relinked nor regenerated, while its tables stay readable until
// it is destroyed.
void CGLSLShader::releaseDriverSpecificResources() {
  if (m_program) gl().glDeleteProgram(m_program);
  m_program = 0;
  releaseShaderCode();
}

}  // namespace video
}  // namespace strova

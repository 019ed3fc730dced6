// Byte offsets and sizes of the scene-file records the asset layer reads (the records are
// read in place through res::Record, never mapped onto structures).
#pragma once

#include <cstdint>

namespace strova {
namespace collada {
namespace rec {

// SCollada, the root.
namespace root {
const uint32_t Version = 0x00, FilePath = 0x04, InstanceMaterials = 0x08, UpAxis = 0x0c, PostProcessed = 0x10,
               Animations = 0x24, Events = 0x2c, AnimationSegments = 0x30, AnimationClips = 0x34, Cameras = 0x3c,
               Lights = 0x44, Images = 0x4c, Effects = 0x54, Materials = 0x5c, Geometries = 0x64,
               Controllers = 0x6c, Emitters = 0x74, SNPSEmitters = 0x7c, Forces = 0x84, Coronas = 0x8c,
               VisualScenes = 0x94, Scene = 0xb4;
}  // namespace root

const uint32_t AnimationSize = 32, ClipSize = 12, CameraSize = 28, LightSize = 24, ImageSize = 20, EffectSize = 116,
               MaterialSize = 36, GeometrySize = 16, ControllerSize = 12, EmitterSize = 144, SNPSEmitterSize = 252,
               ForceSize = 16, CoronasSize = 36, VisualSceneSize = 16, NodeSize = 80, SceneInstanceSize = 8,
               InstanceSize = 8, InstanceMaterialSize = 60, ParamSize = 24, MeshBufferSize = 56, VertexSourceSize = 20,
               AnimationSegmentSize = 24;

// Fields.
namespace node {
const uint32_t Id = 0x00, Name = 0x04, Scope = 0x08, Position = 0x0c, Rotation = 0x18, Scale = 0x28, Visible = 0x34,
               Children = 0x38, Instances = 0x40, UserProperties = 0x48, Billboard = 0x4c;
}
namespace visualscene {
const uint32_t Id = 0x00, Name = 0x04, Nodes = 0x08;
}
namespace image {
const uint32_t Id = 0x00, Path = 0x08, Kind = 0x0c, Texture = 0x10;
}
namespace material {
const uint32_t Id = 0x00, EffectFile = 0x08, EffectUrl = 0x0c, Params = 0x10, Effect = 0x18;
}
namespace param {
// Material parameter values; the new-parameter entries of effects keep their type at 0x04.
const uint32_t Name = 0x00, Key = 0x04, Type = 0x08, EffectType = 0x04, DimensionCount = 0x0c, Dimensions = 0x10,
               Values = 0x14;
}
namespace effect {
const uint32_t Id = 0x00;
const uint32_t ParamLists[4] = {0x10, 0x28, 0x44, 0x60};
// The two profile blocks: techniques, then parameters (each a list).
const uint32_t FixedTechniques = 0x08, FixedParams = 0x10, ProgrammableTechniques = 0x20, ProgrammableParams = 0x28;
}  // namespace effect
// Effect techniques, passes, render-state blocks and binds.
const uint32_t TechniqueSize = 12, ProgrammablePassSize = 116, FixedPassSize = 224, BindSize = 12;
namespace technique {
const uint32_t Name = 0x00, Passes = 0x04;
}
namespace pass {
const uint32_t VertexShader = 0x04, VertexOptions = 0x0c, FragmentShader = 0x10, FragmentOptions = 0x18,
               ProgrammableStates = 0x1c, ProgrammableBinds = 0x6c, FixedStates = 0x8c, FixedBinds = 0xd8;
}
namespace states {
const uint32_t BlendFactors = 0x00, WordA = 0x08, WordB = 0x0c, BlendColor = 0x14, LineWidth = 0x28,
               PointSize = 0x2c, PolygonOffsetFactor = 0x30, PolygonOffsetUnits = 0x34, SampleCoverageValue = 0x38;
}
namespace bind {
const uint32_t Uniform = 0x00, Kind = 0x04, Stage = 0x05, FixedType = 0x00, FixedKind = 0x02, FixedStage = 0x03,
               Target = 0x08;
}
namespace newparam {
const uint32_t Name = 0x00, ValueType = 0x04, ParameterType = 0x08, DimensionCount = 0x0c, Dimensions = 0x10,
               Values = 0x14;
}
namespace geometry {
const uint32_t Id = 0x00, NotMesh = 0x08, Mesh = 0x0c;
}
namespace mesh {
const uint32_t Interleaved = 0x00, VertexSources = 0x04, SharedVertices = 0x08, Groups = 0x0c;
const uint32_t SharedData = 0x24, SharedBuffer = 0x28, SourceData = 0x0c, SourceBuffer = 0x10, GroupIndexData = 0x2c,
               GroupIndexBuffer = 0x30, GroupMeshBuffer = 0x34;
}  // namespace mesh
namespace controller {
const uint32_t Kind = 0x00, Id = 0x04, Data = 0x08;
const uint32_t SkinBuffer = 0x94, MorphTargets = 0x10, MorphWeights = 0x1c;
}  // namespace controller
namespace animation {
const uint32_t Id = 0x00, Value = 0x08, Channel = 0x10, Track = 0x14, Selection = 0x18, KeyFormat = 0x1c;
}
namespace channel {
const uint32_t Parameter = 0x00, Target = 0x04, Type = 0x08, Index = 0x0c;
}
namespace light {
const uint32_t Id = 0x00, Kind = 0x08, Color = 0x0c, Intensity = 0x10, Parameters = 0x14;
// The parameter block: five floats.
const uint32_t ConstantAttenuation = 0x00, LinearAttenuation = 0x04, QuadraticAttenuation = 0x08, OuterCone = 0x0c,
               Falloff = 0x10;
}  // namespace light
namespace camera {
const uint32_t Id = 0x00, Orthographic = 0x04, FieldOfView = 0x08, AspectRatio = 0x0c, Near = 0x10, Far = 0x14,
               Target = 0x18;
}
namespace coronas {
const uint32_t Id = 0x00, Name = 0x04, Width = 0x08, Height = 0x0c, RotationSpeed = 0x10, BaseAngle = 0x14,
               FirstValue = 0x18, SecondValue = 0x1c, Flag = 0x20;
}
// The billboard settings block a node record points at.
namespace billboard {
const uint32_t Mode = 0x00, Facing = 0x04, Axis = 0x08, ReferenceAxis = 0x14;
}
namespace instancematerial {
const uint32_t File = 0x00, Url = 0x04, Index = 0x08, AttributeMap = 0x34, Next = 0x38;
}
namespace emitter {
const uint32_t Kind = 0x50, NodeRef = 0x54, SNPSKind = 0x28, SNPSNodeRef = 0x2c;
const uint32_t RefUrl = 0x00, RefInstance = 0x04, SNPSRefInstance = 0x38;
}  // namespace emitter
namespace events {
const uint32_t Format = 0x00, Keys = 0x0c, Count = 0x10, Entries = 0x14;
}

}  // namespace rec

// An id referred to by a URL of the same file ("#id"): the text after the '#'; null gives "".
inline const char* withoutHash(const char* url) {
  if (!url) return "";
  return *url == '#' ? url + 1 : url;
}

}  // namespace collada
}  // namespace strova

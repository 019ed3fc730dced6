// The default factory's attribute maps of an instance material: for the driver's kind of
// vertex-input list, one map per named technique pass over the mesh buffer's streams, and
// one shared identity map for every other pass.
#include "collada/database/CColladaDatabase.h"
#include "collada/database/CColladaFactory.h"
#include "collada/database/IMesh.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace collada {

namespace {

// An input entry has its technique name at 0 and its pass list at 4. A pass has its attribute
// count at 4 and the reference to the attribute bytes at 8.
const uint32_t kInputEntrySize = 12, kInputPassSize = 12;

// The instance material's vertex-input list for a driver type; 0 for none.
uint32_t inputListFor(uint32_t driverType) {
  // The groups are tested from the low bits up and the first match decides. A type of 0 matches
  // none, so a renderer on such a driver gets no maps.
  if (driverType & 0x7) return 0x1c;
  if (driverType & 0x18) return 0x24;
  if (driverType & 0x60) return 0x14;
  if (driverType & 0x300) return 0x2c;
  return 0;
}

}  // namespace

// Returns the map already stored with the instance material, or builds one in two rounds: first
// the passes the asset lists, then the shared fallback for those still empty. The second round
// must come last, since it tells what is missing by looking for unset passes.
boost::intrusive_ptr<video::CMaterialVertexAttributeMap> CColladaFactory::createMaterialVertexAttributeMap(
    const CColladaDatabase& database, const res::Record& instanceMaterial, const boost::intrusive_ptr<IMesh>& mesh,
    const boost::intrusive_ptr<video::CMaterial>& material, uint32_t meshBuffer, bool forceNew) {
  res::SRuntimeField* stored = instanceMaterial.runtime(rec::instancematerial::AttributeMap, false);
  // Comes before the material is checked, so a stored map is returned even when the material, mesh
  // or buffer passed now differs.
  if (stored && stored->AttributeMap && !forceNew) return stored->AttributeMap;
  if (!material || !material->Renderer) return nullptr;
  const boost::intrusive_ptr<video::CMaterialRenderer>& renderer = material->Renderer;
  const uint32_t list = renderer->Driver ? inputListFor(renderer->Driver->getDriverType()) : 0;
  if (!list) return nullptr;
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> maps = video::CMaterialVertexAttributeMap::allocate(renderer);
  if (!maps) return nullptr;
  // Stored only when nothing is stored yet. With forceNew and an existing map, the old one stays
  // in place and the new one goes to the caller alone. Storing before filling works because both
  // handles refer to the same object.
  if (instanceMaterial && !(stored && stored->AttributeMap)) {
    instanceMaterial.runtime(rec::instancematerial::AttributeMap, true)->AttributeMap = maps;
    database.linkInstanceMaterial(instanceMaterial);
  }
  // A missing mesh or buffer is no failure: the maps are still made, with null streams.
  const boost::intrusive_ptr<scene::CMeshBuffer> buffer = mesh ? mesh->getMeshBuffer(meshBuffer) : nullptr;
  const boost::intrusive_ptr<const video::CVertexStreams> streams =
      buffer ? boost::intrusive_ptr<const video::CVertexStreams>(buffer->VertexStreams) : nullptr;
  const res::vector entries = instanceMaterial.list(list, kInputEntrySize);
  for (int32_t e = 0; e < entries.size(); ++e) {
    const res::Record entry = entries[e];
    const uint8_t technique = renderer->getTechniqueID(entry.string(0).text());
    // The value 255 means the renderer has no technique of that name, so the entry does not
    // concern it.
    if (technique == 255) continue;
    const res::vector passes = entry.list(4, kInputPassSize);
    const uint8_t passCount = renderer->getTechnique(technique).PassCount;
    for (int32_t p = 0; p < passes.size(); ++p) {
      // Passes come in order, so once one is past the technique's count the rest are too, and the
      // loop stops.
      if (p >= passCount) {
        os::Printer::logf(ELOG_ERROR, "vertex inputs of technique \"%s\": pass %d of %u skipped",
                          entry.string(0).text(), p, passCount);
        break;
      }
      const uint32_t count = passes[p].u32(4);
      const res::Record attributes = passes[p].ref(8);
      // Two bytes per attribute, checked in 64 bits: a count from the file near 2^31 must
      // not wrap to a size the region holds.
      const bool held = attributes && static_cast<uint64_t>(count) * 2 <= attributes.remaining();
      const uint8_t* bytes = count && held ? attributes.bytes(0, 2 * count) : nullptr;
      // A count of 0 is valid and yields a map without attributes. A count whose bytes are not
      // held skips the pass, which then receives the fallback below.
      if (count && !bytes) {
        os::Printer::logf(ELOG_ERROR, "vertex inputs of technique \"%s\": %u attributes leave their region",
                          entry.string(0).text(), count);
        continue;
      }
      boost::intrusive_ptr<video::CVertexAttributeMap> map(new video::CVertexAttributeMap(streams));
      map->set(streams, count, bytes, false);
      maps->set(technique, static_cast<uint8_t>(p), map);
    }
  }
  boost::intrusive_ptr<video::CVertexAttributeMap> fallback;
  for (uint8_t t = 0; t < renderer->TechniqueCount; ++t) {
    for (uint8_t p = 0; p < renderer->getTechnique(t).PassCount; ++p) {
      if (maps->get(t, p)) continue;
      // Made when the first unlisted pass turns up and then shared, so a change through one such
      // pass would show in the others.
      if (!fallback) fallback = new video::CVertexAttributeMap(streams);
      maps->set(t, p, fallback);
    }
  }
  return maps;
}

}  // namespace collada
}  // namespace strova

// Technique maps: one place that switches which technique every material draws with, per
// named map and named group of materials (for instance a low-quality map that sends every
// renderer's detailed technique to a cheaper one).
//
// A technique-maps file is XML with the root element "STROVATECHNIQUEMAPS":
//
//   <STROVATECHNIQUEMAPS>
//     <default_group id="opaque"/>                  <!-- renames group 0, before any map -->
//     <map id="low">                                <!-- declares a map and its group-0 table -->
//       <group ref="opaque">                        <!-- the (low, opaque) table -->
//         <renderer url="cars.bdae#Car Paint">      <!-- or ref="name", or ref="*" for all -->
//           <rule from="Detailed" to="Simple"/>     <!-- from="*": every technique -->
//         </renderer>
//       </group>
//     </map>
//   </STROVATECHNIQUEMAPS>
//
// "*" is the wildcard of map, group, renderer and "from"; "\*" names "*" itself. Loading
// gives every registered renderer a run of technique slots and builds, for every (map,
// group) pair the file mentions, a table whose byte (renderer's offset + technique) is the
// technique to draw instead. Every error in the file is logged and suppresses the rest of
// the failing element (until an element of the same name ends); the load goes on.
//
// This reader parses, tracks scopes, resolves names and reports; the storage side
// (CMaterialRendererManager::CMaterialTechniqueMapLoadState) keeps ids and tables and
// builds the manager's result block. Not done here: selecting the active map (the
// driver's) and remapping at draw time (CMaterialRendererManager::remapTechnique).
#pragma once

#include <cstdint>

namespace strova {
namespace io {
class IReadFile;
template <class char_type, class super_class>
class IStrovaXMLReader;
}  // namespace io
namespace collada {
class CColladaFactory;
}  // namespace collada

class IReferenceCounted;

namespace video {

class CMaterialRendererManager;

class IMaterialTechniqueMapsReader {
 public:
  enum E_MAP_GROUP { EMG_MAP = 0, EMG_GROUP = 1 };
  enum E_ID_REF { EIR_ID = 0, EIR_REF = 1 };

  // Ordered by map id, then group id, both as unsigned numbers.
  struct SMapGroupKey {
    int32_t Map;
    int32_t Group;
    bool operator<(const SMapGroupKey& o) const {
      if (Map != o.Map) return static_cast<uint32_t>(Map) < static_cast<uint32_t>(o.Map);
      return static_cast<uint32_t>(Group) < static_cast<uint32_t>(o.Group);
    }
    bool operator==(const SMapGroupKey& o) const { return Map == o.Map && Group == o.Group; }
  };

  explicit IMaterialTechniqueMapsReader(CMaterialRendererManager& manager);
  virtual ~IMaterialTechniqueMapsReader() {}

  // True once the root element was found, whatever errors followed; false for no file, no
  // XML reader, an empty document or a missing root. A null factory stands for the scene
  // loader's default one.
  bool load(io::IReadFile* file, collada::CColladaFactory* factory);

 protected:
  typedef io::IStrovaXMLReader<char, IReferenceCounted> TXMLReader;

  // The storage side.
  virtual int32_t getIDCount(E_MAP_GROUP kind) const = 0;
  // The id of a name, a new one (the count) for a name not seen yet; -1 for none.
  virtual int32_t getID(E_MAP_GROUP kind, const char* name) = 0;
  virtual void clearIDs(E_MAP_GROUP kind) = 0;
  virtual void clear() = 0;
  virtual void insert(const SMapGroupKey& key) = 0;
  virtual void endMapGroup(E_MAP_GROUP kind) = 0;
  // from is null for the wildcard; the techniques are 255 when the names are passed on
  // unresolved (wildcard renderer).
  virtual void processRule(const char* from, uint8_t fromTechnique, const char* to, uint8_t toTechnique) = 0;
  virtual void postLoad() = 0;
  // Logs ErrorContext, then the message (with ":" and the detail when there is one).
  virtual void printError(const char* message, const char* detail);

  CMaterialRendererManager& Manager;
  SMapGroupKey CurrentKey;
  uint16_t CurrentRenderer;
  bool AnyMap;
  bool AnyGroup;
  bool AnyRenderer;
  bool QuietUnknownTechniques;
  bool ErrorState;
  const char* ErrorContext;

 private:
  void setError(const char* message, const char* detail = "");
  void clearError();
  int32_t& currentID(E_MAP_GROUP kind) { return kind == EMG_MAP ? CurrentKey.Map : CurrentKey.Group; }
  bool& wildcard(E_MAP_GROUP kind) { return kind == EMG_MAP ? AnyMap : AnyGroup; }
  // The name of "id" or "ref", or null (reported, or the wildcard with its flag set).
  const char* getIdOrRef(const TXMLReader& reader, E_ID_REF which, bool* anyFlag);
  void processElement(const TXMLReader& reader, const char* name);
  void processElementEnd(const char* name);
  void processMapGroup(const TXMLReader& reader, E_MAP_GROUP kind);
  void processEndMapGroup(E_MAP_GROUP kind);
  void processRenderer(const TXMLReader& reader);
  void processDefaultGroup(const TXMLReader& reader);
  void processRuleElement(const TXMLReader& reader);

  collada::CColladaFactory* Factory;
  bool DefaultGroupSeen;
};

}  // namespace video
}  // namespace strova

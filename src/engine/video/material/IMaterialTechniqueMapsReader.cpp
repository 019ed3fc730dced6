/*
 * Reads an XML document of technique maps and turns it into map and group ids, map/group keys and
 * technique rules, resolving renderers and techniques through the renderer manager. load walks the
 * nodes and passes starts to processElement and ends to processElementEnd, which keep the open
 * map, group and renderer as shared scope state. Rules are interpreted against that scope, so
 * nesting decides what an element means. A failing element raises ErrorState, and later start
 * elements are skipped until an end element matching ErrorContext clears it, so one bad element
 * does not abort the load.
 */
#include "video/material/IMaterialTechniqueMapsReader.h"

#include <cstring>
#include <string>

#include "io/IReadFile.h"
#include "io/IStrovaXMLReader.h"
#include "os/Printer.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/material/ColladaDatabaseHooks.h"

namespace strova {
namespace video {

namespace {

// ErrorContext stores bare pointers to these names, which works without copying because string
// literals live for the whole program.
const char* const RootElement = "STROVATECHNIQUEMAPS";
const char* const MapElement = "map";
const char* const GroupElement = "group";
const char* const RendererElement = "renderer";
const char* const RuleElement = "rule";
const char* const DefaultGroupElement = "default_group";

// Only a may be null, which compares as unequal; b goes straight to strcmp and must be a real
// string.
bool is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

const char* elementOf(IMaterialTechniqueMapsReader::E_MAP_GROUP kind) {
  return kind == IMaterialTechniqueMapsReader::EMG_MAP ? MapElement : GroupElement;
}

// "*" is the wildcard (null, flag set); "\*" names "*" itself.
const char* unescapeWildcard(const char* value, bool* wildcard) {
  // A null value also comes back as null but leaves the flag untouched, so the flag is what tells
  // a wildcard from an absent value.
  if (is(value, "*")) {
    if (wildcard) *wildcard = true;
    return nullptr;
  }
  if (is(value, "\\*")) return "*";
  return value;
}

}  // namespace

IMaterialTechniqueMapsReader::IMaterialTechniqueMapsReader(CMaterialRendererManager& manager)
    : Manager(manager),
      CurrentRenderer(0xffff),
      AnyMap(false),
      AnyGroup(false),
      AnyRenderer(false),
      QuietUnknownTechniques(true),
      ErrorState(false),
      ErrorContext(nullptr),
      Factory(nullptr),
      DefaultGroupSeen(false) {
  // -1 means no map or group is open, as 0xffff means no renderer; the scope checks in the process
  // methods test for exactly these values.
  CurrentKey.Map = -1;
  CurrentKey.Group = -1;
}

void IMaterialTechniqueMapsReader::printError(const char* message, const char* detail) {
  // With a detail the text becomes "message:detail", for example "undeclared group:water"; a null
  // or empty detail logs the message alone.
  if (detail && *detail) {
    const core::stringc text = core::stringc(message) + ":" + detail;
    os::Printer::log(ErrorContext ? ErrorContext : "", text.c_str(), ELOG_ERROR);
  } else {
    os::Printer::log(ErrorContext ? ErrorContext : "", message, ELOG_ERROR);
  }
}

// A null message raises the error state without logging anything.
void IMaterialTechniqueMapsReader::setError(const char* message, const char* detail) {
  ErrorState = true;
  if (message) printError(message, detail);
}

void IMaterialTechniqueMapsReader::clearError() {
  ErrorState = false;
  ErrorContext = nullptr;
}

// Returns false only when there is no file, reader, content or root element. Errors inside single
// elements are logged and the result is still true. Once the reader exists, every exit has to drop
// it.
bool IMaterialTechniqueMapsReader::load(io::IReadFile* file, collada::CColladaFactory* factory) {
  if (!file) return false;
  TXMLReader* reader = io::createIXMLReaderUTF8(file);
  if (!reader) return false;
  Factory = factory;
  if (!reader->read()) {
    os::Printer::log("empty document", ELOG_ERROR);
    reader->drop();
    return false;
  }
  // Tests the current node before reading on, since the read above may already have landed on the
  // root element.
  while (!(reader->getNodeType() == io::EXNT_ELEMENT && is(reader->getNodeName(), RootElement))) {
    if (!reader->read()) {
      os::Printer::log("not a Strova Technique Maps file", ELOG_ERROR);
      reader->drop();
      return false;
    }
  }
  // Earlier contents are discarded only after the root is found, so a file rejected above leaves
  // them in place. The ids must be emptied before "default" is added, because processMapGroup
  // relies on the default group being 0.
  clearIDs(EMG_MAP);
  clearIDs(EMG_GROUP);
  clear();
  getID(EMG_GROUP, "default");  // group 0

  while (reader->read()) {
    const char* name = reader->getNodeName();
    if (reader->getNodeType() == io::EXNT_ELEMENT) {
      // Only start elements are skipped during an error. End elements are still handled, as they
      // reset the scope and clear the error.
      if (!ErrorState) processElement(*reader, name);
    } else if (reader->getNodeType() == io::EXNT_ELEMENT_END) {
      if (is(name, RootElement)) break;
      processElementEnd(name);
    }
  }
  // Without any declared map there is nothing to finish, so the ids are dropped too, including the
  // default group added above.
  if (getIDCount(EMG_MAP) > 0) {
    postLoad();
  } else {
    clearIDs(EMG_MAP);
    clearIDs(EMG_GROUP);
  }
  reader->drop();
  return true;
}

void IMaterialTechniqueMapsReader::processElement(const TXMLReader& reader, const char* name) {
  if (is(name, MapElement)) {
    ErrorContext = MapElement;
    processMapGroup(reader, EMG_MAP);
  } else if (is(name, GroupElement)) {
    ErrorContext = GroupElement;
    processMapGroup(reader, EMG_GROUP);
  } else if (is(name, RendererElement)) {
    ErrorContext = RendererElement;
    processRenderer(reader);
  } else if (is(name, RuleElement)) {
    ErrorContext = RuleElement;
    processRuleElement(reader);
  } else if (is(name, DefaultGroupElement)) {
    ErrorContext = DefaultGroupElement;
    processDefaultGroup(reader);
  }
}

void IMaterialTechniqueMapsReader::processElementEnd(const char* name) {
  if (is(name, MapElement)) {
    processEndMapGroup(EMG_MAP);
  } else if (is(name, GroupElement)) {
    processEndMapGroup(EMG_GROUP);
  } else if (is(name, RendererElement)) {
    // The scope is reset whether or not the renderer failed, but the error is cleared only if it
    // belongs to a renderer element.
    if (is(ErrorContext, RendererElement)) clearError();
    CurrentRenderer = 0xffff;
    AnyRenderer = false;
  } else if (ErrorState && is(name, ErrorContext)) {
    // "rule" and "default_group": the failing element is over.
    clearError();
  }
}

// Null has two meanings: an error has been set, or the value was "*" and anyFlag is now true.
// Callers that treat these differently must look at the flag.
const char* IMaterialTechniqueMapsReader::getIdOrRef(const TXMLReader& reader, E_ID_REF which, bool* anyFlag) {
  const char* value = reader.getAttributeValue(which == EIR_ID ? "id" : "ref");
  if (!value) {
    setError(which == EIR_ID ? "missing id attribute" : "missing ref attribute");
    return nullptr;
  }
  if (!*value) {
    setError(which == EIR_ID ? "empty id attribute" : "empty ref attribute");
    return nullptr;
  }
  return unescapeWildcard(value, anyFlag);
}

void IMaterialTechniqueMapsReader::processMapGroup(const TXMLReader& reader, E_MAP_GROUP kind) {
  const E_MAP_GROUP other = kind == EMG_MAP ? EMG_GROUP : EMG_MAP;
  if (currentID(kind) != -1) {
    setError("presence in wrong scope");
    return;
  }
  // The same element declares or refers depending on nesting: with no other kind and no renderer
  // open it declares through "id", otherwise it refers through "ref".
  if (currentID(other) == -1 && CurrentRenderer == 0xffff) {
    // Declaration.
    const char* name = getIdOrRef(reader, EIR_ID, &wildcard(kind));
    // Covers both failure and wildcard; in either case the current id stays -1.
    if (!name) return;
    currentID(kind) = getID(kind, name);
    // Each map declared by name gets an entry with the default group, so map 3 yields the key {3,
    // 0} even if no group is ever nested in it.
    if (kind == EMG_MAP) insert(SMapGroupKey{currentID(kind), 0});
    return;
  }
  // Reference.
  const char* name = getIdOrRef(reader, EIR_REF, &wildcard(kind));
  if (!name) return;
  currentID(kind) = getID(kind, name);
  if (currentID(kind) == -1) {
    setError(kind == EMG_MAP ? "undeclared map" : "undeclared group", name);
    return;
  }
  // A group inside a map, or a map inside a group, registers that pair. Inside a renderer alone
  // there is no pair to insert.
  if (currentID(other) != -1) insert(CurrentKey);
}

void IMaterialTechniqueMapsReader::processEndMapGroup(E_MAP_GROUP kind) {
  if (is(ErrorContext, elementOf(kind))) clearError();
  // The id and wildcard flag are already reset when endMapGroup runs, so it cannot read the closed
  // element from them.
  currentID(kind) = -1;
  wildcard(kind) = false;
  endMapGroup(kind);
}

void IMaterialTechniqueMapsReader::processRenderer(const TXMLReader& reader) {
  if (CurrentRenderer != 0xffff) {
    setError("presence in wrong scope");
    return;
  }
  CMaterialRendererManager::TRendererCollection& renderers = Manager.getMaterialRenderers();
  const char* url = reader.getAttributeValue("url");
  if (url) {
    // "file#effect"; without '#' the whole text names a registered effect.
    const char* hash = std::strchr(url, '#');
    const core::stringc file = hash ? core::stringc(url, hash) : core::stringc();
    const char* effect = hash ? hash + 1 : url;
    // Registered effects win over the file: for "fx.dae#glow", "glow" is looked up first and
    // fx.dae is opened only if that finds nothing.
    CurrentRenderer = renderers.getId(effect);
    if (CurrentRenderer == 0xffff && !file.empty()) {
      collada::CColladaDatabase* database = detail::openColladaDatabase(file.c_str(), Factory);
      if (!database) {
        setError("effect file not found", file.c_str());
        return;
      }
      boost::intrusive_ptr<CMaterialRenderer> renderer =
          detail::constructColladaEffect(database, Manager.getVideoDriver(), effect, nullptr);
      detail::closeColladaDatabase(database);
      // The new renderer's ID is accepted only if the collection holds this very object under it;
      // otherwise CurrentRenderer stays 0xffff and the error below is raised.
      if (renderer && renderers.get(renderer->ID) == renderer) CurrentRenderer = renderer->ID;
    }
    if (CurrentRenderer == 0xffff) setError("renderer not found", effect);
    return;
  }
  const char* name = getIdOrRef(reader, EIR_REF, &AnyRenderer);
  if (!name) {
    // For "*" CurrentRenderer remains 0xffff and AnyRenderer alone marks the scope as valid for
    // rules.
    if (!AnyRenderer) setError("missing url or ref attribute");
    return;
  }
  CurrentRenderer = renderers.getId(name);
  if (CurrentRenderer == 0xffff) setError("renderer not found", name);
}

void IMaterialTechniqueMapsReader::processDefaultGroup(const TXMLReader& reader) {
  const bool seen = DefaultGroupSeen;
  DefaultGroupSeen = true;
  // The built-in "default" already counts as one group, so a count above 1 means another was
  // declared. The element must therefore precede all map and group declarations and may appear
  // once.
  if (seen || getIDCount(EMG_GROUP) > 1 || getIDCount(EMG_MAP) > 0) {
    setError("misplaced default_group");
    return;
  }
  bool any = false;
  const char* name = getIdOrRef(reader, EIR_ID, &any);
  if (any) {
    setError("wildcard not allowed");
    return;
  }
  if (!name) return;
  // Emptying the ids first lets the given name take the place of "default" as group 0.
  clearIDs(EMG_GROUP);
  getID(EMG_GROUP, name);
}

void IMaterialTechniqueMapsReader::processRuleElement(const TXMLReader& reader) {
  if ((CurrentRenderer == 0xffff && !AnyRenderer) ||
      (!AnyMap && !AnyGroup && (CurrentKey.Map == -1 || CurrentKey.Group == -1))) {
    setError("presence in wrong scope");
    return;
  }
  const char* fromValue = reader.getAttributeValue("from");
  const char* to = reader.getAttributeValue("to");
  if (!fromValue || !to) {
    setError("missing rule attribute", fromValue ? "to" : "from");
    return;
  }
  bool everyTechnique = false;
  const char* from = unescapeWildcard(fromValue, &everyTechnique);
  // 255 stands for no specific technique. It remains in fromTechnique for a "*" source, and in
  // both ids under a wildcard renderer, where no renderer exists to resolve names and only the
  // names are passed on.
  uint8_t fromTechnique = 255, toTechnique = 255;
  if (CurrentRenderer != 0xffff) {
    const boost::intrusive_ptr<CMaterialRenderer>& renderer = Manager.getMaterialRenderers().get(CurrentRenderer);
    if (!renderer) {
      setError("renderer not found");
      return;
    }
    const char* names[2] = {from, to};
    uint8_t* techniques[2] = {&fromTechnique, &toTechnique};
    // Only from can be null here, because to is not passed through unescapeWildcard and is looked
    // up literally.
    for (int i = 0; i < 2; ++i) {
      if (!names[i]) continue;  // every technique
      *techniques[i] = renderer->getTechniqueID(names[i]);
      if (*techniques[i] == 255) {
        const core::stringc detail = core::stringc(names[i]) + " in renderer " + renderer->Name;
        setError("unknown technique name", detail.c_str());
        return;
      }
    }
  }
  processRule(from, fromTechnique, to, toTechnique);
}

}  // namespace video
}  // namespace strova

// Registry of shared values by 16-bit id and by unique name: the engine's textures,
// material renderers, global shader parameters, shader code and shaders.
//
//   SIDedCollection<boost::intrusive_ptr<IShader>, unsigned short, false, SProps> c;
//   if (c.getId(name) == 0xffff) id = c.insert(name, shader, false);   // lowest free id
//   c.get(id);            // constant-time; an unknown id gives the static invalid value
//   c.getProperties(id);  // the owner's record kept with the entry's name
//   c.remove(id);         // refused while something besides the registry holds it
//   c.remove(id, true);   // forced
//
// Ids index a table, so a lookup by id is a bounds test and an array access; names are
// kept in an ordered index (strcmp order) for logarithmic lookup. The lowest free id
// is reused first; 0xffff means no id. Every slot below the next id is live, and no
// empty slot ends the table unless every slot is empty. No lock: an owner reached
// from several threads serialises access itself.
//
// Template parameters: the value type; the id type (unsigned short everywhere); a flag
// that every registry sets to false and that changes nothing; the properties kept with
// each name (an onRemove(collection, id) member, when it has one, runs before an entry
// is removed); the value traits, which tell a live slot from an empty one and whether
// the registry alone holds a value.
//
// Names are borrowed (they must outlive the entry) unless inserted as managed: then the
// collection owns the text and frees it with delete[] when the entry goes or is renamed.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstring>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/SAllocator.h"

namespace strova {
namespace core {
namespace detail {
namespace sidedcollection {

struct SEmptyProperties {};

// Traits of the registries of counted pointers.
template <typename T>
struct SValueTraits;

template <typename X>
struct SValueTraits<boost::intrusive_ptr<X>> {
  typedef boost::intrusive_ptr<X> value_type;
  static value_type invalidValue() { return value_type(); }
  static bool isValid(const value_type& value) { return value.get() != nullptr; }
  // The registry's own reference is the only one.
  template <typename TProperties>
  static bool isHeldByCollectionOnly(const value_type& value, const TProperties&) {
    return value->getReferenceCount() == 1;
  }
};

template <typename TProperties, typename TCollection, typename TId, typename = void>
struct SHasOnRemove : std::false_type {};
template <typename TProperties, typename TCollection, typename TId>
struct SHasOnRemove<TProperties, TCollection, TId,
                    decltype(std::declval<TProperties&>().onRemove(std::declval<TCollection&>(), std::declval<TId>()),
                             void())> : std::true_type {};

}  // namespace sidedcollection

template <typename T, typename TId = unsigned short, bool TUnused = false,
          typename TProperties = sidedcollection::SEmptyProperties,
          typename TValueTraits = sidedcollection::SValueTraits<T>>
class SIDedCollection {
 public:
  static const TId InvalidId = static_cast<TId>(-1);

  // The name key; ordered by strcmp (byte order, case-sensitive).
  class SName {
   public:
    explicit SName(const char* name, bool managed = false) : Name(name), Managed(managed) {}
    SName(const SName&) = delete;
    SName& operator=(const SName&) = delete;
    ~SName() {
      if (Managed) delete[] Name;
    }
    bool operator<(const SName& o) const { return std::strcmp(Name, o.Name) < 0; }
    // Callable on the stored (constant) key of the index.
    void setManaged(bool managed) const { Managed = managed; }
    bool isManaged() const { return Managed; }
    const char* get() const { return Name; }

   private:
    const char* Name;
    mutable bool Managed;
  };

  // The mapped value of the name index: the properties, then the id.
  struct SIdValue {
    explicit SIdValue(TId id) : Properties(), Id(id) {}
    TProperties Properties;
    TId Id;
  };

  typedef std::map<SName, SIdValue, std::less<SName>, SAllocator<std::pair<const SName, SIdValue>>> TNameMap;
  typedef typename TNameMap::const_iterator const_iterator;
  typedef typename TNameMap::iterator iterator;

  // One table slot.
  struct SEntry {
    SEntry() : Value(getInvalidValue()), Name(nullptr) {}
    // Takes the new value before letting the old one go.
    void set(const T& value, typename TNameMap::value_type* name) {
      Value = value;
      Name = name;
    }
    void reset() {
      Value = getInvalidValue();
      Name = nullptr;
    }
    T Value;
    typename TNameMap::value_type* Name;  // null for an empty slot
  };

  SIDedCollection() : NextId(0), Size(0) {}
  SIDedCollection(const SIDedCollection&) = delete;
  SIDedCollection& operator=(const SIDedCollection&) = delete;

  // Values go from the last slot to the first, then the names; no onRemove runs.
  ~SIDedCollection() {
    for (std::size_t i = Entries.size(); i-- > 0;) Entries[i].reset();
    Entries.clear();
    Names.clear();
  }

  // The caller looks the name up first. A name already present, a null name, a value
  // that the traits do not count as live, or a full registry (0xffff entries) is
  // refused with 0xffff; a managed text is then freed, as the collection was given it.
  TId insert(const char* name, const T& value, bool managed) {
    if (!name || NextId == InvalidId || !TValueTraits::isValid(value)) return refuse(name, managed);
    std::pair<iterator, bool> placed =
        Names.emplace(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple(NextId));
    if (!placed.second) return refuse(name, managed);
    ++Size;
    if (managed) placed.first->first.setManaged(true);
    const TId id = NextId;
    if (id < Entries.size()) {
      Entries[id].set(value, &*placed.first);
    } else {
      Entries.push_back(SEntry());
      Entries.back().set(value, &*placed.first);
    }
    ++NextId;
    while (NextId < Entries.size() && TValueTraits::isValid(Entries[NextId].Value)) ++NextId;
    return id;
  }

  TId getId(const char* name) const {
    if (!name) return InvalidId;
    const_iterator found = Names.find(SName(name));
    return found == Names.end() ? InvalidId : found->second.Id;
  }

  // An empty slot holds the invalid value too.
  const T& get(TId id) const { return id < Entries.size() ? Entries[id].Value : getInvalidValue(); }

  // Live ids only: the id is not checked.
  TProperties& getProperties(TId id) { return Entries[id].Name->second.Properties; }
  const TProperties& getProperties(TId id) const { return Entries[id].Name->second.Properties; }

  TId size() const { return Size; }
  TId getNextId() const { return NextId; }
  // The table length minus one: 0xffff for an empty table.
  TId getMaxID() const { return static_cast<TId>(Entries.size() - 1); }

  // The live entries in ascending name order.
  const_iterator idBegin() const { return Names.begin(); }
  const_iterator idEnd() const { return Names.end(); }
  iterator idBegin() { return Names.begin(); }
  iterator idEnd() { return Names.end(); }

  bool remove(TId id) { return remove(id, false); }

  bool remove(TId id, bool force) {
    if (!isLive(id)) return false;
    SEntry& entry = Entries[id];
    if (!force && !TValueTraits::isHeldByCollectionOnly(entry.Value, entry.Name->second.Properties)) return false;
    callOnRemove(entry.Name->second.Properties, id,
                 std::integral_constant<bool, sidedcollection::SHasOnRemove<TProperties, SIDedCollection, TId>::value>());
    eraseName(entry.Name);
    entry.reset();
    if (id < NextId) NextId = id;
    --Size;
    trim();
    return true;
  }

  // Removes every entry that may go (all of them when forced); returns how many went.
  TId removeAll(bool force) {
    TId removed = 0;
    for (iterator it = Names.begin(); it != Names.end();) {
      const TId id = it->second.Id;
      ++it;  // the current element may be erased
      if (remove(id, force)) ++removed;
    }
    return removed;
  }
  TId removeAll() { return removeAll(false); }
  TId removeUnused() { return removeAll(false); }

  // False, changing nothing, when the id is not live or the new name is taken (the
  // entry's own name included); a managed text is then not taken. The new name comes
  // with fresh default properties and no onRemove runs for the old one.
  bool rename(TId id, const char* newName, bool managed) {
    if (!isLive(id) || !newName) return false;
    std::pair<iterator, bool> placed =
        Names.emplace(std::piecewise_construct, std::forward_as_tuple(newName), std::forward_as_tuple(id));
    if (!placed.second) return false;
    eraseName(Entries[id].Name);
    if (managed) placed.first->first.setManaged(true);
    Entries[id].Name = &*placed.first;
    return true;
  }

  // Shared by every collection of this instance.
  static const T& getInvalidValue() {
    static const T invalid = TValueTraits::invalidValue();
    return invalid;
  }

 private:
  bool isLive(TId id) const { return id < Entries.size() && TValueTraits::isValid(Entries[id].Value); }

  TId refuse(const char* name, bool managed) {
    if (managed) delete[] name;
    return InvalidId;
  }

  void eraseName(typename TNameMap::value_type* name) { Names.erase(Names.find(name->first)); }

  template <typename P>
  void callOnRemove(P& properties, TId id, std::true_type) {
    properties.onRemove(*this, id);
  }
  template <typename P>
  void callOnRemove(P&, TId, std::false_type) {}

  // Drops the empty slots at the end, unless no slot is live.
  void trim() {
    std::size_t last = Entries.size();
    while (last > 0 && !TValueTraits::isValid(Entries[last - 1].Value)) --last;
    if (last > 0) Entries.resize(last);
  }

  TNameMap Names;
  vector<SEntry> Entries;
  TId NextId;
  TId Size;
};

template <typename T, typename TId, bool TUnused, typename TProperties, typename TValueTraits>
const TId SIDedCollection<T, TId, TUnused, TProperties, TValueTraits>::InvalidId;

}  // namespace detail
}  // namespace core
}  // namespace strova

// The player's hash table: open hashing with the chains inside the table.
//
// Slots hold (next in chain, hash, key, value). A chain starts at its natural slot
// (hash & mask) and continues through next indices; a new entry always becomes its
// chain's head, moving an older head or a foreign entry to a blank slot. Erasing a head
// that has followers leaves a dead head (hash -1) that keeps the chain reachable; a rebuild
// drops dead heads. The table has 8 slots after its first insertion and doubles before an
// insertion when 3 × count > 2 × slots. Iteration follows slot order, which scripts see.
// A table of up to 64 slots also keeps a mask of its live slots, so that for_each_live
// reads only the slots it calls for.
//
//   hash<int, bx_string> table;  table.add(1, "a");  table.set(1, "b");
//   bx_string v; if (table.get(1, &v)) ...;  for (auto it = table.begin(); it != table.end(); ++it) it->first;
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "base/hash_functors.h"

namespace swfcore {

template <class K, class V, class F = fixed_size_hash<K> >
class hash {
 public:
  struct entry {
    int next_in_chain;  // -2 empty, -1 end of chain, else the next slot
    int hash_value;     // -1: a dead chain head
    K first;
    V second;

    bool is_empty() const { return next_in_chain == -2; }
    bool is_end_of_chain() const { return next_in_chain == -1; }
    bool is_dead() const { return hash_value == -1; }
    bool is_live() const { return !is_empty() && !is_dead(); }
  };

  class iterator {
   public:
    iterator() : m_hash(nullptr), m_index(0) {}
    entry& operator*() const {
      BX_ASSERT(m_hash && m_hash->m_table && m_index >= 0 && m_index <= m_hash->m_table->size_mask);
      if (!m_hash || !m_hash->m_table || m_index < 0 || m_index > m_hash->m_table->size_mask) return nowhere();
      return m_hash->E(m_index);
    }
    entry* operator->() const { return &operator*(); }
    iterator& operator++() {
      BX_ASSERT(m_hash && m_hash->m_table && m_index <= m_hash->m_table->size_mask);
      if (!m_hash || !m_hash->m_table || m_index > m_hash->m_table->size_mask) return *this;
      m_index = m_hash->next_live(m_index + 1);
      return *this;
    }
    bool operator==(const iterator& other) const { return m_hash == other.m_hash && m_index == other.m_index; }
    bool operator!=(const iterator& other) const { return !(*this == other); }
    bool at_end() const { return !m_hash || !m_hash->m_table || m_index > m_hash->m_table->size_mask; }
    int get_index() const { return m_index; }

   private:
    friend class hash;
    iterator(const hash* h, int index) : m_hash(const_cast<hash*>(h)), m_index(index) {}
    hash* m_hash;
    int m_index;
  };
  typedef iterator const_iterator;

  hash() : m_table(nullptr), m_live(0) {}
  hash(const hash& other) : m_table(nullptr), m_live(0) { operator=(other); }
  ~hash() { clear(); }

  hash& operator=(const hash& other) {
    if (this == &other) return *this;
    clear();
    if (!other.m_table) return *this;
    set_raw_capacity(other.m_table->size_mask + 1);
    for (iterator it = other.begin(); !it.at_end(); ++it) add(it->first, it->second);
    return *this;
  }

  int size() const { return m_table ? m_table->entry_count : 0; }
  bool is_empty() const { return size() == 0; }
  // Slots of the table (0 without a table).
  int slot_count() const { return m_table ? m_table->size_mask + 1 : 0; }

  int find_index(const K& key) const {
    if (!m_table) return -1;
    const int h = compute_hash(key);
    int index = h & m_table->size_mask;
    const entry* e = &E(index);
    if (e->is_empty()) return -1;
    if (!e->is_dead() && (e->hash_value & m_table->size_mask) != index) return -1;  // no chain here
    for (int steps = 0; steps <= m_table->size_mask; ++steps) {
      if (!e->is_dead() && e->hash_value == h && e->first == key) return index;
      if (e->is_end_of_chain()) return -1;
      index = e->next_in_chain;
      e = &E(index);
    }
    BX_ASSERT(false);  // a chain longer than the table
    return -1;
  }

  void add(const K& key, const V& value) {
    BX_ASSERT(find_index(key) < 0);  // a second entry for the key: lookups find the newest
    if (!m_table) {
      set_raw_capacity(8);
    } else if (m_table->entry_count * 3 > (m_table->size_mask + 1) * 2) {
      set_raw_capacity((m_table->size_mask + 1) * 2);
    }
    if (!m_table) return;  // no memory
    insert_new(key, value);
  }

  void set(const K& key, const V& value) {
    int index = find_index(key);
    if (index >= 0)
      E(index).second = value;
    else
      add(key, value);
  }

  bool get(const K& key, V* value) const {
    int index = find_index(key);
    if (index < 0) return false;
    if (value) *value = E(index).second;
    return true;
  }

  V& operator[](const K& key) {
    int index = find_index(key);
    if (index >= 0) return E(index).second;
    add(key, V());
    index = find_index(key);
    if (index < 0) return nowhere().second;
    return E(index).second;
  }

  entry& E(int index) {
    BX_ASSERT(m_table && index >= 0 && index <= m_table->size_mask);
    if (!m_table || index < 0 || index > m_table->size_mask) return nowhere();
    return m_table->slots()[index];
  }
  const entry& E(int index) const { return const_cast<hash*>(this)->E(index); }

  iterator begin() const { return iterator(this, m_table ? next_live(0) : 0); }
  // Calls fn(entry&) for each live entry in slot order, as the iterators visit them. fn
  // may change the values but must not add or erase entries.
  // A mask with a bit set names the slots without a read of the block's counts.
  template <class Fn>
  void for_each_live(Fn fn) {
    if (m_live != 0) {
      entry* slots = m_table->slots();
      for (uint64_t left = m_live; left != 0; left &= left - 1) fn(slots[__builtin_ctzll(left)]);
      return;
    }
    if (!m_table || m_table->size_mask < kMaskedSlots) return;
    entry* slot = m_table->slots();
    entry* const end = slot + m_table->size_mask + 1;
    // The count is of live entries: the scan ends at the last of them.
    for (int left = m_table->entry_count; left > 0 && slot != end; ++slot) {
      if (!slot->is_live()) continue;
      fn(*slot);
      --left;
    }
  }
  // The first live slot of a table that keeps its live mask, else null, for a caller that
  // asks the cache for it ahead of a use (it reads only the mask and the block's address).
  const void* first_live_slot() const {
    if (m_live == 0) return nullptr;
    return m_table->slots() + __builtin_ctzll(m_live);
  }
  iterator end() const { return iterator(this, m_table ? m_table->size_mask + 1 : 0); }
  iterator find(const K& key) const {
    int index = find_index(key);
    return index >= 0 ? iterator(this, index) : end();
  }

  void erase(const iterator& it) {
    if (it.m_hash != this || !m_table || it.m_index < 0 || it.m_index > m_table->size_mask) return;
    const int index = it.m_index;
    entry& e = E(index);
    if (!e.is_live()) return;
    set_live(index, false);
    const int natural = e.hash_value & m_table->size_mask;
    if (natural == index) {
      if (e.is_end_of_chain()) {
        destroy(e);
        mark_empty(e);
      } else {
        e.first.~K();
        e.second.~V();
        e.hash_value = -1;
      }
    } else {
      int previous = natural;
      while (E(previous).next_in_chain != index) previous = E(previous).next_in_chain;
      E(previous).next_in_chain = e.next_in_chain;
      destroy(e);
      mark_empty(e);
    }
    --m_table->entry_count;
  }

  // The live entries are destroyed in slot order and the block goes back whole: a table
  // that keeps its live mask reads only the slots that mask names.
  void clear() {
    if (!m_table) return;
    entry* slots = m_table->slots();
    if (m_table->size_mask < kMaskedSlots) {
      for (uint64_t left = m_live; left != 0; left &= left - 1) destroy(slots[__builtin_ctzll(left)]);
    } else {
      for (int i = 0; i <= m_table->size_mask; ++i)
        if (slots[i].is_live()) destroy(slots[i]);
    }
    free_internal(m_table, table_bytes(m_table->size_mask + 1));
    m_table = nullptr;
    m_live = 0;
  }

  void set_raw_capacity(int n) {
    if (n < 1) {
      clear();
      return;
    }
    BX_ASSERT(n <= (1 << 30));
    if (n > (1 << 30)) return;
    int slots = 4;
    while (slots < n) slots *= 2;
    if (m_table && m_table->size_mask + 1 == slots) return;
    table* fresh = static_cast<table*>(malloc_internal(table_bytes(slots), swf::MEMHINT_DEFAULT));
    BX_ASSERT(fresh);
    if (!fresh) return;
    fresh->entry_count = 0;
    fresh->size_mask = slots - 1;
    m_live = 0;
    for (int i = 0; i < slots; ++i) mark_empty(fresh->slots()[i]);
    table* old = m_table;
    m_table = fresh;
    if (!old) return;
    for (int i = 0; i <= old->size_mask; ++i) {
      entry& e = old->slots()[i];
      if (e.is_live()) {
        add(e.first, e.second);
        destroy(e);
      }
    }
    free_internal(old, table_bytes(old->size_mask + 1));
  }

 private:
  // Tables up to this many slots keep their live mask.
  static constexpr int kMaskedSlots = 64;

  struct table {
    int entry_count;
    int size_mask;
    entry* slots() { return reinterpret_cast<entry*>(this + 1); }
  };

  static size_t table_bytes(int slots) { return sizeof(table) + sizeof(entry) * static_cast<size_t>(slots); }

  static int compute_hash(const K& key) {
    int h = F()(key);
    return h == -1 ? static_cast<int>(0xFFFF7FFF) : h;
  }

  static void destroy(entry& e) {
    e.first.~K();
    e.second.~V();
  }
  static void mark_empty(entry& e) {
    e.next_in_chain = -2;
    e.hash_value = 0;
  }
  // Moves a live entry's fields into an empty slot.
  static void move_entry(entry& from, entry& to) {
    to.next_in_chain = from.next_in_chain;
    to.hash_value = from.hash_value;
    new (&to.first) K(from.first);
    new (&to.second) V(from.second);
    destroy(from);
  }

  static entry& nowhere() {
    alignas(entry) static thread_local unsigned char s_storage[sizeof(entry)];
    std::memset(s_storage, 0, sizeof s_storage);
    entry* e = reinterpret_cast<entry*>(s_storage);
    mark_empty(*e);
    return *e;
  }

  void set_live(int index, bool live) {
    if (m_table->size_mask >= kMaskedSlots) return;
    const uint64_t bit = uint64_t(1) << index;
    m_live = live ? m_live | bit : m_live & ~bit;
  }

  int next_live(int index) const {
    while (index <= m_table->size_mask && !m_table->slots()[index].is_live()) ++index;
    return index;
  }

  void insert_new(const K& key, const V& value) {
    ++m_table->entry_count;
    const int mask = m_table->size_mask;
    const int h = compute_hash(key);
    const int index = h & mask;
    entry* slots = m_table->slots();
    entry& natural = slots[index];
    set_live(index, true);
    if (natural.is_empty()) {
      natural.next_in_chain = -1;
      natural.hash_value = h;
      new (&natural.first) K(key);
      new (&natural.second) V(value);
      return;
    }
    if (natural.is_dead()) {
      natural.hash_value = h;
      new (&natural.first) K(key);
      new (&natural.second) V(value);
      return;
    }
    int blank = index;
    do blank = (blank + 1) & mask;
    while (!slots[blank].is_empty());
    set_live(blank, true);
    if ((natural.hash_value & mask) == index) {
      move_entry(natural, slots[blank]);
      natural.next_in_chain = blank;
    } else {
      int previous = natural.hash_value & mask;
      while (slots[previous].next_in_chain != index) previous = slots[previous].next_in_chain;
      slots[previous].next_in_chain = blank;
      move_entry(natural, slots[blank]);
      natural.next_in_chain = -1;
    }
    natural.hash_value = h;
    new (&natural.first) K(key);
    new (&natural.second) V(value);
  }

  table* m_table;
  // Bit i set: slot i holds a live entry (tables of kMaskedSlots or fewer; a larger table
  // keeps it 0, so a bit set also says the table keeps its mask). Kept here, not
  // in the table block, so that the block's slots start where they always did.
  uint64_t m_live;
};

template <class V>
class string_hash : public hash<bx_string, V, string_hash_functor> {};

template <class V>
class stringi_hash : public hash<bx_stringi, V, stringi_hash_functor> {};

}  // namespace swfcore

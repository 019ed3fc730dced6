// A catalogue of vehicles over pack files: one record per vehicle with its pack's file
// name, its 92 information integers, up to twenty optional texts and its unlock state.
// A derived catalogue says which sub-file of its packs holds what; the base reads the
// packs once and answers the queries.
//
//   catalogue.InitCarMng(nullptr, ".car");          // 42 cars (any other extension: 9 traffic vehicles)
//   int price = catalogue.GetCarInfo(index, 5);
//   strova::io::IReadFile* f = catalogue.GetPackFile(index, catalogue.GetAttributeId());
//   ... f->read(...); f->drop();
//
// Indexes and fields come from movies and profiles too: an index outside the catalogue or
// a field outside 0 to 91 reads 0 (texts: an empty text) and stores nothing.
// The menus' car-loading thread reads records and opens packs beside the render thread:
// records are never added or removed after InitCarMng, and each GetPackFile opens a file
// of its own.
#pragma once

#include "core/SAllocator.h"
#include <vector>

namespace strova {
namespace io {
class IReadFile;
}
}  // namespace strova

class BaseCarManager {
 public:
  enum { INFO_COUNT = 92, TEXT_PAIRS = 10, TEXT_COUNT = 2 * TEXT_PAIRS, CAR_COUNT = 42, TRAFFIC_COUNT = 9 };

  struct CarRecord {
    strova::core::stringc packFile;
    int info[INFO_COUNT] = {};
    strova::core::stringc texts[TEXT_COUNT];  // pair p: 2 p first text, 2 p + 1 second; empty = absent
    int state = 0;
  };

  BaseCarManager() = default;
  BaseCarManager(const BaseCarManager&) = delete;
  BaseCarManager& operator=(const BaseCarManager&) = delete;

  // Builds the records; the first argument is not used.
  virtual void InitCarMng(const char* data, const char* extension);
  // Sub-file numbers of the catalogue's packs; -1 where its packs have none.
  virtual int GetMaxFileIds() = 0;
  virtual int GetInfoId() = 0;
  virtual int GetObjectId() = 0;
  virtual int GetTorqueId() = 0;
  virtual int GetAttributeId() = 0;
  virtual int GetDecalId() = 0;
  virtual int GetStringId() = 0;
  virtual ~BaseCarManager();

  int GetCarCount() const { return static_cast<int>(m_cars.size()); }
  int GetCarInfo(int index, int field) const;
  void SetCarInfo(int index, int field, int value);
  const char* GetCarString(int index, int pair, int which) const;
  int GetCarState(int index) const;
  void SetCarState(int index, int state);
  bool TestCarState(int index, int state) const { return GetCarState(index) == state; }
  // "" for an index outside the catalogue.
  const char* GetPackFilename(int index) const;
  // The pack opened by name through the engine's file system, positioned at the
  // sub-file; null when the number is negative or not below GetMaxFileIds, or the pack or
  // the sub-file is missing. The caller drops the reference.
  strova::io::IReadFile* GetPackFile(int index, int subFile);
  // Takes the price from the current profile's cash when it is above the price and the
  // car is for sale (state 1 or 2); the car becomes owned (3). The caller saves.
  void BuyCar(int index);
  // Ids (info 0) of the cars whose class (info 11) lies in the range, in catalogue order;
  // -1 leaves a side open.
  void GetCarList(int lowestClass, int highestClass, std::vector<int>& out) const;
  // Catalogue indexes of the owned cars (state 3).
  void GetListOfOwnedCars(std::vector<int>& out) const;

 protected:
  bool ValidIndex(int index) const { return index >= 0 && index < GetCarCount(); }
  std::vector<CarRecord> m_cars;
};

// The pack file names of the two catalogues, in catalogue order.
extern const char* const CarFileNames[BaseCarManager::CAR_COUNT];
extern const char* const TrafficCarFileNames[BaseCarManager::TRAFFIC_COUNT];

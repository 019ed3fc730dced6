/*
 * Loads one record per vehicle from its pack, then answers lookups by catalogue index from memory.
 * InitCarMng picks a name table, opens each pack through GetPackFile with the sub-file numbers the
 * derived class supplies, and copies integers and texts into m_cars. Until it has run the
 * catalogue is empty, so index checks fail and lookups give their defaults. The unlock state is
 * kept beside the info fields and changes independently of them; BuyCar is where it meets the
 * profile's cash.
 */
#include "game/career/BaseCarManager.h"

#include <cstdint>
#include <cstring>

#include "game/data/PackFile.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "io/IReadFile.h"
#include "platform/hub/Game.h"

const char* const CarFileNames[BaseCarManager::CAR_COUNT] = {
    "AstonMartin_DBSVolante_2010.car", "AstonMartin_One77_2010.car", "AstonMartin_V12_Vantage_2010.car",
    "Audi_R8GT_2010.car",              "Audi_RS5_2010.car",          "Audi_S5_2010.car",
    "Audi_TT_RS_2010.car",             "Beantley_GTSuperSport_2010.car", "Bentley_Continental_2010.car",
    "Bentley_Speed8_2010.car",         "BMW_M3GTS_2010.car",         "BMW_M6_2007.car",
    "BMW_Z4M_2010.car",                "Bugatti_Veyron_GS_2010.car", "Canam_Spyder_2010.car",
    "Citroen_Survolt_2010.car",        "Ducati_1198_2010.car",       "Ducati_Hypermotard_2010.car",
    "Ferrari_california_2010.car",     "Ferrari_430Scuderia_2010.car", "Ferrari_458Italia_2010.car",
    "Ferrari_599GTO_2010.car",         "Fiat_500Abarth_2010.car",    "Ford_MustangGT500_2010.car",
    "KTM_RC8_2010.car",                "KTM_X-BOW_2010.car",         "Lamborghini_Estoque_2010.car",
    "Lamborghini_LP570_2011.car",      "Lamborghini_LP670_2010.car", "Maserati_GranTurismoS_2010.car",
    "Mclaren_mp4_12c_2010.car",        "Mercedes_C63Amg_2010.car",   "mercedes_DTM_2010.car",
    "Mercedes_SLRMoss_2010.car",       "BMW_Mini_2010.car",          "Nissan_370Znismo_2010.car",
    "Nissan_GT-R_2010.car",            "Pagani_Zonda_Cinque_2010.car", "RUF_3400K_2010.car",
    "RUF_911RT12_2010.car",            "RUF_CTR3_2010.car",          "Tesla_Roadster_2010.car",
};

const char* const TrafficCarFileNames[BaseCarManager::TRAFFIC_COUNT] = {
    "Forklift.traffic",         "hatch.traffic",          "suv.traffic",
    "taxi.traffic",             "TrafficBarracuda.traffic", "TrafficCorola.traffic",
    "TrafficPlymouth.traffic",  "TrafficTruck.traffic",   "van.traffic",
};

BaseCarManager::~BaseCarManager() {}

void BaseCarManager::InitCarMng(const char* /*data*/, const char* extension) {
  // The comparison is exact and case-sensitive; a null extension also selects the traffic table.
  const bool cars = extension && std::strcmp(extension, ".car") == 0;
  const int count = cars ? CAR_COUNT : TRAFFIC_COUNT;
  m_cars.clear();
  // The records must exist before the loop, because GetPackFile checks the index against m_cars
  // and takes the pack name from the record.
  m_cars.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CarRecord& car = m_cars[static_cast<size_t>(i)];
    car.packFile = cars ? CarFileNames[i] : TrafficCarFileNames[i];
    // A pack that cannot be opened is not an error: the record stays in place with zeroed info, so
    // later indexes still match the name table.
    if (strova::io::IReadFile* info = GetPackFile(i, GetInfoId())) {
      ReadPackInfo(info, car.info, INFO_COUNT);
      info->drop();
    }
    // Field 14 is only the starting state. Writing it later through SetCarInfo does not change the
    // car's current state.
    car.state = car.info[14];
    // A catalogue whose GetStringId is -1 gets null here, and its texts stay empty.
    if (strova::io::IReadFile* texts = GetPackFile(i, GetStringId())) {
      ReadPackTexts(texts, car.texts, TEXT_COUNT);
      texts->drop();
    }
  }
}

int BaseCarManager::GetCarInfo(int index, int field) const {
  if (!ValidIndex(index) || field < 0 || field >= INFO_COUNT) return 0;
  return m_cars[static_cast<size_t>(index)].info[field];
}

void BaseCarManager::SetCarInfo(int index, int field, int value) {
  if (!ValidIndex(index) || field < 0 || field >= INFO_COUNT) return;
  m_cars[static_cast<size_t>(index)].info[field] = value;
}

const char* BaseCarManager::GetCarString(int index, int pair, int which) const {
  if (!ValidIndex(index) || pair < 0 || pair >= TEXT_PAIRS || which < 0 || which > 1) return "";
  // Pair 3 with which 1 reads texts[7]. The pointer belongs to the record, so it must not be freed
  // or kept across another InitCarMng.
  return m_cars[static_cast<size_t>(index)].texts[2 * pair + which].c_str();
}

int BaseCarManager::GetCarState(int index) const {
  return ValidIndex(index) ? m_cars[static_cast<size_t>(index)].state : 0;
}

void BaseCarManager::SetCarState(int index, int state) {
  if (ValidIndex(index)) m_cars[static_cast<size_t>(index)].state = state;
}

const char* BaseCarManager::GetPackFilename(int index) const {
  return ValidIndex(index) ? m_cars[static_cast<size_t>(index)].packFile.c_str() : "";
}

strova::io::IReadFile* BaseCarManager::GetPackFile(int index, int subFile) {
  if (subFile < 0 || subFile >= GetMaxFileIds() || !ValidIndex(index)) return nullptr;
  return OpenPackSubFile(GetPackFilename(index), subFile);
}

void BaseCarManager::BuyCar(int index) {
  const int state = GetCarState(index);
  // State 0 is locked and 3 already owned, so neither is charged.
  if (!ValidIndex(index) || state == 0 || state == 3) return;
  PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
  if (!profile) return;
  const int64_t price = GetCarInfo(index, 5);
  // Both sides are compared as 64-bit signed values, so cash above the signed 32-bit range does
  // not turn negative. Cash 5001 buys a car at 5000 and leaves 1.
  if (static_cast<int64_t>(profile->m_cash) <= price) return;  // an equal amount is not enough
  profile->m_cash = static_cast<uint32_t>(static_cast<int64_t>(profile->m_cash) - price);
  SetCarState(index, 3);
}

void BaseCarManager::GetCarList(int lowestClass, int highestClass, std::vector<int>& out) const {
  out.clear();
  for (const CarRecord& car : m_cars) {
    const int carClass = car.info[11];
    // Each bound is inclusive: 2 and -1 keep class 2 and upwards, 2 and 2 keep class 2 alone.
    if (lowestClass != -1 && carClass < lowestClass) continue;
    if (highestClass != -1 && carClass > highestClass) continue;
    // This list holds car ids, whereas GetListOfOwnedCars returns indexes; the two must not be
    // mixed.
    out.push_back(car.info[0]);
  }
}

void BaseCarManager::GetListOfOwnedCars(std::vector<int>& out) const {
  out.clear();
  for (int i = 0; i < GetCarCount(); ++i) {
    if (m_cars[static_cast<size_t>(i)].state == 3) out.push_back(i);
  }
}

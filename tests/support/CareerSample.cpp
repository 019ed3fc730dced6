#include "CareerSample.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CareerTablesWriter.h"
#include "PackFileWriter.h"
#include "game/CarPhysicsWriter.h"
#include "game/TrafficSample.h"

namespace kestrtest {

namespace {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<int32_t> withColours(std::vector<int32_t> info, int32_t base) {
  for (int c = 0; c < 11; ++c) {
    for (int k = 0; k < 3; ++k) info[static_cast<size_t>(59 + 3 * c + k)] = (base + c * 0x101010 + k * 0x202020) & 0xFFFFFF;
  }
  info[58] = 11;  // the preset colours above, each offered on the paint page
  info[8] = 4;  // engine-sound set (the opponents' the next one)
  // The statistics the car screens show: points out of 20 for the bars (each fitted kit
  // level adds a point or more), and the values read under them: an acceleration of 4.10
  // and a handling of 0.95 (both fields in hundredths), a top speed of 210 km/h and 240
  // km/h with nitro.
  info[26] = 11;
  info[27] = 13;
  info[29] = 9;
  info[30] = 8;
  info[32] = 410;
  info[33] = 210;
  info[35] = 240;
  info[36] = 95;
  info[38] = 1;  // decal group 0 offered
  return info;
}

// The catalogue's other packs, by name: the sample gives each its make and model and keeps it
// locked beyond the stars the sample career holds, so that the car carousel names it and
// no star total unlocks a car the sample cannot build.
const char* const kCatalogueOnlyCars[] = {
    "AstonMartin_One77_2010", "AstonMartin_V12_Vantage_2010", "Audi_RS5_2010", "Audi_S5_2010",
    "Audi_TT_RS_2010", "Beantley_GTSuperSport_2010", "Bentley_Continental_2010", "Bentley_Speed8_2010",
    "BMW_M6_2007", "BMW_Z4M_2010", "Bugatti_Veyron_GS_2010", "Canam_Spyder_2010", "Citroen_Survolt_2010",
    "Ducati_1198_2010", "Ducati_Hypermotard_2010", "Ferrari_california_2010", "Ferrari_430Scuderia_2010",
    "Ferrari_458Italia_2010", "Ferrari_599GTO_2010", "Fiat_500Abarth_2010", "Ford_MustangGT500_2010",
    "KTM_RC8_2010", "KTM_X-BOW_2010", "Lamborghini_Estoque_2010", "Lamborghini_LP570_2011",
    "Lamborghini_LP670_2010", "Maserati_GranTurismoS_2010", "Mclaren_mp4_12c_2010", "Mercedes_C63Amg_2010",
    "mercedes_DTM_2010", "Mercedes_SLRMoss_2010", "BMW_Mini_2010", "Nissan_370Znismo_2010",
    "Pagani_Zonda_Cinque_2010", "RUF_3400K_2010", "RUF_911RT12_2010", "RUF_CTR3_2010",
};

// "Pagani_Zonda_Cinque_2010": make "Pagani", model "Zonda Cinque".
void makeAndModel(const std::string& stem, std::string* make, std::string* model) {
  const size_t first = stem.find('_'), last = stem.rfind('_');
  *make = stem.substr(0, first);
  *model = first == last ? "" : stem.substr(first + 1, last - first - 1);
  for (char& c : *model) c = c == '_' ? ' ' : c;
}

}  // namespace

// The four cars the first event lists need its bronze star, as the second cup does.
std::vector<SampleCar> sampleCars() {
  return {{"Tesla_Roadster_2010", 42, 0, 1, 3, 0, 0xC01010, 4, "Tesla", "Roadster"},
          {"AstonMartin_DBSVolante_2010", 1, 20000, 2, 0, 1, 0x204080, 4, "Aston Martin", "DBS Volante"},
          {"Audi_R8GT_2010", 4, 30000, 2, 0, 1, 0xE0E0D0, 8, "Audi", "R8 GT"},
          {"BMW_M3GTS_2010", 11, 25000, 1, 0, 1, 0xE06010, 8, "BMW", "M3 GTS"},
          {"Nissan_GT-R_2010", 37, 35000, 2, 0, 1, 0x10A040, 8, "Nissan", "GT-R"}};
}

bool writeCareerSample(const std::string& folder) {
  const SCarPhysics raceCar = sampleRaceCar();
  for (const SampleCar& car : sampleCars()) {
    std::vector<int32_t> info = withColours(carInfo(car.id, car.price, car.carClass, car.state, car.starsNeeded), car.paint);
    info[8] = car.engineSounds;
    if (!writeFile(folder + car.stem + ".car", carPackBytes(info, raceCar, {"", "", car.make, car.model}))) return false;
  }
  int id = 100;
  for (const char* stem : kCatalogueOnlyCars) {
    std::string make, model;
    makeAndModel(stem, &make, &model);
    const std::vector<int32_t> info = withColours(carInfo(id++, 50000, 0, 0, 100), 0x808080);
    if (!writeFile(folder + stem + ".car", carPackBytes(info, raceCar, {"", "", make, model}))) return false;
  }
  for (const SampleTrafficModel& model : sampleTrafficModels())
    if (!writeFile(folder + model.file, sampleTrafficPack(model))) return false;
  return writeFile(folder + "hatch.traffic", trafficPackBytes(sampleTrafficCar())) &&
         writeFile(folder + "file01c.bin", writeCupTable(sampleCups())) &&
         writeFile(folder + "file01e.bin", writeEventTable(sampleEvents()));
}

}  // namespace kestrtest

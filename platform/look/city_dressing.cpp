/*
 * Registers the data fields of the street grid and the facades, and numbers each CityDressing as
 * it is constructed.
 */
#include "platform/look/city_dressing.h"

#include <atomic>

#include "platform/data/field_codecs.h"

namespace sky {

namespace {
// Atomic, so dressings constructed on different threads still draw different numbers.
std::atomic<uint64_t> nextSerial{1};
}

CityDressing::CityDressing() : serial_(nextSerial.fetch_add(1)) {}

void CityDressing::reflect(TypeBuilder<CityDressing>& t) {
  t.field("lines", &CityDressing::lines)
      .field("pitch", &CityDressing::pitch)
      .field("street", &CityDressing::street)
      .field("seed", &CityDressing::seed);
}

void Facade::reflect(TypeBuilder<Facade>& t) {
  t.field("kind", &Facade::kind).field("crown", &Facade::crown).field("seed", &Facade::seed);
}

}  // namespace sky

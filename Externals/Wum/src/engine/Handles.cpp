/*
 * Makes each live copy of a handle count as one reference on the engine object it names.
 * Construction and copying take a reference, destruction and reassignment give it back; data and
 * emitter handles follow the same scheme through their own engine calls. The engine is resolved
 * through the shared cell each time, so a handle whose engine is gone leaves the counts alone.
 */
#include "engine/Handles.h"

#include "engine/WumEngineInternal.h"

namespace wum {

DataHandle::DataHandle(long long id, EngineCell* cell, Handlable* object, unsigned stamp, unsigned slot)
    : Handle(id, stamp, slot, object), m_engine(cell), m_creationObject(object) {
  // Reads the cell directly, because engine() compares serials and this handle has none until the
  // line below stores it.
  WumEngineInternal* engine = m_engine ? m_engine->load() : nullptr;
  if (!engine) return;
  m_engineSerial = engine->GetSerial();
  // A known object is retained at once; without one the engine gets the handle and has to go by
  // its id.
  if (object)
    object->Retain();
  else
    engine->IncreaseDataObjectRefCount(*this);
}

WumEngineInternal* DataHandle::engine() const {
  WumEngineInternal* engine = m_engine ? m_engine->load() : nullptr;
  // A handle made by the engine with serial 3 gets null here when the cell now holds one with
  // serial 4.
  return engine && engine->GetSerial() == m_engineSerial ? engine : nullptr;
}

DataHandle::DataHandle(const DataHandle& other) : Handle(other), m_engine(other.m_engine), m_creationObject(other.m_creationObject) {
  take();
}

DataHandle& DataHandle::operator=(const DataHandle& other) {
  if (this == &other) return *this;
  // Must run before the base assignment, which overwrites the id and serial that say what to give
  // back.
  give();
  Handle::operator=(other);
  m_engine = other.m_engine;
  m_creationObject = other.m_creationObject;
  take();
  return *this;
}

DataHandle::~DataHandle() { give(); }

void DataHandle::take() {
  WumEngineInternal* engine = this->engine();
  if (engine && m_id != -1) engine->IncreaseDataObjectRefCount(*this);
}

void DataHandle::give() {
  WumEngineInternal* engine = this->engine();
  if (engine && m_id != -1) engine->DecreaseDataObjectRefCount(*this);
}

EmitterHandle::EmitterHandle(long long id, EngineCell* cell, Handlable* object, unsigned stamp, unsigned slot)
    : Handle(id, stamp, slot, object), m_engine(cell), m_creationObject(object) {
  WumEngineInternal* engine = m_engine ? m_engine->load() : nullptr;
  if (!engine) return;
  m_engineSerial = engine->GetSerial();
  if (object)
    object->Retain();
  else
    engine->IncreaseEmitterObjectRefCount(*this);
}

WumEngineInternal* EmitterHandle::engine() const {
  WumEngineInternal* engine = m_engine ? m_engine->load() : nullptr;
  return engine && engine->GetSerial() == m_engineSerial ? engine : nullptr;
}

EmitterHandle::EmitterHandle(const EmitterHandle& other)
    : Handle(other), m_engine(other.m_engine), m_creationObject(other.m_creationObject) {
  // The base copy has brought the serial along; without it engine() could not match and the copy
  // would go uncounted.
  take();
}

EmitterHandle& EmitterHandle::operator=(const EmitterHandle& other) {
  // On self-assignment, give() could drop the last reference before take() restored it.
  if (this == &other) return *this;
  give();
  Handle::operator=(other);
  m_engine = other.m_engine;
  m_creationObject = other.m_creationObject;
  take();
  return *this;
}

EmitterHandle::~EmitterHandle() { give(); }

void EmitterHandle::take() {
  WumEngineInternal* engine = this->engine();
  if (engine && m_id != -1) engine->IncreaseEmitterObjectRefCount(*this);
}

void EmitterHandle::give() {
  WumEngineInternal* engine = this->engine();
  if (engine && m_id != -1) engine->DecreaseEmitterObjectRefCount(*this);
}

}  // namespace wum

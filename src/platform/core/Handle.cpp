// The process-wide slot table behind Ref<T>.
#include "platform/core/Handle.h"

#include <cassert>
#include <vector>

namespace dj {

namespace {
struct Slot {
  EngineObject* object = nullptr;
  uint32_t generation = 0;
};
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> freeList;
};
SlotTable& Table() {
  static SlotTable* t = new SlotTable();  // never destroyed: objects may outlive statics
  return *t;
}
}  // namespace

EngineObject::EngineObject() {
  SlotTable& t = Table();
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  Slot& s = t.slots[slot_];
  s.generation += 1;
  if (s.generation == 0) s.generation = 1;  // 0 means "no target" in a Ref
  s.object = this;
  generation_ = s.generation;
}

EngineObject::~EngineObject() {
  SlotTable& t = Table();
  Slot& s = t.slots[slot_];
  assert(s.object == this);
  s.object = nullptr;
  s.generation += 1;
  t.freeList.push_back(slot_);
}

EngineObject* EngineObject::Lookup(uint32_t slot, uint32_t generation) {
  SlotTable& t = Table();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

}  // namespace dj

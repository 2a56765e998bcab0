// The vehicle pipeline allocates nothing per step: a counting global operator new (for
// this test executable) counts allocations made while the car drives, after a warm-up.
#include "../VehicleFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Both are atomics because operator new is global, so an allocation on another thread can reach
// them too. Allocations are added up only while gCounting is true, which leaves test setup and
// reporting out of the total.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which the next line would take for running out of memory.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc is given a whole multiple of the alignment, so the size is rounded up: 20 bytes
  // at alignment 16 become (20 + 15) / 16 * 16 = 32.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The nothrow form must report failure as null, so the bad_alloc from Allocate stops here.
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
// std::free releases memory from both malloc and aligned_alloc, so the plain, sized and aligned
// forms can all end in it. Replace the allocating and the freeing operators together, or memory
// would go back to the wrong allocator.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace dj::test {

namespace {
// Counts for as long as it lives. The total is zeroed before counting is switched on. Don't nest
// two of these: the inner one would clear the total and its destructor would stop the outer one's
// counting.
struct Counter {
  Counter() {
    gAllocations = 0;
    gCounting = true;
  }
  ~Counter() { gCounting = false; }
  long count() const { return gAllocations.load(); }
};
}  // namespace

class Allocation : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Ground();
    car = SpawnCar();
    ASSERT_NE(car, nullptr) << Errors();
    // Hold one gear so no shift sequence starts while counting.
    car->automaticGear = false;
    // The optional systems are switched on so that their per-step work is part of what is counted.
    car->useTurbo = car->useNOS = car->useFuelConsumption = car->useEngineHeat = true;
    Input().throttleInput = 0.6f;
    Input().steerInput = 0.3f;
    Seconds(3);  // warm-up: sounds made, lists filled, everything settled into a gear
  }
  ZVK_CarControllerV4* car = nullptr;
};

TEST_F(Allocation, CounterSeesAllocations) {
  // Guards the zero-allocation tests, which would also pass if the counting operators were not in
  // use. The two expected allocations are the vector object and its buffer of 16 ints.
  Counter counter;
  auto* p = new std::vector<int>(16);
  const long seen = counter.count();
  delete p;
  EXPECT_EQ(seen, 2);
}

TEST_F(Allocation, ControllerAndWheelsAllocateNothingPerStep) {
  // Filled before the Counter exists, because push_back allocates.
  std::vector<ZVK_WheelCollider*> wheels;
  for (const auto& w : car->AllWheelColliders()) wheels.push_back(w.get());
  long allocations;
  {
    Counter counter;
    // Steps the controller and its wheels by direct calls, so an allocation found here belongs to
    // them and not to the rest of the engine.
    for (int i = 0; i < 500; ++i) {
      car->Update();
      for (ZVK_WheelCollider* w : wheels) w->Update();
      car->FixedUpdate();
      for (ZVK_WheelCollider* w : wheels) w->FixedUpdate();
    }
    // Copied out so that the Counter is gone before the check below, whose reporting may allocate.
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
}

TEST_F(Allocation, WholeFramesWithPhysicsAllocateNothing) {
  long allocations;
  {
    Counter counter;
    Frames(250);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0) << "speed " << car->speed << " gear " << car->currentGear;
}

}  // namespace dj::test

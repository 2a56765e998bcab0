// A physics step of a driving vehicle makes no heap allocation once warmed up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ChassisRig.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
void Count() {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the allocator is the sanitizer's: count through its hooks.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
namespace {
void MallocHook(const volatile void*, std::size_t) { Count(); }
void FreeHook(const volatile void*) {}
const int kHooked = __sanitizer_install_malloc_and_free_hooks(&MallocHook, &FreeHook);
}  // namespace
#else
// Otherwise replace the global allocation functions of this test binary.
void* operator new(std::size_t n) {
  Count();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace dj {
namespace {

TEST(StepAllocation, ADrivingVehicleStepsWithoutAllocating) {
  Engine engine;
  PhysicsModule physics(engine);
  testrig::BuildGround(engine.activeScene());
  testrig::Chassis c = testrig::BuildChassis(engine.activeScene(), Vector3(0, testrig::ChassisSpec().RestHeight(), 0));
  c.SetMotor(0, 400);
  c.SetSteer(8);
  PhysicsWorld& world = engine.activeScene().Extension<PhysicsWorld>();
  for (int i = 0; i < 50; ++i) {
    world.Step(0.02f);
    world.DeliverEvents();
  }
  gAllocations = 0;
  gCounting = true;
  for (int i = 0; i < 50; ++i) {
    c.SetBrake(i > 25 ? 150.0f : 0.0f);  // braking and driving, wheels at the grip limit
    world.Step(0.02f);
    world.DeliverEvents();
  }
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_GT(c.body->velocity().magnitude(), 0.5f);
}

}  // namespace
}  // namespace dj

// AllocationCounter: under AddressSanitizer the sanitizer owns malloc, so the count comes
// from its allocation hooks; otherwise this file replaces malloc and friends for the
// whole executable (shared libraries included) and forwards to the C library's own.
#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMaxTraces = 64;
constexpr int kTraceDepth = 28;

struct Trace {
  void* frames[kTraceDepth];
  int depth = 0;
  std::size_t size = 0;
};

// Plain globals with constant initialisation: the hooks may run before main().
thread_local bool tCounting = false;
thread_local bool tInHook = false;
std::atomic<int> gCount{0};
std::atomic<std::size_t> gBytes{0};
int gKeep = 0;
std::atomic<int> gTraceCount{0};
Trace gTraces[kMaxTraces];

void Note(std::size_t size) {
  if (!tCounting || tInHook) return;
  tInHook = true;
  gCount.fetch_add(1, std::memory_order_relaxed);
  gBytes.fetch_add(size, std::memory_order_relaxed);
  int slot = gTraceCount.load(std::memory_order_relaxed);
  if (slot < gKeep && slot < kMaxTraces) {
    gTraceCount.store(slot + 1, std::memory_order_relaxed);
    Trace& t = gTraces[slot];
    t.depth = backtrace(t.frames, kTraceDepth);
    t.size = size;
  }
  tInHook = false;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
extern "C" void __sanitizer_symbolize_pc(void* pc, const char* fmt, char* out, std::size_t outSize);

namespace {
void MallocHook(const volatile void*, std::size_t size) { Note(size); }
void FreeHook(const volatile void*) {}
void InstallHooks() {
  static const int installed = __sanitizer_install_malloc_and_free_hooks(&MallocHook, &FreeHook);
  (void)installed;
}
std::string Symbolise(void* pc) {
  char line[1024];
  // The return address points after the call; one byte back lands inside it.
  __sanitizer_symbolize_pc(static_cast<char*>(pc) - 1, "%F %L", line, sizeof line);
  return line;
}
}  // namespace

#else

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
  Note(n);
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
  Note(count * n);
  return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
  Note(n);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) {
  Note(n);
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}

namespace {
void InstallHooks() {}
std::string Symbolise(void* pc) {
  // Module and offset, turned into a function and line by addr2line.
  Dl_info info{};
  if (!dladdr(pc, &info) || !info.dli_fname) return "?";
  auto offset = reinterpret_cast<std::uintptr_t>(pc) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
  char cmd[1200];
  std::snprintf(cmd, sizeof cmd, "addr2line -C -f -e '%s' 0x%zx 2>/dev/null", info.dli_fname, static_cast<std::size_t>(offset));
  std::string out;
  if (FILE* p = popen(cmd, "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) {
      std::string s = buf;
      if (!s.empty() && s.back() == '\n') s.pop_back();
      out += (out.empty() ? "" : " ") + s;
    }
    pclose(p);
  }
  return out.empty() ? std::string(info.dli_fname) : out;
}
}  // namespace

#endif

namespace dj::test {

AllocationCounter::AllocationCounter(int keepTraces) : keepTraces_(keepTraces) {
  InstallHooks();
  if (keepTraces_ > 0) {
    // The first backtrace loads the unwinder (which allocates): get that done now.
    void* warm[4];
    (void)backtrace(warm, 4);
  }
}

AllocationCounter::~AllocationCounter() { Stop(); }

void AllocationCounter::Start() {
  gCount = 0;
  gBytes = 0;
  gTraceCount = 0;
  gKeep = keepTraces_;
  tCounting = true;
}

void AllocationCounter::Stop() { tCounting = false; }

int AllocationCounter::count() const { return gCount.load(); }

std::size_t AllocationCounter::bytes() const { return gBytes.load(); }

std::string AllocationCounter::Traces() const {
  const bool was = tCounting;
  tCounting = false;  // symbolising allocates
  // Identical call stacks are shown once with their count.
  const int n = std::min(gTraceCount.load(), kMaxTraces);
  std::vector<int> order, times;
  for (int i = 0; i < n; ++i) {
    bool same = false;
    for (size_t k = 0; k < order.size() && !same; ++k) {
      const Trace& a = gTraces[order[k]];
      const Trace& b = gTraces[i];
      if (a.depth == b.depth && std::equal(a.frames, a.frames + a.depth, b.frames)) {
        ++times[k];
        same = true;
      }
    }
    if (!same) {
      order.push_back(i);
      times.push_back(1);
    }
  }
  std::string text;
  for (size_t k = 0; k < order.size(); ++k) {
    const Trace& t = gTraces[order[k]];
    text += std::to_string(times[k]) + " x " + std::to_string(t.size) + " bytes:\n";
    bool inAllocator = true;
    for (int f = 1; f < t.depth; ++f) {
      const std::string where = Symbolise(t.frames[f]);
      // The hook, the sanitizer and the allocator itself come first: skip them.
      if (inAllocator && (where.find("sanitizer") != std::string::npos || where.find("__asan") != std::string::npos ||
                          where.find("__interceptor") != std::string::npos || where.find("Note ") != std::string::npos ||
                          where.find("malloc") == 0))
        continue;
      inAllocator = false;
      text += "    " + where + "\n";
      if (where.find("TestBody") != std::string::npos) break;  // the test itself: enough
    }
  }
  tCounting = was;
  return text;
}

}  // namespace dj::test

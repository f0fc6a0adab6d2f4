// Loaded into the real program with LD_PRELOAD: every request of at least
// FAIL_ALLOCATIONS_FROM bytes is refused as if memory had run out, so a
// test can see how a run ends without memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::size_t failingSize() {
  static const std::size_t size = [] {
    const char* from = std::getenv("FAIL_ALLOCATIONS_FROM");
    return from ? static_cast<std::size_t>(std::strtoull(from, nullptr, 10)) : SIZE_MAX;
  }();
  return size;
}

}  // namespace

void* operator new(std::size_t size) {
  if (size >= failingSize()) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

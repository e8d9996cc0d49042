/*
 * Replaces the global allocation operators with malloc and free, adding to a per-thread tally
 * while that thread's flag is on. Begin resets the tally and raises the flag; End lowers it and
 * returns the tally.
 */
#include "tests/support/alloc/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// Per thread: the driver's own worker threads allocate as they please.
thread_local bool counting = false;
thread_local long count = 0;
}  // namespace

namespace testsupport_alloc {
void Begin() {
  count = 0;
  counting = true;
}
long End() {
  counting = false;
  return count;
}
}  // namespace testsupport_alloc

void* operator new(std::size_t n) {
  if (counting) ++count;
  // malloc(0) may return null, which would look like exhausted memory here, so a zero-byte request
  // asks for one byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards without counting, since the single-object form already adds one.
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (counting) ++count;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return ::operator new(n, t);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

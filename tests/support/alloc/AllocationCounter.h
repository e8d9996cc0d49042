#pragma once
// Counts operator new calls made by this thread between Begin and End (the test binary replaces
// the global allocation functions).
namespace testsupport_alloc {

void Begin();
/// Allocations since Begin on this thread.
long End();

}  // namespace testsupport_alloc

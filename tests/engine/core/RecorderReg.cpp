/*
 * Registers Recorder in one source file rather than in its shared header.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"

namespace coretest {
TRUCK_REFLECT(Recorder);
}

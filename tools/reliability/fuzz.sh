#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in build-fuzz and runs each for a fixed
# number of inputs from the seed corpus under tests/fuzz/corpus/. New inputs go to a scratch
# folder, never into the seeds. Exit status non-zero on a crash (the input is kept in build-fuzz/).
#   tools/reliability/fuzz.sh [REQUEST_RUNS] [SCENE_RUNS]     (default 20000 and 2000: ./test)
#   tools/reliability/fuzz.sh 1000000 1000000                  (the documented long run)
set -euo pipefail
cd "$(dirname "$0")/../.."
request_runs=${1:-20000}
scene_runs=${2:-2000}
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRUCK_FUZZ=ON \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >&2
fi
cmake --build build-fuzz -j "${TRUCK_JOBS:-$(nproc)}" --target fuzz_request fuzz_scene >&2
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for target in request scene; do
  runs=request_runs
  [ "$target" = scene ] && runs=scene_runs
  scratch=build-fuzz/corpus-$target
  rm -rf "$scratch" && mkdir -p "$scratch"
  echo "fuzz_$target: ${!runs} inputs" >&2
  (cd build-fuzz && ./tests/fuzz/fuzz_$target -runs="${!runs}" -seed=1 -max_len=4096 \
      "corpus-$target" "../tests/fuzz/corpus/$target" 2>&1 | grep -E "^Done|ERROR|SUMMARY|crash-" >&2) || {
    echo "fuzz_$target failed" >&2
    exit 1
  }
done

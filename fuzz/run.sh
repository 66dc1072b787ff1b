#!/bin/sh
# SPDX-License-Identifier: BSD-3-Clause
# Runs the fuzz targets, each for a fixed time, and prints what each did.
#
#   fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
#
# BUILD_DIR is a build directory configured with -DKQT_FUZZ=ON (see
# fuzz/CMakeLists.txt); SECONDS defaults to 20 (CI runs 10, see
# .ci/sanitizers); TARGET defaults to every fuzz_<target> built in
# BUILD_DIR/fuzz. New inputs that reach new code are kept in
# BUILD_DIR/fuzz-out/<target>/corpus (the seeds in fuzz/corpus/<target> are
# only read), findings are written as BUILD_DIR/fuzz-out/<target>/crash-*,
# and the log of each run is BUILD_DIR/fuzz-out/<target>/log.
#
# The long run: an hour per target, starting from what earlier runs kept,
#
#   fuzz/run.sh build-fuzz 3600
#
# A finding is replayed with its target and the file (the target prints the
# sanitizer report or its own "kqt-fuzz:" check that failed):
#
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/fuzz-out/<target>/crash-...
#
# made smaller with -minimize_crash=1 -runs=10000, and becomes a regression
# test in tests/<area>/. To fold the kept inputs into the seeds:
#
#   build-fuzz/fuzz/fuzz_<target> -merge=1 fuzz/corpus/<target> build-fuzz/fuzz-out/<target>/corpus
#
# FUZZ_SEED, when set, fixes libFuzzer's random seed, so that a run from the
# same seeds tries the same inputs in the same order and its finding can be
# replayed by running it again (CI sets it; long runs leave it unset).
#
# Exit status: 0 when no target found anything, else 1.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}" && pwd)
seconds=${2:-20}
[ $# -ge 2 ] && shift 2 || shift $#
targets=${*:-$(find "$build/fuzz" -maxdepth 1 -type f -perm -u+x -name 'fuzz_*' | sed 's|.*/fuzz_||' | sort)}
[ -n "$targets" ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }

# Python's string hashes, and with them the order the targets see a dict's
# items in, follow the fixed seed too.
[ -n "${FUZZ_SEED:-}" ] && export PYTHONHASHSEED="$FUZZ_SEED"
status=0
printf '%-15s %10s %9s %8s %8s  %s\n' target runs "exec/s" cov corpus result
for target in $targets; do
    binary="$build/fuzz/fuzz_$target"
    out="$build/fuzz-out/$target"
    mkdir -p "$out/corpus"
    # Python keeps its objects where LeakSanitizer does not look (see the
    # targets); a script may ask Python for more memory than exists, which
    # Python answers with MemoryError, so no per-allocation limit there.
    extra=${FUZZ_SEED:+-seed=$FUZZ_SEED}
    case $target in
    script) extra="$extra -detect_leaks=0 -malloc_limit_mb=1048576" ;;
    formatevent | scriptreader | objectmap) extra="$extra -detect_leaks=0" ;;
    esac
    set +e
    # shellcheck disable=SC2086
    (cd "$out" && "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$out/" $extra "$out/corpus" "$here/corpus/$target" >"$out/log" 2>&1)
    code=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/log" | tail -n 1)
    cov=$(sed -n 's/.*DONE *cov: \([0-9]*\).*/\1/p' "$out/log" | tail -n 1)
    corpus=$(find "$out/corpus" -type f | wc -l)
    if [ "$code" -eq 0 ]; then
        result=clean
    else
        result="FOUND (exit $code): $(ls "$out"/crash-* "$out"/leak-* "$out"/timeout-* "$out"/oom-* 2>/dev/null | tr '\n' ' ')"
        status=1
        # The finding's report, where a CI log shows it.
        tail -n 40 "$out/log" | sed "s|^|$target: |" >&2
    fi
    printf '%-15s %10s %9s %8s %8s  %s\n' "$target" "${runs:-?}" "${speed:-?}" "${cov:-?}" "$corpus" "$result"
done
exit $status

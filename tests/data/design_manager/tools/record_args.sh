#!/bin/sh
# Test tool: records one run. The first argument is the directory of the
# markers; every run writes a new marker there holding the other arguments,
# each followed by a NUL byte, exactly as received.
dir=$1
shift
marker=$(mktemp "$dir/run.XXXXXX") || exit 2
for arg in "$@"; do
    printf '%s\0' "$arg" >>"$marker"
done

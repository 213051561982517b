#!/bin/sh
# Test tool: records one run. The first argument is the directory of the
# markers; every run writes a new marker there holding the other arguments,
# each followed by a NUL byte, exactly as received. The marker is written
# under a hidden name and then renamed, so a test that looks while the tool
# runs sees either no marker or a whole one.
dir=$1
shift
partial=$(mktemp "$dir/.partial.XXXXXX") || exit 2
for arg in "$@"; do
    printf '%s\0' "$arg" >>"$partial"
done
mv "$partial" "$dir/run.${partial##*.}"

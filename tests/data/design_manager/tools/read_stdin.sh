#!/bin/sh
# Test tool: copies its standard input into a new marker in the directory of
# the first argument. It ends only when its input ends.
marker=$(mktemp "$1/stdin.XXXXXX") || exit 2
cat >"$marker"

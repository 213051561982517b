#!/bin/sh
# Test tool: sleeps for the first argument's seconds, then records the run
# like record_args.sh (second argument the marker directory). A run stopped
# while it sleeps leaves no marker.
seconds=$1
dir=$2
shift 2
sleep "$seconds"
marker=$(mktemp "$dir/run.XXXXXX") || exit 2
for arg in "$@"; do
    printf '%s\0' "$arg" >>"$marker"
done

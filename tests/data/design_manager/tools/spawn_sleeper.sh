#!/bin/sh
# Test tool: starts a long sleep in the background, writes the sleep's
# process id to DIR/sleeper.pid (first argument) and waits for it. Stopping
# the tool must stop the sleep as well.
dir=$1
sleep 1000 &
echo $! >"$dir/sleeper.pid.tmp" && mv "$dir/sleeper.pid.tmp" "$dir/sleeper.pid"
wait

#!/bin/sh
# Test tool: ends by a signal, as a crashing program does.
kill -KILL $$

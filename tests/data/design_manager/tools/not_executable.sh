#!/bin/sh
# Test tool without execute permission: it can never be started.
exit 0

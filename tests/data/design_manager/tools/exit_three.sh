#!/bin/sh
# Test tool: fails with exit code 3 and a line on standard error.
echo "exit_three: failing on purpose" >&2
exit 3

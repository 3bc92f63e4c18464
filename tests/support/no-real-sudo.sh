#!/bin/sh
# Stands in for sudo in every test program that runs as an ordinary account,
# unless a test installs its own: tests never try a password with the real
# sudo (only RealSudo does, with an account of its own). Reads nothing and
# refuses.
echo "sudo: tests do not use the real sudo; use FakeSudo or DirectShell" >&2
exit 1

#!/bin/sh
# Test stand-in for sudo, accepting the options the privileged shell uses:
#   fake-sudo -S -k -p '' -v            check the password read from stdin
#   fake-sudo -S -k -p '' -- CMD ARG... run CMD after checking the password
# Commands run as the calling user: under a private root the owners its
# owner stands in for are that user's (see SystemPaths), so owner changes work.
# The expected password is kept in the file "password" beside this script;
# every call's arguments are appended to "calls.log" there. Like sudo (with
# env_reset), CMD gets a fresh environment: only what the caller passes
# explicitly (for example through env NAME=value) reaches it.
dir=$(dirname "$0")
printf '%s\n' "$*" >> "$dir/calls.log"
# What the system shows of this process (command line and environment), so
# tests can check that no secret travels there.
if [ -r /proc/$$/cmdline ]; then
  tr '\000' '\n' < /proc/$$/cmdline >> "$dir/proc.log"
  tr '\000' '\n' < /proc/$$/environ >> "$dir/proc.log"
fi
validate=0
while [ $# -gt 0 ]; do
  case "$1" in
    -S|-k) shift ;;
    -p) shift 2 ;;
    -v) validate=1; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
# An account without a sudo rule ("norule" beside this script), as sudo
# answers it: -v says so without asking; a command is refused after the
# password was checked.
if [ -e "$dir/norule" ] && [ "$validate" -eq 1 ]; then
  echo "Sorry, user ${USER:-$(id -un)} may not run sudo on $(uname -n)." >&2
  exit 1
fi
IFS= read -r given || given=""
expected=$(cat "$dir/password")
if [ "$given" != "$expected" ]; then
  echo "Sorry, try again." >&2
  echo "sudo: 1 incorrect password attempt" >&2
  exit 1
fi
if [ -e "$dir/norule" ]; then
  echo "${USER:-$(id -un)} is not in the sudoers file." >&2
  exit 1
fi
if [ "$validate" -eq 1 ]; then
  exit 0
fi
exec /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME="$HOME" LOGNAME="${LOGNAME:-root}" USER="${USER:-root}" SHELL=/bin/sh "$@"

#!/bin/sh
# Test stand-in for sudo, taking the options the privileged shell uses:
#   fake-sudo -A|-S -k [-p PROMPT] -v            check the password
#   fake-sudo -A|-S -k [-p PROMPT] -- CMD ARG... run CMD after checking it
# As sudo does, it gets the password only when it needs one: with -A from
# the askpass program named by SUDO_ASKPASS (run with the prompt as its
# argument, its first output line taken), with -S from standard input.
# Under a rule without password ("nopasswd" beside this script) it asks for
# nothing and reads nothing; under a rule that allows only some commands
# ("restricted") it refuses every command, as sudo refuses the shell. Neither the askpass program nor CMD gets a
# descriptor above standard error, as under sudo.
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
# Closes the descriptors above standard error, then runs its arguments.
closer='for f in /proc/$$/fd/*; do n=${f##*/}; [ "$n" -gt 2 ] && eval "exec $n>&-"; done 2>/dev/null
exec "$@"'
validate=0
askpass=0
stdin=0
prompt="[sudo] password for ${USER:-$(id -un)}: "
while [ $# -gt 0 ]; do
  case "$1" in
    -A) askpass=1; shift ;;
    -S) stdin=1; shift ;;
    -k) shift ;;
    -p) prompt=$2; shift 2 ;;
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
if [ ! -e "$dir/nopasswd" ] || [ -e "$dir/norule" ]; then
  if [ "$askpass" -eq 1 ]; then
    if [ -z "${SUDO_ASKPASS:-}" ]; then
      echo "sudo: no askpass program specified, try setting SUDO_ASKPASS" >&2
      exit 1
    fi
    if ! given=$(/bin/bash -c "$closer" closer "$SUDO_ASKPASS" "$prompt"); then
      echo "sudo: no password was provided" >&2
      exit 1
    fi
    given=$(printf '%s\n' "$given" | head -n 1)
  elif [ "$stdin" -eq 1 ]; then
    IFS= read -r given || given=""
  else
    echo "sudo: a terminal is required to read the password; either use the -S option to read from standard input or configure an askpass helper" >&2
    exit 1
  fi
  expected=$(cat "$dir/password")
  if [ "$given" != "$expected" ]; then
    echo "Sorry, try again." >&2
    echo "sudo: 1 incorrect password attempt" >&2
    exit 1
  fi
fi
if [ -e "$dir/norule" ]; then
  echo "${USER:-$(id -un)} is not in the sudoers file." >&2
  exit 1
fi
if [ "$validate" -eq 1 ]; then
  exit 0
fi
# A rule that allows some commands only ("restricted" beside this script),
# as sudo answers it: -v passes; a command the rule does not name is refused
# after the password was checked, and never runs.
if [ -e "$dir/restricted" ]; then
  echo "Sorry, user ${USER:-$(id -un)} is not allowed to execute '$*' as root on $(uname -n)." >&2
  exit 1
fi
exec /bin/bash -c "$closer" closer /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME="$HOME" LOGNAME="${LOGNAME:-root}" USER="${USER:-root}" SHELL=/bin/sh "$@"

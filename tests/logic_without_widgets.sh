#!/usr/bin/env bash
# tests/logic_without_widgets.sh PROGRAM...
# Fails when one of the given test programs loads Qt Widgets: logic tests, and the libraries they
# test, run without the widget module.
set -uo pipefail
status=0
for program in "$@"; do
    if ! libraries=$(ldd "$program"); then
        echo "cannot list the libraries of $program" >&2
        status=1
    elif grep -q 'libQt6Widgets' <<<"$libraries"; then
        echo "$program loads Qt Widgets" >&2
        status=1
    fi
done
[[ $status -eq 0 ]] && echo "$# logic test programs load no Qt Widgets"
exit $status

#!/bin/bash
# Shared by the idle scripts (sourced): the X server, the loopback market server and the
# log-in by xdotool. Nothing started here inherits fd 9 (the real-run lock).

# usage: idle_setup TAG BUILD SECONDS
# Sets TAG, B (the build), SECS, D (the display), BASE, ROOT (the run's data root) and OUT
# (the prefix of its logs and pictures).
idle_setup() {
    TAG=$1
    B=$2
    SECS=$3
    D=${IDLE_DISPLAY:-:34}
    BASE=${IDLE_ROOT_BASE:-/tmp/idle2-root-base}
    ROOT=/tmp/idle-$TAG-root
    OUT=/tmp/idle-$TAG
}

# Starts the X server and the market server; xp and sp are their process ids.
idle_servers() {
    Xvfb "$D" -screen 0 1600x1000x24 >/dev/null 2>&1 9>&- &
    xp=$!
    sleep 1
    export DISPLAY=$D
    "$B/bin/loopback-market" --user trader:secret1 >"$OUT-lm.log" 2>&1 9>&- &
    sp=$!
    sleep 0.3
}

# usage: idle_log_in WAIT SETTLE PAUSE DELAY
# Waits up to WAIT s for the window, SETTLE s more, clicks the log-on, waits PAUSE s and types
# the user and password DELAY ms a key.
idle_log_in() {
    timeout "$1" xdotool search --sync --onlyvisible --name "Zorvani" >/dev/null
    sleep "$2"
    xdotool mousemove 957 553 click 1
    sleep "$3"
    xdotool type --delay "$4" trader
    xdotool key Tab
    xdotool type --delay "$4" secret1
    xdotool key Return
}

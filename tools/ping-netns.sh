#!/bin/sh
# Runs the ping round trip in a private network namespace whose ping_group_range allows
# ping sockets, so that the round trip is tested even where the host forbids them. Only the
# namespace's own loopback exists there. Exit 77 (skipped) when no namespace can be made.
tests="$1"
unshare -n true 2>/dev/null || exit 77
exec unshare -n sh -c '
  echo "0 2147483647" > /proc/sys/net/ipv4/ping_group_range || exit 77
  ip link set lo up 2>/dev/null || ifconfig lo up 2>/dev/null || exit 77
  QEB_REQUIRE_PING=1 exec "$0" --gtest_filter="PingRound.*:PingThread.*"' "$tests"

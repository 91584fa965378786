#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long campaign: COUNT random-key runs from seed SEED, split into JOBS
# processes over consecutive seed ranges. Each failure is printed with its
# seed, script and replay command; the exit status is 1 after any failure.
#
#   tests/campaign/soak.sh QM_CAMPAIGN SEED COUNT [JOBS]
set -u
BIN=${1:?usage: soak.sh QM_CAMPAIGN SEED COUNT [JOBS]}
SEED=${2:?}
COUNT=${3:?}
JOBS=${4:-1}
[ "$JOBS" -ge 1 ] || JOBS=1
LOGS=$(mktemp -d)
trap 'rm -rf "$LOGS"' EXIT

per=$(((COUNT + JOBS - 1) / JOBS))
pids=()
start=$(date +%s)
for ((j = 0; j < JOBS; j++)); do
  from=$((SEED + j * per))
  n=$((COUNT - j * per < per ? COUNT - j * per : per))
  [ "$n" -gt 0 ] || break
  "$BIN" --seed "$from" --count "$n" --max-failures 20 --progress 5000 --stats >"$LOGS/$j.out" 2>"$LOGS/$j.err" &
  pids+=($!)
done
status=0
for ((j = 0; j < ${#pids[@]}; j++)); do
  wait "${pids[$j]}" || status=1
  cat "$LOGS/$j.out"
  grep -v '^qm_campaign: [0-9]* runs, ' "$LOGS/$j.err"
done
echo "soak: $COUNT runs from seed $SEED in ${#pids[@]} processes, $(($(date +%s) - start)) s: $([ $status = 0 ] && echo passed || echo FAILED)"
exit $status

#!/usr/bin/env python3
"""One table from the Google Benchmark JSON files of scripts/bench: a row a benchmark, its
time, the target figures (ratio, us_per_frame, bytes_per_routine) in their own columns and
every other counter after them. LevelScale rows also show their frame against the 1x level.
Exits 1 when a file is not benchmark JSON or a benchmark reported an error.
  bench_table.py [--check] FILE.json..."""
import json
import os
import sys

TARGETS = ["ratio", "us_per_frame", "bytes_per_routine"]
SKIP = {"name", "run_name", "run_type", "family_index", "per_family_instance_index",
        "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
        "time_unit", "error_occurred", "error_message", "aggregate_name", "aggregate_unit",
        "label", "skipped", "items_per_second", "bytes_per_second"}


def figure(v):
    if abs(v) >= 1000:
        return f"{v:,.0f}"
    if abs(v) >= 10:
        return f"{v:.1f}"
    return f"{v:.3g}"


def main(argv):
    check_only = bool(argv) and argv[0] == "--check"
    files = argv[1:] if check_only else argv
    rows, failed = [], False
    for path in files:
        program = os.path.splitext(os.path.basename(path))[0]
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print(f"bench_table: {path}: not benchmark JSON ({e})", file=sys.stderr)
            failed = True
            continue
        for b in data.get("benchmarks", []):
            error = b.get("error_message") if b.get("error_occurred") else None
            if error:
                failed = True
            rows.append((program, b, error))
    if check_only:
        for program, b, error in rows:
            if error:
                print(f"bench_table: {program} {b['name']}: {error}", file=sys.stderr)
        return 1 if failed else 0

    # LevelScale against its 1x level.
    base = {}
    for program, b, error in rows:
        if b["name"] == "BM_LevelScale/cars:1/buildings:1" and "us_per_frame" in b:
            base[program] = b["us_per_frame"]

    header = ["benchmark", "time", *TARGETS, "vs 1x", "other figures"]
    table = [header]
    for program, b, error in rows:
        name = f"{program}: {b['name'].removeprefix('BM_')}"
        if error:
            table.append([name, "FAILED", "", "", "", "", error])
            continue
        time = f"{figure(b['real_time'])} {b['time_unit']}"
        targets = [figure(b[k]) if k in b else "" for k in TARGETS]
        vs = ""
        if b["name"].startswith("BM_LevelScale/") and program in base and "us_per_frame" in b:
            vs = f"{b['us_per_frame'] / base[program]:.2f}x"
        other = [f"{k}={figure(v)}" for k, v in b.items()
                 if k not in SKIP and k not in TARGETS and isinstance(v, (int, float))]
        table.append([name, time, *targets, vs, " ".join(other)])
    widths = [max(len(r[i]) for r in table) for i in range(len(header) - 1)]
    for r in table:
        cells = [c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(r, widths))]
        print("  ".join(cells + [r[-1]]).rstrip())
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

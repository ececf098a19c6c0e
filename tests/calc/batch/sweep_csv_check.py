#!/usr/bin/env python3
"""A sweep's CSV read by Python's csv module with no options: one header,
one row per scenario, each value equal to the single run of its texts."""

import csv
import io
import json
import subprocess
import sys

buscalc = sys.argv[1]
fixed = ["--no-depreciation"]
sweeps = ["--sweep", "students=449..451", "--sweep", "work-days=-1..1"]
swept = ["students", "work-days"]

run = subprocess.run([buscalc, "--batch", "--csv", *fixed, *sweeps], capture_output=True)
assert run.returncode == 1, run  # work-days 0 is invalid
assert run.stdout.endswith(b"\r\n"), "RFC 4180 lines end in CRLF"
rows = list(csv.reader(io.StringIO(run.stdout.decode("utf-8"), newline="")))

results = ["Payment", "PaymentRecommendedA", "PaymentRecommendedC", "TicketPrice", "MoneyDay",
           "MoneyMonth"]
parts = ["Fuel", "Drivers", "Conductors", "Depreciation"]
speeds = [20, 30, 40, 50]
header = ([column for name in swept for column in (name, f"{name}.value")] + ["outcome"] + results
          + parts + [column for s in speeds for column in (f"Departure{s}", f"Departure{s}.time")]
          + ["message"])
assert rows[0] == header, rows[0]
assert len(rows) == 1 + 3 * 3, len(rows)

for row in rows[1:]:
    assert len(row) == len(header), row
    cell = dict(zip(header, row))
    options = [f"--{name}={cell[name]}" for name in swept]
    for name in swept:
        assert float(cell[f"{name}.value"]) == float(cell[name].replace(",", ".")), row
    single = subprocess.run([buscalc, "--batch", "--json", *fixed, *options], capture_output=True)
    report = json.loads(single.stdout)
    assert cell["outcome"] == report["outcome"], (row, report)
    if report["outcome"] != "Done":
        assert cell["message"] == report["message"], (row, report)
        assert all(cell[key] == "" for key in results + parts), row
        continue
    assert cell["message"] == "", row
    for key in results:
        assert float(cell[key]) == report[key]["value"], (key, row, report)
    for key in parts:
        assert float(cell[key]) == report["Breakdown"][key], (key, row, report)
    for k, speed in enumerate(speeds):
        minutes = report["Schedule"][k]["Departure"]
        assert int(cell[f"Departure{speed}"]) == minutes, row
        sign = "-" if minutes < 0 else ""
        assert cell[f"Departure{speed}.time"] == f"{sign}{abs(minutes) // 60}:{abs(minutes) % 60:02d}", row
print(f"{len(rows) - 1} rows match their single runs")

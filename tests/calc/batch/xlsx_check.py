#!/usr/bin/env python3
"""The spreadsheet of --xlsx read back by openpyxl: every cell equals the
value of the same run's --json, under the forms' captions, with money,
clock and frozen-header formats; the inputs sheet holds the inputs as given
and the cost by part."""

import datetime
import json
import os
import re
import subprocess
import sys
import tempfile

import shutil

import openpyxl

buscalc = sys.argv[1]
town = sys.argv[2]  # the shipped town.fig and mars.dat
variants_file = sys.argv[3]  # the variants of the variants' tests

RESULTS = [
    ("Payment", "Себестоимость проезда одного студента"),
    ("PaymentRecommendedA",
     "Рекомендованная стоимость проезда одного студента из Автозаводского района"),
    ("PaymentRecommendedC",
     "Рекомендованная стоимость проезда одного студента из Центрального района"),
    ("TicketPrice", "Рекомендованная стоимость единого проездного билета на один месяц"),
    ("MoneyDay",
     "Общие минимальные затраты университета, рублей в день, включая зарплату персонала"),
    ("MoneyMonth",
     "Общие минимальные затраты университета, рублей в месяц, включая зарплату персонала"),
]
PARTS = [("Fuel", "Топливо"), ("Drivers", "Зарплата водителей"),
         ("Conductors", "Зарплата кондукторов"), ("Depreciation", "Амортизация")]
SPEEDS = [20, 30, 40, 50]
CAPTIONS = {"fuel-price": "Цена одного литра бензина, руб",
            "class-start": "Время начала занятий, ЧЧ:ММ",
            "work-days": "Количество рабочих дней в месяце"}
MONEY = '0.00\\ "руб"'
CLOCK = "[h]:mm"


def minutes_of(cell):
    """A clock cell as minutes after midnight; a text "-H:MM" before it. A
    spreadsheet shows no negative time, so a clock cell is never below 0
    and a text is always one before midnight."""
    if isinstance(cell.value, str):
        assert re.fullmatch(r"-\d+:\d\d", cell.value), cell.value
        hours, minutes = cell.value[1:].split(":")
        return -(int(hours) * 60 + int(minutes))
    assert cell.number_format == CLOCK, cell.number_format
    value = cell.value
    if isinstance(value, datetime.timedelta):
        minutes = round(value.total_seconds() / 60)
    elif isinstance(value, datetime.time):
        minutes = value.hour * 60 + value.minute
    else:
        minutes = round(value * 24 * 60)
    assert minutes >= 0, (cell.value, "a negative time")
    return minutes


def as_stored(value):
    """A JSON value as the workbook stores it: libxlsxwriter writes 16
    significant digits (Excel shows 15), so 63025.439999999995 reads back
    as 63025.44."""
    return float(f"{value:.16g}")


def number(text):
    return float(text.replace(",", "."))


def run(args, expected_status, cwd=None):
    done = subprocess.run([buscalc, "--batch", *args], capture_output=True, cwd=cwd)
    assert done.returncode == expected_status, (args, done)
    return done


def check(name, fixed, sweeps, expected_status):
    swept = [s.split("=")[0] for s in sweeps]
    sweep_args = [a for s in sweeps for a in ("--sweep", s)]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "out.xlsx")
        run([*fixed, *sweep_args, "--xlsx", path], expected_status)
        book = openpyxl.load_workbook(path)
    assert book.sheetnames == ["Сценарии", "Исходные данные"], book.sheetnames
    assert book.properties.title == "Расчет затрат на перевозку студентов"

    # The same run as JSON: one object, or one line per scenario.
    lines = run(["--json", *fixed, *sweep_args], expected_status).stdout.decode().splitlines()
    reports = [json.loads(line) for line in lines]

    sheet = book["Сценарии"]
    assert sheet.freeze_panes == "A2", (name, sheet.freeze_panes)
    rows = list(sheet.iter_rows())
    header = [c.value for c in rows[0]]
    assert header == ([CAPTIONS[s] for s in swept] + ["Итог расчёта"] + [c for _, c in RESULTS]
                      + [c for _, c in PARTS]
                      + [f"Время отъезда с депо ({s} км/ч)" for s in SPEEDS]
                      + ["Время приезда в университет", "Сообщение"]), (name, header)
    for column in range(len(header)):
        letter = openpyxl.utils.get_column_letter(column + 1)
        assert sheet.column_dimensions[letter].width >= 12, (name, letter)
    assert len(rows) == 1 + len(reports), (name, len(rows))

    for row, report in zip(rows[1:], reports):
        cells = dict(zip(header, row))
        for option in swept:
            text = report["Inputs"][option]
            cell = cells[CAPTIONS[option]]
            if option == "class-start":
                assert minutes_of(cell) == int(text[:2]) * 60 + int(text[3:]), (name, text)
            else:
                assert cell.value == as_stored(number(text)), (name, cell.value, text)
        assert cells["Итог расчёта"].value == report["outcome"], (name, report)
        if report["outcome"] != "Done":
            assert cells["Сообщение"].value == report["message"], (name, report)
            assert all(cells[c].value is None for _, c in RESULTS + PARTS), (name, report)
            continue
        assert cells["Сообщение"].value is None
        for key, caption in RESULTS:
            assert cells[caption].value == as_stored(report[key]["value"]), (name, key, report)
            assert cells[caption].number_format == MONEY, cells[caption].number_format
        # A part beyond a double's range has no number: its cell is empty
        # and the cells after it stay in their columns.
        for key, caption in PARTS:
            if report["Breakdown"][key] is None:
                assert cells[caption].value is None, (name, key, cells[caption].value)
                continue
            assert cells[caption].value == as_stored(report["Breakdown"][key]), (name, key, report)
            assert cells[caption].number_format == MONEY
        for k, speed in enumerate(SPEEDS):
            cell = cells[f"Время отъезда с депо ({speed} км/ч)"]
            assert minutes_of(cell) == report["Schedule"][k]["Departure"], (name, report)
        assert minutes_of(cells["Время приезда в университет"]) == report["Schedule"][0]["Arrival"]

    # The inputs as given, swept fields shown by their sweeps, and the cost
    # by part of the inputs as given.
    inputs = {row[0].value: row for row in book["Исходные данные"].iter_rows() if row[0].value}
    assert book["Исходные данные"].freeze_panes == "A2"
    for option, sweep in zip(swept, sweeps):
        assert inputs[CAPTIONS[option]][1].value == "перебор " + sweep.split("=")[1], name
        assert inputs[CAPTIONS[option]][2].value is None, name
    single = json.loads(run(["--json", *fixed], 0).stdout)
    for key, caption in PARTS:
        if single["Breakdown"][key] is None:
            assert inputs[caption][2].value is None, (name, key)
            continue
        assert inputs[caption][2].value == as_stored(single["Breakdown"][key]), (name, key)
        assert inputs[caption][2].number_format == MONEY
    print(f"{name}: {len(reports)} rows match --json")
    return rows


check("single run", [], [], 0)
check("no conductor, cleared field not read", ["--no-conductor", "--conductor-salary", "x"], [], 0)
check("fuel price by class start",
      ["--fuel-price", "12,5"], ["fuel-price=12..13/0,5", "class-start=00:05..08:05/240"], 0)
check("rows that are not done", [], ["work-days=-1..1"], 1)

# Wages of +10^308 and -10^308: both wage parts beyond a double's range,
# the month not; classes at 00:05: every departure before midnight.
BEYOND = "1" + "0" * 308
rows = check("parts beyond double, departures before midnight",
             ["--driver-salary", BEYOND, "--conductor-salary", "-" + BEYOND, "--bus-count", "10",
              "--class-start", "00:05"], [], 0)
header = [c.value for c in rows[0]]
cells = dict(zip(header, rows[1]))
assert cells["Зарплата водителей"].value is None and cells["Зарплата кондукторов"].value is None
assert cells["Амортизация"].value == 10000, cells["Амортизация"].value
assert [cells[f"Время отъезда с депо ({s} км/ч)"].value for s in SPEEDS] == [
    "-1:09", "-0:47", "-0:37", "-0:30"], [c.value for c in rows[1]]
assert cells["Время приезда в университет"].value == "-0:05"
assert cells["Сообщение"].value is None and len(rows[1]) == len(header)

# A field that is not read shows why and has no number.
with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "inputs.xlsx")
    run(["--no-depreciation", "--class-start", "07:45", "--xlsx", path], 0)
    sheet = openpyxl.load_workbook(path)["Исходные данные"]
    rows = {row[0].value: row for row in sheet.iter_rows() if row[0].value}
    row = rows["Отчисления на амортизацию, руб в месяц на 1 автобус"]
    assert row[1].value == "не учитывается" and row[2].value is None, [c.value for c in row]
    row = rows["Время начала занятий, ЧЧ:ММ"]
    assert row[1].value == "07:45" and minutes_of(row[2]) == 465, [c.value for c in row]
    row = rows["Цена одного литра бензина, руб"]
    assert row[1].value == "14,2" and row[2].value == 14.2, [c.value for c in row]
print("inputs sheet as given")

# The mileage from the routes: the workbook by hand, cell for cell, with the
# routes' sum on the row under the mileage on the inputs sheet.
MILEAGE = "Дневной пробег всех автобусов (до места назначения), км"
ROUTES_SUM = "Дневной пробег всех автобусов по маршрутам"
ROUTE_CASES = [
    ("every route", ["--route-buses", "2,2,2,1,1,1"], ["--mileage-all", "79,5", "--bus-count", "9"],
     "2 × 8,50 + 2 × 8,50 + 2 × 8,50 + 1 × 8,50 + 1 × 9,50 + 1 × 10,50 = 79,5 км"),
    ("two routes, swept", ["--route-buses", "0,0,0,0,1,2", "--sweep", "students=400..500/50"],
     ["--mileage-all", "30,5", "--bus-count", "3", "--sweep", "students=400..500/50"],
     "1 × 9,50 + 2 × 10,50 = 30,5 км"),
    # Departures before midnight are the timetable's "-H:MM" texts.
    ("classes after midnight", ["--route-buses", "0,0,1,0,0,1", "--class-start", "00:10"],
     ["--mileage-all", "19", "--bus-count", "2", "--class-start", "00:10"],
     "1 × 8,50 + 1 × 10,50 = 19 км"),
]


def cell_values(path):
    book = openpyxl.load_workbook(path)
    return {name: [[c.value for c in row] for row in book[name].iter_rows()]
            for name in book.sheetnames}


def check_routes_sheet(name, sheet, routes):
    """Each route with buses on a row: its number, its length, and its
    departure at each speed as the JSON's timetable of that route."""
    rows = list(sheet.iter_rows())
    assert sheet.freeze_panes == "A2", name
    assert [c.value for c in rows[0]] == (["Маршрут", "Длина, км"]
                                          + [f"При средней скорости {s} км/ч" for s in SPEEDS])
    assert len(rows) == 1 + len(routes), (name, len(rows))
    for row, route in zip(rows[1:], routes):
        assert row[0].value == route["Route"], (name, row[0].value)
        assert row[1].value == as_stored(route["LengthKm"]), (name, row[1].value)
        for k, cell in enumerate(row[2:]):
            assert minutes_of(cell) == route["Schedule"][k]["Departure"], (name, route)


for name, routes, hand, formula in ROUTE_CASES:
    with tempfile.TemporaryDirectory() as folder:
        for file in ("town.fig", "mars.dat"):
            shutil.copy(os.path.join(town, file), folder)
        run([*routes, "--xlsx", "routes.xlsx"], 0, cwd=folder)
        run([*hand, "--xlsx", "hand.xlsx"], 0, cwd=folder)
        from_routes = cell_values(os.path.join(folder, "routes.xlsx"))
        by_hand = cell_values(os.path.join(folder, "hand.xlsx"))
        routes_sheet = openpyxl.load_workbook(os.path.join(folder, "routes.xlsx"))["Маршруты"]
        # The routes of the inputs as given, the sweep left out.
        given = [a for k, a in enumerate(routes)
                 if a != "--sweep" and (k == 0 or routes[k - 1] != "--sweep")]
        single = json.loads(run(given + ["--json"], 0, cwd=folder).stdout)
    assert list(from_routes) == ["Сценарии", "Исходные данные", "Маршруты"], name
    assert list(by_hand) == ["Сценарии", "Исходные данные"], name
    check_routes_sheet(name, routes_sheet, single["Routes"])
    assert from_routes["Сценарии"] == by_hand["Сценарии"], name
    inputs = by_hand["Исходные данные"]
    assert all(row[0] != ROUTES_SUM for row in inputs), (name, inputs)
    at = 1 + next(k for k, row in enumerate(inputs) if row[0] == MILEAGE)
    inputs.insert(at, [ROUTES_SUM, formula, None])
    assert from_routes["Исходные данные"] == inputs, (name, from_routes["Исходные данные"])
print("the routes' sum under the mileage")


# A variants file: each row is its variant's single run's row led by its
# name; the inputs sheet holds each variant's texts as its single run's
# inputs sheet does. A variant refused before the model runs (its single
# run is a usage error) is a row with the refusal.
def options(variant):
    args = []
    for key, value in variant.get("inputs", {}).items():
        args += [f"--{key}"] if value is True else [] if value is False else [f"--{key}={value}"]
    if "route-buses" in variant:
        args.append(f"--route-buses={variant['route-buses']}")
    return args


with open(variants_file, encoding="utf-8") as f:
    VARIANTS = json.load(f)["variants"]
with tempfile.TemporaryDirectory() as folder:
    for file in ("town.fig", "mars.dat"):
        shutil.copy(os.path.join(town, file), folder)
    run(["--variants", variants_file, "--xlsx", "set.xlsx"], 1, cwd=folder)
    book = openpyxl.load_workbook(os.path.join(folder, "set.xlsx"))
    assert book.sheetnames == ["Сценарии", "Исходные данные"], book.sheetnames
    rows = [[c.value for c in row] for row in book["Сценарии"].iter_rows()]
    columns = list(zip(*[[c.value for c in row] for row in book["Исходные данные"].iter_rows()]))
    assert rows[0][0] == "Вариант" and columns[0][0] == "Поле", (rows[0], columns[0])
    assert len(rows) == 1 + len(VARIANTS) and len(columns) == 1 + len(VARIANTS)
    for k, variant in enumerate(VARIANTS):
        path = os.path.join(folder, f"single{k}.xlsx")
        done = subprocess.run([buscalc, "--batch", *options(variant), "--xlsx", path],
                              capture_output=True, cwd=folder)
        assert rows[1 + k][0] == variant["name"], rows[1 + k]
        assert columns[1 + k][0] == variant["name"], columns[1 + k]
        if done.returncode == 2:
            refusal = done.stderr.decode().splitlines()[0].removeprefix("buscalc: ")
            assert rows[1 + k][1:] == ["InvalidInput"] + [None] * 15 + [refusal], rows[1 + k]
            continue
        single = openpyxl.load_workbook(path)
        single_rows = [[c.value for c in row] for row in single["Сценарии"].iter_rows()]
        assert rows[0][1:] == single_rows[0], (rows[0], single_rows[0])
        assert rows[1 + k][1:] == single_rows[1], (variant["name"], rows[1 + k], single_rows[1])
        # The single run's texts of the fields, the routes' sum among them;
        # the set has the sum's row when any variant has routes.
        inputs = [(row[0].value, row[1].value)
                  for row in single["Исходные данные"].iter_rows(min_row=2)]
        inputs = inputs[:next((i for i, (c, _) in enumerate(inputs) if c is None), len(inputs))]
        captions = list(columns[0][1:])
        if ROUTES_SUM in captions and all(c != ROUTES_SUM for c, _ in inputs):
            inputs.insert(captions.index(ROUTES_SUM), (ROUTES_SUM, None))
        assert list(columns[1 + k][1:]) == [t for _, t in inputs], (variant["name"], inputs)
print(f"variants: {len(VARIANTS)} rows match their single runs")

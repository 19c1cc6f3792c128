#!/usr/bin/env python3
"""Writes the cells of a grid file with openpyxl the way a user's script would (a workbook,
one cell at a time, save) and prints the seconds the writing and saving took.
Grid file: a line "\f<sheet name>" starts a sheet; every other line is one row, cells joined by
tabs, an empty text meaning no cell."""
import sys
import time

import openpyxl

sheets = []
with open(sys.argv[1], encoding="utf-8") as grid:
    for line in grid:
        line = line.rstrip("\n")
        if line.startswith("\f"):
            sheets.append((line[1:], []))
        else:
            sheets[-1][1].append(line.split("\t"))

start = time.perf_counter()
book = openpyxl.Workbook()
first = True
for name, rows in sheets:
    ws = book.active if first else book.create_sheet()
    ws.title = name
    first = False
    for r, row in enumerate(rows, start=1):
        for c, text in enumerate(row, start=1):
            if text:
                ws.cell(row=r, column=c, value=text)
book.save(sys.argv[2])
print("%.3f" % (time.perf_counter() - start))

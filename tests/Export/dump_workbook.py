#!/usr/bin/env python3
"""Prints a workbook as JSON, as a spreadsheet program reads it: per sheet in order its name, its
cells ("row,column": [value, openpyxl data type]), column widths and row heights."""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for ws in book.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is not None:
                cells["%d,%d" % (cell.row, cell.column)] = [str(cell.value), cell.data_type]
    widths = {}
    for key, dim in ws.column_dimensions.items():
        if dim.width:
            widths[key] = [dim.min, dim.max, dim.width]
    heights = {str(k): d.height for k, d in ws.row_dimensions.items() if d.height}
    sheets.append({"name": ws.title, "cells": cells, "widths": widths, "heights": heights})
json.dump(sheets, sys.stdout, ensure_ascii=False)

#!/usr/bin/python3
"""Writes the rows of a CSV of s12conv (--csv 800 or 803) as a workbook with Python's
xlsxwriter in its constant-memory mode, with the cells s12conv --xlsx makes of them: the counts
as numbers, TIME and DURAT. as times with a seconds column after DURAT., the rest as text; the
yardstick of bench/run for the workbook.
    bench/xlsxwriter_rows.py CSV XLSX          (Debian's python3-xlsxwriter)"""
import csv
import sys

import xlsxwriter


def seconds_of(text, clock):
    if len(text) != 6 or not text.isdigit():
        return None
    hours, minutes, seconds = int(text[:2]), int(text[2:4]), int(text[4:])
    if minutes > 59 or seconds > 59 or (clock and hours > 23):
        return None
    return hours * 3600 + minutes * 60 + seconds


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: xlsxwriter_rows.py CSV XLSX\n")
        return 2
    book = xlsxwriter.Workbook(sys.argv[2], {"constant_memory": True})
    bold = book.add_format({"bold": True})
    time = book.add_format({"num_format": "[hh]:mm:ss", "align": "right", "indent": 1})
    number = book.add_format({"align": "right", "indent": 1})
    sheet = book.add_worksheet("rows")
    with open(sys.argv[1], newline="", encoding="utf-8") as source:
        rows = csv.reader(source)
        header = next(rows)
        calls = "DURAT." in header
        counts = {0, 1, 9} if calls else {0, 1}
        shown = header[:9] + ["SECONDS"] + header[9:] if calls else header
        for c, name in enumerate(shown):
            sheet.write_string(0, c, name.upper(), bold)
        for r, row in enumerate(rows, start=1):
            c = 0
            for f, field in enumerate(row):
                if calls and f in (7, 8):
                    seconds = seconds_of(field, f == 7)
                    if seconds is None:
                        sheet.write_string(r, c, field)
                    else:
                        sheet.write_number(r, c, seconds / 86400, time)
                    c += 1
                    if f == 8:
                        if seconds is not None:
                            sheet.write_number(r, c, seconds, number)
                        c += 1
                    continue
                if f in counts and field.isdigit():
                    sheet.write_number(r, c, int(field), number)
                elif field:
                    sheet.write_string(r, c, field)
                c += 1
    book.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

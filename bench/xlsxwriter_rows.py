#!/usr/bin/python3
"""Writes the rows of a CSV file (s12conv --csv) as a workbook with Python's xlsxwriter in its
constant-memory mode, the cells as s12conv --xlsx writes them: the header in bold and frozen,
the columns given as numbers written as numbers and every other field as a string, sheets of
at most 1,048,575 rows below the header. bench/run times it beside s12conv --xlsx.
    bench/xlsxwriter_rows.py CSV DEST NUMBER_COLUMNS      (e.g. 0,1)
"""
import csv
import sys

import xlsxwriter

ROWS_PER_SHEET = 1048575


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: bench/xlsxwriter_rows.py CSV DEST NUMBER_COLUMNS")
    source, dest, columns = sys.argv[1:]
    numbers = {int(c) for c in columns.split(",") if c}
    book = xlsxwriter.Workbook(dest, {"constant_memory": True})
    bold = book.add_format({"bold": True})
    with open(source, newline="", encoding="utf-8") as rows:
        reader = csv.reader(rows)
        header = next(reader)
        sheet = None
        row = ROWS_PER_SHEET
        for fields in reader:
            if row == ROWS_PER_SHEET:
                sheet = book.add_worksheet()
                sheet.write_row(0, 0, header, bold)
                sheet.freeze_panes(1, 0)
                row = 0
            row += 1
            for column, field in enumerate(fields):
                if column in numbers:
                    sheet.write_number(row, column, int(field))
                else:
                    sheet.write_string(row, column, field)
    book.close()


if __name__ == "__main__":
    main()

// The parts of a workbook's package besides its data sheets: the content types, the
// relationships, the workbook with its sheets' names, filters and print titles, the cell
// formats, and the summary sheet. Each is made whole, once the data sheets are known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/summary_item.h"

// The name of the summary sheet, the first of every workbook.
inline constexpr const char* kSummarySheetName = "Summary";

// A data sheet as the workbook lists it.
struct DataSheet {
    std::string name;
    std::size_t columns = 0;  // shown
    std::uint64_t rows = 0;   // below the header
    bool has_header = false;
};

// The name of the package member of sheet `number` (1: the summary sheet).
std::string SheetPartName(std::size_t number);

std::string ContentTypesXml(std::size_t sheets);
std::string PackageRelationshipsXml();
// The summary sheet first, then `data`.
std::string WorkbookXml(const std::vector<DataSheet>& data);
std::string WorkbookRelationshipsXml(std::size_t sheets);
std::string StylesXml();
// The summary sheet: a row for each item, its label and its value.
std::string SummarySheetXml(const std::vector<SummaryItem>& items);

// `text` escaped for XML text and attribute values.
std::string XmlEscaped(const std::string& text);

// What a converter or an answer writes for an output form: the boxed table (its lines in code
// page 866, framed with the box-drawing bytes), the CSV's rows (RFC 4180, UTF-8, a header
// first), or a page (the HTML of a report, which an answer made as a report writes whatever the
// shape).
#pragma once

enum class OutputShape { kBoxedTable, kCsvRows, kPage };

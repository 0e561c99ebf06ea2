#pragma once
// Where a code sits in the 16 x 16 grid: row 0 and column 0 hold the labels, so data cells
// run from 1 to 16 and the high nibble of a code picks its row, the low nibble its column.

/// The code shown in data cell (row, column), both from 1.
constexpr int cellCode(int row, int column) { return (row - 1) * 16 + (column - 1); }

/// The grid row (from 1) that shows `code`.
constexpr int cellRow(int code) { return code / 16 + 1; }

/// The grid column (from 1) that shows `code`.
constexpr int cellColumn(int code) { return code % 16 + 1; }

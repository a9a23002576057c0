#pragma once
// A grid of text cells saved as separated text: one line per row, cells joined by the
// separator, every line ended by the line end. Cells are quoted the RFC 4180 way: a cell
// holding the separator, a line feed or a quote is wrapped in quotes once, with its quotes
// doubled.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Box.h"
#include "savekit/SK7Settings.h"

namespace ludomat::savekit {

class SK7SpreadsheetRow {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(cells_.size()); }
  void SetCell(std::int32_t index, std::string text);
  void EnsureCells(std::int32_t index);
  // Nothing past the last cell or for a cell that was passed over.
  std::optional<std::string> GetCell(std::int32_t index) const;
  std::vector<std::uint8_t> CellBytesAt(std::int32_t index) const;
  std::optional<std::string> operator()(std::int32_t index) const { return GetCell(index); }
  // For logs.
  std::string ToString() const;

 private:
  std::vector<std::optional<std::string>> cells_;
};

class SK7Spreadsheet {
 public:
  SK7Spreadsheet();

  // Stores the value's text form; grows the grid as needed. A missing value is an error.
  void SetCell(std::int32_t column, std::int32_t row, const engine::rt::Box& value);
  void SetCellText(std::int32_t column, std::int32_t row, std::string text);
  std::optional<std::string> GetCell(std::int32_t column, std::int32_t row) const;
  std::optional<std::string> operator()(std::int32_t column, std::int32_t row) const { return GetCell(column, row); }
  void EnsureRows(std::int32_t row);
  std::int32_t RowCount() const { return static_cast<std::int32_t>(rows_.size()); }

  bool append = false;

  void Save(std::string_view path);
  // With append set, the given settings' AppendMode becomes 1.
  void SaveWithSettings(std::string_view path, SK7Settings& settings);
  // The whole text as it is saved.
  std::vector<std::uint8_t> Bytes() const;
  // For logs.
  std::string ToString() const;

  // The escaped UTF-8 bytes of one cell; nothing for an empty text.
  static std::vector<std::uint8_t> CellBytes(std::string_view text);
  static void InitSeparators();

 private:
  std::vector<std::unique_ptr<SK7SpreadsheetRow>> rows_;
};

}  // namespace ludomat::savekit

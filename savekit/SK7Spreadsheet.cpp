/*
 * Keeps a sparse grid of text cells and turns it into separated text for a writer. Setting a cell
 * grows the rows and cells up to its index, leaving those passed over unset; reading never grows
 * anything. Bytes walks the grid, escapes each cell through CellBytes and joins the results with
 * separator bytes shared by all sheets, which the constructor prepares. Saving hands those bytes
 * to an SK7Writer working on a clone of the settings.
 */
#include "savekit/SK7Spreadsheet.h"

#include "engine/runtime/Exceptions.h"
#include "savekit/SK7Writer.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

namespace {

std::vector<std::uint8_t>& SeparatorBytes() {
  static std::vector<std::uint8_t> bytes;
  return bytes;
}
std::vector<std::uint8_t>& LineEndBytes() {
  static std::vector<std::uint8_t> bytes;
  return bytes;
}

// Copies the bytes unchanged; the text is taken to be UTF-8 already.
std::vector<std::uint8_t> Utf8(std::string_view s) { return {s.begin(), s.end()}; }

void RequireIndex(std::int32_t index) {
  if (index < 0) throw engine::rt::ArgumentOutOfRangeException(std::string(texts::kSheetNegativeIndex));
}

}  // namespace

// --- row --------------------------------------------------------------------------------

void SK7SpreadsheetRow::EnsureCells(std::int32_t index) {
  RequireIndex(index);
  // Grows only, never shrinks. Setting index 3 in an empty row gives four cells, of which 0 to 2
  // have no value.
  if (index >= Count()) cells_.resize(static_cast<std::size_t>(index) + 1);
}

void SK7SpreadsheetRow::SetCell(std::int32_t index, std::string text) {
  EnsureCells(index);
  cells_[static_cast<std::size_t>(index)] = std::move(text);
}

// A cell set to an empty text returns that text, not nullopt, although both save as nothing. A
// negative index is no error here, unlike in SetCell.
std::optional<std::string> SK7SpreadsheetRow::GetCell(std::int32_t index) const {
  if (index < 0 || index >= Count()) return std::nullopt;
  return cells_[static_cast<std::size_t>(index)];
}

std::vector<std::uint8_t> SK7SpreadsheetRow::CellBytesAt(std::int32_t index) const {
  const auto cell = GetCell(index);
  return cell ? SK7Spreadsheet::CellBytes(*cell) : std::vector<std::uint8_t>{};
}

// Quotes inside cells are not doubled here, so the result cannot be read back reliably; CellBytes
// does the escaping for saving.
std::string SK7SpreadsheetRow::ToString() const {
  std::string out(texts::kSheetRowOpen);
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (i > 0) out += texts::kSheetSeparator;
    out += texts::kSheetQuote;
    out += cells_[i].value_or("");
    out += texts::kSheetQuote;
  }
  return out + std::string(texts::kSheetClose);
}

// --- spreadsheet ------------------------------------------------------------------------

SK7Spreadsheet::SK7Spreadsheet() { InitSeparators(); }

void SK7Spreadsheet::InitSeparators() {
  // Filled only while empty, so each further sheet reuses the bytes.
  if (SeparatorBytes().empty()) SeparatorBytes() = Utf8(texts::kSheetSeparator);
  if (LineEndBytes().empty()) LineEndBytes() = Utf8(texts::kSheetLineEnd);
}

void SK7Spreadsheet::EnsureRows(std::int32_t row) {
  RequireIndex(row);
  // New rows are null pointers until a cell is set in them; code that walks rows_ must check for
  // that.
  if (row >= RowCount()) rows_.resize(static_cast<std::size_t>(row) + 1);
}

void SK7Spreadsheet::SetCellText(std::int32_t column, std::int32_t row, std::string text) {
  // Checked before EnsureRows, so a negative column throws without having grown the grid.
  RequireIndex(column);
  EnsureRows(row);
  auto& entry = rows_[static_cast<std::size_t>(row)];
  if (!entry) entry = std::make_unique<SK7SpreadsheetRow>();
  entry->SetCell(column, std::move(text));
}

void SK7Spreadsheet::SetCell(std::int32_t column, std::int32_t row, const engine::rt::Box& value) {
  // Rejected before the grid is touched, so a missing value leaves no new rows behind.
  if (value.IsNone()) throw engine::rt::ArgumentNullException(std::string(texts::kSheetNoValue));
  SetCellText(column, row, value.ToString());
}

std::optional<std::string> SK7Spreadsheet::GetCell(std::int32_t column, std::int32_t row) const {
  if (row < 0 || row >= RowCount() || !rows_[static_cast<std::size_t>(row)]) return std::nullopt;
  return rows_[static_cast<std::size_t>(row)]->GetCell(column);
}

std::vector<std::uint8_t> SK7Spreadsheet::CellBytes(std::string_view text) {
  if (text.empty()) return {};
  // Decided on the original text, because doubling the quotes is a separate step. With " as the
  // quote, a"b becomes "a""b".
  const bool wrap = text.find(texts::kSheetSeparator) != std::string_view::npos ||
                    text.find('\n') != std::string_view::npos || text.find(texts::kSheetQuote) != std::string_view::npos;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.substr(i).starts_with(texts::kSheetQuote)) {
      out += texts::kSheetDoubledQuote;
      // Steps over the whole quote, so that it is doubled exactly once; other text is copied byte
      // by byte.
      i += texts::kSheetQuote.size();
    } else {
      out += text[i++];
    }
  }
  if (wrap) out = std::string(texts::kSheetQuote) + out + std::string(texts::kSheetQuote);
  return Utf8(out);
}

std::vector<std::uint8_t> SK7Spreadsheet::Bytes() const {
  std::vector<std::uint8_t> out;
  auto put = [&](const std::vector<std::uint8_t>& b) { out.insert(out.end(), b.begin(), b.end()); };
  // Rows are not padded to equal width. Cells 0 and 2 set to a and b give a, two separators and b;
  // a null row gives just a line end. The last row is ended too, and a sheet without rows gives no
  // bytes.
  for (const auto& row : rows_) {
    if (row)
      for (std::int32_t j = 0; j < row->Count(); ++j) {
        if (j > 0) put(SeparatorBytes());
        put(row->CellBytesAt(j));
      }
    put(LineEndBytes());
  }
  return out;
}

void SK7Spreadsheet::Save(std::string_view path) {
  const auto settings = SK7Settings::Create();
  SaveWithSettings(path, *settings);
}

void SK7Spreadsheet::SaveWithSettings(std::string_view path, SK7Settings& settings) {
  // Must come before ClonePath, since the writer sees only the clone. With append unset, the mode
  // already in the settings applies.
  if (append) settings.AppendMode = 1;
  SK7Writer writer(settings.ClonePath(path));
  writer.WriteRaw(Bytes());
  writer.StoreWithoutMerge();
}

std::string SK7Spreadsheet::ToString() const {
  std::string out;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Line ends go between rows only, unlike in Bytes, which also ends the last one.
    if (i > 0) out += texts::kSheetLineEnd;
    out += rows_[i] ? rows_[i]->ToString() : std::string(texts::kSheetEmptyRow);
  }
  return out + std::string(texts::kSheetClose);
}

}  // namespace ludomat::savekit

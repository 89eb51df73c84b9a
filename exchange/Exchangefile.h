// The exchange file of the dictionary exchange, its reader and its writer.
//
// Format: plain text without byte-order mark and without a header line; one
// record per line, every line (the last included) ending with CR LF; the
// fields of a record in the dataset's field order, separated by one TAB;
// values unquoted and unescaped (a null is the empty text), so a TAB, CR or
// LF inside a value splits the record when it is read back. Files are written
// in the client's output code page and read as UTF-8 when valid, else as the
// legacy Chinese code page.
#pragma once

#include <string>

class TAppClient;
class TClientDataSet;
class TDataSet;
class TSaveDialog;
class TStringList;

inline constexpr int kExchangeDone = 0;
inline constexpr int kExchangeFailed = 4096;

// Loads the whole file into `lines`, one entry per line (CR LF, LF or CR end a
// line; a last line without an end counts; a zero byte ends the text). False
// when the file cannot be opened or read, or is empty: the user has seen one
// stop box (caption "MVTLMS_RFTB_2") and `lines` is unchanged.
bool ReadTextFileToStrings(TAppClient& client, const std::string& fileName, TStringList& lines);

// Writes every record of `dataset` to a file the user chooses in `dialog`
// (proposed name: kind text + ".txt"). A kind text containing "DWGS" is itself
// the file name and no dialog is shown. The datasets named "ExpDG" and "ExpFX"
// get the DG and FX export queries; the unit-report kind (the text of
// "MVTLMS_ZDE_3") is limited to the working report date. Returns 0 when every
// record was written, 4096 when the dialog was cancelled or anything failed
// (with one stop box, except for a cancel). Always calls
// SetOpenRptPrepare(8, 1); the dataset is left open.
int ExportDatasetToTextFile(const std::string& kind, TSaveDialog& dialog, TAppClient& client, TClientDataSet& dataset);

// The two export queries over the year tables of `suffix`.
std::string DGExportQuery(const std::string& suffix);
std::string FXExportQuery(const std::string& suffix);

// The working report date of the exchange: the first four characters of
// WorkYear followed by WorkPeriod.
std::string ExchangeReportDate(const TAppClient& client);

// A text of project "Mosvantrel"; empty when the client carries no language object.
std::string ExchangeText(const TAppClient& client, const std::string& key, const std::string& p1 = "",
                         const std::string& p2 = "");

// The controls of a dataset stay quiet while a routine walks or fills it, and
// hear again however the routine ends.
class TControlsQuiet {
 public:
  explicit TControlsQuiet(TDataSet& data);
  ~TControlsQuiet();
  TControlsQuiet(const TControlsQuiet&) = delete;
  TControlsQuiet& operator=(const TControlsQuiet&) = delete;

 private:
  TDataSet& FData;
};

#include "exchange/Exchangefile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "common/FileErrors.h"
#include "common/LibApp.h"
#include "common/SqlText.h"
#include "lang/Multlang.h"
#include "platform/client/AppClient.h"
#include "platform/lintavo/ProgressDlg.h"
#include "platform/vcl/DBClient.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Encoding.h"
#include "platform/vcl/Paths.h"
#include "platform/vcl/ReplacingFile.h"
#include "platform/vcl/StringList.h"

namespace {

// The result of fclose is lost here, which suits the reader and early exits; the exporter closes
// its file by hand to see it.
struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFileHandle = std::unique_ptr<std::FILE, TFileCloser>;

void ReaderBox(TAppClient& client, const std::string& key, const std::string& fileName) {
  LibraryApplication().MessageBox(ExchangeText(client, key, fileName), ExchangeText(client, "MVTLMS_RFTB_2"),
                                  MB_OK | MB_ICONSTOP);
}

void ExporterBox(TAppClient& client, const std::string& text) {
  LibraryApplication().MessageBox(text, client.MsgCaption, MB_OK | MB_ICONSTOP);
}

// A separator inside a value would split its record when the file is read
// back, so each one becomes a blank.
std::string FieldText(const TField& field) {
  std::string text = field.AsString();
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return text;
}

}  // namespace

// The guard pairs each DisableControls with one EnableControls, also when an exception leaves the
// scope. The dataset must outlive it.
TControlsQuiet::TControlsQuiet(TDataSet& data) : FData(data) { FData.DisableControls(); }
TControlsQuiet::~TControlsQuiet() { FData.EnableControls(); }

std::string ExchangeText(const TAppClient& client, const std::string& key, const std::string& p1,
                         const std::string& p2) {
  // Without a language table the text is empty, so message boxes can still be shown before one is
  // loaded.
  return client.MultLang ? client.MultLang->GetLang("Mosvantrel", key, p1, p2) : std::string();
}

std::string ExchangeReportDate(const TAppClient& client) {
  // Takes the first four characters of the year and adds the period unchanged: "2024" and "03"
  // give "202403".
  return client.WorkYear.substr(0, 4) + client.WorkPeriod;
}

bool ReadTextFileToStrings(TAppClient& client, const std::string& fileName, TStringList& lines) {
  TFileHandle file(OpenFile(fileName, "rb"));
  if (!file) {
    ReaderBox(client, "MVTLMS_RFTB_1", fileName);
    return false;
  }
  try {
    if (std::fseek(file.get(), 0, SEEK_END) != 0) throw Exception("seek failed");
    const long length = std::ftell(file.get());
    if (length < 0) throw Exception("the file's length is unknown");
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<std::size_t>(length) + 1]);
    if (!buffer) {
      ReaderBox(client, "MVTLMS_RFTB_3", "");
      return false;
    }
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) throw Exception("seek failed");
    const std::size_t read = std::fread(buffer.get(), 1, static_cast<std::size_t>(length), file.get());
    if (read == 0) {
      ReaderBox(client, "MVTLMS_RFTB_4", fileName);
      return false;
    }
    buffer[read] = '\0';
    // The text ends at the first zero byte.
    const std::string bytes(buffer.get(), std::strlen(buffer.get()));
    TStringList readLines;
    readLines.SetText(DecodeText(bytes, client.FileCodePage, fileName));
    lines = readLines;
    return true;
  } catch (const EDecodeError& e) {
    ReaderBox(client, "MVTLMS_RFTB_5", BadBytesPlace(client, e));
    return false;
  } catch (...) {
    ReaderBox(client, "MVTLMS_RFTB_5", fileName);
    return false;
  }
}

// The suffix goes onto both table names. The column order is the one TDGImport reads by position,
// and a master without details gives no row because the tables are joined on equality.
std::string DGExportQuery(const std::string& suffix) {
  // The detail's sequence number orders the rows of one DG, so the file is the
  // same from one export to the next.
  return "select SM.DGSM_DGBH, SM.DGSM_DGSM, SM.BBZD_BH, SM.DGSM_BKDW, SM.DGSM_DGLX, SM.DGSM_HJLY, SM.LBZD_BH, "
         "SM.DGSM_HJWZ, SM.DGSM_XSDW, SM.DGSM_DYDW, SZ.DGSZ_XSXH, SZ.LZD_ZB, SZ.DGSZ_LZLX, SZ.DGSZ_FLHJ, SZ.DGSZ_HJ, "
         "SZ.DGSZ_BTNR, SZ.DGSZ_BZBM, SZ.DGSZ_BTKD from HZDGSM" +
         suffix + " SM, HZDGSZ" + suffix +
         " SZ where SM.DGSM_DGBH = SZ.DGSZ_DGBH and SM.BBZD_BH = SZ.BBZD_BH "
         "order by SM.BBZD_BH, SM.DGSM_DGBH, SZ.DGSZ_XSXH";
}

// The same contract with TFXImport: seven master columns, then nine detail columns.
std::string FXExportQuery(const std::string& suffix) {
  return "select FXB.FXB_BH, FXB.FXB_MC, FXB.LBZD_BH, FXB.FXB_DWBH, FXB.FXB_HHJ, FXB.FXB_LHJ, FXB.FXB_FLHJ, "
         "FXDY.FXDY_LZB, FXDY.FXDY_LMC, FXDY.HZD_ZB, FXDY.LZD_ZB, FXDY.HZD_BM, FXDY.LZD_BM, FXDY.BBZD_BH, "
         "FXDY.DYZD_ZB, FXDY.BZBM_BM from HZFXB" +
         suffix + " FXB, HZFXDY" + suffix +
         " FXDY where FXB.FXB_BH = FXDY.FXB_BH "
         "order by FXB.FXB_BH, FXB.LBZD_BH, FXDY.BBZD_BH, FXDY.FXDY_LZB, FXDY.HZD_ZB, FXDY.LZD_ZB";
}

int ExportDatasetToTextFile(const std::string& kind, TSaveDialog& dialog, TAppClient& client,
                            TClientDataSet& dataset) {
  int result = kExchangeFailed;
  const std::string suffix = YearSuffix(client);
  // The records go to a file beside the chosen one, which is replaced only
  // when every record is written: a failure leaves the user's file as it was.
  std::unique_ptr<TReplacingFile> file;
  std::string fileName;
  auto failed = [&](const std::string& text, const std::string& cause) {
    ExporterBox(client, text + (cause.empty() ? "" : "\n" + cause) + "\n" + ExchangeText(client, "Public_FileKept"));
  };
  {
    TControlsQuiet quiet(dataset);
    auto progress = std::make_unique<TProgressDlg>(nullptr);  // no owner
    try {
      if (dataset.Name() == "ExpDG") client.SetSql(DGExportQuery(suffix));
      else if (dataset.Name() == "ExpFX") client.SetSql(FXExportQuery(suffix));

      const bool named = kind.find("DWGS") != std::string::npos;
      if (named) {
        fileName = kind;
      } else {
        dialog.SetFileName(kind + ".txt");
        dialog.SetTitle(ExchangeText(client, "MVTLMS_ZDE_1", kind));
        if (dialog.Execute() && !dialog.FileName().empty()) fileName = dialog.FileName();
      }
      if (!fileName.empty()) {
        try {
          file = std::make_unique<TReplacingFile>(fileName);
        } catch (const EFCreateError& e) {
          failed(ExchangeText(client, "MVTLMS_ZDE_2", fileName, kind), FileWriteCause(client, e.ErrorCode()));
        }
      }
      if (file) {
        dataset.SetRemoteServer(&client);
        if (kind == ExchangeText(client, "MVTLMS_ZDE_3")) {
          if (dataset.Active()) dataset.Close();
          client.SetsmartLCBBZDParam(ExchangeReportDate(client), 8);
        }
        dataset.Open();
        progress->FSetMax(dataset.RecordCount());
        progress->FSetStep(1);
        progress->FSetTimeEstimate(-1.01f);
        progress->FSetPrompt(ExchangeText(client, kind == ExchangeText(client, "MVTLMS_ZDE_4") ? "MVTLMS_ZDE_5"
                                                                                              : "Public_17"));
        progress->Show();
        dataset.First();
        bool writeFailed = false;
        while (!dataset.Eof()) {
          std::string line;
          for (int i = 0; i < dataset.FieldCount(); ++i) line += '\t' + FieldText(*dataset.Fields(i));
          if (!line.empty()) {
            line.erase(0, 1);
            line += "\r\n";
            progress->StepIt();
            if (!file->Write(EncodeText(line, client.FileCodePage))) {
              writeFailed = true;
              break;
            }
          }
          dataset.Next();
        }
        // A flush, close or move that fails loses what was written: not a success.
        if (!writeFailed && file->Commit()) result = kExchangeDone;
        else failed(ExchangeText(client, "MVTLMS_ZDE_6", fileName, kind), FileWriteCause(client, file->Error()));
      }
    } catch (...) {
      file.reset();
      try {
        failed(ExchangeText(client, "MVTLMS_ZDE_7"), CurrentFailureCause(client));
      } catch (...) {
      }
      result = kExchangeFailed;
    }
  }
  try {
    client.SetOpenRptPrepare(8, 1);
  } catch (...) {
  }
  return result;
}

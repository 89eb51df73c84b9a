// TDlgMtLBZD: the category-maintenance component. A caller sets the
// published properties and calls Execute, which builds the category form,
// wires it to the client and the code structure, shows it modally and tells
// whether the user left it with its exit button. Exported from the library.
#pragma once

#include <cstdint>
#include <string>

#include "entry/Exports.h"
#include "platform/vcl/Classes.h"

class TAppClient;
class TCommandFrame;

class MVTL_API TDlgMtLBZD : public TComponent {
 public:
  explicit TDlgMtLBZD(TComponent* Owner);

  // True when the form was shown and closed with modal result 1; false with
  // no client, when not graded, on a cancel and on any failure.
  bool Execute();

  // Registers the component class for form layouts (the palette page of
  // the design-time package is kDictionaryPalette).
  static void Register();
  static constexpr const char* kDictionaryPalette = "Mosvantrel";

  // ---- published properties ----
  bool wwIfGrade() const { return FIfGrade; }
  void SetwwIfGrade(bool v) { FIfGrade = v; }
  const std::string& wwGradeStruct() const { return FGradeStruct; }
  void SetwwGradeStruct(const std::string& v) { FGradeStruct = v; }
  const std::string& wwShowBh() const { return FShowBh; }
  void SetwwShowBh(const std::string& v) { FShowBh = v; }
  const std::string& wwShowMc() const { return FShowMc; }
  void SetwwShowMc(const std::string& v) { FShowMc = v; }
  const std::string& wwShowMx() const { return FShowMx; }
  void SetwwShowMx(const std::string& v) { FShowMx = v; }
  const std::string& wwShowJs() const { return FShowJs; }
  void SetwwShowJs(const std::string& v) { FShowJs = v; }
  TAppClient* wwAppClient() const { return FAppClient; }
  void SetwwAppClient(TAppClient* v) { FAppClient = v; }

 private:
  TAppClient* FAppClient = nullptr;
  bool FIfGrade = false;
  std::string FGradeStruct;
  std::string FShowBh, FShowMc, FShowMx, FShowJs;
};

// Dict_LBZD's body. Returns 0.
std::int32_t RunDictLBZD(TCommandFrame& frame);

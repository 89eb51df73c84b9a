/* mosvantrel.h: what a host written in C needs to call the library's
 * commands: the record every command takes, and the 35 commands. Link with
 * -lMosvantrel (pkg-config mosvantrel), or load the library at run time and
 * look the commands up by these names.
 *
 * The record has one pointer-sized slot per field, in this order; the
 * library reads nothing after Kind and writes only into ResultBuf (at least
 * MVTL_RESULT_BUF_CHARS + 1 characters, MVTL_GetTCParam only). The objects
 * behind HostApp, AppClient, OpenTabDlg and ReportObject are the platform's
 * classes, made by a host that links the platform library; a C host passes
 * them through as it got them, or null (a command with no application or
 * client does nothing and returns its normal result). */
#ifndef MOSVANTREL_H
#define MOSVANTREL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* On 32-bit Windows every command removes its argument from the stack itself. */
#if defined(_WIN32) && !defined(_WIN64)
#define MVTL_CALL __stdcall
#else
#define MVTL_CALL
#endif

#define MVTL_RESULT_BUF_CHARS 1024

typedef struct THostParam {
  void* HostApp;      /* the host's application object */
  void* AppClient;    /* the host's database client */
  void* Unused1;
  void* Unused2;
  void* Unused3;
  void* Unused4;
  void* OpenTabDlg;   /* MVTL_Count: the host's selection dialog */
  void* ReportObject; /* MVTL_Count: report object; formula imports: formula converter */
  char* ResultBuf;    /* MVTL_GetTCParam: the result text */
  void* Unused5;
  void* Unused6;
  void* Unused7;
  intptr_t Kind;      /* an int in the host's record, widened to the slot */
} THostParam;

typedef int32_t(MVTL_CALL* TMvtlCommand)(THostParam* param);

/* The commands, in the order of the library's table: X(name) for each. */
#define MVTL_EACH_COMMAND(X) \
  X(MVTL_Count) X(MVTL_GetTCParam) X(MVTL_DeleteDWSJ) X(MVTL_DeleteDeptSJ) X(MVTL_RedirectCount) \
  X(MVTL_SBJC) X(MVTL_SBJS) X(MVTL_JS50) X(MVTL_SBCX) X(MVTL_UNITDATASTATU) X(MVTL_SINK) \
  X(Dict_DWZD) X(Dict_DeptZD) X(Dict_LBZD) X(Dict_DWZDExp) X(Dict_LBZDExp) X(Dict_DeptZDExp) \
  X(Dict_DWSBExp) X(Dict_DWLBExp) X(Dict_DeptConRptExp) X(Dict_DGExp) X(Dict_FXExp) X(Dict_DWZDImp) \
  X(Dict_LBZDImp) X(Dict_DeptZDImp) X(Dict_DWSBImp) X(Dict_DWLBImp) X(Dict_DeptConRptImp) \
  X(Dict_DGImp) X(Dict_FXImp) X(MVTL_DIYEXPIMP) X(MVTL_MASTERADDGSIMP) X(MVTL_DeleteDWEXP) \
  X(MVTL_DeleteHZEXP) X(MVTL_DeleteDeptEXP)

#define MVTL_DECLARE_COMMAND(name) int32_t MVTL_CALL name(THostParam* param);
MVTL_EACH_COMMAND(MVTL_DECLARE_COMMAND)
#undef MVTL_DECLARE_COMMAND

#ifdef __cplusplus
}
#endif

#endif

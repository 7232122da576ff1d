/*
 * Runs one print job on a GDI printer context. Open takes the caller's context or chooses a
 * printer, reads the page metrics and starts the spooler document; unless pages are drawn
 * directly, it also starts a page recording. BeginPage and OutputPage frame each page, and Close
 * ends or aborts the document and releases the context. In direct mode each page lies between
 * StartPage and EndPage on the printer itself; otherwise a page is recorded as an enhanced
 * metafile and played onto the printer when it is output. Every spooler page result passes through
 * SpoolerResult, which reports a failure and moves a running job to cancelled or error.
 */
#include "VodPrinterOutput.h"

#include "VodContext.h"
#include "VodPump.h"
#include "VodReport.h"
#include "VodSettings.h"
#include "VodStrings.h"
#include "interfaces/QorVod32.h"
#include "win32/Errors.h"
#include "win32/GdiPrint.h"
#include "win32/UserWindows.h"

namespace vod {
namespace {

// The longest name DocumentName returns; a file name that stays under 25 characters with the
// prefix keeps the start of its path.
constexpr size_t kDocumentNameLimit = 31;
constexpr size_t kShortPathLimit = 25;
constexpr const char* kDocumentPrefix = "VOD: ";
constexpr const char* kElision = "...\\";
constexpr DWORD kPrinterBusy = 170;
constexpr int kTitleLimit = 256;

// Everything after the last backslash, slash or colon, so C:a.vod gives a.vod; a path with none of
// them is returned whole.
std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Maps a failing spooler result to the text and code that ReportInternalError shows; a result
// missing from the table gets no report.
struct SpoolerFailure {
  int result, text, code;
};
constexpr SpoolerFailure kSpoolerFailures[] = {
    {SP_ERROR, 280, 5},       {SP_APPABORT, 281, 6},      {SP_USERABORT, 282, 7},
    {SP_OUTOFDISK, 283, 8},   {SP_OUTOFMEMORY, 284, 9},   {-20, 280, 11},
};

}  // namespace

std::string DocumentName(const std::string& script) {
  std::string name = kDocumentPrefix + script;
  if (name.size() < kDocumentNameLimit + 1) return name;
  std::string file = FileNameOf(script);
  std::string prefix = kDocumentPrefix;
  if (prefix.size() + file.size() < kShortPathLimit) {
    size_t room = kDocumentNameLimit - prefix.size() - file.size() - std::string(kElision).size();
    return prefix + script.substr(0, room) + kElision + file;
  }
  // A file name of 20 or more characters leaves no room for any path, so only its end is cut.
  return (prefix + file).substr(0, kDocumentNameLimit);
}

// The trimmed title of the owner window names the document; a missing, closed or blank-titled
// owner falls back to DocumentName.
std::string DocumentTitle(HWND owner, const std::string& script) {
  char title[kTitleLimit] = "";
  if (owner && IsWindow(owner)) GetWindowText(owner, title, sizeof title);
  std::string name = title;
  Trim(name);
  return name.empty() ? DocumentName(script) : name;
}

std::string PrintFileName(const std::string& script, std::string folder) {
  std::string name = script;
  if (!folder.empty()) {
    if (folder.back() != '\\') folder += '\\';
    name = folder + FileNameOf(script);
  }
  // Only an extension of exactly three characters after the last dot, with no separator after it,
  // is removed: C:\jobs.d\job keeps its name, and a.ve becomes a.ve.prn.
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && name.size() - dot == 4 && name.find_first_of("\\/", dot) == std::string::npos)
    name.erase(dot);
  return name + ".prn";
}

bool VodPrinterOutput::TakeDevice(VodContext& context) {
  // The page size is kept in tenths of a millimetre (HORZSIZE gives millimetres), beside its size
  // in pixels; the result is false when the device reports no printable pixels.
  context.page = PageMetrics{static_cast<DWORD>(GetDeviceCaps(m_output, HORZSIZE) * 10),
                             static_cast<DWORD>(GetDeviceCaps(m_output, VERTSIZE) * 10),
                             static_cast<DWORD>(GetDeviceCaps(m_output, HORZRES)),
                             static_cast<DWORD>(GetDeviceCaps(m_output, VERTRES))};
  context.resolutionX = GetDeviceCaps(m_output, LOGPIXELSX);
  context.resolutionY = GetDeviceCaps(m_output, LOGPIXELSY);
  int offsetX = GetDeviceCaps(m_output, PHYSICALOFFSETX);
  int offsetY = GetDeviceCaps(m_output, PHYSICALOFFSETY);
  // The unprintable margin in pixels is turned into tenths of a millimetre, 254 per inch, and
  // negated: 50 pixels at 300 dpi gives MulDiv(50, 254, 300) = 42, so the offset is -42. A zero
  // resolution leaves the offset at 0.
  context.drawing.offset = POINT{context.resolutionX ? -MulDiv(offsetX, 254, context.resolutionX) : 0,
                                 context.resolutionY ? -MulDiv(offsetY, 254, context.resolutionY) : 0};
  return context.page.deviceWidth > 0 && context.page.deviceHeight > 0;
}

bool VodPrinterOutput::StartDocument(VodContext& context) {
  std::string name = DocumentTitle(context.owner, context.scriptPath);
  std::string file;
  // A print file is named only when printing to file without a dialog; otherwise lpszOutput stays
  // null and the spooler or driver decides where the output goes.
  if (context.printer.printToFile && context.settings.noDialog)
    file = PrintFileName(context.scriptPath, ReadVodKey(context, nullptr, "OutputPfad", ""));
  // DOCINFO holds only the character pointers, so name and file must live until StartDoc returns.
  DOCINFO info{sizeof(DOCINFO), name.c_str(), file.empty() ? nullptr : file.c_str(), nullptr, 0};
  bool retried = false, busyReported = false;
  while (true) {
    if (StartDoc(m_output, &info) > 0) return true;
    DWORD error = GetLastError();
    // An invalid handle is tried once more unchanged; a second one fails.
    if (error == ERROR_INVALID_HANDLE && !retried) {
      retried = true;
      continue;
    }
    // While the job runs, a busy printer is reported once and waited for as long as PumpMessages
    // returns true; it never gets the generic report.
    if (error == kPrinterBusy && context.jobState == kJobRunning) {
      if (!busyReported) ReportText(context, 43);
      busyReported = true;
      if (PumpMessages()) continue;
    }
    // Every failure path releases the context here, which leaves m_output null for the check in
    // Open.
    ReleaseDC(context);
    // The person cancelled the question where the printed file goes: a
    // choice not to print, which ends the job as the print dialog's Cancel does.
    if (error == ERROR_CANCELLED) {
      if (context.jobState == kJobRunning) context.jobState = kJobCancelled;
      return false;
    }
    if (error != kPrinterBusy) ReportErrorInt(context, 42, static_cast<int>(error));
    return false;
  }
}

bool VodPrinterOutput::Open(VodContext& context) {
  context.lastError = LoadText(context, 402);
  m_output = context.useCallerDC ? context.callerDC : context.printer.Choose(nullptr, nullptr, nullptr);
  if (!m_output) {
    if (context.jobState == kJobRunning) ReportErrorInt(context, 268, 16);
    return false;
  }
  m_direct = context.settings.directDrawing;
  m_pageDC = m_direct ? m_output : nullptr;
  if (!SelectDefaultFont(context)) {
    ReportInternalError(context, 208, 17);
    ReleaseDC(context);
    return false;
  }
  if (SetAbortProc(m_output, AbortProc) <= 0) ReportError(context, 41);
  if (!TakeDevice(context) || !StartDocument(context)) {
    // StartDocument has already released the context on its own failures, so only a TakeDevice
    // failure still holds one here.
    if (m_output) ReleaseDC(context);
    // Only a running job becomes an error, so a cancel set by StartDocument stays.
    if (context.jobState == kJobRunning) context.jobState = kJobError;
    return false;
  }
  // From here Close ends or aborts the spooler document, even when the steps below fail.
  m_documentStarted = true;
  m_open = true;
  if (!m_direct && !CreatePageMetafile(context, 15)) return false;
  if (!SelectGreyPalette(context)) return false;
  UseContexts(context);
  return true;
}

bool VodPrinterOutput::TurnToForm(VodContext& context) {
  // A caller's context is never turned; after a turn the metrics are read again for the new
  // orientation.
  if (context.useCallerDC || !context.printer.Turn(m_output, context.printer.FormOrientation())) return false;
  TakeDevice(context);
  return true;
}

bool VodPrinterOutput::BeginPage(VodContext& context) {
  if (!m_direct) {
    // Nothing is recorded yet: the recording takes the turned page's size.
    if (TurnToForm(context)) {
      DeletePage(context, ClosePageMetafile(context, 21), 22);
      if (!CreatePageMetafile(context, 13)) return false;
    }
    return m_pageDC != nullptr;
  }
  // A second call before OutputPage does nothing; the turn comes before StartPage so that the page
  // starts in the form's orientation.
  if (m_pageStarted) return true;
  TurnToForm(context);
  int result = StartPage(m_output);
  if (!SpoolerResult(context, result)) return false;
  m_pageStarted = true;
  SelectGreyPalette(context);
  return true;
}

// Example: SP_OUTOFDISK reports text 283 with code 8 and leaves error; SP_USERABORT leaves
// cancelled; a result of 0 matches no row, gets no report and still sets error.
bool VodPrinterOutput::SpoolerResult(VodContext& context, int result) {
  if (result > 0) return true;
  for (const SpoolerFailure& failure : kSpoolerFailures)
    if (failure.result == result) {
      ReportInternalError(context, failure.text, failure.code);
      if (result == SP_USERABORT) context.jobState = kJobCancelled;
    }
  if (context.jobState == kJobRunning) context.jobState = kJobError;
  return false;
}

bool VodPrinterOutput::OutputPage(VodContext& context) {
  if (m_direct) {
    // Cleared before EndPage, so that even a failing end lets the next BeginPage start a new page.
    m_pageStarted = false;
    int result = EndPage(m_output);
    return SpoolerResult(context, result) && PumpMessages();
  }
  HENHMETAFILE page = ClosePageMetafile(context, 1);
  if (!page) return false;
  bool printed = PumpMessages();
  if (printed) {
    ShowStatusText(context, 401);
    // A form changed since the page began turns the paper; the page plays
    // at the size it was recorded at.
    RECT area{0, 0, static_cast<LONG>(context.page.deviceWidth), static_cast<LONG>(context.page.deviceHeight)};
    // TakeDevice inside TurnToForm overwrites context.page, which is why area is taken before it.
    TurnToForm(context);
    printed = SpoolerResult(context, StartPage(m_output));
    if (printed) {
      SetTextAlign(m_output, TA_TOP | TA_LEFT);
      SetMapMode(m_output, MM_TEXT);
      LeaveContext();
      BOOL played = PlayEnhMetaFile(m_output, page, &area);
      EnterContext();
      if (!played) ReportErrorInt(context, 289, static_cast<int>(GetLastError()));
      // The page counts as printed only when both the play and EndPage succeeded.
      printed = SpoolerResult(context, EndPage(m_output)) && played;
    }
  }
  // Printed or not, the recording is deleted and a new one is started for the next page.
  DeletePage(context, page, 12);
  if (!CreatePageMetafile(context, 13)) return false;
  return printed;
}

void VodPrinterOutput::ReleaseDC(VodContext& context) {
  ReleaseObjects(context);
  // A caller's context stays the caller's and is not deleted; m_output is cleared either way.
  if (!context.useCallerDC && m_output) DeleteDC(m_output);
  m_output = nullptr;
  context.printer.FreeDialogData();
}

void VodPrinterOutput::Close(VodContext& context) {
  ReleaseObjects(context);
  if (m_output && m_documentStarted) {
    // A running or cancelled job ends its document and keeps the pages already spooled; any other
    // state aborts it, so the spooler drops the whole job.
    bool failed = context.jobState != kJobRunning && context.jobState != kJobCancelled;
    if (failed) {
      if (m_pageStarted) EndPage(m_output);
      AbortDoc(m_output);
    } else {
      if (context.settings.formFeed && StartPage(m_output) > 0) EndPage(m_output);
      SpoolerResult(context, EndDoc(m_output));
    }
  }
  m_documentStarted = m_pageStarted = false;
  ReleaseDC(context);
  m_open = false;
}

}  // namespace vod

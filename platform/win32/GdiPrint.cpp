// Printer device contexts, documents and pages, escapes and the mapping mode.
#include "win32/GdiPrint.h"

#include <cstring>
#include <memory>

#include "win32/Errors.h"
#include "win32/GdiObjects.h"
#include "win32/Mbstring.h"
#include "win32/Paths.h"
#include "win32/PrinterContext.h"

namespace {

// Yields the printer target behind a context, or null when the handle names no context or the
// context's vector is not a PrinterContext (a window, memory or recorded-page context).
std::shared_ptr<layer::PrinterContext> PrinterOf(HDC dc) {
  auto context = layer::ContextOf(dc);
  return context ? std::dynamic_pointer_cast<layer::PrinterContext>(context->vector) : nullptr;
}

// The capabilities and the drawable area follow the printer's settings.
void Describe(layer::DeviceContext& context, const layer::PrinterContext& printer) {
  // Caps are read anew on each call, so after ResetDC both caps and bounds follow the reset
  // settings; for example, horzRes 4800 and vertRes 6600 give bounds {0, 0, 4800, 6600}.
  auto caps = std::make_shared<layer::DeviceCaps>(printer.Caps());
  context.bounds = RECT{0, 0, caps->horzRes, caps->vertRes};
  context.caps = caps;
}

HDC PrinterDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* mode, bool informationOnly) {
  // The device name decides when it is given, and the driver only when it is not; a display
  // request returns the screen's context from GetDC, even for CreateIC.
  bool display = (device && _stricmp(device, "DISPLAY") == 0) || (!device && driver && _stricmp(driver, "DISPLAY") == 0);
  if (display) return GetDC(nullptr);
  // Without a device name nothing is looked up, so a null device with any driver other than
  // DISPLAY fails as an invalid printer name.
  auto printer = device ? layer::FindPrinter(device) : std::nullopt;
  if (!printer) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  // The caller's mode is merged over the printer's defaults; if the merge is rejected, no context
  // is made.
  DEVMODE settings = layer::DefaultMode(*printer);
  if (!layer::MergeMode(*printer, settings, mode)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto target = std::make_shared<layer::PrinterContext>(std::move(*printer), settings, port ? port : "", informationOnly);
  // The new context gets its printer target before Describe, so Kind answers through the target
  // and PrinterOf finds it.
  auto context = layer::NewContext();
  context->vector = target;
  Describe(*context, *target);
  return context->handle;
}

// Both results of a printer escape that answers with a point.
int AnswerPoint(const layer::DeviceContext& context, int x, int y, LPVOID output, int outputSize) {
  // The output must hold a whole POINT; a missing or short buffer answers 0 and writes nothing.
  if (!output || outputSize < static_cast<int>(sizeof(POINT))) return 0;
  POINT answer{context.caps->Get(x), context.caps->Get(y)};
  std::memcpy(output, &answer, sizeof answer);
  return 1;
}

int PrinterEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize, LPVOID output) {
  auto context = layer::ContextOf(dc);
  // Every escape on a context without a printer target answers 0.
  if (!context || !PrinterOf(dc)) return 0;
  switch (escape) {
    case QUERYESCSUPPORT: {
      // The asked escape is copied out of the input so an unaligned buffer can be read; only the
      // three escapes handled here report support.
      if (!input || inputSize < static_cast<int>(sizeof(int))) return 0;
      int asked;
      std::memcpy(&asked, input, sizeof asked);
      return asked == QUERYESCSUPPORT || asked == GETPHYSPAGESIZE || asked == GETPRINTINGOFFSET ? 1 : 0;
    }
    case GETPHYSPAGESIZE: return AnswerPoint(*context, PHYSICALWIDTH, PHYSICALHEIGHT, output, outputSize);
    case GETPRINTINGOFFSET: return AnswerPoint(*context, PHYSICALOFFSETX, PHYSICALOFFSETY, output, outputSize);
    default: return 0;
  }
}

}  // namespace

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* mode) {
  return PrinterDC(driver, device, port, mode, false);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* mode) {
  return PrinterDC(driver, device, port, mode, true);
}

HDC ResetDC(HDC dc, const DEVMODE* mode) {
  auto context = layer::ContextOf(dc);
  auto printer = PrinterOf(dc);
  // The context is present whenever the printer is, since PrinterOf found the printer through it;
  // on success the caps and bounds are described again from the new settings.
  if (!printer || !printer->Reset(mode)) return nullptr;
  Describe(*context, *printer);
  return dc;
}

int StartDoc(HDC dc, const DOCINFO* info) {
  auto printer = PrinterOf(dc);
  // A missing DOCINFO is reported with the same error as a bad handle.
  if (!printer || !info) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  return printer->StartDocument(dc, *info);
}

int StartPage(HDC dc) {
  auto printer = PrinterOf(dc);
  return printer ? printer->StartPage() : SP_ERROR;
}

int EndPage(HDC dc) {
  auto printer = PrinterOf(dc);
  return printer ? printer->EndPage(dc) : SP_ERROR;
}

int EndDoc(HDC dc) {
  auto printer = PrinterOf(dc);
  return printer ? printer->EndDocument(dc) : SP_ERROR;
}

DWORD GetLastDocumentFile(LPSTR buffer, DWORD size) {
  // A path that the system's characters cannot write is not told.
  const std::string path = layer::SystemPath(layer::LastDocumentFile()).value_or("");
  // The buffer is emptied first, so every path that returns 0 leaves an empty string when there is
  // room for one.
  if (buffer && size > 0) buffer[0] = '\0';
  if (path.empty()) return 0;
  // A buffer that is too small gets the needed size, terminator included; for a path of 10
  // characters, size 10 returns 11, while size 11 copies all 11 bytes and returns 10.
  if (!buffer || size <= path.size()) return static_cast<DWORD>(path.size() + 1);
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

int AbortDoc(HDC dc) {
  auto printer = PrinterOf(dc);
  return printer ? printer->AbortDocument() : SP_ERROR;
}

int SetAbortProc(HDC dc, ABORTPROC procedure) {
  auto printer = PrinterOf(dc);
  if (!printer) return SP_ERROR;
  printer->SetAbortProcedure(procedure);
  return 1;
}

int Escape(HDC dc, int escape, int inputSize, LPCSTR input, LPVOID output) {
  // Escape passes no output size, so a POINT's size is assumed for the caller's buffer.
  return PrinterEscape(dc, escape, inputSize, input, static_cast<int>(sizeof(POINT)), output);
}

int ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output) {
  return PrinterEscape(dc, escape, inputSize, input, outputSize, output);
}

int SetMapMode(HDC dc, int mode) {
  auto context = layer::ContextOf(dc);
  if (!context) return 0;
  // Only MM_TEXT is accepted; any other mode fails and leaves the current mode unchanged.
  if (mode != MM_TEXT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  int old = context->state.mapMode;
  context->state.mapMode = mode;
  return old;
}

int GetMapMode(HDC dc) {
  auto context = layer::ContextOf(dc);
  return context ? context->state.mapMode : 0;
}

namespace {

// In MM_TEXT a logical unit is a device pixel: extents stay one to one.
BOOL OneToOne(HDC dc, LPSIZE extent) {
  // The requested extents are ignored, and 1 by 1 is reported whenever a place for the extent is
  // given.
  if (!layer::ContextOf(dc)) return FALSE;
  if (extent) *extent = SIZE{1, 1};
  return TRUE;
}

}  // namespace

BOOL SetViewportExtEx(HDC dc, int, int, LPSIZE old) { return OneToOne(dc, old); }
BOOL SetWindowExtEx(HDC dc, int, int, LPSIZE old) { return OneToOne(dc, old); }
BOOL GetViewportExtEx(HDC dc, LPSIZE extent) { return OneToOne(dc, extent); }
BOOL GetWindowExtEx(HDC dc, LPSIZE extent) { return OneToOne(dc, extent); }

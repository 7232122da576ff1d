// A system profile and a PDF folder of a test's own, with the PDF printer
// as the default printer, so that printing tests neither see nor change the
// user's printers and files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "testing/ScopedVariable.h"
#include "testing/TempFolder.h"
#include "win32/Printers.h"
#include "win32/Profile.h"

namespace layer::testing {

class PrinterSandbox {
 public:
  PrinterSandbox() {
    std::string device = std::string(kPdfPrinterName) + ",winspool,PDF:";
    WriteProfileString("windows", "device", device.c_str());
  }
  PrinterSandbox(const PrinterSandbox&) = delete;
  PrinterSandbox& operator=(const PrinterSandbox&) = delete;

  const TempFolder& Folder() const { return m_folder; }
  std::string PdfFolder() const { return m_folder / "pdf"; }
  // The PDF files the printer has written so far.
  std::vector<std::string> Pdfs() const {
    std::vector<std::string> files;
    if (!std::filesystem::exists(PdfFolder())) return files;
    for (const auto& entry : std::filesystem::directory_iterator(PdfFolder()))
      if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
    return files;
  }

 private:
  TempFolder m_folder;
  ScopedVariable m_windows{"VARNO_WINDIR", m_folder / "windows"};
  ScopedVariable m_pdf{"VARNO_PDF_FOLDER", m_folder / "pdf"};
};

}  // namespace layer::testing

/*
 * Writes hotspot records into a DRF picture file in place, then rewrites the file's 11-byte header
 * to point at them. Write first calls CheckFile, which reads the header into m_header and the
 * length into m_fileLength and refuses any file whose records could not be placed safely; Write
 * relies on both values. IsCompressible then chooses between the packed layout built by
 * CompressedRecords and the fixed 72-byte layout built by PlainRecords. Records reach the disk
 * before the header, so a failure while writing them leaves the header as it was.
 */
#include "CHotspotDrfWriter.h"

#include <algorithm>
#include <cstring>

#include "imaging/ByteOrder.h"
#include "mfc/CFile.h"
#include "win32/Errors.h"

using imaging::AppendU16;
using imaging::GetU16;
using imaging::GetU32;
using imaging::SetU16;
using imaging::SetU32;

namespace {

constexpr BYTE compressedFlag = 0x01;
constexpr BYTE extensionFlag = 0x10;
constexpr int extensionSize = 50;
constexpr int pictureInfoSize = 10;
constexpr int plainRecordSize = 72;

// The records' offset sits at header bytes 3 to 6, low byte first; 0 means the file holds no
// records yet.
DWORD RasterOffset(const BYTE* header) { return GetU32(header + 3, false); }

// A text in a compressed record: its bytes, and a zero byte only when it is
// shorter than the most the reader takes, which needs none to stop.
void AppendRasterText(std::vector<BYTE>& out, const std::string& text, std::size_t maximum) {
  std::size_t kept = std::min(text.size(), maximum);
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept));
  // A text of at least maximum bytes takes exactly maximum bytes with no terminator; a shorter one
  // takes its length plus one.
  if (kept < maximum) out.push_back(0);
}

}  // namespace

DWORD CHotspotDrfWriter::CheckFile(const CString& file) {
  // A name of zero or one character is refused before the file is opened.
  if (file.GetLength() <= 1) return ERROR_INVALID_NAME;
  CFile in;
  if (!in.Open(file, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return ERROR_INVALID_NAME;
  try {
    m_fileLength = in.GetLength();
    // An empty file, or one shorter than the header, is refused.
    if (m_fileLength == 0 || in.Read(m_header, headerSize) != headerSize) return ERROR_INVALID_NAME;
    // The header points at the records with 32 bits: they must lie, and
    // may be appended, within them.
    if (m_fileLength > 0xFFFFFFFFu) return ERROR_FILE_TOO_LARGE;
    // Byte 0 is the kind and byte 1 the flags; the extension flag puts 50 more header bytes before
    // the picture info.
    BYTE kind = m_header[0];
    BOOL extended = (m_header[1] & extensionFlag) != 0;
    DWORD rasterOffset = RasterOffset(m_header);
    if (kind != 2 && kind != 6 && kind != 8) return ERROR_INVALID_NAME;
    if (rasterOffset > m_fileLength) return ERROR_INVALID_NAME;
    if (static_cast<short>(GetU16(m_header + 7, false)) > maxHotspots) return ERROR_INVALID_NAME;
    if (extended && kind != 2) return ERROR_INVALID_NAME;
    // An offset of 0 skips the pixel check, because Write then appends at the end of the file,
    // past any pixels.
    if (rasterOffset == 0) return 0;
    // Records written at an offset that lies inside the header or the pixel
    // data would destroy the picture.
    BYTE info[pictureInfoSize];
    DWORD infoOffset = headerSize + (extended ? extensionSize : 0);
    in.Seek(infoOffset, CFile::begin);
    if (in.Read(info, pictureInfoSize) != pictureInfoSize) return ERROR_INVALID_NAME;
    // With no extension and a pixel length of 500 at info bytes 5 to 8, this gives 11 + 10 + 500 =
    // 521, so an offset of 521 is accepted and 520 is refused. The sum is taken in 64 bits so that
    // a large length cannot wrap.
    const std::uint64_t pixelsEnd = static_cast<std::uint64_t>(infoOffset) + pictureInfoSize + GetU32(info + 5, false);
    return rasterOffset >= pixelsEnd ? 0 : ERROR_INVALID_NAME;
  } catch (CFileException* error) {
    // Errors thrown by Seek or Read are deleted here and count as a refused file.
    error->Delete();
    return ERROR_INVALID_NAME;
  }
}

BOOL CHotspotDrfWriter::IsCompressible() const {
  // Fewer than two hotspots always use the plain layout.
  if (m_hotspots.size() < 2) return FALSE;
  auto width = [](const HotspotRecord& h) { return h.rect.right - h.rect.left; };
  auto height = [](const HotspotRecord& h) { return h.rect.bottom - h.rect.top; };
  const HotspotRecord& first = m_hotspots.front();
  // Three 10 by 5 boxes in mode 1 qualify, while a single 10 by 6 box among them makes the whole
  // list plain.
  return std::all_of(m_hotspots.begin(), m_hotspots.end(), [&](const HotspotRecord& h) {
    return width(h) == width(first) && height(h) == height(first) && h.mode == first.mode;
  });
}

// m_hotspots must not be empty because front() is read unchecked; Write ensures this. Width,
// height and mode are stored once, then each hotspot's left, top, name and text2, and four 0xFF
// bytes close the list.
std::vector<BYTE> CHotspotDrfWriter::CompressedRecords() const {
  const HotspotRecord& first = m_hotspots.front();
  std::vector<BYTE> out;
  AppendU16(out, static_cast<std::uint32_t>(first.rect.right - first.rect.left));
  AppendU16(out, static_cast<std::uint32_t>(first.rect.bottom - first.rect.top));
  out.push_back(first.mode);
  for (const HotspotRecord& hotspot : m_hotspots) {
    AppendU16(out, static_cast<std::uint32_t>(hotspot.rect.left));
    AppendU16(out, static_cast<std::uint32_t>(hotspot.rect.top));
    AppendRasterText(out, hotspot.name, maxName);
    AppendRasterText(out, hotspot.text2, maxText2);
  }
  out.insert(out.end(), 4, 0xFF);
  return out;
}

std::vector<BYTE> CHotspotDrfWriter::PlainRecords() const {
  // Each record is 72 zeroed bytes, so a text shorter than its maximum is followed by zeros from
  // this fill.
  std::vector<BYTE> out(m_hotspots.size() * plainRecordSize, 0);
  BYTE* record = out.data();
  for (const HotspotRecord& hotspot : m_hotspots) {
    std::memcpy(record, hotspot.name.data(), std::min(hotspot.name.size(), maxName));
    SetU16(record + 32, static_cast<std::uint32_t>(hotspot.rect.left), false);
    SetU16(record + 34, static_cast<std::uint32_t>(hotspot.rect.top), false);
    SetU16(record + 36, static_cast<std::uint32_t>(hotspot.rect.right), false);
    SetU16(record + 38, static_cast<std::uint32_t>(hotspot.rect.bottom), false);
    std::memcpy(record + 40, hotspot.text2.data(), std::min(hotspot.text2.size(), maxText2));
    // Mode bit 1 goes to byte 65 and bit 0 to byte 66, so mode 2 gives 1 and 0, and mode 3 gives 1
    // and 1.
    record[65] = (hotspot.mode >> 1) & 1;
    record[66] = hotspot.mode & 1;
    record += plainRecordSize;
  }
  return out;
}

int CHotspotDrfWriter::Write(const CString& file) {
  // CheckFile must run first: it fills m_header and m_fileLength for the code below, and a refusal
  // returns before the file is opened for writing.
  if (const DWORD refusal = CheckFile(file)) {
    ReportError(file, refusal);
    return 0;
  }
  BOOL compressed = IsCompressible();
  CFile out;
  CFileException openError;
  if (!out.Open(file, CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary, &openError)) {
    ReportError(file, static_cast<DWORD>(openError.m_lOsError));
    return 0;
  }
  // The new records replace the old ones at the header's offset, or are appended at the end when
  // that offset is 0.
  std::uint64_t position = RasterOffset(m_header);
  if (position == 0) position = m_fileLength;
  std::vector<BYTE> records;
  if (!m_hotspots.empty()) records = compressed ? CompressedRecords() : PlainRecords();
  // The check runs before any write, for example position 0xFFFFFF00 plus 300 bytes is refused.
  if (position + records.size() > 0xFFFFFFFFu) {
    ReportError(file, ERROR_FILE_TOO_LARGE);
    return 0;
  }
  DWORD end = static_cast<DWORD>(position);
  try {
    if (!records.empty()) {
      out.Seek(static_cast<LONGLONG>(position), CFile::begin);
      out.Write(records.data(), static_cast<UINT>(records.size()));
      end = static_cast<DWORD>(position + records.size());
      // The compressed list is cut off right after its records, so no old bytes follow its closing
      // 0xFF marker.
      if (compressed) out.SetLength(end);
    }
  } catch (CFileException* error) {
    // When writing the records fails, the header is not rewritten.
    ReportError(out.GetFilePath(), static_cast<DWORD>(error->m_lOsError));
    error->Delete();
    out.Abort();
    return 0;
  }
  // The header takes the records' position, the count in bytes 7 and 8, and bit 0x01 of byte 1,
  // which is set for the compressed layout and cleared for the plain one.
  SetU32(m_header + 3, static_cast<std::uint32_t>(position), false);
  SetU16(m_header + 7, static_cast<std::uint32_t>(m_hotspots.size()), false);
  m_header[1] = compressed ? (m_header[1] | compressedFlag) : (m_header[1] & ~compressedFlag);
  try {
    out.Seek(0, CFile::begin);
    out.Write(m_header, headerSize);
    out.Seek(end, CFile::begin);
    out.Close();
  } catch (CFileException* error) {
    // The records are in place; only the header could not follow them.
    ReportError(out.GetFilePath(), static_cast<DWORD>(error->m_lOsError));
    error->Delete();
    out.Abort();
  }
  return 1;
}

// The desktop's style, icons, sound, file dialog and clipboard for the layer.
#include "win32/DesktopIntegration.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLibraryInfo>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QThread>
#include <QTranslator>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "qt/DesktopFileDialog.h"
#include "qt/GuiApplication.h"
#include "qt/ScreenCalls.h"
#include "user/ControlDrawing.h"
#include "win32/Clipboard.h"
#include "win32/Codepage.h"
#include "win32/GdiObjects.h"
#include "win32/Icons.h"
#include "win32/Locale.h"
#include "win32/MessageBox.h"
#include "win32/RefusedCharacter.h"

namespace layer {
namespace {

QApplication* Widgets() {
  if (!EnsureGuiApplication()) return nullptr;
  return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// True only on the thread that owns the Qt application object, since Qt's widgets, style and
// clipboard may only be touched there; with no application object yet it is false.
bool OnGuiThread() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Example: DFCS_PUSHED with DFCS_HOT gives Enabled, Sunken and MouseOver; Sunken and Raised
// exclude each other, and DFCS_INACTIVE is the only way to clear Enabled.
QStyle::State StateOf(UINT state) {
  QStyle::State result = QStyle::State_None;
  if (!(state & DFCS_INACTIVE)) result |= QStyle::State_Enabled;
  if (state & DFCS_PUSHED) result |= QStyle::State_Sunken;
  else result |= QStyle::State_Raised;
  if (state & DFCS_HOT) result |= QStyle::State_MouseOver;
  if (state & kThemeFocus) result |= QStyle::State_HasFocus;
  return result;
}

// The mark keeps a fixed 13-pixel square at the left edge, centred vertically: for an area 21 high
// starting at y 100 it spans y 104 to 117.
QRect MarkRect(const QRect& area) {
  int size = 13;
  return QRect(area.left(), area.top() + (area.height() - size) / 2, size, size);
}

void PaintButton(QStyle* style, QPainter& painter, const QRect& area, UINT state) {
  // The low byte of the state holds the button's kind, and the higher bits hold its state flags.
  UINT kind = state & 0xFF;
  QStyleOptionButton option;
  option.palette = QApplication::palette();
  option.state = StateOf(state);
  if (kind & DFCS_BUTTONPUSH) {
    option.rect = area;
    if (state & DFCS_CHECKED) option.state |= QStyle::State_On;
    if (state & kThemeDefault) option.features |= QStyleOptionButton::DefaultButton;
    option.state &= ~QStyle::State_HasFocus;  // the layer draws the focus itself
    style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter);
    return;
  }
  option.rect = MarkRect(area);
  bool checked = state & DFCS_CHECKED;
  // A three-state button that is checked shows the style's undecided mark rather than a tick.
  bool indeterminate = (kind & DFCS_BUTTON3STATE) && checked;
  option.state |= indeterminate ? QStyle::State_NoChange : checked ? QStyle::State_On : QStyle::State_Off;
  option.state &= ~QStyle::State_HasFocus;
  style->drawPrimitive((kind & DFCS_BUTTONRADIO) ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &option,
                       &painter);
}

bool PaintScroll(QStyle* style, QPainter& painter, const QRect& area, UINT state) {
  // Only the combo box's drop-down arrow is drawn here; a false return leaves every other scroll
  // part to the caller's own drawing.
  if ((state & 0xFF) != DFCS_SCROLLCOMBOBOX) return false;
  QStyleOptionButton panel;
  panel.palette = QApplication::palette();
  panel.rect = area;
  panel.state = StateOf(state);
  style->drawPrimitive(QStyle::PE_PanelButtonCommand, &panel, &painter);
  QStyleOption arrow;
  arrow.palette = panel.palette;
  // The arrow sits 3 pixels inside the panel on each side, so the bevel stays visible around it.
  arrow.rect = area.adjusted(3, 3, -3, -3);
  arrow.state = StateOf(state);
  style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter);
  return true;
}

// The system's icons: the desktop's message-box pictures.
bool DesktopIcon(WORD id, int size, IconPicture& picture) {
  // Outside Qt's thread, or without widgets, the caller falls back to its own icons.
  QApplication* application = Widgets();
  if (!application || !OnGuiThread()) return false;
  QStyle::StandardPixmap which;
  // Only these four ids get a message-box picture; any other id gets the style's computer icon.
  switch (id) {
    case 32513: which = QStyle::SP_MessageBoxCritical; break;
    case 32514: which = QStyle::SP_MessageBoxQuestion; break;
    case 32515: which = QStyle::SP_MessageBoxWarning; break;
    case 32516: which = QStyle::SP_MessageBoxInformation; break;
    default: which = QStyle::SP_ComputerIcon; break;
  }
  QImage image = QApplication::style()->standardIcon(which).pixmap(size, size).toImage();
  if (image.isNull()) return false;
  // The style may return a pixmap of another size or format, so it is scaled and converted before
  // copying. The copy then takes exactly size * 4 bytes from each row.
  image = image.scaled(size, size).convertToFormat(QImage::Format_ARGB32);
  picture.width = picture.height = size;
  picture.pixels.resize(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * size, image.constScanLine(y), static_cast<std::size_t>(size) * 4);
  return true;
}

// The clipboard formats of the system travel between its programs exactly
// under a type of their own; text and pictures go as the desktop's text and
// image for everyone else.
QString PrivateType(UINT format) { return QString("application/x-varno-clipboard-%1").arg(format); }

QImage ImageOfPacked(const std::vector<BYTE>& packed) {
  // The header is copied out rather than read in place, so a buffer of any alignment works; a
  // buffer shorter than the header yields a null image.
  if (packed.size() < sizeof(BITMAPINFOHEADER)) return {};
  BITMAPINFOHEADER header;
  std::memcpy(&header, packed.data(), sizeof header);
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biWidth > 30000 || std::abs(header.biHeight) > 30000) return {};
  const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
  // The colour table holds biClrUsed entries, or 2^bits for 8 bits or fewer. Example: an 8-bit
  // picture with biClrUsed 0 has 256 entries, so the pixels begin 40 + 1024 bytes in.
  std::size_t colours = header.biClrUsed ? header.biClrUsed : header.biBitCount <= 8 ? (1u << header.biBitCount) : 0;
  // BI_BITFIELDS puts three 4-byte colour masks after the header, before the pixels.
  std::size_t offset = header.biSize + colours * sizeof(RGBQUAD) + (header.biCompression == BI_BITFIELDS ? 12 : 0);
  if (offset >= packed.size()) return {};
  int width = header.biWidth, height = std::abs(header.biHeight);
  // A negative height asks for top-down rows, which is the order QImage keeps its lines in.
  BITMAPINFOHEADER wanted{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  QImage image(width, height, QImage::Format_RGB32);
  HDC dc = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(dc, &header, CBM_INIT, packed.data() + offset, info, DIB_RGB_COLORS);
  int lines = bitmap ? GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), image.bits(), reinterpret_cast<BITMAPINFO*>(&wanted),
                                 DIB_RGB_COLORS)
                     : 0;
  if (bitmap) DeleteObject(bitmap);
  ReleaseDC(nullptr, dc);
  // If creating the bitmap or reading its lines back fails, the result is a null image, and
  // Publish then leaves the picture out.
  return lines > 0 ? image : QImage();
}

// The packed form is a bottom-up 32-bit DIB, so image row y lands at row height-1-y. With height
// 3, row 0 is written last. Rows of 4-byte pixels need no padding.
std::vector<BYTE> PackedOfImage(const QImage& source) {
  QImage image = source.convertToFormat(QImage::Format_RGB32);
  int width = image.width(), height = image.height();
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<BYTE> packed(sizeof header + static_cast<std::size_t>(width) * height * 4);
  std::memcpy(packed.data(), &header, sizeof header);
  for (int y = 0; y < height; ++y)
    std::memcpy(packed.data() + sizeof header + static_cast<std::size_t>(height - 1 - y) * width * 4, image.constScanLine(y),
                static_cast<std::size_t>(width) * 4);
  return packed;
}

std::string TextOf(const std::vector<BYTE>& bytes) {
  std::string text(bytes.begin(), bytes.end());
  // Text stops at the first NUL; with none, find gives npos and the whole buffer is kept.
  return text.substr(0, text.find('\0'));
}

class DesktopClipboard : public ClipboardBackend {
 public:
  // Every format goes under its private type for programs on this layer. Text and the first
  // picture found, CF_DIB before CF_BITMAP, are also offered as the desktop's own text and image.
  // Only the first picture format present is tried, even if it fails to decode.
  bool Publish(const std::map<UINT, std::vector<BYTE>>& formats) override {
    if (!Widgets() || !OnGuiThread()) return false;
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : formats)
      data->setData(PrivateType(format), QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    auto text = formats.find(CF_TEXT);
    if (text != formats.end()) data->setText(QString::fromUtf8(Cp1252ToUtf8(TextOf(text->second)).c_str()));
    for (UINT format : {CF_DIB, CF_BITMAP}) {
      auto picture = formats.find(format);
      if (picture == formats.end()) continue;
      QImage image = ImageOfPacked(picture->second);
      if (!image.isNull()) data->setImageData(image);
      break;
    }
    QGuiApplication::clipboard()->setMimeData(data);
    // This pointer is remembered so HoldsOwnData can compare it with what the clipboard holds
    // later.
    m_published = data;
    return true;
  }
  bool HoldsOwnData() override {
    // Off Qt's thread the layer is told it still owns the clipboard, so nothing is fetched from a
    // clipboard it cannot read.
    if (!Widgets() || !OnGuiThread()) return true;
    return m_published && QGuiApplication::clipboard()->mimeData() == m_published;
  }
  std::vector<UINT> Formats() override {
    std::vector<UINT> formats;
    const QMimeData* data = Current();
    if (!data) return formats;
    for (const QString& type : data->formats()) {
      if (!type.startsWith("application/x-varno-clipboard-")) continue;
      // The number after the 30-character private prefix is the layer's format id; a malformed
      // suffix gives 0.
      formats.push_back(type.mid(30).toUInt());
    }
    if (data->hasText()) formats.push_back(CF_TEXT);
    if (data->hasImage()) formats.push_back(CF_DIB);
    // Text or an image may arrive both under a private type and as desktop data, so duplicates are
    // removed.
    std::sort(formats.begin(), formats.end());
    formats.erase(std::unique(formats.begin(), formats.end()), formats.end());
    return formats;
  }
  bool Fetch(UINT format, std::vector<BYTE>& bytes) override {
    const QMimeData* data = Current();
    if (!data) return false;
    if (data->hasFormat(PrivateType(format))) {
      QByteArray raw = data->data(PrivateType(format));
      bytes.assign(raw.begin(), raw.end());
      return true;
    }
    if (format == CF_TEXT && data->hasText()) {
      // The desktop's lines end with LF; the system's with CR LF.
      const std::string host = data->text().replace("\r\n", "\n").replace("\n", "\r\n").toUtf8().toStdString();
      // Text with characters that Cp1252 cannot hold is not converted lossily; it is refused, and
      // the fetch fails.
      std::optional<std::string> text = Utf8ToCp1252(host);
      if (!text) {
        RefuseHostText(host);
        return false;
      }
      bytes.assign(text->begin(), text->end());
      // CF_TEXT carries its terminating NUL.
      bytes.push_back(0);
      return true;
    }
    if (format == CF_DIB && data->hasImage()) {
      QImage image = qvariant_cast<QImage>(data->imageData());
      if (image.isNull()) return false;
      bytes = PackedOfImage(image);
      return true;
    }
    return false;
  }

 private:
  const QMimeData* Current() {
    if (!Widgets() || !OnGuiThread()) return nullptr;
    return QGuiApplication::clipboard()->mimeData();
  }
  // The desktop deletes the data it holds when another program's come, and
  // the new data may lie where ours did: only a guarded pointer tells them apart.
  QPointer<const QMimeData> m_published;
};

// The clipboard lives for the whole program, because the installer below hands out its address.
DesktopClipboard clipboard;

// A static object installs the desktop's icons, beep and clipboard as the library loads, and
// removes them again at exit.
struct Installer {
  Installer() {
    SetSystemIconSource(DesktopIcon);
    SetBeeper([] {
      if (Widgets() && OnGuiThread()) QApplication::beep();
    });
    InstallClipboardBackend(&clipboard);
  }
  ~Installer() {
    InstallClipboardBackend(nullptr);
    SetSystemIconSource(nullptr);
    SetBeeper(nullptr);
  }
} installer;

}  // namespace

}  // namespace layer

namespace layer::desktop {

bool ScreenIsVisible() {
  if (!EnsureGuiApplication()) return false;
  QString platform = QGuiApplication::platformName();
  // The offscreen and minimal platforms draw to no visible screen, so no dialog is shown on them.
  return platform != "offscreen" && platform != "minimal";
}

bool PaintWithDesktopStyle(HDC dc, const RECT& rect, UINT type, UINT state) {
  // Only buttons and scroll parts are drawn with the style, and only on Qt's thread; otherwise
  // false lets the layer draw them itself.
  if (!Widgets() || !OnGuiThread() || (type != DFC_BUTTON && type != DFC_SCROLL)) return false;
  auto context = ContextOf(dc);
  Surface* target = context ? context->Target() : nullptr;
  if (!target) return false;
  RECT device = context->ToDevice(rect);
  RECT clip = context->Clip();
  // The QImage wraps the surface's own memory without copying it, so the painter writes straight
  // into the device context's pixels within its clip.
  QImage image(reinterpret_cast<uchar*>(target->Bits()), target->Width(), target->Height(), target->BytesPerLine(),
               QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
  QRect area(device.left, device.top, device.right - device.left, device.bottom - device.top);
  QStyle* style = QApplication::style();
  bool painted = true;
  if (type == DFC_BUTTON) PaintButton(style, painter, area, state);
  else painted = PaintScroll(style, painter, area, state);
  painter.end();
  // The context is marked changed only when something was actually drawn.
  if (painted) context->Touched();
  return painted;
}

namespace {

// Qt's own texts (the file dialog's labels, buttons and columns) speak the
// language of the thread that shows the dialog: the program's, which may
// change while it runs. Qt's thread only.
void SpeakLanguage(LANGID language) {
  static auto* german = new QTranslator;  // never deleted: the application it serves lives to the end
  static bool installed = false;
  const bool wanted = PRIMARYLANGID(language) == LANG_GERMAN;
  // The translator is loaded once and then only installed or removed when the wanted language
  // changes; if loading fails, the state is left uninstalled and is retried on the next call.
  if (wanted == installed) return;
  if (wanted) {
    if (german->isEmpty() && !german->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    installed = QCoreApplication::installTranslator(german);
  } else {
    QCoreApplication::removeTranslator(german);
    installed = false;
  }
}

}  // namespace

bool ShowDesktopFileDialog(DesktopFileChoice& choice, std::string& chosenPath) {
  // False here means no desktop dialog could be shown, not that one was cancelled.
  if (!Widgets() || !OnGuiThread() || !ScreenIsVisible()) return false;
  SpeakLanguage(GetThreadUILanguage());
  auto* dialog = new DesktopFileDialog(choice);
  // choice.filterIndex is changed only when a path is chosen.
  const bool chosen = dialog->Ask(chosenPath, choice.filterIndex);
  // The dialog is allocated on the heap and never deleted here; LetGo hands it over for deletion
  // once the keys the desktop gave it have arrived.
  dialog->LetGo();
  return chosen;
}

}  // namespace layer::desktop

#include "qt/DesktopFileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QWindow>

#include <chrono>

#include "qt/DesktopKeys.h"
#include "qt/HostedWindows.h"
#include "qt/X11Desktop.h"
#include "win32/Codepage.h"
#include "win32/Monitors.h"
#include "win32/SessionEnd.h"
#include "win32/UserAction.h"
#include "win32/UserInternal.h"

namespace layer {
namespace {

// As often as the layer's own loops look at the session's end while they wait.
constexpr auto kSessionLook = std::chrono::milliseconds(50);
// A window manager answers at once; one held up by a busy machine is not
// waited for long, the dialog opens with no frame reckoned then.
constexpr auto kFrameAnswer = std::chrono::seconds(2);

bool IsKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

bool IsUserInput(QEvent::Type type) {
  return IsKey(type) || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
}

}  // namespace

DesktopFileDialog::DesktopFileDialog(const DesktopFileChoice& choice)
    : QFileDialog(nullptr, QString::fromUtf8(Cp1252ToUtf8(choice.title).c_str()), QString::fromStdString(choice.folder)),
      m_owner(choice.owner ? TopLevelOf(choice.owner) : nullptr),
      m_filters(QString::fromUtf8(choice.filters.c_str()).split('\n', Qt::SkipEmptyParts)),
      m_accepts(choice.accepts) {
  setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  setFileMode(choice.save || !choice.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  setOption(QFileDialog::DontConfirmOverwrite, true);  // the layer asks as the platform does
  // The desktop's native dialog (GTK's, in a GNOME session) speaks the
  // desktop's language, whatever the program's: Qt's own dialog is shown.
  setOption(QFileDialog::DontUseNativeDialog, true);
  if (!m_filters.isEmpty()) {
    setNameFilters(m_filters);
    if (choice.filterIndex >= 0 && choice.filterIndex < m_filters.size()) selectNameFilter(m_filters[choice.filterIndex]);
  }
  if (!choice.defaultSuffix.empty()) setDefaultSuffix(QString::fromStdString(choice.defaultSuffix));
  if (!choice.name.empty()) selectFile(QString::fromUtf8(choice.name.c_str()));
}

bool DesktopFileDialog::Ask(std::string& chosenPath, int& filterIndex) {
  // A program asked to end begins nothing the end would break off.
  if (SessionEnd::Asked()) return false;
  PlaceOverOwner();
  windowHandle()->installEventFilter(this);
  // Qt's loop of its own runs while the dialog stands: the session's end is
  // looked for in it, as the layer's loops look for it.
  QTimer sessionLook;
  QObject::connect(&sessionLook, &QTimer::timeout, this, [this] {
    if (SessionEnd::Asked() && !m_answered) reject();
  });
  sessionLook.start(kSessionLook);
  for (;;) {
    exec();
    if (m_chosen.isEmpty()) return false;
    chosenPath = m_chosen.toUtf8().toStdString();
    filterIndex = m_filterIndex;
    if (!m_accepts || m_accepts(chosenPath)) return true;
    if (SessionEnd::Asked()) return false;
    ComeBackAsLeft();
  }
}

// The program did not let the name stand (the person would not replace the
// file, say): the same dialog shows again, in the folder, with the name and
// the type the person left it with, where it stood.
void DesktopFileDialog::ComeBackAsLeft() {
  m_answered = false;
  m_chosen.clear();
  m_filterIndex = -1;
  for (auto [field, completer] : std::exchange(m_completers, {})) field->setCompleter(completer);
}

void DesktopFileDialog::LetGo() { DeleteOnceItsKeysArrived(*this); }

// A name typed and confirmed stands for a path from the folder the dialog
// shows. Qt looks a name up in the program's working folder once the
// dialog has a default suffix, and so saved a file named as the folder the
// person meant to open. A folder opens; any other path is the answer, once
// Qt's own checks of the name let it stand. A folder picked in the list
// since the name was typed is the person's choice, as picking one leaves
// the name as it was; Return in the name field answers with the name it
// shows.
void DesktopFileDialog::accept() {
  auto* field = findChild<QLineEdit*>("fileNameEdit");
  const QString typed = field ? field->text() : QString();
  // No name, or several in quotes: Qt's own answer.
  if (typed.isEmpty() || typed.contains('"')) {
    QFileDialog::accept();
    return;
  }
  const QString target = TypedTarget(typed);
  if (ListPicksOtherThan(target)) {
    if (focusWidget() != field) {
      QFileDialog::accept();
      return;
    }
    ClearListPick();
  }
  if (QFileInfo(target).isDir()) {
    OpenTypedFolder(*field, target);
    return;
  }
  m_typedAnswer = target;
  QFileDialog::accept();
  m_typedAnswer.reset();
}

// The path a typed name stands for: a name or a path in the folder the
// dialog shows, an absolute one, or one in the home folder ("~", "~/...",
// unless the folder shown holds such a name); a name without a suffix
// that is no folder gets the dialog's default suffix, as Qt gives it.
QString DesktopFileDialog::TypedTarget(const QString& typed) const {
  const QDir shown = directory();
  QString path = typed;
  if ((path == "~" || path.startsWith("~/")) && !shown.exists(path)) path = QDir::homePath() + path.mid(1);
  path = QDir::cleanPath(shown.absoluteFilePath(path));
  const QFileInfo named(path);
  if (named.isDir()) return path;
  // A folder that is not there names no file: its path goes on as typed, for the program to refuse.
  if (typed.endsWith('/')) return path + '/';
  if (defaultSuffix().isEmpty() || named.fileName().contains('.')) return path;
  return path + '.' + defaultSuffix();
}

// Whether the list holds a pick other than the path typed.
bool DesktopFileDialog::ListPicksOtherThan(const QString& target) const {
  const auto* list = findChild<QListView*>("listView");
  if (!list || !list->selectionModel()) return false;
  for (const QModelIndex& row : list->selectionModel()->selectedRows())
    if (row.data(QFileSystemModel::FilePathRole).toString() != target) return true;
  return false;
}

void DesktopFileDialog::ClearListPick() {
  if (auto* list = findChild<QListView*>("listView"); list && list->selectionModel())
    list->selectionModel()->clearSelection();
}

// The folder opens with the name field empty, as a folder opened by its
// name does in an open dialog; the person names the file there.
void DesktopFileDialog::OpenTypedFolder(QLineEdit& field, const QString& folder) {
  setDirectory(folder);
  field.clear();
}

// The answer is what the dialog shows as the person gives it: the desktop
// may have given the dialog keys typed right after, which Qt hands to its
// field before the dialog's loop ends.
void DesktopFileDialog::done(int result) {
  if (!m_answered) {
    m_answered = true;
    if (result == QDialog::Accepted) {
      m_chosen = m_typedAnswer ? *m_typedAnswer : selectedFiles().value(0);
      if (!m_chosen.isEmpty()) m_filterIndex = static_cast<int>(m_filters.indexOf(selectedNameFilter()));
    }
    // The keyboard goes on to the window the dialog was asked from, as the
    // program's own windows hand it on as they close.
    if (isVisible()) HandKeyboardOver(*this, m_owner ? WidgetShowing(m_owner) : nullptr, CurrentUserAction().desktopTime);
    LetNoCompletionListComeUp();
  }
  QFileDialog::done(result);
}

// A completion list that found nothing waits for the folder's listing to
// change, and comes up when it does: as the program writes the file chosen,
// with the dialog long gone. Up, it would take the person's next click in
// the program, to close itself.
void DesktopFileDialog::LetNoCompletionListComeUp() {
  for (QLineEdit* field : findChildren<QLineEdit*>()) {
    QCompleter* completer = field->completer();
    if (!completer) continue;
    completer->popup()->hide();
    field->setCompleter(nullptr);
    m_completers.emplace_back(field, completer);
  }
}

bool DesktopFileDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != windowHandle() || !IsUserInput(event->type())) return QFileDialog::eventFilter(watched, event);
  if (!m_answered) {
    // The person's action, for which the program may bring a window forward.
    NoteUserInput(static_cast<DWORD>(static_cast<const QInputEvent*>(event)->timestamp()));
    return false;
  }
  // Answered, the dialog takes no more input: keys typed on go to the window that took over.
  if (IsKey(event->type())) GiveKeyToLayer(*static_cast<const QKeyEvent*>(event), m_owner);
  return true;
}

// The dialog opens over its owner, wholly in the work area of the owner's
// screen (where the most of the owner lies, else the nearest one), with the
// frame the window manager gives it; the manager keeps it above the owner.
void DesktopFileDialog::PlaceOverOwner() {
  winId();
  QWidget* owner = m_owner ? WidgetShowing(m_owner) : nullptr;
  if (owner) {
    owner->winId();
    windowHandle()->setTransientParent(owner->windowHandle());
  }
  const QMargins frame = FrameToCome(*this, kFrameAnswer).value_or(QMargins());
  const QSize whole = size().grownBy(frame);
  const RECT area = CentringArea(m_owner);
  const LONG left = (area.left + area.right - whole.width()) / 2;
  const LONG top = (area.top + area.bottom - whole.height()) / 2;
  const POINT corner = KeptOnItsScreen(RECT{left, top, left + whole.width(), top + whole.height()}, m_owner);
  setGeometry(corner.x + frame.left(), corner.y + frame.top(), width(), height());
}

}  // namespace layer

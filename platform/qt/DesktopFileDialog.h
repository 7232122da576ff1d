// The desktop's file dialog (Qt's own) as one of the program's windows: it
// opens over the window it was asked from, on that window's screen, and is
// kept above it; it answers with the name it showed when the person
// accepted it, once the program lets that name stand, else it comes back
// as the person left it; the keys the desktop still gives it once it has
// closed go where the program's keys go; a folder's name or path typed
// and confirmed opens that folder; and the session's end closes it as
// cancelled.
#pragma once

#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win32/DesktopIntegration.h"

namespace layer {

class DesktopFileDialog : public QFileDialog {
 public:
  explicit DesktopFileDialog(const DesktopFileChoice& choice);

  // Shows the dialog until the person answers with a path the program
  // accepts or the session ends: true with the path chosen (a host path)
  // and the index of the filter shown with it, false when cancelled.
  bool Ask(std::string& chosenPath, int& filterIndex);
  // The dialog is given up once it was asked: it goes once the keys the
  // desktop gave it have arrived.
  void LetGo();

 protected:
  void accept() override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceOverOwner();
  void LetNoCompletionListComeUp();
  void ComeBackAsLeft();
  QString TypedTarget(const QString& typed) const;
  bool ListPicksOtherThan(const QString& target) const;
  void ClearListPick();
  void OpenTypedFolder(QLineEdit& field, const QString& folder);

  HWND m_owner;  // the top-level window the dialog was asked from; null for none
  QStringList m_filters;
  std::function<bool(const std::string& path)> m_accepts;
  std::vector<std::pair<QLineEdit*, QCompleter*>> m_completers;  // let go while the dialog is answered
  bool m_answered = false;
  std::optional<QString> m_typedAnswer;  // the path a typed name stands for, while Qt checks that name
  QString m_chosen;  // empty unless the person accepted a name
  int m_filterIndex = -1;
};

}  // namespace layer

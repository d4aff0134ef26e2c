#pragma once

#include <QPlainTextEdit>
#include <QRect>
#include <QSize>
#include <QStringList>

#include "dialogs/fixeddialog.h"

class QFrame;
class QPushButton;

// A lowered frame line around a part of a dialog, at a pixel rectangle of the
// client area.
QFrame* addBevel(QWidget* parent, int left, int top, int width, int height);

// The multi-line text box of the information dialogs: lines wrapped at its
// width, a vertical scroll bar always there, never a horizontal one, and Tab
// moving the focus on instead of typing a tab. Enter stays in the box: it
// breaks the line when the box is editable and does nothing when it is
// read-only, so it never reaches the dialog's default button from here.
// Read-only, the arrows still move a caret through it, line by line.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
  public:
    TextBox(QWidget* parent, const QStringList& lines, bool readOnly);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// An information dialog: a text box inside a bevel, and an OK button under
// them that closes it, first in the tab order.
class TextDialog : public FixedDialog {
    Q_OBJECT
  public:
    // Where each part lies in the client area.
    struct Layout {
        QSize client;
        QRect bevel, textBox, okButton;
    };
    // The game help's layout, which the keys share.
    static constexpr Layout HelpLayout{
        {344, 214}, {8, 8, 329, 161}, {16, 16, 313, 145}, {7, 180, 330, 25}};

    TextDialog(QWidget* owner, const QString& caption, const QStringList& lines, bool readOnly,
               const Layout& layout);

    QFrame* bevel;
    QPlainTextEdit* textBox;
    QPushButton* okButton;
};

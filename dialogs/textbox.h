#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class QFrame;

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

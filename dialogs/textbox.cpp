#include "dialogs/textbox.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

QFrame* addBevel(QWidget* parent, int left, int top, int width, int height) {
    auto* bevel = new QFrame(parent);
    // A box drawn sunken with one-pixel lines is the etched frame: a dark line
    // with a light one inside it.
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setMidLineWidth(0);
    bevel->setGeometry(left, top, width, height);
    return bevel;
}

TextBox::TextBox(QWidget* parent, const QStringList& lines, bool readOnly)
    : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // A narrow inset, as an edit box has: the longest lines are laid out to end
    // near the right edge ("... fait 13 (ex : " with a pixel to spare).
    document()->setDocumentMargin(1);
    setReadOnly(readOnly);
    // Read-only, it still has a caret the arrows move, so that a screen reader
    // reads the text line by line from the keyboard.
    if (readOnly)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setPlainText(lines.join(QLatin1Char('\n')));
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && isReadOnly()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

TextDialog::TextDialog(QWidget* owner, const QString& caption, const QStringList& lines,
                       bool readOnly, const Layout& layout)
    : FixedDialog(owner, caption, layout.client.width(), layout.client.height()) {
    const QRect& b = layout.bevel;
    bevel = addBevel(this, b.left(), b.top(), b.width(), b.height());
    bevel->setObjectName(QStringLiteral("bevel"));

    textBox = new TextBox(this, lines, readOnly);
    textBox->setObjectName(QStringLiteral("textBox"));
    textBox->setGeometry(layout.textBox);

    const QRect& ok = layout.okButton;
    okButton = addButton(QStringLiteral("OK"), ok.left(), ok.top(), ok.width(), ok.height());
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    // The button's only job is its modal result.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(okButton, textBox);
    okButton->setFocus();
}

/*
 * Reads a deal number from a text field and keeps the message and the OK button in step with it.
 * Each edit runs check(), which asks refusal() for a sentence, shows it and turns OK on only when
 * it is empty. Both refusal() and number() go through parsed(), so the button, the message and the
 * result agree on what a number is. No parsed value is stored: number() reads the field afresh at
 * each call.
 */
#include "dialogs/dealnumberdialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The number as written, when it is one: digits only, no sign, no blank inside.
std::optional<DealNumber> parsed(const QString& text) {
    const QString digits = text.trimmed();
    // Ten digits are the length of 2147483647, and even 9999999999 fits in 64 bits, so the
    // conversion below cannot overflow. In 32 bits it could: 3000000000 has to reach the range
    // test unchanged to be refused there.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 n = digits.toLongLong();
    if (!isDealNumber(n))
        return std::nullopt;
    return static_cast<DealNumber>(n);
}
} // namespace

DealNumberDialog::DealNumberDialog(QWidget* owner, DealNumber current)
    : FixedDialog(owner, QStringLiteral("Choisir une donne"), 260, 104) {
    caption_ = new QLabel(QStringLiteral("Numéro de la donne :"), this);
    caption_->setObjectName(QStringLiteral("captionLabel"));
    caption_->setGeometry(8, 8, 244, 16);

    field_ = new QLineEdit(QString::number(current), this);
    field_->setObjectName(QStringLiteral("numberField"));
    field_->setGeometry(8, 26, 244, 21);
    caption_->setBuddy(field_);

    reason_ = new QLabel(this);
    reason_->setObjectName(QStringLiteral("reasonLabel"));
    reason_->setGeometry(8, 50, 244, 16);

    okButton_ = addButton(QStringLiteral("OK"), 8, 72, 118, 25);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, [this] {
        if (number())
            accept();
    });
    cancelButton_ = addButton(QStringLiteral("Annuler"), 134, 72, 118, 25);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    connect(field_, &QLineEdit::textChanged, this, &DealNumberDialog::check);
    // The field was filled before the connection above, so no signal came for its first text and
    // the state is set here by hand.
    check();
    setTabOrder(field_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    field_->selectAll();
    field_->setFocus();
}

std::optional<DealNumber> DealNumberDialog::number() const {
    return parsed(field_->text());
}

QString DealNumberDialog::refusal(const QString& text) {
    if (parsed(text))
        return {};
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return QStringLiteral("Tapez un numéro de 1 à 2147483647.");
    // The order picks the message: "12a" stops here, while "0" passes as digits and gets the range
    // below.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return QStringLiteral("Un numéro de donne ne s'écrit qu'en chiffres.");
    return QStringLiteral("Le numéro va de 1 à 2147483647.");
}

void DealNumberDialog::check() {
    const QString why = refusal(field_->text());
    reason_->setText(why);
    // A screen reader finds the reason on the field it is about.
    field_->setAccessibleDescription(why);
    okButton_->setEnabled(why.isEmpty());
}

void DealNumberDialog::keyPressEvent(QKeyEvent* event) {
    // This dialog has a cancel button, so Escape cancels, as it does.
    if (event->key() == Qt::Key_Escape) {
        // Has to come before the call to FixedDialog, whose handler swallows Escape.
        reject();
        return;
    }
    // Enter confirms only a number: with OK off, it does nothing.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !number()) {
        event->accept();
        return;
    }
    FixedDialog::keyPressEvent(event);
}

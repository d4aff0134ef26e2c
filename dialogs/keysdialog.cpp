/*
 * Builds the keyboard help from a single table of keys. gameKeys() gives the pairs of key and
 * action, keyLines() puts a heading over them and makes each pair a line of text, and the
 * constructor hands the lines to TextDialog, which lays out the read-only box and its OK button.
 */
#include "dialogs/keysdialog.h"

#include "dialogs/textbox.h"

#include <QStringList>

// One line a key; a new key of the game adds its line here. As in the other
// texts, a no-break space (U+00A0) stands before ":".
std::vector<GameKey> gameKeys() {
    return {
        {QStringLiteral("F2"), QStringLiteral("nouvelle donne")},
        {QStringLiteral("Ctrl+Z"), QStringLiteral("annuler le dernier coup")},
        {QStringLiteral("H"), QStringLiteral("indice, le meilleur coup")},
        {QStringLiteral("Flèches"), QStringLiteral("aller d'une carte à l'autre")},
        {QStringLiteral("Espace, Entrée"), QStringLiteral("jouer ce qui est encadré")},
        {QStringLiteral("Échap"), QStringLiteral("ôter le cadre")},
        {QStringLiteral("T"), QStringLiteral("dire le temps")},
        {QStringLiteral("E"), QStringLiteral("décrire la table")},
        {QStringLiteral("Ctrl++, Ctrl+-"), QStringLiteral("cartes plus grandes, plus petites")},
        {QStringLiteral("Ctrl+0"), QStringLiteral("cartes à leur taille normale")},
        {QStringLiteral("F10, Alt"), QStringLiteral("ouvrir le menu")},
        {QStringLiteral("Tab"), QStringLiteral("aller d'un bouton à l'autre")},
    };
}

namespace {
QStringList keyLines() {
    QStringList lines{QStringLiteral("LE CLAVIER\u00A0:"), QString()};
    // "F2" and "nouvelle donne" become "F2 : nouvelle donne". The separator is added here, so the
    // texts in the table carry no colon of their own.
    for (const GameKey& key : gameKeys())
        lines << key.keys + QStringLiteral("\u00A0: ") + key.does;
    return lines;
}
} // namespace

KeysDialog::KeysDialog(QWidget* owner)
    : TextDialog(owner, QStringLiteral("Trézelle - Clavier..."), keyLines(), true, HelpLayout) {}

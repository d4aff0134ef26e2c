/*
 * Holds the text of the rules as a list of lines and passes it, with a layout of its own, to
 * TextDialog, which builds the whole dialog from them.
 */
#include "dialogs/rulesdialog.h"

#include "dialogs/textbox.h"

namespace {

// Continued lines keep the space at their end, as they were typed. A no-break
// space (U+00A0) stands before ":", as French typography wants, so the sign
// never starts a line alone.
QStringList rulesLines() {
    // Each entry ends with a line break in the box, so a sentence is split by hand over several
    // entries. One that is too wide for the box wraps and leaves a short line under it.
    return {
        QStringLiteral("TREZELLE\u00A0: REGLES DU JEU"),
        QString(49, QLatin1Char('-')),
        QStringLiteral("Il faut faire des paires de cartes dont la somme fait 13 (ex\u00A0: "),
        QStringLiteral("As & Dame, 6 & 7, 4 & 9, ...). Le roi ne va pas en paire. "),
        QStringLiteral("Quand une paire est formée, chaque carte est retirée du "),
        QStringLiteral("jeu. "),
        QString(),
        QStringLiteral("Il y a 2 zones dans le jeux\u00A0: "),
        QStringLiteral("- La première est une pyramide de 6 lignes où chaque "),
        QStringLiteral("carte n'est utilisable que si aucune autre ne la recouvre."),
        QStringLiteral("- La deuxième est une pioche\u00A0: les cartes tirées dans la "),
        QStringLiteral("pioche sont alignées horizontalement et les cartes "),
        QStringLiteral("utilisables sont la première et le dernière carte de la "),
        QStringLiteral("rangée. La derniére carte de la rangée peut également "),
        QStringLiteral("être mis en paire avec l'avant-dernière."),
        QString(),
        QStringLiteral("La partie est gagnée lorsque toutes les cartes sont en "),
        QStringLiteral("paire."),
        QString(),
        QStringLiteral("Et... Soyez rapides"),
        QStringLiteral(" "),
        QString(80, QLatin1Char(' ')) + QStringLiteral("Oxbel"),
    };
}

} // namespace

// The false leaves the box editable. The text box sits 8 pixels inside the bevel on each side (8 +
// 8 = 16, 321 - 16 = 305, 201 - 16 = 185), so a change to one rectangle calls for the other.
RulesDialog::RulesDialog(QWidget* owner)
    : TextDialog(owner, QStringLiteral("Trezelle - règles du jeu..."), rulesLines(), false,
                 {{339, 253}, {8, 8, 321, 201}, {16, 16, 305, 185}, {8, 220, 321, 25}}) {}

#include "dialogs/gamehelpdialog.h"

#include "dialogs/textbox.h"

namespace {

// Four blocks with two empty lines between them: the warning, the freeware
// note, the commands and the signature. Continued lines keep the space at their
// end, as they were typed. As French typography wants, a no-break space (U+00A0)
// stands before ":", "!", "?" and ";", so a sign never starts a line alone.
QStringList helpLines() {
    return {
        // The warning.
        QStringLiteral("ATTENTION\u00A0!!!"),
        QString(),
        QStringLiteral("CE LOGICIEL EST UTILISE A VOS RISQUES"),
        QStringLiteral("ET PERILS. SON AUTEUR DECLINE TOUTE"),
        QStringLiteral("RESPONSABILITE POUR LES DEGATS CAUSES"),
        QStringLiteral("PAR SON UTILISATION (OU MAUVAISE...)."),
        QString(),
        QString(),
        // The freeware note.
        QStringLiteral("Ce logiciel est un freeware\u00A0: vous pouvez donc en faire "),
        QStringLiteral("tout ce que vous voulez. Par exemple\u00A0: "),
        QStringLiteral("- l'effacer,"),
        QStringLiteral("- le graver puis le brûler,"),
        QStringLiteral("- le jeter à la poubelle,"),
        QStringLiteral("- le donner à votre pire ennemi,"),
        QStringLiteral("- et même y jouer..."),
        QString(),
        QString(),
        // The commands.
        QStringLiteral("LE JEU\u00A0:"),
        QString(),
        QStringLiteral("NOUVEAU F2\u00A0: Commence une nouvelle partie (équivaut a "),
        QStringLiteral("un click sur les 3 petites cartes);"),
        QString(),
        QStringLiteral("ANNULER\u00A0: Annule dernier coup (équivaut a un click sur la "),
        QStringLiteral("flèche bleue)."),
        QString(),
        QStringLiteral("MEILLEURS TEMPS\u00A0: affiche les meilleurs temps réalisés."),
        QString(),
        QStringLiteral("QUITTER\u00A0: Commence une nouvelle partie. NON, je "),
        QStringLiteral("déconne..."),
        QString(),
        QStringLiteral("AIDE\u00A0: Vous êtes en plein dedans."),
        QString(),
        QString(),
        // The signature.
        // 63 characters, which fit the box in the designed face and in the
        // narrowed stand-in (see msSansSerif()); as everywhere in these texts,
        // the space before the "!" is a no-break space.
        QString(51, QLatin1Char('*')) + QStringLiteral(" BRAVO\u00A0! ***"),
        QStringLiteral("Vous avez tout lu jusqu'ici\u00A0? Alors vous n'avez vraiment "),
        QStringLiteral("rien d'autre à faire... Allez, une petite partie\u00A0!"),
        QString(),
        QString(77, QLatin1Char(' ')) + QStringLiteral("Oxbel"),
    };
}

} // namespace

GameHelpDialog::GameHelpDialog(QWidget* owner)
    : TextDialog(owner, QStringLiteral("Trézelle - Le Jeu..."), helpLines(), true, HelpLayout) {}

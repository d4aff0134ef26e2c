/*
 * Turns a failed save into a short French phrase, first by the kind of failure and then, for
 * system errors alone, by the errno value it carries.
 */
#include "filestore/failurewords.h"

#include <cerrno>

QString saveFailureReason(const SaveFailure& failure) {
    switch (failure.kind) {
    case SaveFailure::Kind::NotAFile:
        return QStringLiteral("ce n'est pas un fichier");
    case SaveFailure::Kind::BrokenLink:
        return QStringLiteral("le lien ne mène à aucun fichier");
    case SaveFailure::Kind::NotOurs:
        return QStringLiteral("ce n'est pas un fichier de Trézelle");
    case SaveFailure::Kind::Busy:
        return QStringLiteral("une autre fenêtre du jeu écrit dans le dossier");
    case SaveFailure::Kind::System:
        break;
    }
    // The kinds above returned without reading the error, so only a system failure is meant to get
    // here.
    switch (failure.error) {
    // A used-up quota and a file over the size limit read as a full disk too.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("disque plein");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case EROFS:
        return QStringLiteral("disque en lecture seule");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("dossier introuvable");
    case EIO:
        return QStringLiteral("erreur du disque");
    default:
        return QStringLiteral("erreur inattendue (code %1)").arg(failure.error);
    }
}

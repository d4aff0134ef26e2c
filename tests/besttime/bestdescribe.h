#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "besttime/besttable.h"
#include "tests/filestore/filefixtures.h"

// A table as readable text for comparisons, names shown as their bytes in
// Windows-1252 (via UTF-8) and control bytes escaped.
inline QString describe(const BestTable& table) {
    QStringList lines;
    for (const BestEntry& entry : table) {
        QString name;
        for (unsigned char c : entry.name)
            name += c < 32 ? QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'))
                           : QString::fromStdString(utf8FromCp1252(std::string(1, char(c))));
        lines << QStringLiteral("[%1] %2").arg(name).arg(entry.seconds);
    }
    return lines.join(QStringLiteral(" | "));
}

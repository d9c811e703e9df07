#pragma once
// A printed protocol changed the way a PDF editor changes it: qpdf writes
// the file in its QDF form (every stream uncompressed, one object after the
// other), the test edits those bytes and fix-qdf mends the stream lengths
// and the cross-reference table afterwards.
#include "ToolRun.h"
#include <QFile>

inline QByteArray qdfOf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"), {"--qdf", "--object-streams=disable", pdf, "-"});
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

// The edited QDF bytes as a PDF in target; target, or empty on failure.
inline QString fixedQdf(const QByteArray &qdf, const QString &target)
{
    QProcess p;
    p.setStandardOutputFile(target);
    p.start(QStringLiteral("fix-qdf"), {});
    p.write(qdf);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? target : QString();
}

/*
 * Prints labels. write checks that the report project holds the label layout with a valid label
 * size and that the sheet reports no fault, throwing EDatabaseError otherwise, and then runs a
 * page writer on the label data. countText words the outcome as a label count over a page count.
 */
#include "LabelJob.h"
#include "CountText.h"
#include "DbError.h"
#include "LabelData.h"
#include "PageWriter.h"
#include "ReportJob.h"
#include "ReportProject.h"
#include "UDM.h"

namespace labeljob {

void write(const TReportProject &project, TLabelData &data, const TLabelSheet &sheet, TfrmDM &dm, TPageStream &stream)
{
    // A copy, so selecting the label layout leaves the caller's project as it was.
    TReportProject labels = project;
    if (!labels.selectReport(kLayoutName) || !labels.selected()->labelSize.isValid())
        throw EDatabaseError(QStringLiteral("Die Berichtsdatei %1 enthält kein Etikett „%2“.").arg(project.fileName(), kLayoutName));
    if (const QString fault = sheet.fault(); !fault.isEmpty())
        throw EDatabaseError(fault);
    TPageWriter writer;
    writer.title = QStringLiteral("Etiketten");
    writer.subject = QStringLiteral("Prüfetiketten");
    writer.author = reportjob::contractorName(dm);
    writer.labelSheet = sheet;
    writer.execute(*labels.selected(), data.connections(), stream);
}

QString countText(int labels, qsizetype pages)
{
    return QStringLiteral("%1 auf %2")
        .arg(countOf(labels, QStringLiteral("Etikett"), QStringLiteral("Etiketten")),
             countOf(pages, QStringLiteral("Seite"), QStringLiteral("Seiten")));
}

} // namespace labeljob

/*
 * Renders inspection protocols from a data module attached read-only to an UntouchedDatabase's
 * connection, so attachReadOnly must run first. renderProtocols then opens the report for the
 * first inspection and replaces the query of the inspection record set with one for all given
 * keys. Finally it writes the report job's pages to a PDF.
 */
#include "ProtocolsNow.h"
#include "Outputs.h"
#include "PageWriter.h"
#include "ReadOnlyConnection.h"
#include "ReportJob.h"
#include "ReportSelection.h"
#include "UDM.h"
#include "UntouchedDatabase.h"

void attachReadOnly(TfrmDM &dm, UntouchedDatabase &file)
{
    dm.Database.params = file.db().params; // with a server's login
    dm.Database.setDatabaseName(file.db().databaseName());
    makeReadOnly(dm.Database);
    dm.Database.open();
    dm.Transaction.start();
}

void renderProtocols(TfrmDM &dm, const QList<int> &inspectionIds, const QString &path)
{
    // Opened as for printing one protocol (filters, limits, the database's
    // identity), then widened to all of them in their order.
    dm.dsetAuftragnehmer.open(); // the header's contractor
    dm.Grenzwerte()->setDefaults();
    TReportSelection selection;
    selection.inspectionId = inspectionIds.value(0);
    dm.openReport(selection);
    QStringList keys, order;
    for (int i = 0; i < inspectionIds.size(); ++i) {
        keys << QString::number(inspectionIds.at(i));
        // DECODE maps each key to its position, so ids 17 and 5 give "IN (17,5) ORDER BY
        // DECODE(PRUEFUNG_ID, 17,0,5,1)" and 17 comes first.
        order << keys.last() << QString::number(i);
    }
    dm.dsetReportPruefungen.close();
    dm.dsetReportPruefungen.setSelectSql(dm.SQLReportPruefungen() +
                                         QStringList{QStringLiteral(" WHERE PRUEFUNG_ID IN (%1) ORDER BY DECODE(PRUEFUNG_ID, %2)")
                                                         .arg(keys.join(u','), order.join(u','))});
    dm.dsetReportPruefungen.open();
    TPageWriter writer;
    TPageStream stream;
    reportjob::execute(dm, selection.reportName(), writer, stream);
    renderPdf(stream, path);
}

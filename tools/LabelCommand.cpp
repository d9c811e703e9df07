/*
 * Writes the labels of devices as a PDF file. parse turns the arguments into a Request that names
 * the devices by key, by a customer and day, or by a whole customer, along with the label stock
 * and the first free position. writeLabels checks the sheet, connects, and loads the label data
 * for that choice. It tells on standard error which devices get no label, then lays the labels out
 * with the report project into pages rendered to the output file. pagecommand::run wraps both
 * steps with the shared start-up and error handling.
 */
#include "LabelCommand.h"
#include "CollectedMessages.h"
#include "PageCommand.h"
#include "DbError.h"
#include "LabelData.h"
#include "LabelJob.h"
#include "LabelStock.h"
#include "Outputs.h"
#include "Query.h"
#include "ReportProject.h"
#include "UDM.h"
#include "ReportProjectFile.h"
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

QString labelCalls()
{
    QStringList stocks;
    for (const TLabelStock &s : labelStockPresets())
        stocks << QStringLiteral("    %1  %2").arg(s.key, -12).arg(s.title);
    return QStringLiteral("  velmora-db labels PFAD --device PRUEFLING_ID... --stock MATERIAL [--first N] --out DATEI.pdf\n"
                          "  velmora-db labels PFAD --day KUNDE_ID JJJJ-MM-TT --stock MATERIAL [--first N] --out DATEI.pdf\n"
                          "  velmora-db labels PFAD --customer KUNDE_ID --stock MATERIAL [--first N] --out DATEI.pdf\n"
                          "MATERIAL:\n") +
        stocks.join(u'\n') +
        QStringLiteral("\n    rolle-BxH     eine Rolle beliebiger Größe in mm, z. B. rolle-100x50 oder rolle-62,5x29\n"
                       "--customer K: alle Prüflinge des Kunden, jeder mit seiner letzten Prüfung\n"
                       "--first N: die erste freie Position auf einem angebrochenen Bogen (1 = oben links)\n");
}

namespace {

using namespace pagecommand;

struct Request {
    QString database, out;
    QList<int> devices;
    int customer = -1; // of --day or --customer
    QDate day;         // none: every device of the customer
    std::optional<TLabelStock> stock;
    // The 1-based first free position. It is copied into the sheet, whose fault() is asked before
    // connecting.
    int first = 1;
};

int usage(const QString &why)
{
    err() << why << "\n"
          << "Aufruf:\n"
          << labelCalls() << Qt::flush;
    return Usage;
}

// Parses the arguments after "labels"; an empty text when understood.
QString parse(const QStringList &args, Request &r)
{
    if (args.isEmpty() || args.first().startsWith(u"--"))
        return QStringLiteral("Es fehlt die Datenbankdatei.");
    r.database = args.first();
    for (int i = 1; i < args.size(); ++i) {
        const QString &option = args.at(i);
        auto next = [&]() -> QString { return i + 1 < args.size() ? args.at(++i) : QString(); };
        if (option == u"--out") {
            r.out = next();
        } else if (option == u"--device") {
            // One key or several, up to the next option.
            const auto before = r.devices.size();
            // Values are taken up to the next argument starting with "--", so --device 3 7 12
            // collects three keys. One non-number among them refuses the whole call, and a second
            // --device adds to the same list.
            while (i + 1 < args.size() && !args.at(i + 1).startsWith(u"--")) {
                const auto id = number(next());
                if (!id)
                    return QStringLiteral("--device erwartet Nummern von Prüflingen.");
                r.devices << *id;
            }
            // No key at all after --device is refused as well.
            if (r.devices.size() == before)
                return QStringLiteral("--device erwartet Nummern von Prüflingen.");
        } else if (option == u"--day") {
            // Both values are consumed before either is checked, so one message covers a bad
            // customer, a bad day or both.
            const auto customer = number(next());
            r.day = QDate::fromString(next(), Qt::ISODate);
            if (!customer || !r.day.isValid())
                return QStringLiteral("--day erwartet eine Kundennummer und einen Tag JJJJ-MM-TT.");
            r.customer = *customer;
        } else if (option == u"--customer") {
            const auto customer = number(next());
            if (!customer)
                return QStringLiteral("--customer erwartet eine Kundennummer.");
            r.customer = *customer;
        } else if (option == u"--stock") {
            const QString key = next();
            r.stock = labelStockByKey(key);
            if (!r.stock)
                return QStringLiteral("Unbekanntes Etikettenmaterial: %1").arg(key);
        } else if (option == u"--first") {
            const auto first = number(next());
            // Zero and negative positions are refused; 1 is the top left.
            if (!first || *first < 1)
                return QStringLiteral("--first erwartet eine Position ab 1.");
            r.first = *first;
        } else {
            return QStringLiteral("Unbekannte Angabe: %1").arg(option);
        }
    }
    // --day and --customer are counted by how often they appear, so giving either of them twice
    // fails. --device counts once however often it appears, since its keys share one list.
    // Example: --device 3 --customer 4 gives 1 + 0 + 1 = 2 and is refused.
    const int choices = !r.devices.isEmpty() + args.count(QStringLiteral("--day")) + args.count(QStringLiteral("--customer"));
    if (choices != 1)
        return QStringLiteral("Es braucht entweder --device oder --day oder --customer, und nur eines davon.");
    if (!r.stock)
        return QStringLiteral("Es fehlt das Etikettenmaterial: --stock MATERIAL.");
    if (r.out.isEmpty())
        return QStringLiteral("Es fehlt die Ausgabedatei: --out DATEI.pdf.");
    return QString();
}

// Says which devices get no label, and that a device asked for twice gets
// one.
void tellUnlabelled(const Request &r, TLabelData &data)
{
    // The warning is printed once per key, at its second mention; a third mention adds nothing.
    QHash<int, int> times;
    for (int id : r.devices)
        if (++times[id] == 2)
            err() << QStringLiteral("Prüfling %1 ist mehrfach angegeben; er bekommt ein Etikett.").arg(id) << Qt::endl;
    // Devices without a label are listed with their reason, with the device text in parentheses
    // when it is not empty.
    for (const TLabelData::Unlabelled &d : data.withoutLabel())
        err() << (d.device.isEmpty() ? QStringLiteral("Kein Etikett für Prüfling %1: %2.").arg(d.id).arg(d.reason)
                                     : QStringLiteral("Kein Etikett für Prüfling %1 (%2): %3.").arg(d.id).arg(d.device, d.reason))
              << Qt::endl;
}

int writeLabels(const Request &r, TCollectedMessages &messages)
{
    // The stock's sheet is copied, so setting first changes only this run. It is checked before
    // the database is opened, so a bad position is refused without a connection.
    TLabelSheet sheet = r.stock->sheet;
    sheet.first = r.first;
    if (const QString fault = sheet.fault(); !fault.isEmpty())
        return refuse(fault);
    TfrmDM dm;
    if (const int failed = connect(dm, r.database, messages); failed != Ok)
        return failed;
    // Only the day and customer modes name a customer. In device mode customer stays -1 and is not
    // checked.
    if (r.devices.isEmpty() && !customerExists(dm, r.customer))
        return refuse(QStringLiteral("Kunde %1 ist nicht angelegt.").arg(r.customer));
    TLabelData data(dm);
    // Devices win, then a valid day, then the whole customer; parse has ensured exactly one of
    // these was given.
    if (!r.devices.isEmpty())
        data.openForDevices(r.devices);
    else if (r.day.isValid())
        data.openForDay(r.customer, r.day);
    else
        data.openForCustomer(r.customer);
    // Reasons are told before the empty check, so even a refused run says why each device got no
    // label.
    tellUnlabelled(r, data);
    if (data.records().isEmpty())
        return refuse(QStringLiteral("Für diese Auswahl gibt es kein Etikett; es wurde keine Datei geschrieben."));
    TReportProject project;
    project.open(reportProjectPath());
    TPageStream stream;
    labeljob::write(project, data, sheet, dm, stream);
    renderPdf(stream, r.out);
    // Prints the file name with the number of labels and pages on standard output.
    QTextStream(stdout) << QStringLiteral("Etiketten geschrieben: %1 (%2)")
                               .arg(r.out, labeljob::countText(data.records().recordCount(), stream.pages.size()))
                        << Qt::endl;
    return Ok;
}

} // namespace

int runLabelCommand(int argc, char *argv[])
{
    return pagecommand::run(argc, argv, parse, usage, writeLabels);
}

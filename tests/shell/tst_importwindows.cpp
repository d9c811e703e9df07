// The import windows in the running program: the dry run of an export in a
// folder with an umlaut, a device created from its row, the import after
// the counts were confirmed, the batch taken back, the dry run and the
// import as long work with their progress and "Abbrechen", and the profile
// dialog's live preview.
#include "AppTestMain.h"
#include "BackgroundImport.h"
#include "ImportProfileDialog.h"
#include "ProfileStore.h"
#include "ProgressWatch.h"
#include "RunningProgram.h"
#include "UMain.h"
#include <QHeaderView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Folder of the example profile and export files; the path is fixed at build time from the source
// directory.
const QString kExamples = QStringLiteral(VELMORA_SOURCE_DIR "/resources/import/");

TImportProfile exampleProfile()
{
    // Reads and parses the semicolon example; the optional result is dereferenced at once, so this
    // file must parse.
    QFile file(kExamples + QStringLiteral("beispiel-semikolon.json"));
    file.open(QIODevice::ReadOnly);
    QString error;
    return *TImportProfile::fromJsonText(file.readAll(), &error);
}

// An export of the example instrument with count inspections of "Drucker
// Nr. 85", a minute apart from 02.06.2025 07:00, every one ready.
QByteArray manyReadyRows(int count)
{
    // Semicolon-separated header with CRLF line ends; it is row 1 of the file and is reported as
    // no data row.
    QByteArray csv = "Kunde;Nr;Datum;Zeit;Pr\xFC" "fer;RPE;RISO;IEA;IDIFF;IB;Sicht;Funktion;Ergebnis;Bemerkung\r\n";
    const QDateTime first(QDate(2025, 6, 2), QTime(7, 0));
    // Row i is dated i minutes after 07:00, with Datum and Zeit written as two fields by one
    // format string; row 150 (i = 149) thus reads 02.06.2025 09:29.
    for (int i = 0; i < count; ++i)
        csv += "Demo-Kunde;85;" + first.addSecs(60LL * i).toString(QStringLiteral("dd.MM.yyyy;HH:mm")).toLatin1() +
               ";Demo-Pr\xFC" "fer;0,08;19,99;0,21;;;i.O.;i.O.;bestanden;\r\n";
    return csv;
}

// With 250 rows, progress can be seen part-way through the work; the expected counts text reports
// the header separately.
constexpr int kManyRows = 250;
const QString kManyRowsCounts = QStringLiteral("250 bereit\nKeine Datenzeilen: Zeile 1 (Kopfzeile)");

struct Running : TRunningProgram {
    QString exportPath, largePath;
    // Starts the program with no extra rows at 01.12.2025 12:00; that clock is the time shown when
    // a batch is taken back.
    Running() : TRunningProgram(QStringList(), QDateTime(QDate(2025, 12, 1), QTime(12, 0)))
    {
        // Both exports lie in a folder whose name has a space and an umlaut, so paths with such
        // characters must be read.
        exportPath = home.dir.filePath(QStringLiteral("Prüf ordner/Messung März.csv"));
        QFile::copy(kExamples + QStringLiteral("beispiel-semikolon.csv"), exportPath);
        largePath = home.dir.filePath(QStringLiteral("Prüf ordner/Messung Juni.csv"));
        QFile large(largePath);
        // The large file is written only if it opens; no error is raised otherwise.
        if (large.open(QIODevice::WriteOnly))
            large.write(manyReadyRows(kManyRows));
        // The example profile is stored before any test opens an import window.
        saveProfile(frmDM->Database, exampleProfile());
    }
    static QWidget *window(const QString &name)
    {
        // Returns the first visible top-level widget with that object name, or null if there is
        // none.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    qint64 inspections() { return scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEFUNGEN")); }
    QWidget *openRunWindow() { return openRunWindow(exportPath); }
    QWidget *openRunWindow(const QString &path)
    {
        find<QAction>(frmMain, "MesswerteImportieren1")->trigger();
        QWidget *runWindow = window(QStringLiteral("frmImportRun"));
        // The path is queued before btnDatei is clicked; the file dialog answers with it, and the
        // dry run then reads that file.
        dialogs.paths.enqueue(path);
        click(runWindow, "btnDatei");
        return runWindow;
    }
    // Counts every inspection dated 02.06.2025 or later, the first day of the large file's rows.
    qint64 imported() { return scalar(QStringLiteral("SELECT COUNT(*) FROM PRUEFUNGEN WHERE PRUEFDATUM >= '2025-06-02'")); }
    // The number of inspections the main window lists for "Drucker Nr. 85".
    int listedForDevice85()
    {
        auto *devices = find<QAbstractItemView>(frmMain, "gridPrueflinge");
        const QAbstractItemModel *model = devices->model();
        // Searches every cell of the device grid for the text "85" and clicks that row; the
        // inspection grid then shows that device, and its row count is returned. Gives -1 if no
        // cell matches.
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                if (model->index(row, column).data().toString() == u"85") {
                    clickRow(devices, row, column);
                    return find<QAbstractItemView>(frmMain, "gridPruefungen")->model()->rowCount();
                }
        return -1;
    }
    static QStringList column(QTableWidget *table, int column)
    {
        QStringList texts;
        // Every cell of the column must hold an item, because its text is read without a check.
        for (int r = 0; r < table->rowCount(); ++r)
            texts << table->item(r, column)->text();
        return texts;
    }
};

} // namespace

class TestImportWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests; each test starts its own Running.
    void initTestCase() { prepareTestEnvironment(); }

    void dryRunCreateDeviceImportAndUndo()
    {
        Running r;
        const qint64 before = r.inspections();
        QWidget *window = r.openRunWindow();
        auto *grid = r.find<QTableWidget>(window, "gridZeilen");
        // Each of the four rows of the example export gets a state in column 1: a value that is
        // not a number, a device the customer lacks, and a verdict that disagrees with its values.
        QCOMPARE(r.column(grid, 1), QStringList({"bereit", "Wert keine Zahl", "Prüfling unbekannt", "Urteil weicht ab"}));
        QCOMPARE(r.column(grid, 3)[0], QStringLiteral("Drucker Nr. 85 (Demo-Kunde)"));
        QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("0,08"));
        // Row 1's explanation quotes the value that could not be read as a number.
        QVERIFY(grid->item(1, 2)->text().contains(u"„0,12 mA“"));
        QCOMPARE(r.find<QLabel>(window, "lblAnzahl")->text(),
                 QStringLiteral("1 bereit, 1 Prüfling unbekannt, 1 Wert keine Zahl, 1 Urteil weicht ab\n"
                                "Keine Datenzeilen: Zeile 1 (Kopfzeile)"));
        QCOMPARE(r.inspections(), before); // nothing written yet

        auto *create = r.find<QPushButton>(window, "btnPrueflingAnlegen");
        r.clickRow(grid, 0);
        // Creating a device is offered only for a row whose device is unknown: not for row 0, but
        // for row 2.
        QVERIFY(!create->isEnabled());
        r.clickRow(grid, 2);
        QVERIFY(create->isEnabled());
        // The creation dialog is modal, and the click below blocks inside it; this zero timer,
        // queued first, fires in the dialog's event loop, fills in name and protection class, and
        // presses btnAnlegen.
        QTimer::singleShot(0, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QTest::keyClicks(TRunningProgram::find<QLineEdit>(dialog, "edBezeichnung"), "Kaffeemaschine");
            auto *klasse = TRunningProgram::find<QComboBox>(dialog, "cbSchutzklasse");
            klasse->setCurrentIndex(klasse->findText("I"));
            TRunningProgram::click(dialog, "btnAnlegen");
        });
        r.click(create);
        // The device is created with number 87 for customer 101, and row 2 turns ready without the
        // file being chosen again.
        QCOMPARE(r.scalar("SELECT COUNT(*) FROM PRUEFLINGE WHERE NUMMER = 87 AND BEZEICHNUNG = 'Kaffeemaschine' AND KUNDEN_ID = 101"),
                 qint64(1));
        QCOMPARE(r.column(grid, 1)[2], QStringLiteral("bereit"));

        // The first confirmation is answered No: the question counts the 2 ready rows and names
        // the 2 left out, and nothing is written.
        r.dialogs.answers.enqueue(IDialogs::Answer::No);
        r.click(window, "btnImportieren");
        QCOMPARE(r.dialogs.messages().last(),
                 QStringLiteral("Aus „Messung März.csv“ werden 2 Prüfungen importiert.\n2 Zeilen werden ausgelassen "
                                "(1 Wert keine Zahl, 1 Urteil weicht ab).\n\nImportieren?"));
        QCOMPARE(r.inspections(), before);
        r.dialogs.answers.enqueue(IDialogs::Answer::Yes);
        r.click(window, "btnImportieren");
        QCOMPARE(r.inspections(), before + 2);
        QVERIFY2(r.dialogs.messages().last().startsWith(u"2 Prüfungen importiert (Importstapel "),
                 qPrintable(r.dialogs.messages().join(u'|')));
        // The imported rows now show as already imported; the rows that were left out keep their
        // states.
        QCOMPARE(r.column(grid, 1), QStringList({"bereits importiert", "Wert keine Zahl", "bereits importiert", "Urteil weicht ab"}));
        window->close();

        r.find<QAction>(frmMain, "Importstapel1")->trigger();
        // The batches window lists one batch, with the file name in column 2 and its count of 2 in
        // column 4.
        QWidget *batches = r.window(QStringLiteral("frmImportBatches"));
        auto *list = r.find<QTableWidget>(batches, "gridStapel");
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("Messung März.csv"));
        QCOMPARE(list->item(0, 4)->text(), QStringLiteral("2"));
        r.clickRow(list, 0);
        r.dialogs.answers.enqueue(IDialogs::Answer::Yes);
        // Taking the batch back after Yes removes both inspections; column 7 then shows the
        // program clock, and the button is disabled for that batch.
        r.click(batches, "btnZuruecknehmen");
        QCOMPARE(r.inspections(), before);
        QCOMPARE(list->item(0, 7)->text(), QStringLiteral("01.12.2025 12:00"));
        QVERIFY(!r.find<QPushButton>(batches, "btnZuruecknehmen")->isEnabled());
    }

    // A profile made from another header asks before it reads the file;
    // "Nein" shows no rows, "Ja" reads them and remembers the new header.
    void changedHeaderIsAskedAbout()
    {
        Running r;
        TImportProfile profile = exampleProfile();
        // The stored header swaps RISO and RPE in columns 6 and 7 compared with the file.
        profile.header = QStringList{"Kunde", "Nr", "Datum", "Zeit", "Prüfer", "RISO", "RPE"};
        saveProfile(frmDM->Database, profile);
        r.dialogs.answers.enqueue(IDialogs::Answer::No);
        QWidget *window = r.openRunWindow();
        // The question counts columns from 1; answering No leaves the grid empty, points the label
        // at the file's header, and disables the import.
        QVERIFY2(r.dialogs.messages().last().contains(u"In Spalte 6 steht „RPE“, das Profil erwartet „RISO“"),
                 qPrintable(r.dialogs.messages().last()));
        QCOMPARE(r.find<QTableWidget>(window, "gridZeilen")->rowCount(), 0);
        QVERIFY(r.find<QLabel>(window, "lblAnzahl")->text().contains(u"Kopfzeile der Datei"));
        QVERIFY(!r.find<QPushButton>(window, "btnImportieren")->isEnabled());

        // Second try with Yes: the file is read, and the profile's header is replaced by the
        // file's.
        r.dialogs.answers.enqueue(IDialogs::Answer::Yes);
        r.dialogs.paths.enqueue(r.exportPath);
        r.click(window, "btnDatei");
        auto *grid = r.find<QTableWidget>(window, "gridZeilen");
        QCOMPARE(grid->rowCount(), 4);
        // Beside the values: the inspector, both checks and the remark.
        QCOMPARE(grid->item(0, 12)->text(), QStringLiteral("Demo-Prüfer"));
        QCOMPARE(grid->item(0, 13)->text(), QStringLiteral("Bestanden"));
        QCOMPARE(grid->item(0, 14)->text(), QStringLiteral("Bestanden"));
        QCOMPARE(grid->item(0, 15)->text(), QStringLiteral("Stecker getauscht"));
        QString error;
        // Index 5 is column 6, which now reads "RPE" as in the file.
        QCOMPARE(loadProfile(frmDM->Database, profile.name, &error)->header.value(5), QStringLiteral("RPE"));
        window->close();
    }

    // Every column's title shows whole, before a file is read and after.
    void columnTitlesShowWhole()
    {
        Running r;
        r.find<QAction>(frmMain, "MesswerteImportieren1")->trigger();
        QWidget *window = r.window(QStringLiteral("frmImportRun"));
        auto *grid = r.find<QTableWidget>(window, "gridZeilen");
        // A column counts as clipped when its width is below the header's size hint for its title.
        const auto clipped = [grid] {
            QStringList titles;
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->columnWidth(c) < grid->horizontalHeader()->sectionSizeHint(c))
                    titles << grid->horizontalHeaderItem(c)->text();
            return titles;
        };
        QCOMPARE(clipped(), QStringList());
        r.dialogs.paths.enqueue(r.exportPath);
        r.click(window, "btnDatei");
        // Checked again after reading, since filling the grid may resize its columns.
        QCOMPARE(clipped(), QStringList());
        window->close();
    }

    void changedBatchIsRefusedWithItsReason()
    {
        Running r;
        QWidget *window = r.openRunWindow();
        // Only the ready row is imported here; its RPE of 0,08 is what the update below selects.
        r.dialogs.answers.enqueue(IDialogs::Answer::Yes);
        r.click(window, "btnImportieren");
        window->close();
        const qint64 count = r.inspections();
        TQuery q(&frmDM->Database);
        // The remark is changed through the program's own connection and committed with the
        // transaction kept open, so the stored inspection now differs from what the batch wrote.
        q.setSql(QStringLiteral("UPDATE PRUEFUNGEN SET BEMERKUNG = 'nachgetragen' WHERE SCHUTZLEITWIDERSTAND = 0.08"));
        q.execQuery();
        frmDM->Transaction.commitRetaining();
        r.find<QAction>(frmMain, "Importstapel1")->trigger();
        QWidget *batches = r.window(QStringLiteral("frmImportBatches"));
        r.clickRow(r.find<QTableWidget>(batches, "gridStapel"), 0);
        r.click(batches, "btnZuruecknehmen");
        // Taking the batch back is refused with the count of changed inspections, and no
        // inspection is removed.
        QVERIFY(r.dialogs.messages().last().contains(u"1 seiner Prüfungen geändert"));
        QCOMPARE(r.inspections(), count);
    }

    // The dry run and the import run off the window's thread: a timer of
    // that thread sees their progress mid-way, and the main window lists
    // the imported rows afterwards, read through the program's own
    // connection.
    void dryRunAndImportKeepTheWindowsPainting()
    {
        Running r;
        // The count for device 85 before the import, which the import should raise by exactly 250.
        const int listedBefore = r.listedForDevice85();
        QVERIFY(listedBefore >= 0);
        HeldLongWork held;
        // hold() is called before each long work so that seen() can report the progress text it
        // showed, 0 of 250 rows at the start.
        held.hold();
        QWidget *window = r.openRunWindow(r.largePath);
        QCOMPARE(held.seen(), QStringLiteral("Export wird geprüft: 0 von 250 Zeilen"));
        auto *grid = r.find<QTableWidget>(window, "gridZeilen");
        QCOMPARE(grid->rowCount(), kManyRows);
        QCOMPARE(r.find<QLabel>(window, "lblAnzahl")->text(), kManyRowsCounts);

        held.hold();
        r.dialogs.answers.enqueue(IDialogs::Answer::Yes);
        r.click(window, "btnImportieren");
        QCOMPARE(held.seen(), QStringLiteral("Prüfungen werden importiert: 0 von 250 Zeilen"));
        QVERIFY2(r.dialogs.messages().last().startsWith(u"250 Prüfungen importiert (Importstapel "),
                 qPrintable(r.dialogs.messages().join(u'|')));
        QCOMPARE(r.imported(), qint64(kManyRows));
        QCOMPARE(r.column(grid, 1).count(QStringLiteral("bereits importiert")), kManyRows);
        // The main window's list for device 85 grows by all 250 rows, read through the program's
        // connection.
        QCOMPARE(r.listedForDevice85(), listedBefore + kManyRows);
        window->close();
    }

    // "Abbrechen" in the dry run of another file: the window keeps the file,
    // rows and counts it showed and says that nothing was read.
    void cancelledDryRunKeepsTheWindowAsItWas()
    {
        Running r;
        QWidget *window = r.openRunWindow();
        auto *grid = r.find<QTableWidget>(window, "gridZeilen");
        // The states, counts and file label shown before are kept for comparison after the
        // cancelled run.
        const QStringList states = r.column(grid, 1);
        const QString counts = r.find<QLabel>(window, "lblAnzahl")->text();
        const QString file = r.find<QLabel>(window, "lblDatei")->text();
        HeldLongWork held;
        // The hold callback receives the progress window and presses Abbrechen in it.
        held.hold([](QWidget *progress) { TRunningProgram::click(progress, "btnAbbrechen"); });
        r.dialogs.paths.enqueue(r.largePath);
        r.click(window, "btnDatei");
        QCOMPARE(held.seen(), QStringLiteral("Export wird geprüft: 0 von 250 Zeilen"));
        // The shared cancel text is shown, while rows, counts and file label stay as they were.
        QCOMPARE(r.dialogs.messages().last(), kDryRunCancelled);
        QCOMPARE(r.column(grid, 1), states);
        QCOMPARE(r.find<QLabel>(window, "lblAnzahl")->text(), counts);
        QCOMPARE(r.find<QLabel>(window, "lblDatei")->text(), file);

        // A choice whose dry run was stopped is taken back as well.
        auto *instrument = r.find<QComboBox>(window, "cbPruefgeraet");
        // A second instrument is needed to change the choice; chosen == 0 ? 1 : 0 picks an index
        // other than the current one.
        QVERIFY(instrument->count() > 1);
        const int chosen = instrument->currentIndex();
        held.hold([](QWidget *progress) { TRunningProgram::click(progress, "btnAbbrechen"); });
        instrument->setCurrentIndex(chosen == 0 ? 1 : 0);
        // Cancelling that dry run sets the combo box back to the instrument chosen before.
        QCOMPARE(instrument->currentIndex(), chosen);
        QCOMPARE(r.column(grid, 1), states);
        window->close();
    }

    // "Abbrechen" during the import: the one transaction is taken back.
    void cancelledImportWritesNothing()
    {
        Running r;
        // The fingerprint count before the import, used to check that none of the batch's
        // fingerprints remain.
        const qint64 fingerprints = r.scalar(QStringLiteral("SELECT COUNT(*) FROM FINGERABDRUECKE"));
        QWidget *window = r.openRunWindow(r.largePath);
        HeldLongWork held;
        held.hold([](QWidget *progress) { TRunningProgram::click(progress, "btnAbbrechen"); });
        r.dialogs.answers.enqueue(IDialogs::Answer::Yes);
        r.click(window, "btnImportieren");
        QCOMPARE(held.seen(), QStringLiteral("Prüfungen werden importiert: 0 von 250 Zeilen"));
        QCOMPARE(r.dialogs.messages().last(), QStringLiteral("Der Import wurde abgebrochen; es wurde nichts importiert."));
        // Nothing dated from 02.06.2025 on remains, there is no batch row, and there are no new
        // fingerprints.
        QCOMPARE(r.imported(), qint64(0));
        QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM IMPORTSTAPEL")), qint64(0));
        QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM FINGERABDRUECKE")), fingerprints);
        // The window still shows the dry run's counts for the large file.
        QCOMPARE(r.find<QLabel>(r.window(QStringLiteral("frmImportRun")), "lblAnzahl")->text(), kManyRowsCounts);
        window->close();
    }

    // A failure while the import runs shows its text, and nothing of the
    // batch stays: the engine refusing the 150th row after a hundred were
    // written, or an inspection stored meanwhile for a row of the file.
    void failedImportWritesNothing_data()
    {
        QTest::addColumn<QStringList>("meanwhile");
        QTest::addColumn<QString>("message");
        // The trigger refuses the row dated 02.06.2025 09:29, which is row 150 of the file (i =
        // 149), after the rows before it were inserted.
        QTest::newRow("engine refuses a row")
            << QStringList{"CREATE EXCEPTION E_PLATTE_VOLL 'Auf dem Datenträger ist kein Platz mehr.'",
                           "CREATE TRIGGER PRUEFUNGEN_VOLL FOR PRUEFUNGEN BEFORE INSERT AS BEGIN "
                           "IF (NEW.PRUEFDATUM = '2025-06-02 09:29') THEN EXCEPTION E_PLATTE_VOLL; END"}
            << "Auf dem Datenträger ist kein Platz mehr.";
        // Stores an inspection of device 85 at 02.06.2025 07:30, the time of the file's row 31 (i
        // = 30), so the import finds that the data changed since its dry run.
        QTest::newRow("inspection stored meanwhile")
            << QStringList{"INSERT INTO PRUEFUNGEN (ID, PRUEFLINGE_ID, PRUEFDATUM, NEXT_PRUEFDATUM, PRUEFER_ID, PRUEFGERAETE_ID) "
                           "SELECT GEN_ID(SEQ_PRUEFUNGEN, 1), ID, '2025-06-02 07:30', '2026-06-02', "
                           "(SELECT MIN(ID) FROM PRUEFER), (SELECT MIN(ID) FROM PRUEFGERAETE) "
                           "FROM PRUEFLINGE WHERE KUNDEN_ID = 101 AND NUMMER = 85"}
            << "Die Daten haben sich seit der Vorschau geändert. Bitte die Vorschau neu ansehen; es wurde nichts importiert.";
    }
    void failedImportWritesNothing()
    {
        QFETCH(QStringList, meanwhile);
        QFETCH(QString, message);
        Running r;
        const qint64 fingerprints = r.scalar(QStringLiteral("SELECT COUNT(*) FROM FINGERABDRUECKE"));
        QWidget *window = r.openRunWindow(r.largePath);
        TQuery q(&frmDM->Database);
        // The statements run between the dry run and the import, and each is committed so that the
        // import sees it.
        for (const QString &sql : meanwhile) {
            q.setSql(sql);
            q.execQuery();
            frmDM->Transaction.commitRetaining();
        }
        const qint64 before = r.inspections();
        r.dialogs.answers.enqueue(IDialogs::Answer::Yes);
        r.click(window, "btnImportieren");
        const QString shown = r.dialogs.messages().join(u'|');
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QCOMPARE(r.inspections(), before);
        QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM IMPORTSTAPEL")), qint64(0));
        QCOMPARE(r.scalar(QStringLiteral("SELECT COUNT(*) FROM FINGERABDRUECKE")), fingerprints);
        QCOMPARE(r.find<QTableWidget>(window, "gridZeilen")->rowCount(), kManyRows); // the file is still shown
        window->close();
    }

    void profileDialogPreviewFollowsTheForm()
    {
        Running r;
        // Built on the program's database with the main window as parent, the dialog lists the one
        // profile that Running stored.
        TdlgImportProfile dialog(frmDM->Database, frmMain);
        dialog.show();
        auto *list = r.find<QListWidget>(&dialog, "lstProfile");
        QCOMPARE(list->count(), 1);
        QCOMPARE(r.find<QLineEdit>(&dialog, "edName")->text(), QStringLiteral("Beispiel Semikolon (Latin-1)"));
        dialog.setSampleFile(r.exportPath);
        auto *preview = r.find<QTableWidget>(&dialog, "gridVorschau");
        // The sample shows the header row and four data rows, split into the profile's 14 columns.
        QCOMPARE(preview->rowCount(), 5);
        QCOMPARE(preview->columnCount(), 14);
        // Header items give the column number counted from 1 and the field assigned to it.
        QCOMPARE(preview->horizontalHeaderItem(5)->text(), QStringLiteral("6: Schutzleiterwiderstand"));
        QCOMPARE(preview->item(0, 4)->text(), QStringLiteral("Prüfer")); // Latin-1 read as such
        auto *encoding = r.find<QComboBox>(&dialog, "cbZeichensatz");
        // Read as UTF-8, the Latin-1 file is flagged in lblProblem.
        encoding->setCurrentIndex(encoding->findText("UTF-8"));
        QVERIFY(r.find<QLabel>(&dialog, "lblProblem")->text().contains(u"nicht in UTF-8"));
        encoding->setCurrentIndex(encoding->findText("ISO 8859-1"));
        // With a comma as separator, the first cell runs to the first comma: the RPE value "0,08"
        // is cut at its decimal comma, leaving the cell ending in ";0", and the problem label
        // names the decimal sign.
        r.find<QComboBox>(&dialog, "cbTrennzeichen")->setCurrentText(QStringLiteral(","));
        QCOMPARE(preview->item(1, 0)->text(), QStringLiteral("Demo-Kunde;85;03.11.2025;09:15;Demo-Prüfer;0"));
        QVERIFY(r.find<QLabel>(&dialog, "lblProblem")->text().contains(u"Dezimalzeichen"));
        // The semicolon is set again before saving, so the new profile keeps the separator that
        // works.
        r.find<QComboBox>(&dialog, "cbTrennzeichen")->setCurrentText(QStringLiteral(";"));

        r.find<QLineEdit>(&dialog, "edName")->setText(QStringLiteral("Zweites Gerät")); // keyClicks types ASCII only
        // Column 0 leaves the remark unassigned, so the exported profile below has no remark
        // field.
        r.find<QSpinBox>(&dialog, "spSpalte_bemerkung")->setValue(0);
        r.click(&dialog, "btnSichern");
        // The stored names come back as listed, and the saved profile becomes the list's current
        // item.
        QCOMPARE(storedProfileNames(frmDM->Database), QStringList({"Beispiel Semikolon (Latin-1)", "Zweites Gerät"}));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Zweites Gerät"));

        const QString json = r.home.dir.filePath(QStringLiteral("Prüf ordner/zweites.json"));
        // The save path is queued before btnJsonExport to answer the file dialog; the written file
        // is then read back and parsed.
        r.dialogs.paths.enqueue(json);
        r.click(&dialog, "btnJsonExport");
        QFile file(json);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString error;
        const auto back = TImportProfile::fromJsonText(file.readAll(), &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->name, QStringLiteral("Zweites Gerät"));
        QVERIFY(!back->has(ImportField::Remark));
    }
};

VELMORA_APP_TEST_MAIN(TestImportWindows)
#include "tst_importwindows.moc"

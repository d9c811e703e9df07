// Where the program reads its report layouts: the user's edited copy before
// the installed one, the installed one before the one in a build folder, and
// the one built in when no file is found.
#include "ReportProject.h"
#include "ReportProjectFile.h"
#include "TestDatabase.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A layout file whose one report is named after where it lies.
void writeLayout(const QString &path, const QString &reportName)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"({"reports": [{"name": "%1", "bands": []}]})").arg(reportName).toUtf8());
}

} // namespace

class TestReportProjectFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestEnvironment(); }

    void firstFoundWins_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("read");
        QTest::newRow("all three: the user's copy") << QStringList{"user", "installed", "beside"} << "user";
        QTest::newRow("user's copy and build folder") << QStringList{"user", "beside"} << "user";
        QTest::newRow("installed and build folder") << QStringList{"installed", "beside"} << "installed";
        QTest::newRow("only beside the program") << QStringList{"beside"} << "beside";
        QTest::newRow("none: built in") << QStringList{} << "Pruefungen";
    }
    void firstFoundWins()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, read);
        QTemporaryDir root;
        const QString userData = root.filePath("home/.local/share");
        const QString program = root.filePath("usr/bin");
        const QHash<QString, QString> places = {{"user", userData + "/velmora/velmora.rav"},
                                                {"installed", root.filePath("usr/share/velmora/velmora.rav")},
                                                {"beside", program + "/velmora.rav"}};
        for (const QString &place : present)
            writeLayout(places.value(place), place);
        TReportProject project;
        project.open(firstReportProject(reportProjectCandidates(userData, program)));
        QVERIFY(project.selectReport(read));
    }

    // The built-in layouts hold every report the program asks for.
    void builtInHoldsEveryReport()
    {
        const QString builtIn = reportProjectCandidates(QString(), QString()).last();
        TReportProject project;
        project.open(builtIn);
        for (const char *name : {"Pruefungen", "Inventarliste", "Etiketten", "Faelligkeiten"})
            QVERIFY2(project.selectReport(QString::fromLatin1(name)), name);
    }
};

QTEST_MAIN(TestReportProjectFile)
#include "tst_reportprojectfile.moc"

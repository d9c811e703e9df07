// The manual pages say what the programs do: every command, option and exit
// code that "velmora-db --help" names is in velmora-db(1) and the page names
// none that the program does not know, so the two cannot drift apart.
#include "ToolRun.h"
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// The page's text as a reader sees it: "\-" is "-", font changes vanish.
QString manText(const QString &page)
{
    QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/packaging/") + page);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    return text;
}

QSet<QString> matches(const QString &text, const QString &pattern)
{
    QSet<QString> found;
    for (const QRegularExpressionMatch &m : QRegularExpression(pattern).globalMatch(text))
        found.insert(m.captured(1));
    return found;
}

// The part of a page from one section heading to the next.
QString section(const QString &page, const QString &heading)
{
    const qsizetype from = page.indexOf(QStringLiteral(".SH ") + heading);
    const qsizetype to = page.indexOf(QStringLiteral("\n.SH "), from + 1);
    return from < 0 ? QString() : page.mid(from, to < 0 ? -1 : to - from);
}

const QString kCommand = QStringLiteral(R"(velmora-db ([a-z][a-z-]*))");
const QString kOption = QStringLiteral(R"((--[a-z][a-z-]*))");

} // namespace

class TestManPages : public QObject {
    Q_OBJECT
private slots:
    void versions_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("answer");
        QTest::newRow("velmora") << QStringLiteral(VELMORA_PROGRAM) << QStringLiteral("velmora " VELMORA_VERSION "\n");
        QTest::newRow("velmora-db") << QStringLiteral(VELMORA_DB_TOOL) << QStringLiteral("velmora-db " VELMORA_VERSION "\n");
    }
    // Answered without a display and without touching a database.
    void versions()
    {
        QFETCH(QString, program);
        QFETCH(QString, answer);
        const TToolRun r = runTool(program, {"--version"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, answer);
    }

    void velmoraDbPageMatchesHelp_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("pageSection");
        QTest::newRow("commands") << "commands" << kCommand << "BEFEHLE";
        QTest::newRow("options") << "options" << kOption << "";
        QTest::newRow("exit codes") << "exit codes" << QStringLiteral(R"(\n\.B (\d+)\n)") << "RÜCKGABEWERT";
    }
    void velmoraDbPageMatchesHelp()
    {
        QFETCH(QString, what);
        QFETCH(QString, pattern);
        QFETCH(QString, pageSection);
        const TToolRun help = velmoraDb({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.err.isEmpty());
        const QString page = manText(QStringLiteral("velmora-db.1"));
        QVERIFY(!page.isEmpty());
        const QString helpPattern = what == u"exit codes" ? QStringLiteral(R"(\n  (\d+)  )") : pattern;
        const QString helpText = what == u"exit codes" ? help.out.mid(help.out.indexOf(QStringLiteral("Rückgabewerte:"))) : help.out;
        const QSet<QString> inHelp = matches(helpText, helpPattern);
        const QSet<QString> onPage = matches(pageSection.isEmpty() ? page : section(page, pageSection), pattern);
        QVERIFY2(!inHelp.isEmpty(), qPrintable(help.out));
        QVERIFY2((inHelp - onPage).isEmpty(), qPrintable(QStringLiteral("missing on the page: ") + QStringList((inHelp - onPage).values()).join(u' ')));
        QVERIFY2((onPage - inHelp).isEmpty(), qPrintable(QStringLiteral("unknown to --help: ") + QStringList((onPage - inHelp).values()).join(u' ')));
    }

    // The program's page names its options, and the program knows them.
    void velmoraPageMatchesHelp()
    {
        const TToolRun help = runTool(QStringLiteral(VELMORA_PROGRAM), {"--help"});
        QCOMPARE(help.exitCode, 0);
        const QSet<QString> inHelp = matches(help.out, kOption);
        QCOMPARE(matches(section(manText(QStringLiteral("velmora.1")), QStringLiteral("OPTIONEN")), kOption), inHelp);
        QCOMPARE(inHelp, (QSet<QString>{"--version", "--help"}));
    }
};

QTEST_GUILESS_MAIN(TestManPages)
#include "tst_manpages.moc"

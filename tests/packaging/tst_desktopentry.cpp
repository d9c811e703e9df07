// The menu entry and the running program name each other alike: the desktop
// groups the windows under the entry by the class the windows carry
// (StartupWMClass, the application's name on X11) and by the entry's file
// name (the application id on Wayland).
#include "Application.h"
#include <QFile>
#include <QFileInfo>
#include <QtTest>

class TestDesktopEntry : public QObject {
    Q_OBJECT
private slots:
    void entryNamesTheProgram()
    {
        const QString path = QStringLiteral(VELMORA_DESKTOP_FILE);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString windowClass, exec;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("StartupWMClass="))
                windowClass = QString::fromUtf8(line.mid(15));
            if (line.startsWith("Exec="))
                exec = QString::fromUtf8(line.mid(5));
        }
        QCOMPARE(windowClass, QCoreApplication::applicationName());
        QCOMPARE(QFileInfo(path).fileName(), QGuiApplication::desktopFileName() + QStringLiteral(".desktop"));
        QCOMPARE(exec, QStringLiteral("velmora"));
    }
};

int main(int argc, char *argv[])
{
    TApplication app(argc, argv); // the program's own application object
    TestDesktopEntry test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desktopentry.moc"

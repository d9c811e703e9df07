/*
 * Tests the text form of a device label and how it is read back after scanning. `labelPayloadText`
 * writes a `TLabelPayload` as version 2 (`VPP2.D` plus the first eight identity characters, then
 * `.K`, `.G` and `.N` parts) when it has a database identity, and as version 1 with semicolons
 * when it does not. `parseLabelPayload` returns an optional payload, and `mayStartLabelPayload`
 * and `lastLabelPayloadStart` find payloads that are begun or embedded in typed text. The helpers
 * here simulate a scanner and a computer set to different keyboard layouts, and caps lock.
 */
#include "LabelPayload.h"
#include <QHash>
#include <QtTest>

namespace {

// The character each key types, US layout first and German second, for the
// keys where the two differ (unshifted, then with Shift).
constexpr const char16_t *kDifferingKeys[][2] = {
    {u"`", u"^"}, {u"-", u"ß"}, {u"=", u"´"}, {u"[", u"ü"}, {u"]", u"+"}, {u"\\", u"#"}, {u";", u"ö"}, {u"'", u"ä"},
    {u"/", u"-"}, {u"y", u"z"}, {u"z", u"y"}, {u"~", u"°"}, {u"@", u"\""}, {u"#", u"§"}, {u"^", u"&"}, {u"&", u"/"},
    {u"*", u"("}, {u"(", u")"}, {u")", u"="}, {u"_", u"?"}, {u"+", u"`"}, {u"{", u"Ü"}, {u"}", u"*"}, {u"|", u"'"},
    {u":", u"Ö"}, {u"\"", u"Ä"}, {u"<", u";"}, {u">", u":"}, {u"?", u"_"}, {u"Y", u"Z"}, {u"Z", u"Y"},
};

// Names which side has which layout: the scanner first, then the computer.
enum class Layouts { UsScannerOnGerman, GermanScannerOnUs };

// What arrives when a scanner set to one layout types a text into a
// computer set to the other: the scanner presses the keys of its layout.
QString typedThrough(const QString &text, Layouts layouts)
{
    // Maps what the scanner presses to what the computer shows; characters not in the table arrive
    // unchanged.
    QHash<QChar, QChar> arrives;
    for (const auto &key : kDifferingKeys) {
        const QChar us(key[0][0]);
        const QChar german(key[1][0]);
        // For a US scanner on a German computer, `;` arrives as `ö`, so `VPP1;K101` becomes
        // `VPP1öK101`. In the other direction, German `;` arrives as `<`.
        layouts == Layouts::UsScannerOnGerman ? arrives.insert(us, german) : arrives.insert(german, us);
    }
    QString typed;
    for (const QChar c : text)
        typed += arrives.value(c, c);
    return typed;
}

// Caps lock on the computer turns the case of what the scanner types.
QString withCapsLock(const QString &text)
{
    QString turned;
    for (const QChar c : text)
        turned += c.isUpper() ? c.toLower() : c.toUpper();
    return turned;
}

// The two constants differ only in the identity, so one formats as version 2 and the other as
// version 1.
const TLabelPayload kVersion2{101, 1001, QStringLiteral("85"), QStringLiteral("3f9a12c0")};
const TLabelPayload kVersion1{101, 1001, QStringLiteral("85"), QString()};

} // namespace

Q_DECLARE_METATYPE(TLabelPayload)
Q_DECLARE_METATYPE(Layouts)

class TestLabelPayload : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("text");
        QTest::newRow("version 2 with the short identity")
            << "3f9a12c0d4e5f60718293a4b5c6d7e8f" << "VPP2.D3f9a12c0.K101.G1001.N85";
        QTest::newRow("version 1 for a file without identity") << "" << "VPP1;K101;G1001;N85";
    }
    void roundTrip()
    {
        QFETCH(QString, identity);
        QFETCH(QString, text);
        const TLabelPayload payload{101, 1001, QStringLiteral("85"), identity};
        QCOMPARE(labelPayloadText(payload), text);
        const auto parsed = parseLabelPayload(text);
        QVERIFY(parsed);
        QCOMPARE(parsed->customerId, 101);
        QCOMPARE(parsed->deviceId, 1001);
        QCOMPARE(parsed->deviceNumber, QStringLiteral("85"));
        QCOMPARE(parsed->databaseIdentity, identity.left(8));
    }

    void scannedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isPayload");
        // Blanks around the text and lower case are accepted, and the device number may be empty.
        QTest::newRow("with blanks and lower case") << QStringLiteral("  vpp1;k7;g8;n  ") << true;
        // The device number is kept as text, so 18 digits are accepted; an eleven-digit `K` key is
        // rejected.
        QTest::newRow("eighteen digit number") << QStringLiteral("VPP1;K1;G2;N999999999999999999") << true;
        QTest::newRow("version 2 in capitals") << QStringLiteral("VPP2.D3F9A12C0.K1.G2.N3") << true;
        QTest::newRow("plain search text") << QStringLiteral("Bohrmaschine") << false;
        QTest::newRow("version 2 with semicolons") << QStringLiteral("VPP2;K1;G2;N3") << false;
        QTest::newRow("version 2 without database") << QStringLiteral("VPP2.K1.G2.N3") << false;
        // Version 2 needs `.` separators and a `D` part of exactly eight hex digits: seven digits,
        // or a `z`, make the text fail.
        QTest::newRow("version 2, database too short") << QStringLiteral("VPP2.D3f9a12c.K1.G2.N3") << false;
        QTest::newRow("version 2, database not hex") << QStringLiteral("VPP2.D3f9a12cz.K1.G2.N3") << false;
        QTest::newRow("key too large") << QStringLiteral("VPP1;K99999999999;G2;N3") << false;
        QTest::newRow("missing part") << QStringLiteral("VPP1;K1;N3") << false;
        QTest::newRow("fraction as number") << QStringLiteral("VPP1;K1;G2;N3,5") << false;
        // A version 1 text must use one separator throughout, even though `ö` alone is accepted.
        QTest::newRow("separators mixed") << QStringLiteral("VPP1;K1öG2;N3") << false;
        QTest::newRow("product bar code") << QStringLiteral("4006381333931") << false;
    }
    void scannedTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, isPayload);
        QCOMPARE(parseLabelPayload(text).has_value(), isPayload);
    }

    // A scanner and a computer set to different keyboard layouts, with and
    // without caps lock on the computer.
    void readsThroughOtherLayouts_data()
    {
        QTest::addColumn<TLabelPayload>("payload");
        QTest::addColumn<Layouts>("layouts");
        QTest::addColumn<bool>("capsLock");
        QTest::addColumn<bool>("typedUnchanged");
        const struct {
            const char *name;
            TLabelPayload payload;
        } versions[] = {{"version 2", kVersion2}, {"version 1", kVersion1}};
        for (const auto &v : versions) {
            // Version 2 uses only capitals, digits, lower-case hex letters and `.`, and none of
            // these is in the table. Only version 1, with its `;`, changes when typed through
            // another layout.
            const bool unchanged = !v.payload.databaseIdentity.isEmpty(); // version 2 types alike everywhere
            for (const bool caps : {false, true}) {
                const char *capsText = caps ? ", caps lock" : "";
                // Four rows per version: two layout pairs, each with and without caps lock.
                QTest::addRow("%s, US scanner, German computer%s", v.name, capsText)
                    << v.payload << Layouts::UsScannerOnGerman << caps << unchanged;
                QTest::addRow("%s, German scanner, US computer%s", v.name, capsText)
                    << v.payload << Layouts::GermanScannerOnUs << caps << unchanged;
            }
        }
    }
    void readsThroughOtherLayouts()
    {
        QFETCH(TLabelPayload, payload);
        QFETCH(Layouts, layouts);
        QFETCH(bool, capsLock);
        QFETCH(bool, typedUnchanged);
        const QString printed = labelPayloadText(payload);
        QString typed = typedThrough(printed, layouts);
        QCOMPARE(typed == printed, typedUnchanged);
        if (capsLock)
            typed = withCapsLock(typed);
        // Must be accepted as a begun payload too, so the text can be recognised while it is being
        // typed.
        QVERIFY2(mayStartLabelPayload(typed), qPrintable(typed));
        const auto parsed = parseLabelPayload(typed);
        QVERIFY2(parsed, qPrintable(typed));
        QCOMPARE(parsed->customerId, payload.customerId);
        QCOMPARE(parsed->deviceId, payload.deviceId);
        QCOMPARE(parsed->deviceNumber, payload.deviceNumber);
        // The identity must survive caps lock, so hex case is ignored when parsing.
        QCOMPARE(parsed->databaseIdentity, payload.databaseIdentity);
    }

    void payloadStarts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("mayStart");
        QTest::newRow("first letter") << "V" << true;
        QTest::newRow("first letter, small") << "v" << true;
        QTest::newRow("version 2 begun") << "VPP2.D3" << true;
        // `ö` is the semicolon typed by a US scanner on a German computer, so it counts as a
        // version 1 separator.
        QTest::newRow("version 1, ö") << "VPP1ö" << true;
        QTest::newRow("word with V") << "Ve" << false;
        QTest::newRow("other version") << "VPP3" << false;
        // A version 2 prefix with the version 1 separator is rejected at once.
        QTest::newRow("version 2 with semicolon") << "VPP2;" << false;
    }
    void payloadStarts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, mayStart);
        QCOMPARE(mayStartLabelPayload(typed), mayStart);
    }

    void lastStartInText()
    {
        // Returns the index of the last payload start, case-insensitively: `Mikro` is five
        // characters, giving 5, and the first payload is 13 characters, giving 13. It returns -1
        // when no version follows `VPP`.
        QCOMPARE(lastLabelPayloadStart(QStringLiteral("MikroVPP1;K1;G2;N3")), 5);
        QCOMPARE(lastLabelPayloadStart(QStringLiteral("VPP1;K1;G2;N3vpp2.D3f9a12c0.K1.G2.N3")), 13);
        QCOMPARE(lastLabelPayloadStart(QStringLiteral("VPP Elektro")), -1);
    }

    void databaseOfTheLabel_data()
    {
        QTest::addColumn<QString>("labelIdentity");
        QTest::addColumn<bool>("ours");
        QTest::newRow("same database") << "3f9a12c0" << true;
        QTest::newRow("another database") << "3f9a12c1" << false;
        // A version 1 label names no database, so it is taken as matching any database.
        QTest::newRow("version 1 names none") << "" << true;
    }
    void databaseOfTheLabel()
    {
        QFETCH(QString, labelIdentity);
        QFETCH(bool, ours);
        const TLabelPayload payload{101, 1001, QStringLiteral("85"), labelIdentity};
        // The database identity is given in mixed case and at full length, so the match compares
        // only its first eight characters, ignoring case.
        QCOMPARE(labelOfDatabase(payload, QStringLiteral("3F9A12C0d4e5f60718293a4b5c6d7e8f")), ours);
    }
};

QTEST_GUILESS_MAIN(TestLabelPayload)
#include "tst_labelpayload.moc"

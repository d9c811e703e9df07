// Reading exports without a database: profiles and their JSON, the text
// encodings, splitting lines into cells, and reading a cell.
#include "DelimitedText.h"
#include "ImportCells.h"
#include "ImportProfile.h"
#include "MeasuredUnits.h"
#include "TextDecoding.h"
#include "Clock.h"
#include "ExportFiles.h"
#include <QtTest>
#include <cmath>

class TestImportCore : public QObject {
    Q_OBJECT
private slots:
    // Sets a name with umlauts, a key-based customer lookup, a header and one column unit, then
    // round-trips the profile through its JSON text; every setting must come back as set. The
    // separator, the encoding and the decimal comma are the ones passed to profileFor.
    void profileTravelsAsJson()
    {
        TImportProfile p = profileFor({u'\t', false, TextEncoding::Windows1252, false, "\r\n"});
        p.name = QStringLiteral("Prüfgerät Süd");
        p.customerByKey = true;
        p.header = QStringList{"Kunde", "Nr", "Datum"};
        p.units[2] = QStringLiteral("µA");
        QString error;
        const auto back = TImportProfile::fromJsonText(p.toJsonText(), &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->name, p.name);
        QCOMPARE(back->separator, QChar(u'\t'));
        QCOMPARE(back->encoding, TextEncoding::Windows1252);
        QCOMPARE(back->decimalComma, false);
        QCOMPARE(back->customerByKey, true);
        QVERIFY(back->columns == p.columns);
        QCOMPARE(back->header, p.header);
        QCOMPARE(back->unit(2), QStringLiteral("µA"));
        // Column 1 was given no unit here, so the unit read back is the one profileFor gave it.
        QCOMPARE(back->unit(1), QStringLiteral("MOhm"));
    }

    // Each row is a profile text that must be refused, with a fragment its error message has to
    // contain.
    void faultyProfilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // The start shared by most rows: the format marker and a name, left open so that each row
        // can append its own keys.
        const QByteArray head = R"({"format":"velmora-importprofil","name":"X",)";
        QTest::newRow("not json") << QByteArray("{kaputt") << "kein gültiges JSON";
        // Valid JSON without the format marker is not taken as a profile.
        QTest::newRow("other format") << QByteArray(R"({"name":"X"})") << "kein Importprofil";
        // Only the encodings a profile can name are accepted; UTF-16 is refused in the profile
        // itself, even though decodeExport below reads UTF-16 files by their byte-order mark.
        QTest::newRow("encoding") << head + R"("zeichensatz":"UTF-16","spalten":{}})" << "UTF-16";
        // Without a QR-code column, or a customer and a device number, an imported row could not
        // be matched to a device, so the profile is refused.
        QTest::newRow("no device") << head + R"("spalten":{"datum":1,"sichtpruefung":2,"funktionspruefung":3}})"
                                   << "QR-Code oder Kunde und Prüflingsnummer";
        // The same column number given to two fields is refused, naming the column.
        QTest::newRow("column twice") << head + R"("spalten":{"qrcode":1,"datum":1,"sichtpruefung":2,"funktionspruefung":3}})"
                                      << "Spalte 1 ist zweimal vergeben";
        QTest::newRow("unknown column") << head + R"("spalten":{"farbe":1}})" << "„farbe“";
        // A column set that is valid on its own, so that only the unit in the next two rows causes
        // the refusal.
        const QByteArray columns = R"("spalten":{"qrcode":1,"datum":2,"sichtpruefung":3,"funktionspruefung":4})";
        // A unit must belong to the quantity of its column; the message lists the units that would
        // fit.
        QTest::newRow("current in Ohm") << head + R"("einheiten":{"ersatzableitstrom":"Ohm"},)" + columns + "}"
                                        << "Die Einheit „Ohm“ passt nicht zu „Ersatzableitstrom“ (µA, mA, A)";
        // A column that holds no measured value takes no unit at all.
        QTest::newRow("unit of a date") << head + R"("einheiten":{"datum":"mA"},)" + columns + "}" << "nicht für „datum“";
        // A comma as the field separator together with the decimal comma would make cells
        // ambiguous.
        QTest::newRow("comma twice") << head + R"("trennzeichen":",","dezimalkomma":true,"spalten":{"qrcode":1,"datum":2,)"
                                                R"("sichtpruefung":3,"funktionspruefung":4}})"
                                     << "Dezimalzeichen";
    }
    void faultyProfilesAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!TImportProfile::fromJsonText(json, &error));
        // Checks only a fragment of the message, so its wording around the fragment may change.
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // Bytes in the 0x80 to 0x9F range read as the typographic signs in the expected string, and a
    // byte with no sign in that code page becomes U+FFFD.
    void windows1252HasItsOwnSigns()
    {
        const QByteArray bytes("\x80 \x84" "Z\x93 \x96 \x81 \xE4");
        QCOMPARE(decodeWindows1252(bytes), QStringLiteral("€ „Z“ – \uFFFD ä"));
        // A profile set to ISO 8859-1 is read exactly like Windows-1252, so dashes and quotes
        // written by Windows programs do not turn into control characters.
        QCOMPARE(decodeExport(bytes, TextEncoding::Latin1).text, decodeWindows1252(bytes));
    }

    // What an export's bytes read as under an 8-bit or a UTF-8 profile;
    // text empty: refused with the message.
    void encodingsAreReadOrRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString gehaeuse = QStringLiteral("Gehäuse – „neu“");
        // WriteBom puts a byte-order mark in front; the first two rows rely on that mark to be
        // recognised whatever the profile says.
        QStringEncoder little(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QStringEncoder big(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16 LE under ISO 8859-1") << QByteArray(little.encode(gehaeuse)) << TextEncoding::Latin1 << gehaeuse << "";
        QTest::newRow("UTF-16 BE under UTF-8") << QByteArray(big.encode(gehaeuse)) << TextEncoding::Utf8 << gehaeuse << "";
        // A UTF-8 mark under an 8-bit profile is refused with a hint, not read as three stray
        // characters.
        QTest::newRow("UTF-8 with BOM under ISO 8859-1")
            << QByteArray("\xEF\xBB\xBF") + gehaeuse.toUtf8() << TextEncoding::Latin1 << "" << "in UTF-8 geschrieben";
        // UTF-8 without a mark is still recognised from its byte sequences and refused under an
        // 8-bit profile, because reading it that way would silently garble every umlaut.
        QTest::newRow("UTF-8 under Windows-1252") << gehaeuse.toUtf8() << TextEncoding::Windows1252 << ""
                                                  << "Im Profil den Zeichensatz UTF-8 wählen";
        // Text written as Windows-1252, dashes and quotes included, reads back unchanged under ISO
        // 8859-1.
        QTest::newRow("Windows dashes under ISO 8859-1")
            << encodeWindows1252(gehaeuse) << TextEncoding::Latin1 << gehaeuse << "";
        QTest::newRow("plain ASCII under ISO 8859-1") << QByteArray("Kabel;0,1") << TextEncoding::Latin1 << "Kabel;0,1" << "";
    }
    void encodingsAreReadOrRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const TDecodedText decoded = decodeExport(bytes, encoding);
        QCOMPARE(decoded.text, text);
        // An empty message means the decoding must report no error at all; otherwise the error has
        // to contain the message.
        QVERIFY2(message.isEmpty() ? decoded.error.isEmpty() : decoded.error.contains(message), qPrintable(decoded.error));
    }

    void utf8IsCheckedAndItsMarkSkipped()
    {
        // The UTF-8 mark is dropped from the text, so it cannot end up in the first cell.
        QCOMPARE(decodeExport("\xEF\xBB\xBFK\xC3\xBC" "che", TextEncoding::Utf8).text, QStringLiteral("Küche"));
        // Byte 0xFC on its own is not valid UTF-8, so the whole file is refused with empty text
        // rather than being read with replacement characters.
        const TDecodedText latin = decodeExport("K\xFC" "che", TextEncoding::Utf8);
        QVERIFY(latin.text.isEmpty());
        QVERIFY(latin.error.contains(u"nicht in UTF-8"));
    }

    void emptyAndBinaryFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "Die Datei ist leer.";
        // Lines holding only line ends and blanks count as an empty file.
        QTest::newRow("blank lines") << QByteArray("\r\n \n") << "Die Datei ist leer.";
        // The length 9 is given explicitly because the literal contains NUL bytes, and building
        // from a plain char pointer would stop at the first one.
        QTest::newRow("nul byte") << QByteArray("PK\x03\x04\x00\x00" "abc", 9) << "Binärdaten";
    }
    void emptyAndBinaryFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QVERIFY(decodeExport(bytes, TextEncoding::Utf8).error.contains(message));
    }

    void linesSplitInEveryDialect()
    {
        // One text covers every dialect: a quoted separator, doubled quotes giving one quote, a
        // line break inside quotes, and records ended by CRLF, LF and a lone CR; the empty last
        // line yields no record.
        const TSplitText split = splitDelimited(QStringLiteral("a;\"b;1\";c\r\nd;\"e \"\"x\"\"\nf\";g\rh;i;j\n\n"), u';', u'"');
        QCOMPARE(split.records.size(), 3);
        QCOMPARE(split.records[0].cells, QStringList({"a", "b;1", "c"}));
        QCOMPARE(split.records[1].cells, QStringList({"d", "e \"x\"\nf", "g"}));
        QCOMPARE(split.records[1].line, 2);
        QCOMPARE(split.records[2].line, 4);
        QVERIFY(!split.endsWithoutLineEnd);
        QVERIFY(!split.endsInsideQuotes);
        // Ends without a line end and inside an open quote; both are flagged, and the unfinished
        // record is still returned as the second one.
        const TSplitText cut = splitDelimited(QStringLiteral("a\tb\nc\t\"d"), u'\t', u'"');
        QVERIFY(cut.endsWithoutLineEnd);
        QVERIFY(cut.endsInsideQuotes);
        QCOMPARE(cut.records.size(), 2);
    }

    // A resistance column in Ohm whose instrument reaches 19,99 Ohm.
    void measuredValuesAreNeverGuessed_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("value"); // plain, or empty when refused or empty
        QTest::addColumn<ValueBound>("bound");
        QTest::addColumn<QString>("message");
        const auto exact = ValueBound::Exact;
        // Comma profile: 0,12 reads as 0.12; values are compared as plain text, so no
        // floating-point rounding enters the check.
        QTest::newRow("comma") << "0,12" << true << "0.12" << exact << "";
        QTest::newRow("point") << " 19.99 " << false << "19.99" << exact << "";
        QTest::newRow("whole") << "2" << true << "2" << exact << "";
        QTest::newRow("empty") << "" << true << "" << exact << "";
        // A dash, several dashes and n.g. are placeholders for no measurement: no value and no
        // error, like an empty cell.
        QTest::newRow("dash") << "-" << true << "" << exact << "";
        QTest::newRow("dashes") << "---" << true << "" << exact << "";
        QTest::newRow("n.g.") << "n.g." << true << "" << exact << "";
        QTest::newRow("ohm sign") << "0,12 Ω" << true << "0.12" << exact << "";
        QTest::newRow("Ohm glued") << "0.08Ohm" << false << "0.08" << exact << "";
        // A prefixed unit is converted to the column's Ohm: 80 mΩ gives 0.08.
        QTest::newRow("milliohm") << "80 mΩ" << true << "0.08" << exact << "";
        // A prefix without its unit sign still scales: 1,5k gives 1500.
        QTest::newRow("prefix alone") << "1,5k" << true << "1500" << exact << "";
        // A leading > or < marks a value beyond the instrument's range; the figure is kept and the
        // bound records the side.
        QTest::newRow("over range") << ">19,99" << true << "19.99" << ValueBound::Above << "";
        QTest::newRow("over range with unit") << "> 19.99 Ω" << false << "19.99" << ValueBound::Above << "";
        QTest::newRow("under range") << "<0,01" << true << "0.01" << ValueBound::Below << "";
        // OL carries no figure, so the range end given for the column, 19.99, becomes the value,
        // bounded above.
        QTest::newRow("OL") << "OL" << true << "19.99" << ValueBound::Above << "";
        // A unit of another quantity is refused instead of being dropped; the message names it.
        QTest::newRow("current unit") << "0.12mA" << false << "" << exact << "Einheit „mA“";
        QTest::newRow("unknown unit") << "0,12 V" << true << "" << exact << "Einheit „V“";
        // Under a comma profile a point is not taken as the decimal sign, so 0.12 is refused
        // rather than guessed at.
        QTest::newRow("other sign") << "0.12" << true << "" << exact << "Dezimalzeichen";
        // Thousands grouping is refused, because 1.234,5 could mean two different numbers.
        QTest::newRow("grouping") << "1.234,5" << true << "" << exact << "keine Zahl";
        // A minus with digits is a negative value, which is refused; a bare dash is a placeholder.
        QTest::newRow("negative") << "-0,1" << true << "" << exact << "negativ";
        QTest::newRow("text") << "kaputt" << true << "" << exact << "keine Zahl";
        // Only one bound sign is allowed before the number.
        QTest::newRow("two signs") << "<>1" << true << "" << exact << "keine Zahl";
    }
    void measuredValuesAreNeverGuessed()
    {
        QFETCH(QString, cell);
        QFETCH(bool, comma);
        QFETCH(QString, value);
        QFETCH(ValueBound, bound);
        QFETCH(QString, message);
        // The braces give the decimal comma, the column's unit, the stored unit and the range end,
        // in the order the other tests use them as well.
        const TCellNumber n = parseMeasuredValue(cell, {comma, QStringLiteral("Ohm"), QStringLiteral("Ohm"), QStringLiteral("19.99")},
                                                 QStringLiteral("Schutzleiterwiderstand"));
        // An absent value is compared as an empty string, which matches the empty expected value
        // of refused and placeholder rows.
        QCOMPARE(n.value ? n.value->toPlainString() : QString(), value);
        QCOMPARE(n.bound, bound);
        if (message.isEmpty()) {
            QVERIFY2(n.error.isEmpty(), qPrintable(n.error));
        } else {
            QVERIFY2(n.error.contains(message), qPrintable(n.error));
            // Every error starts with the column name and the trimmed cell in German quotes, so an
            // import log shows which cell was refused.
            QVERIFY(n.error.startsWith(QStringLiteral("Schutzleiterwiderstand: „%1“").arg(cell.trimmed())));
        }
    }

    void overRangeWithoutItsEndIsRefused()
    {
        // OL with no range end configured has no figure to stand for, so no value is made up.
        const TCellNumber n = parseMeasuredValue(QStringLiteral("OL"), {true, QStringLiteral("MOhm"), QStringLiteral("MOhm"), {}},
                                                 QStringLiteral("Isolationsprüfung"));
        QVERIFY(!n.value);
        QVERIFY2(n.error.contains(u"kein Ende des Messbereichs"), qPrintable(n.error));
    }

    // Only a range end that lies on one side of the limit decides.
    void rangeEndsDecideOnlyBeyondTheLimit_data()
    {
        QTest::addColumn<LimitKind>("kind");
        QTest::addColumn<ValueBound>("bound");
        QTest::addColumn<double>("figure");
        QTest::addColumn<int>("passed"); // 1, 0, -1 undecided
        // Above 299 against a minimum of 1: the true value is certainly over 1, so it passes.
        QTest::newRow("insulation above 299, minimum 1") << LimitKind::Minimum << ValueBound::Above << 299.0 << 1;
        // Above 0,5 says nothing about whether the value reaches 1, so there is no verdict.
        QTest::newRow("insulation above 0,5, minimum 1") << LimitKind::Minimum << ValueBound::Above << 0.5 << -1;
        // Below 0,5 is certainly under the minimum of 1, so it fails.
        QTest::newRow("insulation below 0,5, minimum 1") << LimitKind::Minimum << ValueBound::Below << 0.5 << 0;
        QTest::newRow("current below 0,01, maximum 1") << LimitKind::Maximum << ValueBound::Below << 0.01 << 1;
        // Below 2 may lie on either side of a maximum of 1, so there is no verdict.
        QTest::newRow("current below 2, maximum 1") << LimitKind::Maximum << ValueBound::Below << 2.0 << -1;
        QTest::newRow("resistance above 19,99, maximum 1") << LimitKind::Maximum << ValueBound::Above << 19.99 << 0;
        // Above exactly the maximum means the value exceeds it, so it fails even though the figure
        // equals the limit.
        QTest::newRow("resistance above the limit itself") << LimitKind::Maximum << ValueBound::Above << 1.0 << 0;
    }
    void rangeEndsDecideOnlyBeyondTheLimit()
    {
        QFETCH(LimitKind, kind);
        QFETCH(ValueBound, bound);
        QFETCH(double, figure);
        QFETCH(int, passed);
        const auto verdict = boundedPasses(kind, bound, figure, 1.0);
        // An empty optional, meaning undecided, maps to -1 to match the data column.
        QCOMPARE(verdict ? int(*verdict) : -1, passed);
    }

    // A column in another unit than the stored one is converted exactly,
    // by moving the decimal point: 450 µA are 0,45 mA, not 450 mA.
    void valuesAreConvertedToTheStoredUnit_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("value");
        QTest::newRow("µA as mA") << "450" << "µA" << "mA" << "0.45";
        QTest::newRow("uA spelled with u") << "3,5" << "uA" << "mA" << "0.0035";
        // 0,26 µA is 0.00026 mA; the stored value is rounded to four places, giving 0.0003.
        QTest::newRow("small µA rounded to four places") << "0,26" << "µA" << "mA" << "0.0003";
        QTest::newRow("A as mA") << "0,0021" << "A" << "mA" << "2.1";
        QTest::newRow("mOhm as Ohm") << "80" << "mOhm" << "Ohm" << "0.08";
        QTest::newRow("kOhm as MOhm") << "2500" << "kOhm" << "MOhm" << "2.5";
        QTest::newRow("GΩ as MOhm") << "1,2" << "GΩ" << "MOhm" << "1200";
        // A column already in the stored unit is taken as it is.
        QTest::newRow("stored unit") << "0,3" << "Ohm" << "Ohm" << "0.3";
    }
    void valuesAreConvertedToTheStoredUnit()
    {
        QFETCH(QString, cell);
        QFETCH(QString, unit);
        QFETCH(QString, stored);
        QFETCH(QString, value);
        const TCellNumber n = parseMeasuredValue(cell, {true, unit, stored, {}}, QStringLiteral("Ersatzableitstrom"));
        QVERIFY2(n.error.isEmpty(), qPrintable(n.error));
        QCOMPARE(n.value->toPlainString(), value);
        // exact holds the unrounded figure: the cell scaled by ten to the difference of the unit
        // powers; for 450 µA in mA that difference is minus 3, so 450 × 10^-3 = 0.45.
        QCOMPARE(n.exact, QString(cell).replace(u',', u'.').toDouble() * std::pow(10.0, unitNamed(unit)->power - unitNamed(stored)->power));
    }

    void checksReadAsInstrumentsWriteThem_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("passed"); // 1, 0, -1 empty, -2 refused
        // German and English spellings that instruments write for a pass, 1 included.
        for (const char *yes : {"bestanden", "i.O.", "OK", "ja", "1", "PASS"})
            QTest::newRow(yes) << QString::fromUtf8(yes) << 1;
        for (const char *no : {"nicht bestanden", "n.i.O.", "Fehler", "nein", "0", "FAIL"})
            QTest::newRow(no) << QString::fromUtf8(no) << 0;
        // An empty cell gives no verdict and no error; any unknown word is refused.
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("maybe") << "vielleicht" << -2;
    }
    void checksReadAsInstrumentsWriteThem()
    {
        QFETCH(QString, cell);
        QFETCH(int, passed);
        const TCellCheck c = parseCheck(cell, QStringLiteral("Sichtprüfung"));
        // Folds the result into one int: the verdict, -1 for empty without error, -2 for a
        // refusal.
        QCOMPARE(c.passed ? int(*c.passed) : c.error.isEmpty() ? -1 : -2, passed);
    }

    void datesFollowTheProfile_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time"); // "-" for no time column
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<bool>("missing");
        const QDateTime t(QDate(2025, 11, 3), QTime(9, 15));
        QTest::newRow("two columns") << "03.11.2025" << "09:15" << "HH:mm" << t << false;
        QTest::newRow("one column") << "03.11.2025 09:15" << "-" << "HH:mm" << t << false;
        // With no time column and an empty time format, the date alone gives midnight.
        QTest::newRow("date only") << "03.11.2025" << "-" << "" << QDateTime(QDate(2025, 11, 3), QTime(0, 0)) << false;
        // An empty date, or an empty time where a time column exists, is reported as missing.
        QTest::newRow("no date") << "" << "09:15" << "HH:mm" << QDateTime() << true;
        QTest::newRow("no time") << "03.11.2025" << "" << "HH:mm" << QDateTime() << true;
        // A date in another format is an error, not a missing value.
        QTest::newRow("wrong format") << "2025-11-03" << "09:15" << "HH:mm" << QDateTime() << false;
        // A day that does not exist is refused instead of being moved into the next month.
        QTest::newRow("no such day") << "31.02.2025" << "09:15" << "HH:mm" << QDateTime() << false;
    }
    void datesFollowTheProfile()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, timeFormat);
        QFETCH(QDateTime, expected);
        QFETCH(bool, missing);
        const TCellDateTime d = parseDateTime(date, time == u"-" ? std::nullopt : std::optional<QString>(time),
                                              QStringLiteral("dd.MM.yyyy"), timeFormat);
        QCOMPARE(d.value, expected);
        QCOMPARE(d.missing, missing);
        // Every row without a valid result, missing ones included, must carry an error; only a
        // valid result has none.
        QCOMPARE(d.error.isEmpty(), expected.isValid());
    }

    void twoDigitYearsAreNearestToday_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("expected");
        // A two-digit year takes the century that puts the date nearest to today.
        QTest::newRow("this year") << "04.12.26" << QDate(2026, 12, 12) << QDate(2026, 12, 4);
        // Two days after New Year, 25 means the year just past, not a century ahead.
        QTest::newRow("last year") << "30.12.25" << QDate(2026, 1, 2) << QDate(2025, 12, 30);
        // Across a century turn, 99 means the year just ended.
        QTest::newRow("century turn") << "28.12.99" << QDate(2100, 1, 3) << QDate(2099, 12, 28);
        // 1980 lies 46 years back and 2080 lies 54 years ahead, so the past one is nearer.
        QTest::newRow("far back") << "01.06.80" << QDate(2026, 12, 12) << QDate(1980, 6, 1);
    }
    void twoDigitYearsAreNearestToday()
    {
        QFETCH(QString, date);
        QFETCH(QDate, today);
        QFETCH(QDate, expected);
        // Pins the program's clock so that today is the row's date for the parse.
        TClock::setFixedNow(QDateTime(today, QTime(12, 0)));
        const TCellDateTime d = parseDateTime(date, QStringLiteral("09:15"), QStringLiteral("dd.MM.yy"), QStringLiteral("HH:mm"));
        // The clock is released before the comparison, because a failing QCOMPARE returns at once
        // and would leave it pinned for later tests.
        TClock::setFixedNow({});
        QCOMPARE(d.value, QDateTime(expected, QTime(9, 15)));
    }
};

QTEST_GUILESS_MAIN(TestImportCore)
#include "tst_importcore.moc"

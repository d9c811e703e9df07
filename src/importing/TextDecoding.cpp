#include "TextDecoding.h"
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace {

constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Control bytes other than tab, line feed, carriage return and form feed do
// not occur in a text export; a NUL byte never does.
bool looksBinary(const QByteArray &bytes)
{
    qsizetype controls = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return true;
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f')
            ++controls;
    }
    return controls > 0 && controls * 100 >= bytes.size();
}

// "Unicode-Text" as Windows programs save it: UTF-16 behind its byte order
// mark, which says the byte order.
std::optional<TDecodedText> decodeUtf16(const QByteArray &bytes)
{
    const bool little = bytes.startsWith("\xFF\xFE");
    if (!little && !bytes.startsWith("\xFE\xFF"))
        return std::nullopt;
    QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter) || text.contains(QChar(u'\0')))
        return TDecodedText{{}, QStringLiteral("Die Datei ist als UTF-16 gekennzeichnet, enthält aber Binärdaten.")};
    if (text.trimmed().isEmpty())
        return TDecodedText{{}, QStringLiteral("Die Datei ist leer.")};
    return TDecodedText{text, {}};
}

// UTF-8 read as an 8-bit code would be stored as "GehÃ¤use": a byte order
// mark, or letters of several bytes that read as valid UTF-8, betray it.
bool isUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    const bool onlyAscii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (onlyAscii)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && !text.contains(QChar::ReplacementCharacter);
}

} // namespace

QString decodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = b >= 0x80 && b <= 0x9F ? QChar(kWindows1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

TDecodedText decodeExport(const QByteArray &bytes, TextEncoding encoding)
{
    if (bytes.trimmed().isEmpty())
        return {{}, QStringLiteral("Die Datei ist leer.")};
    if (auto utf16 = decodeUtf16(bytes))
        return *utf16;
    if (looksBinary(bytes))
        return {{}, QStringLiteral("Die Datei enthält Binärdaten und ist kein Textexport eines Messgeräts.")};
    if (encoding != TextEncoding::Utf8) {
        if (isUtf8(bytes))
            return {{},
                    QStringLiteral("Die Datei ist in UTF-8 geschrieben, das Profil erwartet %1; ihre Umlaute würden verfälscht "
                                   "gespeichert. Im Profil den Zeichensatz UTF-8 wählen.")
                        .arg(encodingName(encoding))};
        // The signs Windows writes at 0x80-0x9F (dashes, quotes) are no
        // control characters in any export labelled ISO 8859-1.
        return {decodeWindows1252(bytes), {}};
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
        return {{},
                QStringLiteral("Die Datei ist nicht in UTF-8 geschrieben. Im Profil einen anderen Zeichensatz wählen "
                               "(ISO 8859-1 oder Windows-1252).")};
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return {text, {}};
}

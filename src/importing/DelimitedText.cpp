/*
 * Splits decoded export text into records and cells in a single pass that tracks quoting and the
 * current file line. The leading lines of a text are cut off separately, as plain lines whose
 * quotes are ignored.
 */
#include "DelimitedText.h"

namespace {

// A record whose cells are all whitespace counts as blank, e.g. a line of only separators such as
// ";;".
bool isBlank(const TTextRecord &record)
{
    for (const QString &cell : record.cells)
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

TSplitText splitDelimited(const QString &text, QChar separator, QChar quote, int firstLine)
{
    TSplitText result;
    TTextRecord record{firstLine, {}};
    QString cell;
    bool quoted = false;
    bool recordOpen = false;
    int line = firstLine;
    // Closes the cell in progress and files the record as data or as a blank line. record.line was
    // set when the record began; the next record starts at line, which the caller has already
    // moved past the line end.
    const auto endRecord = [&] {
        record.cells << cell;
        if (!isBlank(record))
            result.records << record;
        else
            result.blankLines << record.line;
        record = TTextRecord{line, {}};
        cell.clear();
        recordOpen = false;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == quote) {
                if (i + 1 < size && text.at(i + 1) == quote) {
                    cell += quote;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A line end inside quotes still advances the line count, so the next record gets
                // its true file line; CR LF counts once, at the LF.
                if (c == u'\n' || (c == u'\r' && !(i + 1 < size && text.at(i + 1) == u'\n')))
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            ++line;
            endRecord();
            continue;
        }
        recordOpen = true;
        // A quote opens quoting only at the start of a cell, after whitespace at most, and that
        // whitespace is dropped; a quote in the middle of a cell stays as text.
        if (c == quote && cell.trimmed().isEmpty()) {
            cell.clear();
            quoted = true;
        } else if (c == separator) {
            record.cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    result.endsInsideQuotes = quoted;
    // Text ending without a line end still yields its last record, and the result marks that it
    // was cut off.
    if (recordOpen || quoted) {
        result.endsWithoutLineEnd = true;
        endRecord();
    }
    return result;
}

TLeadingLines leadingLines(const QString &text, int count)
{
    TLeadingLines result;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (result.lines.size() < count && start < size) {
        qsizetype end = start;
        while (end < size && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        result.lines << text.mid(start, end - start);
        if (end < size && text.at(end) == u'\r' && end + 1 < size && text.at(end + 1) == u'\n')
            ++end;
        // rest points past the line end, or at size when the text ran out; e.g. "a\r\nb" with
        // count 1 gives lines ["a"] and rest 3.
        start = end < size ? end + 1 : end;
    }
    result.rest = start;
    return result;
}

/*
 * Writes a list of keys as sorted, comma-separated runs, and reads such a text back into inclusive
 * ranges.
 */
#include "KeyRanges.h"
#include <algorithm>

QString keyRangesText(QList<int> keys)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QString text;
    for (qsizetype i = 0; i < keys.size();) {
        qsizetype last = i;
        // The run grows while the keys are consecutive: 1,2,3,5 gives "1-3,5". A run of one key is
        // written without a dash.
        while (last + 1 < keys.size() && keys[last + 1] == keys[last] + 1)
            ++last;
        if (!text.isEmpty())
            text += u',';
        text += QString::number(keys[i]);
        if (last > i)
            text += u'-' + QString::number(keys[last]);
        i = last + 1;
    }
    return text;
}

std::optional<std::vector<KeyRange>> keyRangesOf(QStringView text)
{
    std::vector<KeyRange> ranges;
    if (text.isEmpty())
        return ranges;
    for (const QStringView part : text.split(u',')) {
        const qsizetype dash = part.indexOf(u'-');
        bool fromOk = false;
        bool toOk = true;
        const int from = (dash < 0 ? part : part.left(dash)).toInt(&fromOk);
        const int to = dash < 0 ? from : part.mid(dash + 1).toInt(&toOk);
        // Fails on a part that is not a number, on a dash with nothing after it, and on from > to.
        // An empty text was already answered above with an empty list rather than none.
        if (!fromOk || !toOk || to < from)
            return std::nullopt;
        ranges.emplace_back(from, to);
    }
    return ranges;
}

/*
 * Checks that a settings record's range values fit a model: rangeKeys lists the fifteen keys,
 * holds tests one value, and firstRefusedKey walks the keys in list order.
 */
#include "settings/ModelLimits.h"

#include <QRegularExpression>

namespace ModelLimits {

const QStringList &rangeKeys()
{
    static const QStringList keys = {
        QStringLiteral("minHeat"),    QStringLiteral("defHeat"),      QStringLiteral("maxHeat"),
        QStringLiteral("minSpeed"),   QStringLiteral("defSpeed"),     QStringLiteral("maxSpeed"),
        QStringLiteral("minGap"),     QStringLiteral("defGap"),       QStringLiteral("maxGap"),
        QStringLiteral("minBarOff"),  QStringLiteral("defBarOff"),    QStringLiteral("maxBarOff"),
        QStringLiteral("minBlackMark"), QStringLiteral("defBlackMark"), QStringLiteral("maxBlackMark"),
    };
    return keys;
}

bool holds(const QString &key, const QString &text)
{
    // An optional minus, one to four digits and up to six decimals; "12.5" passes, while "+3",
    // "1e3" and "12345" fail. The pattern lets 9999 through, so the kLowest to kHighest test still
    // refuses "1500".
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,4}(\\.[0-9]{1,6})?$"));
    if (text.isEmpty())
        return key.startsWith(QLatin1String("def"), Qt::CaseInsensitive);
    if (!number.match(text).hasMatch())
        return false;
    const double value = text.toDouble();
    return value >= kLowest && value <= kHighest;
}

QString firstRefusedKey(const SettingsRecord &record)
{
    for (const QString &key : rangeKeys()) {
        // Keys the record lacks are skipped, not refused.
        if (record.hasKey(key) && !holds(key, record.text(key)))
            return key;
    }
    return {};
}

} // namespace ModelLimits

/*
 * Fills the device-option markers of a PPD template from a settings record. A "@!!" marker is
 * replaced by a whole option group, or by nothing when the record lacks that feature, and only
 * then are the "@!" markers inside that group filled, so a group must be inserted before its inner
 * markers are replaced. fillDeviceOptions and fillDeviceOptionsTail each run a fixed sequence of
 * these replacements on the same document.
 */
#include "settings/PPDSteps.h"

#include "settings/UtilityMod.h"

#include <QStringList>

using UtilityMod::eol;
using UtilityMod::spe;

namespace PPDSteps {
namespace {

// spe written twice, so each choice carries an empty value between two spe marks.
QString emptyValue()
{
    return spe + spe;
}

// A key counts as on only when its text is exactly "1"; any other text counts as off.
bool isOne(const SettingsRecord &r, const char *key)
{
    return r.text(QLatin1String(key)) == QLatin1String("1");
}

// Lines that each end with the line end, the last one included.
QString closedLines(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines)
        out += line + eol;
    return out;
}

// Without a cutter the marker is removed; otherwise the group is inserted first so its @!DEFCUT
// and @!DEFCUTOPT markers exist to be filled.
void fillCutter(QString &doc, const SettingsRecord &r)
{
    if (!isOne(r, "cutter")) {
        replaceMarker(doc, QStringLiteral("@!!CUTTER"), QString());
        return;
    }
    const QStringList group{
        QStringLiteral("*OpenUI *tvCutEvery/Left Margin Adjust: PickOne"),
        QStringLiteral("*OrderDependency: 20 AnySetup *tvCutEveryCopies"),
        QStringLiteral("*DefaulttvCutEvery: @!DEFCUT"),
        QLatin1String("*tvCutEvery 0/Off: ") + emptyValue(),
        QLatin1String("@!DEFCUTOPT*tvCutEvery 999/End of Job: ") + emptyValue(),
        QStringLiteral("*CloseUI: *tvCutEvery"),
        QString(),
        QLatin1String("*CustomtvCutEvery True: ") + emptyValue(),
        QStringLiteral("*ParamCustomtvCutEvery Text: 1 string 1 10"),
    };
    replaceMarker(doc, QStringLiteral("@!!CUTTER"), group.join(eol));
    // A defCutter of 0 or 999 matches the fixed Off and End of Job choices, so no choice is added.
    // Any other value, e.g. 5, adds a "*tvCutEvery @!DEFCUT/Default" line just before End of Job,
    // whose marker the last step turns into "5" together with the default line's.
    const qint32 every = r.integer(QStringLiteral("defCutter"));
    // "@!DEFCUT" begins "@!DEFCUTOPT", so the longer marker goes first.
    replaceMarker(doc, QStringLiteral("@!DEFCUTOPT"),
                  every != 0 && every != 999 ? QLatin1String("*tvCutEvery @!DEFCUT/Default: ") + emptyValue() + eol
                                             : QString());
    replaceMarker(doc, QStringLiteral("@!DEFCUT"), r.text(QStringLiteral("defCutter")));
}

void fillPeelerRewinder(QString &doc, const SettingsRecord &r)
{
    // The group is written when either flag is on. Tear (0) is always offered; Peeler (1) and
    // Rewinder (2) appear only when their own flag is "1".
    if (!isOne(r, "rewinder") && !isOne(r, "peeler")) {
        replaceMarker(doc, QStringLiteral("@!!REWINDER"), QString());
        return;
    }
    QStringList group{
        QStringLiteral("*OpenUI *tvPeelRew/Peeler Actions: PickOne"),
        QStringLiteral("*OrderDependency: 20 AnySetup *tvPeelRew"),
        QStringLiteral("*DefaulttvPeelRew: @!DEFREW"),
        QLatin1String("*tvPeelRew 0/Tear: ") + emptyValue(),
    };
    if (isOne(r, "peeler"))
        group << QLatin1String("*tvPeelRew 1/Peeler: ") + emptyValue();
    if (isOne(r, "rewinder"))
        group << QLatin1String("*tvPeelRew 2/Rewinder: ") + emptyValue();
    group << QStringLiteral("*CloseUI: *tvPeelRew");
    replaceMarker(doc, QStringLiteral("@!!REWINDER"), group.join(eol));
    replaceMarker(doc, QStringLiteral("@!DEFREW"), r.text(QStringLiteral("defPeelRew")));
}

// Unlike the cutter and peeler groups, the reverse group is written for every record.
void fillReverse(QString &doc, const SettingsRecord &r)
{
    QStringList group{
        QStringLiteral("*OpenUI *tvRev/Printer Reverse: PickOne"),
        QStringLiteral("*OrderDependency: 20 AnySetup *tvRev"),
        QStringLiteral("*DefaulttvRev: @!DEFREV"),
    };
    // Language Z, in either case, gets choices 0, 1, 2, then 10 to 100 in steps of ten and 1000;
    // any other language gets only 0 and 1.
    if (r.text(QStringLiteral("Language")).compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0) {
        // "No Reverse" is the first row the advanced settings offer for this language too.
        group << QLatin1String("*tvRev 0/No Reverse: ") + emptyValue();
        group << QLatin1String("*tvRev 1/Default: ") + emptyValue();
        group << QLatin1String("*tvRev 2/0 percent after print: ") + emptyValue();
        for (int percent = 10; percent <= 100; percent += 10) {
            const QString n = QString::number(percent);
            group << QLatin1String("*tvRev ") + n + u'/' + n + QLatin1String(" percent after print: ") + emptyValue();
        }
        group << QLatin1String("*tvRev 1000/Ignore Reverse: ") + emptyValue();
    } else {
        group << QLatin1String("*tvRev 0/No Reverse: ") + emptyValue();
        group << QLatin1String("*tvRev 1/Reverse at end of label: ") + emptyValue();
    }
    group << QStringLiteral("*CloseUI: *tvRev") << QString()
          << QLatin1String("*CustomtvRev True: ") + emptyValue()
          << QStringLiteral("*ParamCustomtvRev Text: 1 string 1 10");
    replaceMarker(doc, QStringLiteral("@!!REVERSE"), group.join(eol));
    replaceMarker(doc, QStringLiteral("@!DEFREV"), r.text(QStringLiteral("defReverse")));
}

} // namespace

// Cutter, peeler/rewinder and reverse are filled first; @!!PEELER is then removed outright, the
// peeler choice being carried by the peeler/rewinder group.
void fillDeviceOptions(QString &doc, const SettingsRecord &r)
{
    fillCutter(doc, r);
    fillPeelerRewinder(doc, r);
    fillReverse(doc, r);
    replaceMarker(doc, QStringLiteral("@!!PEELER"), QString());
    const QString slowPage = QStringLiteral("slowPage");
    // A record without slowPage writes "0"; a record with the key writes its text, even an empty
    // one.
    replaceMarker(doc, QStringLiteral("@!SLOWPAGE"), r.hasKey(slowPage) ? r.text(slowPage) : QStringLiteral("0"));
    replaceMarker(doc, QStringLiteral("@!pOff"), r.text(QStringLiteral("printOff")));
    replaceMarker(doc, QStringLiteral("@!pDitherMode"), r.text(QStringLiteral("dithermode")));
}

// RawOut and isShared are read with flag(), not with the exact "1" test of isOne.
void fillDeviceOptionsTail(QString &doc, const SettingsRecord &r)
{
    replaceMarker(doc, QStringLiteral("@!RAWOUT"),
                  r.flag(QStringLiteral("RawOut")) ? QStringLiteral("On") : QStringLiteral("Off"));

    // The queue-name line is inserted with its marker, then the marker is filled from QueueName.
    // closedLines ends every line with eol, while the groups above are joined with eol and so end
    // without one.
    if (r.flag(QStringLiteral("isShared"))) {
        // Jobs for a printer shared by another computer travel unconverted.
        replaceMarker(doc, QStringLiteral("@!!isShared"),
                      closedLines({QLatin1String("*cupsFilter: ") + spe + QLatin1String("application/pdf 0 -") + spe,
                                   QLatin1String("*cupsFilter: ") + spe + QLatin1String("image/* 0 -") + spe,
                                   QLatin1String("*APRemoteQueueID: ") + spe + QLatin1String("@!queueName") + spe}));
        replaceMarker(doc, QStringLiteral("@!queueName"), r.text(QStringLiteral("QueueName")));
    } else {
        replaceMarker(doc, QStringLiteral("@!!isShared"), QString());
    }

    // The threshold group is written for every record; its single choice is the darkThreshold
    // text, which also fills the default line.
    replaceMarker(doc, QStringLiteral("@!!THOLD"),
                  closedLines({QStringLiteral("*OpenUI *tvThresh/Darkness Threshold: PickOne"),
                               QStringLiteral("*OrderDependency: 20 AnySetup *tvThresh"),
                               QStringLiteral("*DefaulttvThresh: @!THOLD"),
                               QLatin1String("*tvThresh @!THOLD/Darkness: ") + emptyValue(),
                               QStringLiteral("*CloseUI: *tvThresh")}));
    replaceMarker(doc, QStringLiteral("@!THOLD"), r.text(QStringLiteral("darkThreshold")));

    const QString spec = r.text(QStringLiteral("tvPrinterSpec"));
    // An empty tvPrinterSpec drops the whole group.
    if (spec.isEmpty()) {
        replaceMarker(doc, QStringLiteral("@!!SPEC"), QString());
        return;
    }
    replaceMarker(doc, QStringLiteral("@!!SPEC"),
                  closedLines({QStringLiteral("*OpenUI *tvPrinterSpec/Printer Spec: PickOne"),
                               QStringLiteral("*OrderDependency: 20 AnySetup *tvPrinterSpec"),
                               QStringLiteral("*DefaulttvPrinterSpec: @!SPEC"),
                               QLatin1String("*tvPrinterSpec @!SPEC/Spec: ") + emptyValue(),
                               QStringLiteral("*CloseUI: *tvPrinterSpec")}));
    replaceMarker(doc, QStringLiteral("@!SPEC"), spec);
}

} // namespace PPDSteps

#pragma once

#include "extraction/Point.h"
#include "extraction/Rect.h"
#include "settings/SettingsRecord.h"

#include <QList>
#include <QSize>
#include <QString>

#include <utility>

// The extraction window's Save as arithmetic: what the editor and three controls hold in,
// the keys to write (or why nothing is written) out. No window, no record.
namespace ExtractionSave {

// The editor, as Save reads it. Sizes and places in points of the displayed picture.
struct Editor {
    QSize page;                 // image2: the page as loaded (empty: no page)
    QSize shown;                // image: the page turned and scaled (empty: no page)
    int x = 0;                  // xPos, yPos: the label's corner on the shown page
    int y = 0;
    int w = 0;                  // labelWid, labelHei
    int h = 0;
    Rect crop{0, 0, 0, 0};
    int across = 1;
    int down = 1;
    int hSpace = 0;
    int vSpace = 0;
    QList<Rect> moveFrom;
    QList<Point> moveTo;
};

struct Controls {
    int rotation = 0;           // rotSLider: 0, 90, 180 or 270
    QString scaleText;          // scaleFld as typed
    bool crop = false;          // cropCheck
    bool multipleLabels = false;
    bool moveSections = false;  // moveCheck
};

enum class Outcome {
    NoPage,        // nothing to save: message, the window stays
    BadScale,      // the scale field holds no usable percentage: message, the window stays
    NotRequired,   // the label is not smaller than the page: message, extrac off, close
    Saved,
};

struct Result {
    Outcome outcome = Outcome::NoPage;
    QString message;            // empty when saved
    // The keys to write, in order (under NotRequired only extrac False).
    QList<std::pair<QString, SettingsRecord::Value>> keys;
};

inline const QString kNoPageMessage = QStringLiteral("You need to drop an image onto the window");
inline const QString kBelow50Message
    = QStringLiteral("To maintain the labels readability you cannot scale it below 50%");
// Joined by two carriage returns.
QString notRequiredMessage();

// A length of whole points as hundredths of a millimetre, rounded to whole hundredths:
// 10 gives "353", 288 gives "10160".
QString hundredths(qint32 points);

Result compute(const Editor &editor, const Controls &controls);

// Writes the result's keys into the record.
void apply(const Result &result, SettingsRecord &record);

} // namespace ExtractionSave

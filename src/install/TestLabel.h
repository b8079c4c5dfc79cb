#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

// The test label: a picture reading "Test Label" the size of one of the printer's label
// sizes, or the extraction source file, printed on a queue with lpr.
namespace UtilityMod {

// The dots per inch of a DPI setting: the number at its start ("300 600" gives 300).
int testLabelDpi(const QString &dpi);

// The largest picture drawn, in dots per side and in dots in all.
inline constexpr int kMaxLabelDots = 10000;
inline constexpr qint64 kMaxLabelArea = 25'000'000;

struct TestLabelPicture {
    QImage image;          // white, the text in black; null when refused
    QString refusal;       // why no picture was drawn
    int margin = 0;        // dots kept free in each dimension (half on either side)
    int textSize = 0;      // the text's size in pixels
    int textWidth = 0;     // its advance width
    int textHeight = 0;    // the height it was fitted with
    QPoint baseline;       // where it was drawn
};

// Draws the label for a size in inches at D dots per inch: W x H dots, the largest text
// size from 8000 down that fits inside the margin, centred. Refuses sizes of zero or
// less, ones no text fits into, and ones beyond the bounds above.
TestLabelPicture drawTestLabel(double widthInches, double heightInches, int dpi);

// The lpr line that prints a file on a queue with a media name.
QString testLabelCommand(const QString &queue, const QString &media, const QString &file);

// Prints a test label on the queue: the extraction source (extrac or amazSpecial), else
// the picture for a label size (asked with sizeWin when there are several), then leads
// the install pages to the question whether it printed; when nothing was sent (no file
// chosen, no size to print) they move on without asking.
void PrintTestLabel(const QString &queue);

} // namespace UtilityMod

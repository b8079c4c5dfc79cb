/*
 * Measures how much layout work a QTextDocument holds and fills one DocumentShape. shapeOf counts
 * the blocks, then lets measureFrame walk the frame tree from the root for table nesting, width,
 * cells and spans. A pass over every block and its fragments then adds list lengths, distinct
 * character formats, pictures and font settings.
 */
#include "DocumentShape.h"

#include <QList>
#include <QUrl>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

// Depth counts only enclosing tables: a plain frame passes its depth on unchanged, while a table
// raises it by one for itself and its child frames.
void measureFrame(QTextFrame *frame, int depth, DocumentShape &shape)
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        shape.tableDepth = std::max(shape.tableDepth, ++depth);
        shape.widestTable = std::max(shape.widestTable, table->columns());
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // Inside a span, cellAt returns the spanning cell, whose top-left differs, so each
                // spanning cell is counted once, at its own corner.
                if (cell.row() != row || cell.column() != column)
                    continue;
                // The weight doubles per nesting level: a top-level table's cell adds 1, a cell
                // one table deeper adds 2, the next level 4.
                shape.cells += qint64(1) << (depth - 1);
                shape.largestSpan = std::max({shape.largestSpan, cell.rowSpan(), cell.columnSpan()});
                // A 2×3 span adds 5, and a plain 1×1 cell adds 0.
                shape.spanCells += qint64(cell.rowSpan()) * cell.columnSpan() - 1;
            }
        }
    }
    for (QTextFrame *child : frame->childFrames())
        measureFrame(child, depth, shape);
}

} // namespace

DocumentShape shapeOf(const QTextDocument &document)
{
    DocumentShape shape;
    shape.blocks = document.blockCount();
    measureFrame(document.rootFrame(), 0, shape);
    QList<QTextCharFormat> formats;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList *list = block.textList())
            shape.longestList = std::max(shape.longestList, list->count());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!formats.contains(format))
                formats.append(format);
            // Every format that sets one of these overwrites fontSet, so the last such fragment's
            // font string remains.
            for (const int property : {QTextFormat::FontPixelSize, QTextFormat::FontPointSize, QTextFormat::FontFamilies})
                if (format.hasProperty(property))
                    shape.fontSet = format.font().toString();
            if (!format.isImageFormat())
                continue;
            ++shape.pictures;
            const QString name = format.toImageFormat().name();
            if (QUrl(name).scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
                shape.dataPicture = name;
        }
    }
    shape.characterFormats = int(formats.size());
    return shape;
}

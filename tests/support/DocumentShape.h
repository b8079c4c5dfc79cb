#pragma once

#include <QString>

class QTextDocument;

// What Qt's rich text built of a page: the counts its layout's cost follows.
struct DocumentShape {
    int blocks = 0;
    int tableDepth = 0;
    int widestTable = 0;        // columns
    qint64 cells = 0;           // grid cells no span covers, each counted twice per table it lies within
    int largestSpan = 1;
    qint64 spanCells = 0;       // grid cells the spans add beyond their cells
    int longestList = 0;        // items
    int pictures = 0;
    QString dataPicture;        // a picture given in the page, if any
    int characterFormats = 0;   // distinct ones in the text
    QString fontSet;            // a character format's font size or family, if any sets one
};

DocumentShape shapeOf(const QTextDocument &document);

#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A label as window layouts place them. Its texts may break their lines with a carriage
// return, the line end of the texts this system builds (QLabel would draw it as a blank).
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(const QString &text, QWidget *parent = nullptr);
    Label(QWidget *parent, const QRect &geometry, const QString &text, const QFont &font, const QColor &colour);

    // Hides QLabel::setText: call it through a Label.
    void setText(const QString &text);
    void setTextColor(const QColor &colour);
};

/*
 * Turns CRLF and lone CR line ends into LF before QLabel gets a text, both at construction and in
 * setText; the full constructor also places, styles and colours the label.
 */
#include "widgets/Label.h"

namespace {

QString withLineBreaks(QString text)
{
    // CRLF must go first: turning lone CRs into LF first would make each "\r\n" two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

Label::Label(const QString &text, QWidget *parent)
    : QLabel(withLineBreaks(text), parent)
{
}

Label::Label(QWidget *parent, const QRect &geometry, const QString &text, const QFont &font, const QColor &colour)
    : Label(text, parent)
{
    setGeometry(geometry);
    setFont(font);
    setTextColor(colour);
}

void Label::setText(const QString &text)
{
    QLabel::setText(withLineBreaks(text));
}

void Label::setTextColor(const QColor &colour)
{
    // QLabel draws its text in the palette's WindowText role.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QPushButton;

// A single-selection segmented control: a row of checkable buttons of given widths, drawn
// as one bar. Segments can be appended and removed while it is shown; removing the chosen
// segment leaves none chosen.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedControl(QWidget *parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    QString caption(int index) const;
    int segmentWidth(int index) const;
    QPushButton *segment(int index) const { return m_segments.value(index); }

    void appendSegment(const QString &caption, int width);
    void removeSegment(int index);
    void setSegmentWidth(int index, int width);
    // Gives the control the width of its segments (and keeps its height).
    void sizeToFit();

    // The chosen segment's index; -1 when none is chosen.
    int selectedIndex() const;
    // Chooses a segment (-1: none) without raising segmentClicked.
    void setSelectedIndex(int index);

Q_SIGNALS:
    // The user clicked a segment.
    void segmentClicked(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    QButtonGroup *m_group;
    QList<QPushButton *> m_segments;
};

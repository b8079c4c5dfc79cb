#pragma once

#include <QDialog>

class Label;
class QListWidget;
class QPushButton;

// The error window of the driver check: one row per failure under a fixed heading;
// its one button closes it, after which the caller quits the application. A new one
// is made for each use.
class errors : public QDialog
{
    Q_OBJECT
public:
    explicit errors(QWidget *parent = nullptr);

    QListWidget *Listbox1() const { return m_list; }
    QPushButton *PushButton1() const { return m_button; }
    Label *Label1() const { return m_label; }

    void PushButton1_Action();

private:
    QListWidget *m_list;
    QPushButton *m_button;
    Label *m_label;
};

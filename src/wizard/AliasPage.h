#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// Wizard page 13: another name for the same printer.
// The controls are created in the order below, which is also their stacking order.
class AliasPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit AliasPage(QWidget *panel);

    QLabel *locationLbl111;
    QLineEdit *nameFld2;
    QPushButton *nextBtn12;
    QPushButton *backBtn8112;

    // Handlers.
    void nextBtn12_Action();
    void backBtn8112_Action();

private:
    void connectHandlers();
};

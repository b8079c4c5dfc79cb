#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// Wizard page 12: extraction presets or a custom set-up; no page change of the wizard leads here.
// The controls are created in the order below, which is also their stacking order.
class ExtractionPresetPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit ExtractionPresetPage(QWidget *panel);

    QPushButton *nextBtn11;
    QPushButton *backBtn811;
    QLabel *locationLbl11;
    QPushButton *customExtracBtn;
    QComboBox *extracPresetPop;
    QLabel *Label2;
    QComboBox *pageSizPop;
};

#pragma once

#include "settings/PrinterModel.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// Wizard page 5: the printer model.
// The controls are created in the order below, which is also their stacking order.
class ModelPage : public QWidget
{
    Q_OBJECT
public:
    // `panel` is the wizard's page panel PagePanel3, already at its final geometry.
    explicit ModelPage(QWidget *panel);

    QComboBox *printerModelPop;
    QPushButton *nextBtn5;
    QLabel *StaticText13111;
    QPushButton *backBtn5;

    // The catalogue entry a row of printerModelPop carries; null for no row.
    PrinterModelRef rowModel(int row) const;

    // Handlers. The popup's open step runs once, when the window is first shown.
    void printerModelPop_Open();
    void nextBtn5_Action();
    void backBtn5_Action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectHandlers();
};

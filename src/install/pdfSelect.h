#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The sheet in which the user picks the label file (PDF, JPEG or PNG) that a test label
// is extracted from. The pick becomes UtilityMod::extractionImage. One shared instance,
// gone once it has closed, so every showing starts with an empty field:
//   pdfSelect::instance()->ShowModalWithin(window);
class pdfSelect : public QDialog
{
    Q_OBJECT
public:
    static pdfSelect *instance();

    // Shows the sheet modally within the window and returns once it has closed; the
    // sheet no longer exists then. False when it was cancelled (Escape or its close): the
    // pick is then what it was before.
    bool ShowModalWithin(QWidget *window);

    QLabel *decLbl;
    QPushButton *printBtn;
    QLineEdit *locFld;
    QPushButton *browseBtn;

    void browseBtn_Action();
    void printBtn_Action();

    // The open-file dialog's filter: the three label file types in one.
    static QString fileFilter();
    // Asks for a file with that filter; an empty text when the user cancels. Tests
    // replace it; nullptr restores the system's dialog.
    using FileChooser = std::function<QString(QWidget *parent, const QString &filter)>;
    static void setFileChooser(FileChooser chooser);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit pdfSelect(QWidget *parent = nullptr);
};

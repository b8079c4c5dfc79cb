#pragma once

#include <QDialog>
#include <QString>

class ButtonBox;
class Canvas;
class HTMLViewer;
class QLabel;
class Rectangle;

// The update notice: a new version is available, its release notes (the maker's change-log
// page) and three buttons. Made anew for every notice; closing it destroys it.
class updateAvailable : public QDialog
{
    Q_OBJECT
public:
    explicit updateAvailable(QWidget *parent = nullptr);

    QString updateLink;   // the reply's update text
    QString updVers;      // what Skip This Version writes into updF

    Rectangle *bgRect;
    HTMLViewer *releaseHTML;
    Canvas *icon;
    QLabel *title;
    QLabel *releaseLbl;
    ButtonBox *instBtn;
    ButtonBox *remBtn;
    ButtonBox *skipBtn;

    // The file Skip This Version writes: updF in the support folder.
    static QString updFPath();

    void Event_Open();
    void remBtn_Action();
    // Replaces updF with exactly updVers; says so when that fails. The notice stays open.
    void skipBtn_Action();
};

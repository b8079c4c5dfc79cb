#pragma once

class QDialog;
class QWidget;

// Attaches a dialog to a window as a sheet: no title bar, modal to that window only, hanging
// from the top edge of its content. Without a window the dialog is centred on the screen and
// modal to the whole application. Call before showing the dialog.
void attachSheet(QDialog *sheet, QWidget *window);

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class PrinterModel;

// The decisions behind the install pages' answers, apart from the pages.
namespace InstallAnswers {

inline constexpr const char *kNetworkMessage
    = "There must be a network setting wrong, please check your settings and try installing again, or contact "
      "us for assistance";
inline constexpr const char *kTextQuestion = "Did the label printed have text on it?";

// "There appears to be a problem communicating with the printer, please email us at "
// the support address " for assistance".
QString supportMessage();

// A model with neither notes nor languages to try. Without a model (a queue whose
// model the catalogue no longer knows) the question is asked with Yes and No.
bool isPlainModel(const PrinterModel *model);

// Whether the installing page asks "Did the test label print?" once the label is sent: for
// a plain model, and for every model on a test from the Maintenance tab, where no question
// of the install page's language probe follows.
bool asksWhetherPrinted(const PrinterModel *model, bool fromTest);

// What a No to "Did the test label print?" does.
struct NoAnswer {
    QString message;
    qint32 tries = 0;                 // the window's new count
    bool toConnectionPage = false;    // true: back to the connection page, else finished
};
// The first No on a network printer blames the network settings (a test from the
// Maintenance tab then goes back to the connection page); a USB printer, or the next
// No, gets the support message.
NoAnswer noAnswer(qint32 tries, const QString &connection, bool fromTest);

// The printer language to try when the label had no text: the other of EPL and ZPL
// after the model's first language to try; none for any other first entry.
std::optional<QString> otherLanguage(const QStringList &tryLanguages);

} // namespace InstallAnswers

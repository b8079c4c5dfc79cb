#pragma once

#include "guide/HttpFetch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// One web set-up guide of the instructions package.
struct webSetupInstruction {
    QString extraction;
    QList<qint64> imageLocs;   // the package entries of the guide's step pictures it holds
    QStringList titles;        // each step's title, in order
};

// Reads the instructions package of the support folder into guide records, fetching the
// step pictures it lacks from the maker's web server into the package. Nothing in the
// utility runs it yet.
namespace WebInstructions {

// The run's guides (the application's list); loading only appends to it.
QList<webSetupInstruction> &webInstructions();

// A step picture's "image" text ("folder/file") split into its two names, or none when it
// is not of that form or a name is unsafe (only letters, digits, ".", "_", "-", not
// starting with ".").
std::optional<QStringList> pictureNames(const QString &image);

// A picture download's bounds: 30 s without data, 120 s in all, 20 MiB.
HttpLimits pictureLimits();

// One guide as its main.json gives it.
struct Step {
    QString title;
    QString image;
};
struct Guide {
    QString extraction;
    QList<Step> steps;
};

// A main.json's bounds: at most kMaxGuideBytes bytes are read and kMaxSteps sections taken;
// one past either is refused like any main.json that is no guide.
inline constexpr qsizetype kMaxGuideBytes = 1024 * 1024;
inline constexpr qsizetype kMaxSteps = 200;

// Reads the main.json of the guide folder named `folder`; an error text naming the folder
// when it is not a guide.
std::variant<Guide, QString> readGuide(const QByteArray &json, const QString &folder);

// Appends one record per guide folder of the package file that has a main.json. A picture
// that cannot be fetched or stored shows "Error" (or names the package it could not be
// written to) and loading goes on. Returns the error that ended loading at an unreadable
// main.json, empty when none did; the guides read before it stay appended.
QString loadInstructions(const QString &packageFile, QList<webSetupInstruction> &into,
                         const HttpLimits &limits = pictureLimits());
// The same with "helper.tolva" of the support folder, into webInstructions().
QString loadInstructions();

} // namespace WebInstructions

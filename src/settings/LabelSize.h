#pragma once

#include <QList>
#include <QString>

#include <memory>

// A named label size held in inches and millimetres at once. The unit a dimension was
// last given in holds exactly that value; the other holds its conversion.
class LabelSize
{
public:
    LabelSize(const QString &name, double width, double height, bool isMM);
    LabelSize(const QString &name, qint32 width, qint32 height, bool isMM);

    QString Name;

    double WidthInches() const { return mWidthInches; }
    double WidthMM() const { return mWidthMM; }
    double HeightInches() const { return mHeightInches; }
    double HeightMM() const { return mHeightMM; }
    void setWidthInches(double v);
    void setWidthMM(double v);
    void setHeightInches(double v);
    void setHeightMM(double v);

    // The size's PPD keyword: "w" + width in whole points + "h" + height in whole points.
    QString InternalName() const;

    // The largest width or height a label size may have; sizes read from a file past it
    // are refused before they become whole points.
    static constexpr double kMaxMM = 1000.0;
    // True when a width or height in millimetres is a number from 0 to kMaxMM, compared in
    // the whole points the PPD states.
    static bool inRange(double mm);

    // What a size name holds that its PPD entry cannot carry, in words for the user ("a line
    // break", "a control character", "a double quote", "a colon" or a reader's keyword in
    // quotes); empty when the name can be written. The PPD's reader ends a name at its ":".
    static QString nameFlaw(const QString &name);

private:
    double mWidthMM = 0;
    double mWidthInches = 0;
    double mHeightMM = 0;
    double mHeightInches = 0;
};

// Sizes are shared: the lists and their users hold the same objects.
using LabelSizeRef = std::shared_ptr<LabelSize>;

namespace UtilityMod {

// The label sizes of the printer being set up or maintained, in order.
extern QList<LabelSizeRef> sizes;
// The preset sizes the size editors still offer.
extern QList<LabelSizeRef> defaultSizes;
// Index in `sizes` of the default size; negative: none chosen, the first is the default.
extern qint32 defaultSizeIndex;

// The default size index when it designates a size of `sizes`, else -1: an index left
// behind by an earlier printer is never read.
qint32 effectiveDefaultSizeIndex();

// Replaces defaultSizes by the ten presets, names in the user's decimal form.
void SetDefaultLabelSizes();

} // namespace UtilityMod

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

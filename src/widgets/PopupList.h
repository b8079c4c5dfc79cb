#pragma once

class QComboBox;

// Opens a popup's list as wide as its longest row (never narrower than the popup), so no
// row is cut. Call it after the rows change.
void fitListToRows(QComboBox *popup);

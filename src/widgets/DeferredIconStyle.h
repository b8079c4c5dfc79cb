#pragma once

#include <QProxyStyle>

// The platform's own style, except that the arrows of the extension buttons every menu bar
// and tool bar makes as it is built are read when first drawn. Read at once, they cost every
// start Qt's image-format plugins (each loaded to be asked whether it reads the file), for
// a button that shows only when a bar is too narrow for its items.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

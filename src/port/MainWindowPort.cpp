/*
 * Tracks one current port: each new port becomes current, and the slot is cleared only when that
 * port goes.
 */
#include "port/MainWindowPort.h"

namespace {
MainWindowPort *&theCurrent()
{
    static MainWindowPort *port = nullptr;
    return port;
}
} // namespace

MainWindowPort *MainWindowPort::current()
{
    return theCurrent();
}

QWidget *MainWindowPort::currentSheetParent()
{
    MainWindowPort *window = theCurrent();
    return window ? window->sheetParent() : nullptr;
}

MainWindowPort::MainWindowPort()
{
    theCurrent() = this;
}

MainWindowPort::~MainWindowPort()
{
    // An older port's end leaves a newer one current.
    if (theCurrent() == this)
        theCurrent() = nullptr;
}

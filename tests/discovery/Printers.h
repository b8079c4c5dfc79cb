#pragma once

// Readable failure messages for Qt texts: the shared printers.
#include "QtPrint.h"

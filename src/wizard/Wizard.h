#pragma once

// The wizard's flow lives beside the main window's port.
#include "port/Wizard.h"

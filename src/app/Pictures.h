#pragma once

// The pictures moved to the widgets that show them.
#include "widgets/Pictures.h"

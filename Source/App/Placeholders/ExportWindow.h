#pragma once

// The export window is built; its controller wires it in place of this header.
#include "UI/Export/ExportWindow.h"

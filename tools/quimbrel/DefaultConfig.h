#pragma once

#include "startup/ConfigFile.h"

// The values a new installation's TORVANEX.INI starts with.
ConfigFile::Values defaultConfiguration(const QString& serverAddress);

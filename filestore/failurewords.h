#pragma once

// The words the player reads when a file of the game could not be saved.

#include <QString>

#include "filestore/filestore.h"

// Why a save failed, in the player's words ("disque plein").
QString saveFailureReason(const SaveFailure& failure);

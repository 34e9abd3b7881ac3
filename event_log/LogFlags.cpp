/*
 * Defines the program-wide flags object that the decoder uses by default.
 */
#include "LogFlags.h"

TFlags ModuleFlags;

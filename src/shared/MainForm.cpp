/*
 * Defines the main window's parts, all empty until it fills them.
 */
#include "shared/MainForm.h"

TMainForm MainForm;

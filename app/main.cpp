/*
 * Makes WinSvr the application; wxWidgets generates the program's entry point.
 */
#include "app/WinSvr.h"

wxIMPLEMENT_APP(WinSvr);

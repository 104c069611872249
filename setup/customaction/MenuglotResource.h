// The shipped Menuglot.dll of the same build, carried as a resource of the
// action DLL (RT_RCDATA): the action loads that copy, never the installed one.
#pragma once

#define IDR_MENUGLOT 101

// The name of a choice of the settings dialog, for texts that name it
// outside its radio button (messages, events).
#pragma once
#include <windows.h>

// Cuts a radio's text, in place, to the name the radio shows: its first
// line without the access-key marker. "&Off" gives "Off", "A && B" gives
// "A & B", and the "(&X)" that Chinese, Japanese and Korean texts put after
// the name goes with the blanks before it: "オフ(&F)" gives "オフ".
void CutToChoiceName(LPWSTR text);

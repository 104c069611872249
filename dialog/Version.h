// The product's version: the program's version resource and the installer
// package (which writes it as the "Version" value the About box shows) both
// take it from here. setup/make-msi.sh reads the four numbers.
#pragma once

#define PK_VERSION_MAJOR 1
#define PK_VERSION_MINOR 0
#define PK_VERSION_PATCH 0
#define PK_VERSION_BUILD 1

#define PK_VERSION_STR_(x) #x
#define PK_VERSION_STR(x) PK_VERSION_STR_(x)
// "1, 0, 0, 1", as the version resource's strings give it.
#define PK_VERSION_RC_TEXT                                                \
    PK_VERSION_STR(PK_VERSION_MAJOR) ", " PK_VERSION_STR(PK_VERSION_MINOR) \
    ", " PK_VERSION_STR(PK_VERSION_PATCH) ", " PK_VERSION_STR(PK_VERSION_BUILD)

// The account this process runs as: the events name it, and the guard
// trusts a mutex it owns.
#pragma once
#include <windows.h>

// Room for the token's user and its SID.
union ProcessUser {
    TOKEN_USER user;
    BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
};

// Reads the user of this process's token into account. Its SID, or null
// when the token cannot be read.
PSID ReadProcessUser(ProcessUser* account);
